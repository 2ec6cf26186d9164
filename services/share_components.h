#pragma once
// The share sheet's two scene components. A scene sets their values; the game finds each as the first live
// one of its kind.
//  - TextShare holds a text that socialActions.Share offers to other apps.
//  - ScreenshotShare captures the screen and offers the picture with a text the caller gives (the brag).
#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "engine/component.h"

namespace vt {

class Scene;
class ScreenCapture;

class TextShare final : public Cloneable<TextShare> {
public:
    std::string text;  // set in the scene
};

// What a kind of screenshot share keeps between its shares: the counter of its picture names and
// the picture it handed over last, the one file of its kind left in the capture folder.
struct SharedPictures {
    int counter = 0;
    std::string last;  // empty before the first hand-over
};

inline constexpr double kCaptureLimit = 5.0;  // seconds a share waits for its picture

class ScreenshotShare final : public BehaviourBase<ScreenshotShare> {
public:

    std::string fileName = "screenshot.png";  // each share saves "<stem>-<n><ext>" in the capture folder
    std::string chooserTitle = "Select app to share screenshot on";

    // Captures the next drawn frame and, once its file is whole, offers it with text. Ignored while a
    // share is waiting for its picture.
    void shareScreenshot(const std::string& text);
    bool busy() const { return busy_; }

private:
    bool busy_ = false;
    SharedPictures pictures_;
};

// The first live component of type T in the scene, or null.
template <class T>
T* firstLive(const Scene& scene);

// A name "<stem>-<n><ext>" for fileName, with the smallest n above counter whose file is not there yet,
// so a picture from an earlier share (or run) is neither overwritten nor sent again. Advances counter.
std::string freshPictureName(const ScreenCapture& capture, const std::string& fileName, int& counter);

// The hand-over of both screenshot shares: at the end of this frame, captures the screen as a fresh
// picture named after fileName (freshPictureName with the counter) and, once its file is whole,
// calls handOver with its path; after kCaptureLimit seconds without it, logs "<path> not ready" and
// ends. Once handOver says the picture was handed over, the one handed over before it is deleted;
// a picture that was not handed over is deleted itself. busy is true while it runs, also cleared
// when it ends at a fault or is stopped. busy and pictures are members of self, which starts the
// routine and so outlives it.
Routine captureThenHandOver(Behaviour& self, bool& busy, std::string fileName, SharedPictures& pictures,
                            std::function<bool(const std::string& path)> handOver);

}  // namespace vt

#include "engine/scene.h"

template <class T>
T* vt::firstLive(const Scene& scene) {
    for (T* c : scene.componentsOf<T>())
        if (c->isLive()) return c;
    return nullptr;
}
