#include "levelplay/game_controller.h"

#include <chrono>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "board/move_up.h"
#include "board/piece_events.h"
#include "board/piece_count.h"
#include "common/counter.h"
#include "common/require.h"
#include "engine/scene.h"
#include "levelmodel/game_config.h"
#include "levelmodel/gpgs_ids.h"
#include "levelmodel/level_numbers.h"
#include "levelmodel/level_text.h"
#include "levelmodel/piece_set.h"
#include "levelmodel/stored_keys.h"
#include "levelplay/level_events.h"
#include "levelplay/level_screens.h"
#include "levelplay/remote_sync.h"
#include "platform/platform.h"
#include "services/share_components.h"

namespace vt {

GameController::GameController() : GPLAYprefix(config::kGamesIdPrefix), baseurl(config::kAchievementBaseUrl),
                                   braglink(config::kBragLink) {
    bindOperation("initeLevel", &GameController::initeLevel);
    bindOperation("dailyLevel", &GameController::dailyLevel);
    bindOperation("weeklyLevel", &GameController::weeklyLevel);
    bindOperation("replayLevel", &GameController::replayLevel);
    bindOperation("quitgame", &GameController::quitgame);
    bindOperation("Reset", &GameController::Reset);
    bindOperation("_quitNow", &GameController::_quitNow);
}

// The level start, the completion check and the remote sync stop together: a level start or a
// return to the start screen ends whatever of them runs.
void GameController::stopPlay() {
    stopAllRoutines();
    if (RemoteSync* sync = sync_.get()) sync->stopAllRoutines();
}

void GameController::awake() {
    sync_ = object().get<RemoteSync>();
    // The completion reports what the level took: its placements, the refused drops and the hints
    // asked for.
    listen<PiecePlaced>([this](const PiecePlaced&) { ++placements_; });
    listen<PieceRefused>([this](const PieceRefused&) { ++refused_; });
    listen<HintUsed>([this](const HintUsed&) { ++hints_; });
    start(startSequence());
}

void GameController::onDestroy() {
    // Both give back only what this controller registered.
    game().instances().release(*this);
    unregisterPieceCount(*this, piecestogo);
}

Routine GameController::startSequence() {
    scene().setTargetFrameRate(60);
    // The first controller of the game is the one; a later one registers and restores nothing.
    if (game().instances().claim(*this)) {
        log().info("GameController Start()");
        registerPieceCount(*this, piecestogo);
        co_await nextFrame();
        if (levelnumber) levelnumber->setEnabled(false);
        for (SceneObject* o : scene().findWithTag("EditorOnly")) o->setActive(false);
        std::vector<SceneObject*> found = scene().findWithTag("GroundPiece");
        cols.assign(found.begin(), found.end());
        SettingsStore& store = require(service<Platform>().settings, "stored settings");
        if (store.hasKey(keys::kLevel)) {
            int32_t v = store.getInt(keys::kLevel);
            if (levelUnlocked < v) levelUnlocked = v;
            level = levelUnlocked;
        }
        if (store.hasKey(keys::kGamePlayed)) gameplayed = store.getInt(keys::kGamePlayed);
    }
    if (RemoteSync* sync = sync_.get()) sync->begin();
}

void GameController::update() {
    if (!input().backKeyDown()) return;
    if (Overlay* open = instanceOf<Overlay>())
        open->closeOverlay();
    else
        _quitNow();
}

void GameController::_quitNow() {
    if (isPlaying) {
        isPlaying = false;
        Reset();
    } else {
        scene().quit();
    }
}

void GameController::quitgame() { invoke("_quitNow", 0.75); }

void GameController::destroyPieces() {
    for (SceneObject* o : scene().findWithTag("Obstacle")) scene().destroy(*o);
}

void GameController::Reset() {
    stopPlay();
    isPlaying = false;
    require(instanceOf<ScreenModes>(), "screen manager").setStartMode();
    require(require(ground, "board base").get<moveUp>(), "column behaviour of the board base").resetPos();
    if (levelnumber) levelnumber->setEnabled(false);
    if (unavailableNotice) unavailableNotice->setEnabled(false);
    destroyPieces();
    lowerColumns();
    if (inLevel_) {
        inLevel_ = false;
        publish(LevelLeft{startedLevel_, kind_});
        // A replay left unfinished named the replayed level: the start screen offers the next
        // level to play again, as it did before the replay.
        if (kind_ == LevelKind::replay) level = levelUnlocked;
    }
    // A level started within the first second stopped the sync before it fetched anything: the
    // start screen coming back gives it one more try, at once, so the session still gets its values.
    if (RemoteSync* sync = sync_.get()) sync->startScreenReturned();
}

// The start screen shows a clean board, not the holes of the level just left. The columns sink
// the way a level start sinks them, and nothing raises them again until the next level start; a
// rise still under way is stopped first, or it would hold the column against the descent.
void GameController::lowerColumns() {
    for (const Ref<SceneObject>& col : cols) {
        SceneObject* c = col.get();
        moveUp* m = c ? c->get<moveUp>() : nullptr;
        if (!m) continue;
        m->stopAllRoutines();
        m->raiseme = false;
        m->setEnabled(false);
        m->setEnabled(true);
    }
}

bool GameController::hasLevel(int32_t l) {
    std::string index = std::to_string(l);
    if (RemoteConfig* remote = service<Platform>().remote)
        if (!remote->getString("level" + index).empty() || !remote->getString("CRAZY").empty()) return true;
    Resources* shipped = service<Platform>().resources;
    return shipped && shipped->load("Levels/level" + index).has_value();
}

// The three entry operations differ only in their mode and index; the level's start event says
// which, and the reports count it (level_reports.h).
void GameController::enterMode(bool daily, bool weekly, int32_t index) {
    stopPlay();
    isDailyLevel = daily;
    isWeeklyLevel = weekly;
    replaying_ = false;
    start(initLevel(index));
}

void GameController::initeLevel() { enterMode(false, false, level); }

void GameController::dailyLevel() { enterMode(true, false, levels::kDaily); }

void GameController::weeklyLevel() { enterMode(false, true, levels::kWeekly); }

void GameController::replayLevel() {
    // The daily and weekly puzzles replay themselves: `level` names the numbered level, which a puzzle
    // leaves alone, so level - 1 would play an unrelated level (-1 on a fresh game) counted as a puzzle.
    int32_t l = isDailyLevel ? levels::kDaily : isWeeklyLevel ? levels::kWeekly : level < levels::kSelfReplayFrom ? level - 1 : level;
    replaying_ = true;
    start(initLevel(l));
}

bool GameController::selectLevel(int32_t l) {
    if (l < 0 || l > levelUnlocked) {
        log().error("level " + std::to_string(l) + " is not unlocked yet");
        return false;
    }
    if (l == levelUnlocked) {
        level = l;
        initeLevel();
        return true;
    }
    stopPlay();
    isDailyLevel = false;
    isWeeklyLevel = false;
    replaying_ = true;
    start(initLevel(l));
    return true;
}

void GameController::Bragshare(std::string /*facebook*/) {
    require(firstLive<ScreenshotShare>(scene()), "screenshot share component")
        .shareScreenshot("I solved the level " + std::to_string(level) +
                         " on Voxtangle. Do you think can you do better? " + braglink);
}

// ---- level start ----------------------------------------------------------------------------

std::string GameController::resolveLevelText(int32_t l) {
    RemoteConfig& remote = require(service<Platform>().remote, "remote configuration");
    TextLabel& label = require(levelnumber, "level label");
    std::string index = std::to_string(l);
    log().info("getting values for level " + index);
    std::string text = remote.getString("level" + index);
    log().info("level: " + index);
    log().info(text);
    if (text.empty()) {
        label.text = "CRAZY!";  // fixed wording
        text = remote.getString("CRAZY");
    }
    if (text.empty()) {
        // The daily and weekly puzzles keep their names: an index like 6001 means nothing to a player.
        if (isDailyLevel || isWeeklyLevel)
            label.text = isDailyLevel ? "DAILY" : "NOPE";  // fixed wording
        else
            label.text = std::to_string(static_cast<int64_t>(l) + 1);
        auto shipped = require(service<Platform>().resources, "resources").load("Levels/level" + index);
        if (!shipped) throw std::runtime_error("no level definition for level " + index);
        text = *shipped;
    }
    return text;
}

// Everything up to the piece spawning, in one frame. Throws at the first fault; what was done
// before it stays done.
std::vector<std::string> GameController::prepareLevel(int32_t l) {
    require(object().get<AdPacing>(), "ad pacing on the controller's object").showAD();
    levelCompleted = false;
    require(instanceOf<ScreenModes>(), "screen manager").setMenuMode(false);
    isPlaying = true;
    gameplayed = countOneMore(gameplayed);
    require(service<Platform>().settings, "stored settings").setInt(keys::kGamePlayed, gameplayed);
    kind_ = replaying_ ? LevelKind::replay : isDailyLevel ? LevelKind::daily : isWeeklyLevel ? LevelKind::weekly : LevelKind::numbered;
    startedLevel_ = l;
    inLevel_ = true;
    placements_ = 0;
    hints_ = 0;
    refused_ = 0;
    pieces_ = 0;
    piecesShownAt_ = -1;
    publish(LevelStarted{l, kind_});

    TextLabel& label = require(levelnumber, "level label");
    label.setEnabled(true);
    if (isDailyLevel) {
        label.text = "DAILY";  // fixed wording
    } else if (isWeeklyLevel) {
        label.text = "NOPE";  // fixed wording
    } else {
        label.text = std::to_string(static_cast<int64_t>(l) + 1);
        level = l;
    }
    if (unavailableNotice) unavailableNotice->setEnabled(false);
    destroyPieces();

    for (const Ref<SceneObject>& c : cols) {
        moveUp& m = require(require(c, "column").get<moveUp>(), "column behaviour");
        m.setEnabled(false);
        m.raiseme = false;
    }

    std::string text = resolveLevelText(l);
    levelText = text;
    std::vector<std::string> parts = splitParts(text);
    GridRead grid = readGrid(parts);
    for (int i = 0; i < kBoardSize; ++i)
        for (int j = 0; j < kBoardSize; ++j) {
            if (!grid.raised[i][j]) continue;
            std::string cell = std::to_string(i) + "," + std::to_string(j);
            SceneObject* col = scene().find(cell);
            if (!col) throw std::runtime_error("level " + std::to_string(l) + " raises cell " + cell + ", which does not exist");
            require(col->get<moveUp>(), "column behaviour").raiseme = true;
        }
    if (!grid.complete()) throw std::runtime_error("level " + std::to_string(l) + ": " + grid.error);

    for (const Ref<SceneObject>& c : cols) require(require(c, "column").get<moveUp>(), "column behaviour").setEnabled(true);

    auto entries = pieceEntries(parts);
    if (!entries) throw std::runtime_error("level " + std::to_string(l) + " has no piece line");
    require(require(ground, "board base").get<moveUp>(), "column behaviour of the board base").reStart();
    pieces_ = static_cast<int>(entries->size());
    return *entries;
}

Routine GameController::initLevel(int32_t l) {
    std::vector<std::string> entries;
    try {
        entries = prepareLevel(l);
    } catch (...) {
        if (unavailableNotice) unavailableNotice->setEnabled(true);
        throw;
    }
    co_await start(initPieces(std::move(entries)));
}

Routine GameController::initPieces(std::vector<std::string> ents) {
    piecestogo = 0;
    co_await seconds(2);
    size_t ordinary = 0;
    for (const std::string& entry : ents) {
        Vec3 slot;
        switch (spawnSlotOf(entry)) {
        case SpawnSlotKind::LongDx: slot = longsizedplacedx; break;
        case SpawnSlotKind::LongSx: slot = longsizedplacesx; break;
        case SpawnSlotKind::Ordinary:
            if (ordinary >= placeholders.size())
                throw std::runtime_error("more ordinary pieces than spawn slots (" + std::to_string(placeholders.size()) + ")");
            slot = placeholders[ordinary++];
            break;
        }
        std::optional<int> index = parseEntry(entry);
        if (!index) throw std::runtime_error("piece entry \"" + entry + "\" is not a number");
        if (*index < 0 || static_cast<size_t>(*index) >= prefabs.size() || !prefabs[static_cast<size_t>(*index)])
            throw std::runtime_error("piece entry " + entry + " names no piece template");
        const SceneObject& tmpl = *prefabs[static_cast<size_t>(*index)];
        scene().instantiate(tmpl, slot, tmpl.localRotation());
        if (piecesShownAt_ < 0) piecesShownAt_ = time();  // the level's clock starts with its first piece
        ++piecestogo;
        co_await seconds(0.1);
    }
    co_await start(checkForComplete());
}

// ---- completion -----------------------------------------------------------------------------

Routine GameController::checkForComplete() {
    levelCompleted = false;
    co_await nextFrame();
    co_await nextFrame();
    co_await seconds(1);
    co_await nextFrame();
    co_await nextFrame();
    for (;;) {
        if (levelCompleted) {
            piecestogo = 0;
            co_return;
        }
        if (piecestogo == 0) completeLevel();
        co_await pollAgain();
    }
}

void GameController::completeLevel() {
    require(service<Platform>().sound, "sound player").play("victory", true, 1.0f);
    levelCompleted = true;
    require(instanceOf<ScreenModes>(), "screen manager").setMenuMode(true);
    SettingsStore& store = require(service<Platform>().settings, "stored settings");
    LevelKind kind = LevelKind::numbered;
    int32_t completed = level;
    if (isWeeklyLevel) {
        kind = LevelKind::weekly;
        completed = levels::kWeekly;
        store.setInt(keys::kWeeklyLevel, countOneMore(store.getInt(keys::kWeeklyLevel)));
        store.save();
    } else if (isDailyLevel) {
        kind = LevelKind::daily;
        completed = levels::kDaily;
        store.setInt(keys::kDailyLevel, countOneMore(store.getInt(keys::kDailyLevel)));
        store.save();
    } else if (!progressNumbered()) {
        kind = LevelKind::replay;
    }
    // The reports, the statistics and the screens hear of it now, with the progress already stored.
    double seconds = piecesShownAt_ < 0 ? 0.0 : time() - piecesShownAt_;
    publish(LevelCompleted{completed, kind, seconds, placements_, hints_, levelUnlocked, refused_, pieces_});
}

bool GameController::progressNumbered() {
    level = countOneMore(level);
    if (level <= levelUnlocked) return false;  // a level completed before: nothing to store
    levelUnlocked = countOneMore(levelUnlocked);
    SettingsStore& store = require(service<Platform>().settings, "stored settings");
    store.setInt(keys::kLevel, levelUnlocked);
    store.save();
    return true;
}




}  // namespace vt
