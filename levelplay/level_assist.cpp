#include "levelplay/level_assist.h"

#include "common/messages.h"

#include <algorithm>
#include <cmath>

#include "board/snap_to_grid.h"
#include "engine/physics_world.h"
#include "engine/scene.h"
#include "levelmodel/level_text.h"
#include "board/piece_events.h"
#include "levelplay/game_controller.h"
#include "levelplay/level_events.h"
#include "platform/platform.h"

namespace vt {


namespace {

// Far more than any shipped level needs, and little enough that a bad level cannot stall a frame long.
constexpr std::uint64_t kHintSolveBudget = 20'000'000;

PieceTemplate shapeOf(const SceneObject& piece) {
    PieceTemplate shape;
    for (const SceneObject* block : piece.children()) {
        if (!block->get<BoxVolume>()) continue;
        Vec3 p = block->localPosition();
        shape.blocks.push_back({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))});
    }
    if (shape.blocks.empty()) shape.blocks.push_back({0, 0});
    return shape;
}

}  // namespace

void LevelAssist::awake() {
    scene().instances().claim(*this);
    listen<LevelStarted>([this](const LevelStarted&) { startedLevel(); });
    listen<LevelCompleted>([this](const LevelCompleted& e) {
        recordSolve(e);
        showControls(false);
    });
    listen<LevelLeft>([this](const LevelLeft&) { showControls(false); });
    // The order of placements (for UNDO) follows the board's decisions as they are made.
    listen<PiecePlaced>([this](const PiecePlaced&) { trackPlacements(); });
    listen<PieceSentBack>([this](const PieceSentBack&) { trackPlacements(); });
    marks_ = object().get<DrawHint>();
    if (!marks_) marks_ = &object().add<DrawHint>();
    if (controls) controls->setActive(false);
    if (hintText) hintText->setEnabled(false);
    loadStats();
    loadStars();
}

void LevelAssist::loadStats() {
    DocumentStore* docs = service<Platform>().documents;
    if (!docs) return;
    std::optional<std::string> text = docs->load("stats");
    if (!text) return;
    TextResult<PlayerStats> parsed = PlayerStats::parse(*text);
    if (!parsed) {
        log().error("statistics: " + parsed.error() + "; kept aside, starting afresh");
        docs->setAside("stats");
        return;
    }
    stats_ = std::move(parsed).value();
}

void LevelAssist::loadStars() {
    DocumentStore* docs = service<Platform>().documents;
    if (!docs) return;
    std::optional<std::string> text = docs->load("stars");
    if (!text) return;
    TextResult<LevelStars> parsed = LevelStars::parse(*text);
    if (!parsed) {
        log().error("stars: " + parsed.error() + "; kept aside, starting afresh");
        docs->setAside("stars");
        return;
    }
    stars_ = std::move(parsed).value();
}

int64_t LevelAssist::today() const {
    const Calendar* cal = service<Platform>().calendar;
    return cal ? cal->today() : 0;
}

void LevelAssist::recordSolve(const LevelCompleted& e) {
    int32_t index = e.kind == LevelKind::daily ? PlayerStats::kDaily : e.kind == LevelKind::weekly ? PlayerStats::kWeekly : e.level;
    stats_.recordSolve(index, e.seconds, e.placements, e.hints, today());
    DocumentStore* docs = service<Platform>().documents;
    if (docs) docs->save("stats", stats_.toJson());
    // A puzzle changes with its day or week: only the numbered levels keep their best stars.
    bool numbered = e.kind == LevelKind::numbered || e.kind == LevelKind::replay;
    if (numbered && stars_.record(e.level, starsFor(e.hints, e.refused)) && docs) docs->save("stars", stars_.toJson());
}

void LevelAssist::clearStats() {
    stats_ = PlayerStats{};
    stars_ = LevelStars{};
    if (DocumentStore* docs = service<Platform>().documents) {
        docs->save("stats", stats_.toJson());
        docs->save("stars", stars_.toJson());
    }
}

void LevelAssist::onDestroy() {
    scene().instances().release(*this);
}

int LevelAssist::hintsUsed() const {
    const GameController* gc = instanceOf<GameController>().get();
    return gc ? gc->hintsInLevel() : 0;
}

int LevelAssist::moves() const {
    const GameController* gc = instanceOf<GameController>().get();
    return gc ? gc->placementsInLevel() : 0;
}

bool LevelAssist::inPlay() const {
    const GameController* gc = instanceOf<GameController>().get();
    return gc && gc->isPlaying && !gc->levelCompleted;
}

std::vector<SceneObject*> LevelAssist::pieces() const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : scene().findWithTag("Obstacle"))
        if (o->get<snapToGrid>() && !o->isTemplate()) out.push_back(o);
    std::sort(out.begin(), out.end(), [](const SceneObject* a, const SceneObject* b) { return a->id() < b->id(); });
    return out;
}

void LevelAssist::startedLevel() {
    placed_.clear();
    solved_ = false;
    solution_.clear();
    clearHint();
    showControls(true);
}

// UNDO, RESTART and HINT stand while a level is in play: from its start to its completion or until
// it is left.
void LevelAssist::showControls(bool on) {
    if (controls && controls->activeSelf() != on) controls->setActive(on);
    if (!on && shown_.kind != Hint::Kind::none) clearHint();
}

void LevelAssist::trackPlacements() {
    std::vector<SceneObject*> all = pieces();
    bool changed = false;
    // Pieces sent back or gone leave the order; newly placed ones join it at the back.
    auto gone = [&](ObjectId id) {
        SceneObject* o = scene().findById(id);
        snapToGrid* s = o ? o->get<snapToGrid>() : nullptr;
        return !s || !s->inplace;
    };
    size_t before = placed_.size();
    placed_.erase(std::remove_if(placed_.begin(), placed_.end(), gone), placed_.end());
    changed = placed_.size() != before;
    for (SceneObject* o : all) {
        if (!o->get<snapToGrid>()->inplace) continue;
        if (std::find(placed_.begin(), placed_.end(), o->id()) != placed_.end()) continue;
        placed_.push_back(o->id());
        changed = true;
    }
    if (changed && shown_.kind != Hint::Kind::none) clearHint();
}

bool LevelAssist::undo() {
    if (!inPlay()) return false;
    trackPlacements();
    if (placed_.empty()) return false;
    SceneObject* o = scene().findById(placed_.back());
    if (!o || !o->get<snapToGrid>()->sendHome()) return false;
    placed_.pop_back();
    clearHint();
    return true;
}

void LevelAssist::restart() {
    if (!inPlay()) return;
    for (SceneObject* o : pieces()) o->get<snapToGrid>()->sendHome();
    trackPlacements();
    clearHint();
}

Cell LevelAssist::cellOf(const SceneObject& piece) const {
    Vec3 origin(0.0f);
    if (const SceneObject* first = scene().find("0,0")) origin = first->worldPosition();
    Vec3 p = piece.worldPosition() - origin;
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))};
}

bool LevelAssist::solve() {
    if (solved_) return !solution_.empty();
    const GameController* gc = instanceOf<GameController>().get();
    if (!gc) return false;
    TextResult<LevelDefinition> level = parseLevel(gc->levelText);
    if (!level) return false;
    std::vector<SceneObject*> all = pieces();
    // Until every piece has appeared, the pieces on the table are not the level's puzzle.
    if (all.size() != level.value().entries.size()) return false;
    solved_ = true;
    Puzzle puzzle;
    puzzle.raised = level.value().raised;
    for (size_t k = 0; k < all.size(); ++k) puzzle.pieces.push_back({static_cast<int>(k), shapeOf(*all[k])});
    SolveStats stats;
    std::optional<std::vector<Cell>> roots = solveOne(puzzle, &stats, kHintSolveBudget);
    if (!roots) {
        log().error(stats.gaveUp ? "hint: the level's solution takes too long to find" : "hint: the level has no solution");
        return false;
    }
    solution_ = std::move(*roots);
    return true;
}

Hint LevelAssist::hint(bool counted) {
    if (!inPlay()) return {};
    trackPlacements();
    if (!solve()) return {};
    std::vector<SceneObject*> all = pieces();
    std::vector<PieceInPlay> state;
    for (SceneObject* o : all) {
        PieceInPlay p{shapeOf(*o), std::nullopt};
        if (o->get<snapToGrid>()->inplace) p.placedAt = cellOf(*o);
        state.push_back(std::move(p));
    }
    Hint h = findHint(state, solution_);
    if (h.kind == Hint::Kind::none) return h;
    if (counted) publish(HintUsed{});  // the controller counts it for the level
    shown_ = h;

    // The cells light up on their tops, where the top face of the piece placed there lies (a
    // hole's floor would look a cell too low), as do the blocks of the piece where it waits.
    Vec3 origin(0.0f);
    if (const SceneObject* first = scene().find("0,0")) origin = first->worldPosition();
    const SceneObject* piece = all[h.piece];
    // scale: a piece waiting at its slot is drawn smaller, and so are the marks on its blocks.
    auto markAt = [&](Vec3 at, Color c, GroundMark::Style style, float scale = 1.0f) {
        GroundMark m;
        m.centre = {at.x, at.y + 0.5f * scale + 0.03f, at.z};
        m.size = 0.96f * scale;
        m.color = c;
        m.style = style;
        marks_->marks.push_back(m);
    };
    marks_->marks.clear();
    bool wrong = h.kind == Hint::Kind::misplaced;
    for (const Cell& c : h.cells)
        markAt(origin + Vec3(static_cast<float>(c.i), piece->worldPosition().y - origin.y, static_cast<float>(c.j)),
               wrong ? wrongColor : placeColor, wrong ? GroundMark::Style::crossed : GroundMark::Style::outline);
    if (!wrong)  // and the piece that goes there, where it waits
        for (const SceneObject* block : piece->children())
            if (block->get<BoxVolume>())
                markAt(block->worldPosition(), placeColor, GroundMark::Style::outline, block->worldScale().x);
    if (hintText && counted) {
        hintText->text = wrong ? tr("This piece is in the wrong place") : tr("This piece goes on the lit cells");
        hintText->color = wrong ? wrongColor : placeColor;
        hintText->setEnabled(true);
    }
    return h;
}

void LevelAssist::clearHint() {
    shown_ = {};
    if (marks_) marks_->marks.clear();
    if (hintText) hintText->setEnabled(false);
}

}  // namespace vt
