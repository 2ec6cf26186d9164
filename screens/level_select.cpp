#include "screens/level_select.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "common/messages.h"
#include "engine/scene.h"
#include "levelplay/game_controller.h"
#include "levelplay/level_assist.h"
#include "platform/calendar.h"
#include "platform/platform.h"
#include "screens/screen_widgets.h"

namespace vt {


namespace {

const Color kSolved{0.16f, 0.55f, 0.34f, 1.0f};
const Color kNext{0.98f, 0.62f, 0.20f, 1.0f};
const Color kOpen{0.22f, 0.50f, 0.86f, 1.0f};
const Color kLocked{0.24f, 0.26f, 0.34f, 1.0f};

void click(Platform& p) {
    if (p.sound) p.sound->play("hitButton", true, 1.0f);
}

}  // namespace

void LevelSelect::awake() {
    scene().instances().claim(*this);
    if (panel) panel->setActive(false);
}

void LevelSelect::update() {
    if (!panel || !panel->activeSelf() || instanceOf<Overlay>() != this) {
        swiping_ = false;
        return;
    }
    const Input& in = input();
    int want = in.wheelSteps() > 0 ? 1 : in.wheelSteps() < 0 ? -1 : 0;  // a page a frame, however fast it spins
    if (in.pointerPressedThisFrame() && in.pointerHeld()) {
        swiping_ = true;
    } else if (swiping_ && !in.pointerHeld()) {
        swiping_ = false;
        Vec2 d = (in.pointerPosition() - in.pointerPressPosition()) / widgetScale(scene().screenSize());
        // Across rather than down, and far enough: the page follows the finger, a swipe to the
        // left brings the next page.
        if (std::fabs(d.x) >= kSwipe && std::fabs(d.x) > 1.5f * std::fabs(d.y)) want = d.x < 0 ? 1 : -1;
    }
    if (want != 0 && page + want >= 0 && page + want < pageCount()) turn(want);
}

void LevelSelect::onDestroy() {
    scene().instances().release(*this);
    scene().instances().release<Overlay>(*this);
}

int LevelSelect::levelCount() {
    if (count_ < 0) {
        count_ = 0;
        if (Resources* r = service<Platform>().resources) {
            // The numbered levels run from level0 without a gap.
            while (r->load("Levels/level" + std::to_string(count_))) ++count_;
        }
    }
    return count_;
}

LevelSelect::CellState LevelSelect::stateOf(int32_t index) const {
    const GameController* gc = instanceOf<GameController>().get();
    int32_t unlocked = gc ? gc->levelUnlocked : 0;
    if (index < unlocked) {
        const LevelAssist* a = instanceOf<LevelAssist>().get();
        return a && a->stats().level(index) ? CellState::solved : CellState::open;
    }
    return index == unlocked ? CellState::next : CellState::locked;
}

void LevelSelect::open() {
    if (!panel) return;  // its page is gone: there is nothing to open
    if (Overlay* open = instanceOf<Overlay>()) open->closeOverlay();
    click(service<Platform>());
    const GameController* gc = instanceOf<GameController>().get();
    int32_t unlocked = gc ? gc->levelUnlocked : 0;
    panel->setActive(true);
    scene().instances().set<Overlay>(*this, object());
    showPage(unlocked / kPerPage);
}

void LevelSelect::closeOverlay() {
    if (panel) panel->setActive(false);
    scene().instances().release<Overlay>(*this);
}

void LevelSelect::turn(int delta) {
    click(service<Platform>());
    showPage(page + delta);
}

void LevelSelect::showPage(int p) {
    int pages = std::max(1, pageCount());
    page = std::clamp(p, 0, pages - 1);
    const LevelAssist* assist = instanceOf<LevelAssist>().get();
    const GameController* gc = instanceOf<GameController>().get();
    const int32_t nextIndex = gc ? gc->levelUnlocked : 0;
    const bool nextHere = nextIndex / kPerPage == page;
    for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
        CellWidgets& c = cells[static_cast<size_t>(k)];
        if (!c.button || !c.face || !c.number || !c.note) continue;  // a tile that is gone
        int32_t index = page * kPerPage + k;
        bool exists = index < levelCount();
        c.button->object().setActive(exists);
        if (!exists) continue;
        CellState state = stateOf(index);
        c.number->text = std::to_string(index + 1);
        const int stars = state == CellState::solved && assist ? assist->stars().best(index) : 0;
        for (size_t st = 0; st < c.stars.size(); ++st) {
            Image* star = c.stars[st].get();
            if (!star) continue;
            // A level solved before stars were kept has none to show until it is solved again.
            star->setEnabled(stars > 0);
            star->color = static_cast<int>(st) < stars ? starEarned : starUnearned;
        }
        c.button->interactable = state != CellState::locked;
        // The keyboard focus starts on the next level, or on the page's first one.
        c.button->focusFirst = nextHere ? index == nextIndex : k == 0;
        switch (state) {
        case CellState::solved: {
            const LevelRecord* r = assist->stats().level(index);
            c.face->color = kSolved;
            c.note->text = minutesSeconds(r->bestSeconds) + (r->fewestHints > 0 ? std::string(" ") + tr("H") : "");
            break;
        }
        case CellState::next:
            c.face->color = kNext;
            c.note->text = tr("NEXT");
            break;
        case CellState::open:
            c.face->color = kOpen;
            c.note->text = "";
            break;
        case CellState::locked:
            c.face->color = kLocked;
            c.note->text = tr("LOCKED");
            break;
        }
    }
    if (pageLabel) pageLabel->text = std::to_string(page + 1) + " / " + std::to_string(pages);
    for (auto [turn, on] : {std::pair{prevPage, page > 0}, std::pair{nextPage, page < pages - 1}}) {
        if (!turn) continue;
        turn->interactable = on;
        if (Image* face = turn->object().get<Image>()) face->color = on ? kOpen : kLocked;
    }
}

void LevelSelect::pick(int slot) {
    int32_t index = page * kPerPage + slot;
    GameController* gc = instanceOf<GameController>().get();
    if (!gc || index >= levelCount() || stateOf(index) == CellState::locked) return;
    click(service<Platform>());
    closeOverlay();
    if (start.logo) start.logo->setActive(false);
    if (start.introanim) start.introanim->setActive(false);
    if (start.playButton) start.playButton->setActive(false);
    gc->selectLevel(index);
}

// ---- statistics -----------------------------------------------------------------------------

void StatsPage::awake() {
    scene().instances().claim(*this);
    if (panel) panel->setActive(false);
}

void StatsPage::onDestroy() {
    scene().instances().release(*this);
    scene().instances().release<Overlay>(*this);
}

int64_t StatsPage::dayOfSquare(size_t k) const {
    const LevelAssist* a = instanceOf<LevelAssist>().get();
    int64_t today = a ? a->today() : 0;
    int64_t monday = weekOfDay(today) * 7 - 3;  // the Monday of this week
    return monday - 7 * int64_t{kWeeks - 1} + static_cast<int64_t>(k);
}

void StatsPage::open() {
    if (!panel) return;  // its page is gone: there is nothing to open
    if (Overlay* open = instanceOf<Overlay>()) open->closeOverlay();
    click(service<Platform>());
    const LevelAssist* a = instanceOf<LevelAssist>().get();
    PlayerStats none;
    const PlayerStats& s = a ? a->stats() : none;
    int64_t today = a ? a->today() : 0;
    if (summary) summary->text = fill(tr("Levels solved: {1}"), static_cast<long long>(s.solvedLevels()));
    if (totals)
        totals->text = fill(tr("Puzzles: {1}   Hints: {2}"),
                            {std::to_string(s.totalSolves()), std::to_string(s.totalHints())});
    if (stars) {
        auto n = static_cast<unsigned long>(a ? a->stars().total() : 0);
        stars->text = fill(trn("{1} STAR", "{1} STARS", n), static_cast<long long>(n));
    }
    if (streaks) {
        auto d = static_cast<unsigned long>(s.dailyStreak(today)), w = static_cast<unsigned long>(s.weeklyStreak(today));
        streaks->text = fill(tr("Streak: {1}, {2}"), {fill(trn("{1} day", "{1} days", d), static_cast<long long>(d)),
                                                      fill(trn("{1} week", "{1} weeks", w), static_cast<long long>(w))});
    }
    for (size_t k = 0; k < calendarDays.size(); ++k) {
        if (!calendarDays[k]) continue;
        int64_t day = dayOfSquare(k);
        calendarDays[k]->color = day > today ? futureDay : s.solvedOn(day) ? solvedDay : emptyDay;
    }
    panel->setActive(true);
    scene().instances().set<Overlay>(*this, object());
}

void StatsPage::closeOverlay() {
    if (panel) panel->setActive(false);
    scene().instances().release<Overlay>(*this);
}

}  // namespace vt
