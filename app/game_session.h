#pragma once
// The game's scenes on the local services, as the game runs them with or without a window: the
// puzzle with the games service's own screen drawn over it (and, on request, a run in front); at the
// start of each frame of the scene in front the services' answers arrive, and the games screen sees
// the puzzle's input before the game does.
#include <functional>
#include <memory>

#include "app/local_platform.h"
#include "engine/scene_stack.h"
#include "screens/games_screen.h"

namespace vt {

class GameSession {
public:
    // Starts the scenes on an empty stack. realClock: a window's wall clock, which the scenes' real
    // time and the services' delays then follow; without one (headless) the services count 1/60 s a
    // frame, so a run gives the same answers in the same frames on any machine. The stack and local
    // outlive the session; no frame runs after it ends.
    GameSession(SceneStack& stack, LocalPlatform& local, bool startInRun, std::function<double()> realClock = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    GamesScreenView& gamesScreen() { return *gamesScreen_; }

private:
    double servicesTime() const;

    SceneStack& stack_;
    LocalPlatform& local_;
    std::function<double()> realClock_;
    std::unique_ptr<GamesScreenView> gamesScreen_;
    Scene* puzzle_ = nullptr;
    long long frames_ = 0;
};

}  // namespace vt
