#pragma once
// A keyboard focus over the buttons a player can press now: Tab and Shift+Tab go through them in
// reading order, the arrows to the nearest one that way, Enter or Space presses the focused one.
// A shown modal layer (a page, a dialog: its full-screen guard is a button that is not a control,
// showsState off) leaves only the buttons at or above its layer. A panel the keys are kept in
// (keepWithin: one that stands over the screen without a guard, its header still there for the
// pointer) leaves only its own buttons while it is shown, unless a modal layer stands over it.
// When that layer or panel changes, or the focused button goes, the focus goes to the button
// marked focusFirst, else the first in order.
// The focus is drawn as a white frame round the button.
#include <array>
#include <vector>

#include "engine/scene.h"
#include "engine/widgets.h"

namespace vt {

class ButtonFocus {
public:
    Color frameColor{1.0f, 1.0f, 1.0f, 1.0f};

    // Makes the frame (hidden) on its own object.
    void build(Scene& scene);
    // While panel is active, the keys reach only the buttons in it (and in its children).
    void keepWithin(const SceneObject& panel);
    // One frame of the keys; the frame is drawn when show is set and a button has the focus.
    // Returns whether a button was pressed.
    bool update(Scene& scene, bool show);
    // Hides the frame and forgets the focus (the keys went to something else).
    void release();

    Button* focused(const Scene& scene) const;
    // The buttons the keys reach now, in reading order.
    std::vector<Button*> candidates(const Scene& scene) const;
    // The layer of the top shown guard, or -1 when no modal layer is up.
    static int modalLayer(const Scene& scene);

private:
    void drawFrame(const Scene& scene, bool show);
    // The shown panel the keys are kept in, if no modal layer stands over it; else null.
    const SceneObject* panelUp(const Scene& scene) const;

    ObjectId focus_ = 0;     // the focused button's object
    int modalLayer_ = -1;    // the layer of the top guard when the focus was last set
    ObjectId panel_ = 0;     // the panel the keys were kept in when the focus was last set
    std::vector<ObjectId> panels_;
    std::array<Image*, 4> frame_{};
};

}  // namespace vt
