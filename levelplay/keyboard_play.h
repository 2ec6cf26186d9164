#pragma once
// Playing with keys or a game controller: on the start screen Enter or Space plays the numbered
// level, on the level-end panel it plays the next one. During a level Tab (or an arrow) moves a
// focus between the pieces still to place; Enter or Space picks the focused piece up, the arrows
// move it over the board cell by cell, and Enter or Space drops it there, as a released drag does.
// Esc while a piece is held puts it back where it waits.
#include "engine/behaviour.h"
#include "engine/draw_hint.h"
#include "engine/scene_object.h"
#include "levelgen/level_hint.h"
#include "levelplay/level_screens.h"

namespace vt {

class KeyboardPlay final : public BehaviourBase<KeyboardPlay>, public Overlay {
public:
    static KeyboardPlay* instance;
    static constexpr Cell kStartCell{4, 4};  // where a picked-up piece is first held

    Color focusColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color freeColor{0.20f, 0.85f, 0.35f, 1.0f};
    Color blockedColor{0.95f, 0.22f, 0.20f, 1.0f};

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
    bool pressButton(const char* name);
    std::vector<SceneObject*> waiting() const;

    DrawHint* marks_ = nullptr;
    ObjectId focus_ = 0;
    ObjectId held_ = 0;
    Cell cursor_ = kStartCell;
    bool keysUsed_ = false;  // the focus is drawn once the player has used a play key
};

}  // namespace vt
