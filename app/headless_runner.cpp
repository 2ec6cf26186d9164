#include "app/headless_runner.h"

namespace vt {

long long runHeadless(Scene& scene, const HeadlessRun& run) {
    constexpr double kFrame = 1.0 / 60.0;
    size_t cursor = 0;
    long long frame = 0;
    while (frame < run.maxFrames && !scene.quitRequested() && !(run.stop && *run.stop != 0)) {
        ++frame;
        feedFrame(run.script, cursor, frame, scene.input());
        scene.frame(kFrame);
    }
    return frame;
}

long long runHeadless(SceneStack& stack, const HeadlessRun& run) {
    constexpr double kFrame = 1.0 / 60.0;
    size_t cursor = 0;
    long long frame = 0;
    stack.apply();
    while (frame < run.maxFrames && !stack.front().quitRequested() && !(run.stop && *run.stop != 0)) {
        ++frame;
        Scene& scene = stack.front();
        feedFrame(run.script, cursor, frame, scene.input());
        scene.frame(kFrame);
        stack.apply();
    }
    return frame;
}

}  // namespace vt
