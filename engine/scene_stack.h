#pragma once
// Several scenes, one in front. Only the front scene runs frames, takes the input and is drawn; the
// scenes below it wait untouched, their clocks stopped, until they are in front again.
//
// Changes asked for during a frame (a button that opens another scene, a back key that leaves it)
// wait for apply(), which the loop calls between frames: a scene is never freed inside its own frame.
// A new scene belongs to the stack's game, gets a seed of its own (the stack's seed plus the number of
// scenes made before it), the front scene's screen size and whatever prepare() sets, then its
// builder runs and the scene is loaded.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/game.h"
#include "engine/scene.h"

namespace vt {

class SceneStack {
public:
    using Builder = std::function<void(Scene&)>;

    SceneStack(Game& game, uint64_t seed, Vec2 screen);
    // A stack that is a game of its own around one service bundle (tests).
    template <class Services>
        requires(!std::is_base_of_v<Game, std::decay_t<Services>>)
    SceneStack(Services services, uint64_t seed, Vec2 screen) : SceneStack(Game::around(std::move(services)), seed, screen) {}
    ~SceneStack();
    SceneStack(const SceneStack&) = delete;
    SceneStack& operator=(const SceneStack&) = delete;

    // Runs on every new scene before its builder (the app's clock and service pump).
    std::function<void(Scene&)> prepare;

    // Builds and loads a scene in front, now. For start-up, outside any frame.
    Scene& pushNow(const Builder& build);

    // Asked for now, done by apply().
    void push(Builder build);
    void pop();                  // the bottom scene is never popped
    void replaceTop(Builder build);  // a fresh copy of the front scene, say

    bool pending() const { return !ops_.empty(); }
    // Does what was asked, in order; true when the front scene changed.
    bool apply();

    Scene& front() const { return *scenes_.back(); }
    Scene& bottom() const { return *scenes_.front(); }
    Game& game() const { return game_; }
    size_t depth() const { return scenes_.size(); }
    bool empty() const { return scenes_.empty(); }

private:
    SceneStack(std::unique_ptr<Game> own, uint64_t seed, Vec2 screen);
    struct Op {
        enum class Kind { push, pop, replace } kind;
        Builder build;
    };
    Scene& make(const Builder& build, Vec2 screen);
    Vec2 frontScreen() const;

    std::unique_ptr<Game> ownGame_;  // null for the stack a game made
    Game& game_;
    uint64_t seed_;
    Vec2 screen_;
    uint64_t made_ = 0;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<Op> ops_;
};

}  // namespace vt
