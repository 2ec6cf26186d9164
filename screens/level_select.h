#pragma once
// The level select: a page of the numbered levels at a time (the wheel, a swipe across the page or
// its < > buttons turn it), solved ones marked with their best
// time and stars (and an H when every solve used a hint), the next unlocked one highlighted, locked ones
// shown locked; and the statistics page. Both are opened from the start screen and closed with
// their back control or the back key.
#include <vector>

#include "engine/behaviour.h"
#include "engine/object_ref.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "levelplay/level_screens.h"

namespace vt {

// The start screen's objects a page hides when a level starts from it.
struct StartScreenParts {
    Ref<SceneObject> logo;
    Ref<SceneObject> introanim;
    Ref<SceneObject> playButton;
};

class LevelSelect final : public BehaviourBase<LevelSelect>, public Overlay {
public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 5;
    static constexpr int kPerPage = kColumns * kRows;

    enum class CellState { solved, next, open, locked };

    struct CellWidgets {
        Ref<Button> button;
        Ref<Image> face;
        Ref<TextLabel> number;
        Ref<TextLabel> note;
        std::vector<Ref<Image>> stars;  // the best stars of a solved level, lit left to right
    };
    Color starEarned{1.0f, 0.80f, 0.18f, 1.0f};
    Color starUnearned{0.10f, 0.30f, 0.20f, 1.0f};  // dark on the solved tile's green

    Ref<SceneObject> panel;
    std::vector<CellWidgets> cells;  // kPerPage of them, row by row
    Ref<TextLabel> pageLabel;
    // The page turns; each is pressable (and drawn so) only where there is a page to turn to.
    Ref<Button> prevPage;
    Ref<Button> nextPage;
    StartScreenParts start;
    int page = 0;

    void awake() override;
    void update() override;
    void onDestroy() override;

    // Opens on the page of the next level to play.
    void open();
    void closeOverlay() override;
    void showPage(int p);
    void turn(int delta);
    void pick(int slot);

    CellState stateOf(int32_t index) const;
    int levelCount();
    int pageCount() { return (levelCount() + kPerPage - 1) / kPerPage; }
    // Reference pixels a swipe must travel across the page to turn it.
    static constexpr float kSwipe = 60.0f;

private:
    int count_ = -1;
    bool swiping_ = false;  // a press on the open page not yet released
};

class StatsPage final : public BehaviourBase<StatsPage>, public Overlay {
public:
    static constexpr int kWeeks = 5;  // rows of the calendar, the current week last

    Ref<SceneObject> panel;
    Ref<TextLabel> summary;                // the levels solved
    Ref<TextLabel> totals;                 // the puzzles solved and the hints taken
    Ref<TextLabel> stars;                  // the best stars of every level, added up
    Ref<TextLabel> streaks;                // the daily and weekly streaks
    std::vector<Ref<Image>> calendarDays;  // kWeeks * 7, Monday first, row by row
    Color solvedDay{0.20f, 0.72f, 0.42f, 1.0f};
    Color emptyDay{0.26f, 0.29f, 0.38f, 1.0f};
    Color futureDay{0.14f, 0.16f, 0.24f, 1.0f};

    void awake() override;
    void onDestroy() override;
    void open();
    void closeOverlay() override;
    // The day number of each calendar square (the Monday of the first row first).
    int64_t dayOfSquare(size_t k) const;
};

}  // namespace vt
