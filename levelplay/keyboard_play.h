#pragma once
// Playing with keys or a game controller. Outside a level's play (the start screen, the pages, the
// level-end panel, a dialog) the keys move a focus over the buttons and Enter or Space presses the
// focused one (engine/button_focus.h); it starts on LEVEL on the start screen, on NEXT LEVEL on the
// level-end panel and on the next level in the level select. During a level Tab (or an arrow) moves a
// focus between the pieces still to place; Enter or Space picks the focused piece up, the arrows
// move it over the board cell by cell, and Enter or Space drops it there, as a released drag does.
// Esc while a piece is held puts it back where it waits.
#include "engine/behaviour.h"
#include "engine/button_focus.h"
#include "engine/draw_hint.h"
#include "engine/object_ref.h"
#include "engine/scene_object.h"
#include "levelgen/level_hint.h"
#include "levelplay/level_screens.h"

namespace vt {

class KeyboardPlay final : public BehaviourBase<KeyboardPlay>, public Overlay {
public:
    static constexpr Cell kStartCell{4, 4};  // where a picked-up piece is first held

    Color focusColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color freeColor{0.20f, 0.85f, 0.35f, 1.0f};
    Color blockedColor{0.95f, 0.22f, 0.20f, 1.0f};
    ButtonFocus buttons;  // its frame is made by the layout

    void awake() override;
    void update() override;
    void onDestroy() override;
    // The back key with a piece held: the piece goes back, the level goes on.
    void closeOverlay() override;

    SceneObject* focused() const;
    bool holding() const { return held_ != 0; }
    Cell cursor() const { return cursor_; }

private:
    void playControls();
    void step(int delta);
    void pickUp();
    void drop();
    void place();
    void drawMarks();
    std::vector<SceneObject*> waiting() const;

    Ref<DrawHint> marks_;
    ObjectId focus_ = 0;
    ObjectId held_ = 0;
    Cell cursor_ = kStartCell;
    bool keysUsed_ = false;  // the focus is drawn once the player has used a play key
};

}  // namespace vt
