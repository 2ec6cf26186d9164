#include "app/game_session.h"

#include "scenes/scene_flow.h"

namespace vt {

GameSession::GameSession(SceneStack& stack, LocalPlatform& local, bool startInRun, std::function<double()> realClock)
    : stack_(stack), local_(local), realClock_(std::move(realClock)) {
    local_.setServicesClock([this] { return servicesTime(); });
    stack_.prepare = [this](Scene& scene) {
        if (realClock_) scene.setRealClock(realClock_);
        Scene* s = &scene;
        scene.onFrameStart = [this, s] {
            ++frames_;
            // An answer is news like input: what follows it from it must get its frames.
            if (local_.pump()) s->markActive();
            if (s == puzzle_) gamesScreen_->frameStart(s->input());
        };
    };
    startScenes(stack_, startInRun, [this](Scene& puzzle) {
        puzzle_ = &puzzle;
        // The puzzle stays at the bottom of the stack for the whole session: the house adverts and
        // the headless captures read it.
        local_.attachScene(puzzle);
        gamesScreen_ = std::make_unique<GamesScreenView>(puzzle);
        local_.games().setScreen(gamesScreen_.get());
    });
}

GameSession::~GameSession() {
    local_.games().setScreen(nullptr);
    local_.setServicesClock([t = servicesTime()] { return t; });
    stack_.prepare = nullptr;
}

double GameSession::servicesTime() const {
    return realClock_ ? realClock_() : static_cast<double>(frames_) / 60.0;
}

}  // namespace vt
