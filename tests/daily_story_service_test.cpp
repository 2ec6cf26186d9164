// The daily and weekly puzzles as a player meets them, on the real game scene with the real remote
// configuration service (its worker thread, the hand-over at the start of each frame): pressed
// through the pointer, solved by dragging, counted and stored.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/headless_runner.h"
#include "app/input_script.h"
#include "app/remote_setup.h"
#include "engine/widgets.h"
#include "levelgen/daily_puzzles.h"
#include "levelgen/level_solver.h"
#include "levelplay/game_controller.h"
#include "platform/local/dir_resources.h"
#include "platform/local/http_remote_source.h"
#include "platform/local/local_remote_config.h"
#include "platform/testing/test_platform.h"
#include "scenes/game_scene.h"
#include "scenes/solution_drags.h"
#include "tests/test_http_server.h"
#include "tests/shipped_game.h"

namespace vt {
namespace {

const Vec2 kScreen = kGameScreen;
constexpr long long kPressFrame = 120;  // the fetch starts 1 s in and is answered in the next frame

struct Game : ShippedGame {
    MainThreadQueue queue;
    LocalRemoteConfig remote;

    Game(RemoteSource source, const std::string& name) : remote(std::move(source), name, queue, tp.log) {
        tp.platform().remote = &remote;
        start();
        scene->onFrameStart = [this] {
            remote.waitForAnswers();
            queue.drain();
        };
    }
    ~Game() { scene.reset(); }  // before the remote configuration it uses
    // Presses and releases a start-screen button with the pointer, then drags the solution of text.
    long long playThroughThePointer(const std::string& button, const std::string& text, long long frame,
                                    std::ostream& script) {
        SceneObject* o = scene->find(button);
        EXPECT_NE(o, nullptr) << button;
        Vec2 at = o->get<Button>()->screenRect(kScreen).centre();
        script << frame << " press " << at.x << " " << at.y << "\n" << frame + 1 << " release " << at.x << " " << at.y << "\n";
        DragPlan plan = planLevelSolution(pieces(), text, kScreen);
        EXPECT_EQ(plan.error, "");
        return writeDragScript(plan.drags, frame + 1 + framesUntilDraggable(plan.drags.size()), script) + 100;
    }
};

TEST(DailyStory, AServedDailyPuzzleIsPlayedFromTheDailyButtonCountedAndStoredWithTheServedAdPacing) {
    DirResources shipped{VT_SOURCE_DATA_DIR};
    const std::string served = *shipped.load("Levels/level5");
    testing::TestHttpServer server;
    server.routes().Get("/config.json", [&served](const httplib::Request&, httplib::Response& res) {
        nlohmann::json doc = {{"level6000", served}, {"firstAD", "0"}, {"frequencyAD", "0"}};
        res.set_content(doc.dump(), "application/json");
    });
    Game g(httpRemoteSource({server.url("/config.json")}), server.url("/config.json"));
    std::ostringstream script;
    long long end = g.playThroughThePointer("dailyButton", served, kPressFrame, script);
    g.run(script.str(), end);

    GameController& gc = *g.refs.controller;
    EXPECT_TRUE(g.tp.log.contains("Remote data loaded and ready."));
    EXPECT_TRUE(gc.isDailyLevel);
    EXPECT_EQ(g.refs.screens.levelnumber->text, "DAILY") << "the served text, not the fallback";
    EXPECT_TRUE(gc.levelCompleted);
    EXPECT_EQ(g.tp.settings.savedValues().at("dailylevel"), 1);
    EXPECT_EQ(gc.levelUnlocked, 0) << "a puzzle unlocks no numbered level";
    EXPECT_TRUE(g.tp.log.contains("showing AD...")) << "the served pacing of 0 and 0 minutes asks for an advert at once";
    EXPECT_EQ(g.tp.log.errorCount(), 0u);
}

TEST(DailyStory, WithoutAConfigurationTheDailyAndWeeklyButtonsPlayThePuzzlesMadeForTheDate) {
    const CalendarDate date = *parseCalendarDate("2026-12-23");
    DirResources shipped{VT_SOURCE_DATA_DIR};
    PieceSet pieces = PieceSet::parse(*shipped.load("pieces")).value();
    const std::string daily = dailyPuzzle(pieces, date), weekly = weeklyPuzzle(pieces, date);
    Game g(builtInPuzzleSource(pieces, date), "the built-in puzzles");
    std::ostringstream script;
    long long frame = g.playThroughThePointer("dailyButton", daily, kPressFrame, script);
    script << frame << " key back\n";
    frame = g.playThroughThePointer("weeklyButton", weekly, frame + 60, script);
    g.run(script.str(), frame);

    EXPECT_TRUE(g.tp.log.contains("getting values for level 6000"));
    EXPECT_TRUE(g.tp.log.contains("getting values for level 6666"));
    EXPECT_EQ(g.tp.settings.savedValues().at("dailylevel"), 1);
    EXPECT_EQ(g.tp.settings.savedValues().at("weeklylevel"), 1);
    EXPECT_TRUE(g.refs.controller->levelCompleted);
    EXPECT_EQ(g.refs.screens.levelnumber->text, "NOPE");
    EXPECT_EQ(g.tp.log.errorCount(), 0u);
}

}  // namespace
}  // namespace vt
