#pragma once
// The game scene on the local services, as the game runs it with or without a window: the scene is
// built for a screen, the games service's own screen is drawn over it, and at the start of each frame
// the services' answers arrive (on the scene's clock) and their screen sees the input before the game.
#include "app/local_platform.h"
#include "engine/scene.h"
#include "scenes/game_scene.h"
#include "scenes/games_screen.h"

namespace vt {

class GameSession {
public:
    // Builds and loads the scene; scene and local outlive the session.
    GameSession(Scene& scene, LocalPlatform& local, Vec2 screen);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    GamesScreenView& gamesScreen() { return gamesScreen_; }
    const GameSceneRefs& refs() const { return refs_; }

private:
    Scene& scene_;
    LocalPlatform& local_;
    GameSceneRefs refs_;
    GamesScreenView gamesScreen_;
};

}  // namespace vt
