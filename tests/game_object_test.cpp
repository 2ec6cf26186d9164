// The running game object and what it keeps: single instances by type (the scene's and the game's),
// events inside a scene, the level events of a played level, and two games side by side in one
// process that share nothing.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/piece_events.h"
#include "engine/scene_stack.h"
#include "levelplay/game_controller.h"
#include "levelplay/level_assist.h"
#include "levelplay/level_events.h"
#include "levelplay/level_stars.h"
#include "screens/screen_widgets.h"
#include "platform/platform.h"
#include "platform/testing/test_platform.h"
#include "run/player_controller.h"
#include "services/social_actions.h"
#include "shipped_game.h"

namespace vt {
namespace {

struct Plain final : BehaviourBase<Plain> {};

TEST(InstanceRegistry, TheFirstLiveClaimHoldsUntilItsObjectIsDestroyedAndALaterClaimThenTakesOver) {
    Scene scene{Platform{}};
    Plain& first = scene.create("first").add<Plain>();
    Plain& second = scene.create("second").add<Plain>();
    InstanceRegistry& reg = scene.instances();
    EXPECT_FALSE(reg.get<Plain>());
    EXPECT_TRUE(reg.claim(first));
    EXPECT_TRUE(reg.claim(first)) << "claiming again is no refusal";
    EXPECT_FALSE(reg.claim(second));
    EXPECT_EQ(reg.get<Plain>().get(), &first);

    Ref<Plain> kept = reg.get<Plain>();
    scene.destroy(first.object());
    EXPECT_FALSE(kept) << "a kept Ref reads as null once its object is destroyed";
    EXPECT_FALSE(reg.get<Plain>()) << "a destroyed holder is not handed out";
    EXPECT_TRUE(reg.claim(second));
    EXPECT_EQ(reg.get<Plain>().get(), &second);
    reg.release(first);  // only the holder's own release counts
    EXPECT_EQ(reg.get<Plain>().get(), &second);
    reg.release(second);
    EXPECT_FALSE(reg.get<Plain>());
}

TEST(InstanceRegistry, AGameForgetsWhatTheScenesItLosesRegistered) {
    Game game;
    auto scene = std::make_unique<Scene>(game);
    game.instances().claim(scene->create("holder").add<Plain>());
    ASSERT_TRUE(game.instances().get<Plain>());
    scene.reset();
    EXPECT_FALSE(game.instances().get<Plain>());
    EXPECT_TRUE(game.instances().empty());
}

struct Ping {
    int n;
};

struct Listener final : BehaviourBase<Listener> {
    std::vector<std::string>* heard = nullptr;
    std::string name;
    bool throws = false;
    void hear() {
        listen<Ping>([this](const Ping& p) {
            heard->push_back(name + std::to_string(p.n));
            if (throws) throw std::runtime_error("listener broke");
        });
    }
};

TEST(EventBus, ListenersHearInTheirOrderAThrowIsLoggedAndTheDestroyedAndTheLateHearNothingOfIt) {
    TestPlatform tp;
    Scene scene(tp.platform());
    std::vector<std::string> heard;
    auto listener = [&](const char* name, bool throws = false) -> Listener& {
        Listener& l = scene.create(name).add<Listener>();
        l.heard = &heard;
        l.name = name;
        l.throws = throws;
        l.hear();
        return l;
    };
    listener("a");
    listener("b", true);
    Listener& c = listener("c");
    Listener& d = listener("d");
    scene.events().publish(Ping{1});
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "c1", "d1"}));
    EXPECT_TRUE(tp.log.contains("event of b failed: listener broke"));

    heard.clear();
    scene.destroy(c.object());
    // A listener that subscribes while an event is delivered hears the next one, not this one.
    d.listen<Ping>([&](const Ping& p) {
        heard.push_back("d-again" + std::to_string(p.n));
        if (p.n == 2) listener("e");
    });
    scene.events().publish(Ping{2});
    EXPECT_EQ(heard, (std::vector<std::string>{"a2", "b2", "d2", "d-again2"}));
    heard.clear();
    scene.events().publish(Ping{3});
    EXPECT_EQ(heard, (std::vector<std::string>{"a3", "b3", "d3", "d-again3", "e3"}));
    EXPECT_EQ(scene.events().listeners<Ping>(), 5u);
}

// What a played level tells its scene, in order.
struct LevelLog final : BehaviourBase<LevelLog> {
    std::vector<std::string> lines;
    std::vector<LevelCompleted> completions;
    static const char* kindName(LevelKind k) {
        switch (k) {
        case LevelKind::numbered: return "numbered";
        case LevelKind::daily: return "daily";
        case LevelKind::weekly: return "weekly";
        case LevelKind::replay: return "replay";
        }
        return "?";
    }
    void awake() override {
        listen<LevelStarted>([this](const LevelStarted& e) {
            lines.push_back("started " + std::to_string(e.level) + " " + kindName(e.kind));
        });
        listen<PiecePlaced>([this](const PiecePlaced&) { lines.emplace_back("placed"); });
        listen<PieceSentBack>([this](const PieceSentBack&) { lines.emplace_back("sent back"); });
        listen<LevelCompleted>([this](const LevelCompleted& e) {
            lines.push_back("completed " + std::to_string(e.level) + " " + kindName(e.kind));
            completions.push_back(e);
        });
        listen<LevelLeft>([this](const LevelLeft& e) { lines.push_back("left " + std::to_string(e.level)); });
    }
};

struct Played : ShippedGame {
    LevelLog* events = nullptr;
    Played() {
        start({}, [this](Scene& s) { events = &s.create("levelLog").add<LevelLog>(); });
    }
    // Plays level 0 from a press of the widget, by its solution's drags; returns the last frame.
    // With refuse, the second piece is first dropped onto the first one, which refuses it; with
    // hint, HINT is pressed once the pieces are there.
    long long playLevel0(const char* widget, bool refuse = false, bool hint = false) {
        std::ostringstream script;
        std::vector<Drag> drags = solution(0);
        std::vector<Drag> played = drags;
        if (refuse) {
            EXPECT_GE(drags.size(), 2u);
            played.insert(played.begin() + 1, Drag{drags[1].press, drags[0].release});
        }
        script << "2 widget " << widget << "\n";
        long long first = 2 + framesUntilDraggable(drags.size());
        if (hint) {
            script << first << " widget hintButton\n";
            first += 10;
        }
        long long last = writeDragScript(played, first, script);
        run(script.str(), last + 120);
        return last;
    }
};

TEST(LevelEvents, APlayedLevelIsStartedPlacedCompletedAndLeftAndItsReplayCountsNothing) {
    Played g;
    g.run("", 60);
    g.playLevel0("playButton");
    size_t pieces = g.solution(0).size();
    std::vector<std::string> want{"started 0 numbered"};
    for (size_t k = 0; k < pieces; ++k) want.emplace_back("placed");
    want.emplace_back("completed 0 numbered");
    EXPECT_EQ(g.events->lines, want);
    ASSERT_EQ(g.events->completions.size(), 1u);
    const LevelCompleted& done = g.events->completions[0];
    EXPECT_EQ(done.placements, static_cast<int>(pieces));
    EXPECT_EQ(done.hints, 0);
    EXPECT_EQ(done.unlocked, 1);
    EXPECT_GT(done.seconds, 0.0);
    // The statistics recorded what the event said.
    const LevelRecord* r = g.refs.assist.assist->stats().level(0);
    ASSERT_NE(r, nullptr);
    EXPECT_DOUBLE_EQ(r->bestSeconds, done.seconds);
    EXPECT_EQ(g.tp.analytics.names(), std::vector<std::string>{"maincourse"});

    g.events->lines.clear();
    g.playLevel0("replayButton");
    want[0] = "started 0 replay";
    want.back() = "completed 0 replay";
    EXPECT_EQ(g.events->lines, want);
    EXPECT_EQ(g.tp.analytics.names(), std::vector<std::string>{"maincourse"}) << "a replay counts nothing";
    EXPECT_EQ(g.refs.controller->levelUnlocked, 1);

    g.events->lines.clear();
    g.run("2 key back\n", 10);
    EXPECT_EQ(g.events->lines, std::vector<std::string>{"left 0"});
}

std::string panelText(const ShippedGame& g, const char* name) {
    for (SceneObject* c : g.refs.screens.levelEndPanel->children())
        if (c->name() == name) return c->get<TextLabel>()->text.get();
    return std::string("no ") + name;
}

// The panel's stars lit, left to right, as a player sees them: "**-" for two of three.
std::string litStars(const ShippedGame& g) {
    std::string out;
    for (int k = 0; k < 3; ++k) {
        const Image* star = g.scene->find("levelEndStar" + std::to_string(k))->get<Image>();
        EXPECT_TRUE(star->shown());
        out += star->color.get().b < 0.3f ? '*' : '-';  // lit gold, or the panel's grey
    }
    return out;
}

// The level-end panel says what the completion said, with the best time of the statistics: after
// a replay the best is the faster of the two solves.
TEST(LevelEvents, TheLevelEndPanelSaysTheLevelItsTimePlacementsBestTimeAndHints) {
    Played g;
    g.run("", 60);
    g.playLevel0("playButton");
    g.run("", 90);  // the replay takes longer: its best is the first solve's time
    g.playLevel0("replayButton");
    ASSERT_EQ(g.events->completions.size(), 2u);
    const LevelCompleted& first = g.events->completions[0];
    const LevelCompleted& again = g.events->completions[1];
    ASSERT_TRUE(g.refs.screens.levelEndPanel->activeSelf());
    EXPECT_EQ(panelText(g, "levelEndHeadline"), "LEVEL 1  ·  TIME " + minutesSeconds(again.seconds));
    std::string best = minutesSeconds(std::min(first.seconds, again.seconds));
    std::string pieces = std::to_string(g.solution(0).size());
    EXPECT_EQ(again.pieces, static_cast<int>(g.solution(0).size()));
    EXPECT_EQ(panelText(g, "levelEndDetails"), pieces + " PLACEMENTS  ·  FEWEST " + pieces);
    EXPECT_EQ(panelText(g, "levelEndDrops"), "0 REFUSED DROPS");
    EXPECT_EQ(panelText(g, "levelEndRecord"), (again.seconds < first.seconds ? "NEW BEST " : "BEST ") + best + "  ·  0 HINTS");
    EXPECT_EQ(litStars(g), "***");
    EXPECT_DOUBLE_EQ(g.refs.assist.assist->stats().level(0)->bestSeconds, std::min(first.seconds, again.seconds));
}

// A refused drop and a hint cost a star, on the panel and in the level's record; a clean replay
// earns the three back, and a later worse one leaves the best as it was. The best is stored.
TEST(LevelEvents, ARefusedDropAndAHintCostAStarAndTheLevelKeepsItsBestStars) {
    Played g;
    g.run("", 60);
    g.playLevel0("playButton", /*refuse=*/true, /*hint=*/true);
    ASSERT_EQ(g.events->completions.size(), 1u);
    const LevelCompleted& done = g.events->completions[0];
    EXPECT_EQ(done.refused, 1);
    EXPECT_EQ(done.hints, 1);
    EXPECT_EQ(done.placements, done.pieces) << "a refused drop is no placement";
    std::string pieces = std::to_string(done.pieces);
    EXPECT_EQ(panelText(g, "levelEndDetails"), pieces + " PLACEMENTS  ·  FEWEST " + pieces);
    EXPECT_EQ(panelText(g, "levelEndDrops"), "1 REFUSED DROP");
    EXPECT_EQ(panelText(g, "levelEndRecord"), "BEST " + minutesSeconds(done.seconds) + "  ·  1 HINT");
    EXPECT_EQ(litStars(g), "**-");
    const LevelStars& stars = g.refs.assist.assist->stars();
    EXPECT_EQ(stars.best(0), 2);
    ASSERT_TRUE(g.tp.documents.docs.count("stars"));
    EXPECT_EQ(LevelStars::parse(g.tp.documents.docs.at("stars")).value().best(0), 2);

    g.playLevel0("replayButton");
    EXPECT_EQ(litStars(g), "***");
    EXPECT_EQ(stars.best(0), 3);
    g.playLevel0("replayButton", /*refuse=*/false, /*hint=*/true);
    EXPECT_EQ(g.events->completions.back().refused, 0) << "each level counts its own";
    EXPECT_EQ(litStars(g), "**-");
    EXPECT_EQ(stars.best(0), 3);
    EXPECT_EQ(LevelStars::parse(g.tp.documents.docs.at("stars")).value().best(0), 3);
}

// The wait before the first piece names the level being started, and the banner is gone once
// the pieces are there; the wait itself is as long as it was.
TEST(LevelEvents, TheLevelStartsWaitShowsWhatIsStartingUntilThePiecesCome) {
    Played g;
    g.run("", 60);
    auto label = [&](const char* name) { return g.scene->find(name)->get<TextLabel>(); };
    g.run("2 widget playButton\n", 60);
    ASSERT_EQ(g.events->lines, std::vector<std::string>{"started 0 numbered"});
    EXPECT_TRUE(label("levelIntroTitle")->enabled());
    EXPECT_EQ(label("levelIntroTitle")->text.get(), "LEVEL 1");
    EXPECT_TRUE(label("levelIntroLine")->enabled());
    EXPECT_EQ(g.refs.controller->piecestogo, 0) << "no piece yet";
    g.run("", 100);
    EXPECT_GT(g.refs.controller->piecestogo, 0);
    EXPECT_FALSE(label("levelIntroTitle")->enabled());
    EXPECT_FALSE(label("levelIntroLine")->enabled());
}

// PLAY AGAIN, then back before the replay is solved: the start screen offers the next level,
// not the one replayed.
TEST(LevelEvents, AfterAnUnfinishedReplayTheLevelButtonOffersTheNextLevel) {
    Played g;
    g.run("", 60);
    g.playLevel0("playButton");
    g.run("2 widget replayButton\n", 400);
    ASSERT_EQ(g.events->lines.back(), "started 0 replay");
    g.run("2 key back\n", 30);
    EXPECT_EQ(g.refs.controller->level, 1);
    EXPECT_EQ(g.refs.screens.playButton->get<TextLabel>()->text.get(), "LEVEL 2");
}

TEST(Games, TwoGamesInOneProcessKeepSeparateStateWhileOneOfThemPlaysALevel) {
    Played a;
    ShippedGame b;
    b.start();
    a.run("", 60);
    b.run("", 60);
    a.playLevel0("playButton");
    b.run("", 30);

    EXPECT_EQ(a.scene->instanceOf<GameController>().get(), a.refs.controller.get());
    EXPECT_EQ(b.scene->instanceOf<GameController>().get(), b.refs.controller.get());
    EXPECT_NE(a.refs.controller.get(), b.refs.controller.get());
    EXPECT_EQ(a.refs.controller->levelUnlocked, 1);
    EXPECT_TRUE(a.refs.controller->levelCompleted);

    const GameController& other = *b.refs.controller;
    EXPECT_EQ(other.levelUnlocked, 0);
    EXPECT_EQ(other.gameplayed, 0);
    EXPECT_FALSE(other.isPlaying);
    EXPECT_FALSE(b.tp.settings.hasKey("level"));
    EXPECT_TRUE(b.tp.analytics.names().empty());
    EXPECT_TRUE(b.tp.games.progressReports.empty());
    EXPECT_EQ(b.refs.assist.assist->stats().totalSolves(), 0);
    EXPECT_TRUE(b.refs.screens.playButton->activeSelf()) << "still on its start screen";

    PlayerController::gameOver(a.scene->game()) = true;
    EXPECT_FALSE(PlayerController::gameOver(b.scene->game()));
}

// In one game, what a game keeps for its whole run is one for all its scenes; what lives in a scene
// is that scene's own.
TEST(Games, ASecondSocialActionsInAnotherSceneOfTheGameDestroysItselfWhileEachSceneHasItsOwnAssist) {
    TestPlatform tp;
    SceneStack stack(tp.platform(), 1, {540, 960});
    Ref<socialActions> first;
    Ref<LevelAssist> firstAssist;
    stack.pushNow([&](Scene& s) {
        first = &s.create("socialActions").add<socialActions>();
        firstAssist = &s.create("LevelAssist").add<LevelAssist>();
    });
    ObjectId second = 0;
    Ref<LevelAssist> secondAssist;
    stack.pushNow([&](Scene& s) {
        SceneObject& o = s.create("socialActions");
        o.add<socialActions>();
        second = o.id();
        secondAssist = &s.create("LevelAssist").add<LevelAssist>();
    });
    Scene& front = stack.front();
    EXPECT_EQ(front.findById(second), nullptr) << "the second one removed its own object";
    EXPECT_EQ(front.instanceOf<socialActions>().get(), first.get());
    EXPECT_EQ(front.instanceOf<LevelAssist>().get(), secondAssist.get());
    EXPECT_EQ(stack.bottom().instanceOf<LevelAssist>().get(), firstAssist.get());
}

}  // namespace
}  // namespace vt
