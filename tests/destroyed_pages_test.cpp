// A page or dialog whose objects are gone (destroyed by a scene change, a later feature, a bug)
// while the controls that open it stay: pressing them opens nothing, breaks nothing, and the other
// pages still open and close. Under the address sanitizer this is also the check that nothing keeps
// a dangling pointer to what was destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "levelmodel/game_config.h"
#include "levelplay/game_controller.h"
#include "platform/window_requests.h"
#include "screens/games_screen.h"
#include "screens/interstitial_behaviour.h"
#include "tests/shipped_game.h"

namespace vt {
namespace {

// Everything that covers the start screen or the level when it opens.
const char* const kOverlays[] = {"levelSelectPage", "statsPage", "settingsPage", "helpPage",
                                 "resetConfirm", "rateDialogPanel", "advertPanel"};

struct Game : ShippedGame {
    DialogRatePrompt prompt{tp.urls, config::kStorePageUrl};
    HouseAds ads{tp.log, nullptr, true};

    Game() {
        tp.platform().ratePrompt = &prompt;
        tp.platform().ads = &ads;
        start({{"level", 3}}, [this](Scene& scene) {
            Scene* s = &scene;
            ads.setClock([s] { return s->realTimeSinceStart(); });
        });
    }
    ~Game() { scene.reset(); }  // before the prompt and the adverts it uses

    // A pointer press and release on the middle of a widget, as a player's tap; nothing when the
    // widget is not on the screen.
    std::string tap(const std::string& widget) const {
        SceneObject* o = scene->find(widget);
        if (!o) return "";
        Vec2 at = o->get<Widget>()->screenRect(screen).centre();
        std::ostringstream s;
        s << "1 press " << at.x << " " << at.y << "\n2 release " << at.x << " " << at.y << "\n";
        return s.str();
    }
    bool shown(const std::string& name) const {
        SceneObject* o = scene->find(name);
        return o && o->activeInHierarchy();
    }
    // Pages and dialogs are inactive until they open: found by walking every object.
    void destroy(const std::string& name) {
        int found = 0;
        for (SceneObject* o : scene->objects())
            if (o->name() == name) {
                scene->destroy(*o);
                ++found;
            }
        EXPECT_EQ(found, 1) << name;
    }
    std::vector<std::string> overlaysShown() const {
        std::vector<std::string> out;
        for (const char* name : kOverlays)
            if (shown(name)) out.push_back(name);
        return out;
    }
};

// What opens a page: taps (a widget's name) and keys ("key back"), one after another.
struct Step {
    std::string tap;
    std::string key;
};

TEST(DestroyedPages, PressingWhatOpensAGonePageOpensNothingAndTheOtherPagesStillWork) {
    struct Case {
        const char* gone;             // the object destroyed, with everything under it
        std::vector<Step> opening;    // what a player presses to open it
        const char* other;            // a page that must still open and close afterwards
        const char* otherButton;
        std::function<void(Game&)> ask;  // what the platform asks for, if a dialog opens on that
    };
    // The back key closes an open page; on the start screen it would end the game, so it is pressed
    // only where a page should be open.
    const Case cases[] = {
        {"levelSelectPage", {{"levelsButton", ""}}, "statsPage", "statsButton", {}},
        {"LevelSelect", {{"levelsButton", ""}}, "statsPage", "statsButton", {}},
        {"levelPageLabel", {{"levelsButton", ""}, {"levelPageNext", ""}, {"", "back"}}, "helpPage", "helpButton", {}},
        {"levelCell0", {{"levelsButton", ""}, {"levelPageNext", ""}, {"levelPagePrev", ""}, {"", "back"}}, "helpPage",
         "helpButton", {}},
        {"statsPage", {{"statsButton", ""}}, "levelSelectPage", "levelsButton", {}},
        {"statsDay3", {{"statsButton", ""}, {"", "back"}}, "helpPage", "helpButton", {}},
        {"StatsPage", {{"statsButton", ""}}, "helpPage", "helpButton", {}},
        {"settingsPage", {{"settingsButton", ""}}, "helpPage", "helpButton", {}},
        {"volumeValue", {{"settingsButton", ""}, {"volumeUp", ""}, {"", "back"}}, "helpPage", "helpButton", {}},
        {"resetConfirm", {{"settingsButton", ""}, {"resetButton", ""}, {"", "back"}}, "helpPage", "helpButton", {}},
        {"helpPage", {{"helpButton", ""}}, "settingsPage", "settingsButton", {}},
        {"HelpPage", {{"helpButton", ""}}, "settingsPage", "settingsButton", {}},
        {"rateDialogPanel", {}, "helpPage", "helpButton",
         [](Game& g) { g.prompt.show({"Rate This App", "Please take a moment", "Rate Now", "Later", "No", ""}, [](const std::string&) {}); }},
        {"rateDialogTitle", {{"rateLaterButton", ""}}, "helpPage", "helpButton",
         [](Game& g) { g.prompt.show({"Rate This App", "Please take a moment", "Rate Now", "Later", "No", ""}, [](const std::string&) {}); }},
        {"advertPanel", {}, "helpPage", "helpButton",
         [](Game& g) { g.refs.controller->object().get<interstitialBehaviour>()->ShowAd(); }},
        {"advertCountdown", {}, "helpPage", "helpButton",
         [](Game& g) { g.refs.controller->object().get<interstitialBehaviour>()->ShowAd(); }},
    };
    for (const Case& c : cases) {
        Game g;
        g.run("", 240);  // the start screen is up, the advert is ready
        const size_t errorsBefore = g.tp.log.errors().size();
        g.destroy(c.gone);
        g.run("", 1);
        if (c.ask) {
            c.ask(g);
            g.run("", 2);
        }
        for (const Step& s : c.opening) g.run(s.tap.empty() ? "1 key " + s.key + "\n" : g.tap(s.tap), 30);
        g.run("", 6 * 60);  // long enough for an advert's countdown

        EXPECT_EQ(g.overlaysShown(), std::vector<std::string>{}) << c.gone;
        std::vector<std::string> errors = g.tp.log.errors();
        EXPECT_EQ(std::vector<std::string>(errors.begin() + static_cast<long>(errorsBefore), errors.end()),
                  std::vector<std::string>{})
            << c.gone << ": no step failed on what is gone";

        // The pages left open and close as before: nothing still claims the screen.
        g.run(g.tap(c.otherButton), 10);
        EXPECT_EQ(g.overlaysShown(), std::vector<std::string>{c.other}) << c.gone;
        g.run("1 key back\n", 10);
        EXPECT_EQ(g.overlaysShown(), std::vector<std::string>{}) << c.gone;
        EXPECT_TRUE(g.shown("playButton")) << c.gone;
        EXPECT_FALSE(g.scene->quitRequested()) << c.gone;
    }
}

// Gone while it is open: the back key still closes it (the game does not end), and it opens no more.
TEST(DestroyedPages, APageDestroyedWhileOpenClosesWithTheBackKeyAndOpensNoMore) {
    struct Case {
        const char* button;
        const char* page;
    };
    for (Case c : {Case{"levelsButton", "levelSelectPage"}, Case{"statsButton", "statsPage"},
                   Case{"settingsButton", "settingsPage"}, Case{"helpButton", "helpPage"}}) {
        Game g;
        g.run("", 60);
        const size_t errorsBefore = g.tp.log.errors().size();
        g.run(g.tap(c.button), 10);
        ASSERT_EQ(g.overlaysShown(), std::vector<std::string>{c.page});
        g.destroy(c.page);
        g.run("", 30);
        g.run("1 key back\n", 10);
        EXPECT_FALSE(g.scene->quitRequested()) << c.page << ": the back key closed the page, not the game";
        g.run(g.tap(c.button), 10);
        EXPECT_EQ(g.overlaysShown(), std::vector<std::string>{}) << c.page;
        EXPECT_EQ(g.tp.log.errors().size(), errorsBefore) << c.page;
        g.run("1 key back\n", 10);
        EXPECT_TRUE(g.scene->quitRequested()) << c.page << ": with nothing open the back key ends the game";
    }
}

TEST(DestroyedPages, TheGamesScreenWithPartsGoneShowsWhatIsLeftOrNothing) {
    GamesOverview overview;
    overview.signedIn = true;
    overview.playerName = "Ada";
    overview.leaderboards = {{"levels", "Levels", 12, 1700000000}};
    overview.achievements = {{"first", "First", 100.0, true}};
    struct Case {
        const char* gone;
        bool opens;
        std::vector<std::string> texts;
        std::string popUp;
    };
    const Case cases[] = {
        {"gamesScreen", false, {}, "Achievement unlocked"},
        {"gamesPlayer", true, {"LEADERBOARDS", "Levels", "12", "", "ACHIEVEMENTS", "First", "UNLOCKED"}, "Achievement unlocked"},
        {"gamesPopUp", true, {"Signed in as Ada", "LEADERBOARDS", "Levels", "12", "", "ACHIEVEMENTS", "First", "UNLOCKED"}, ""},
    };
    for (const Case& c : cases) {
        Game g;
        GamesScreenView view(*g.scene);
        g.run("", 2);
        view.popUp("shown first");
        view.close();
        const size_t errorsBefore = g.tp.log.errors().size();
        g.destroy(c.gone);
        g.run("", 1);
        view.present(overview);
        view.popUp("Achievement unlocked");
        g.run("", 1);
        EXPECT_EQ(view.isOpen(), c.opens) << c.gone;
        std::vector<std::string> texts = view.texts();
        // The leaderboard's date is local time: only whether it is there is compared.
        for (std::string& t : texts)
            if (t.rfind("best set ", 0) == 0) t = "";
        EXPECT_EQ(texts, c.texts) << c.gone;
        EXPECT_EQ(view.popUpText(), c.popUp) << c.gone;
        view.close();
        EXPECT_FALSE(view.isOpen());
        EXPECT_EQ(g.tp.log.errors().size(), errorsBefore) << c.gone;
    }
}

}  // namespace
}  // namespace vt
