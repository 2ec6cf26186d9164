#include "app/game_session.h"

namespace vt {

namespace {

GameSceneRefs buildFor(Scene& scene, Vec2 screen) {
    scene.setScreenSize(screen);
    return buildGameScene(scene);
}

}  // namespace

GameSession::GameSession(Scene& scene, LocalPlatform& local, Vec2 screen)
    : scene_(scene), local_(local), refs_(buildFor(scene, screen)), gamesScreen_(scene) {
    local_.games().setScreen(&gamesScreen_);
    Scene* s = &scene_;
    local_.setServicesClock([s] { return s->realTimeSinceStart(); });
    scene_.load();
    LocalPlatform* services = &local_;
    GamesScreenView* view = &gamesScreen_;
    scene_.onFrameStart = [services, view, s] {
        services->pump();
        view->frameStart(s->input());
    };
}

GameSession::~GameSession() {
    scene_.onFrameStart = nullptr;
    local_.games().setScreen(nullptr);
}

}  // namespace vt
