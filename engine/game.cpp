#include "engine/game.h"

#include "engine/scene_stack.h"

namespace vt {

Game::Game(Log* log) : log_(log) {}

// The scenes go before the services and registrations they use.
Game::~Game() { stack_.reset(); }

SceneStack& Game::startScenes(uint64_t seed, Vec2 screen) {
    if (stack_) throw std::logic_error("the game's scenes were started twice");
    stack_ = std::make_unique<SceneStack>(*this, seed, screen);
    return *stack_;
}

SceneStack& Game::scenes() const {
    if (!stack_) throw std::logic_error("the game's scenes have not been started");
    return *stack_;
}

}  // namespace vt
