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

}  // namespace vt
