#pragma once
// One running game: the object that owns its stack of scenes, the services they reach, the single
// instances it keeps for the whole run and the values its scenes share. Nothing of a game is
// class-wide, so two games in one process keep separate state.
//
// The engine knows no service type: whoever starts the game provides them (the platform bundle,
// say), and behaviours find them by type (Behaviour::service<T>()). Main thread only.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "common/log.h"
#include "engine/instances.h"
#include "engine/math.h"

namespace vt {

class SceneStack;

class Game {
public:
    // log: where the engine and the game write their lines; null drops them.
    explicit Game(Log* log = nullptr);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // A game of its own around one value: the value is kept as a service, and its `log` field,
    // when it has one, is the game's log. For a lone scene (tests, tools) made from a service bundle.
    template <class Services>
    static std::unique_ptr<Game> around(Services services) {
        Log* log = nullptr;
        if constexpr (requires { services.log; }) log = services.log;
        auto game = std::make_unique<Game>(log);
        game->keep(std::move(services));
        return game;
    }

    Log& log() const { return log_ ? *log_ : nullLog_; }

    // The game's scenes: made by startScenes (seed of the first scene, screen size in pixels), then
    // kept until the game ends. Scenes made outside a stack (a test's lone scene) belong to a game
    // too, but the game does not own them.
    SceneStack& startScenes(uint64_t seed, Vec2 screen);
    SceneStack& scenes() const;
    bool hasScenes() const { return stack_ != nullptr; }

    // Services by type. provide() lends one (the caller keeps it alive for the game's whole run);
    // keep() hands a copy to the game. Either replaces an earlier one of the same type.
    template <class T>
    void provide(T& service) {
        services_[typeTagOf<T>()] = {&service, nullptr};
    }
    template <class T>
    T& keep(T value) {
        auto owned = std::make_shared<std::decay_t<T>>(std::move(value));
        auto* p = owned.get();
        services_[typeTagOf<std::decay_t<T>>()] = {p, std::move(owned)};
        return *p;
    }
    // The service of that type, or null.
    template <class T>
    T* find() const {
        auto it = services_.find(typeTagOf<T>());
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.service);
    }
    // The service of that type; a game started without one is a wiring fault, reported loudly.
    template <class T>
    T& get() const {
        if (T* s = find<T>()) return *s;
        throw std::logic_error("the game was started without a service the game code asks for");
    }

    // Values the game's scenes share for the whole run, made (value-initialised) on first use.
    template <class T>
    T& shared() {
        if (T* s = find<T>()) return *s;
        return keep(T{});
    }

    // The single instances a game keeps for its whole run, whichever of its scenes they live in.
    InstanceRegistry& instances() { return instances_; }
    const InstanceRegistry& instances() const { return instances_; }

private:
    struct Held {
        void* service = nullptr;
        std::shared_ptr<void> owned;  // null when lent
    };

    Log* log_;
    mutable NullLog nullLog_;
    std::unordered_map<const void*, Held> services_;
    InstanceRegistry instances_;
    std::unique_ptr<SceneStack> stack_;
};

}  // namespace vt
