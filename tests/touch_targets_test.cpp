// Every screen of the game on the small phones it is played on: each control a finger can hit (at
// least 44 x 44 CSS pixels, 8 apart from its neighbours, inside the screen) and each text big enough
// to read (14 CSS pixels as drawn, after a text too wide for its box is shrunk); and the notices
// off the board. A screen's CSS pixels are the test's screen pixels: the page draws at a whole
// number of device pixels per CSS pixel, and the widgets scale with the screen's shape alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/widgets.h"
#include "levelmodel/game_config.h"
#include "levelplay/game_controller.h"
#include "platform/window_requests.h"
#include "render/font_atlas.h"
#include "render/widget_painter.h"
#include "run/player_controller.h"
#include "run/run_menu.h"
#include "scenes/puzzle_layout.h"
#include "scenes/run_scene.h"
#include "scenes/solution_drags.h"
#include "screens/games_catalogue.h"
#include "screens/games_screen.h"
#include "screens/interstitial_behaviour.h"
#include "tests/screen_rects.h"
#include "tests/shipped_game.h"

namespace vt {
namespace {

constexpr float kTargetCss = 44.0f, kGapCss = 8.0f, kTextCss = 14.0f;
// Upright small phones, and the landscape shapes: a phone held sideways and two windows.
const Vec2 kPhones[] = {{360, 780}, {320, 568}, {844, 390}, {1280, 720}, {960, 540}};

std::string str(const PixelRect& r) {
    std::ostringstream s;
    s << r.min.x << "," << r.min.y << " - " << r.max.x << "," << r.max.y;
    return s.str();
}

std::string nameOf(const Widget& w) {
    std::string name = w.object().name();
    if (const SceneObject* p = w.object().parent()) name = p->name() + "/" + name;
    return name;
}

// The size a label's text is drawn at: the font's pixels, less what a text too wide for its box
// is shrunk by (as the renderer does).
class TextSizes {
public:
    TextSizes() {
        std::string error;
        regular_ = FontFace::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error);
        bold_ = FontFace::load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", error);
        EXPECT_TRUE(regular_ && bold_) << error;
    }
    float drawn(const TextLabel& l, const PixelRect& box, float scale) {
        int px = static_cast<int>(std::lround(l.fontSize * scale));
        bool bold = drawnBold(l);
        auto& atlas = atlases_[{px, bold}];
        if (!atlas && regular_ && bold_) atlas = GlyphAtlas::bake(bold ? *bold_ : *regular_, px);
        if (!atlas) return 0.0f;
        float width = atlas->layout(std::string(l.text)).size.x, room = box.max.x - box.min.x;
        return width > room && room > 0 ? px * room / width : static_cast<float>(px);
    }

private:
    std::unique_ptr<FontFace> regular_, bold_;
    std::map<std::pair<int, bool>, std::unique_ptr<GlyphAtlas>> atlases_;
};

TextSizes& textSizes() {
    static TextSizes sizes;
    return sizes;
}

bool onScreen(const PixelRect& r, Vec2 screen) {
    return r.max.x > 0 && r.max.y > 0 && r.min.x < screen.x && r.min.y < screen.y;
}

// A button that only keeps the pointer from what lies under a page or a dialog: what is below
// it cannot be pressed, and so is no neighbour of the controls above it.
bool isGuard(const Button& b, Vec2 screen) {
    PixelRect r = b.screenRect(screen);
    return !b.showsState && r.min.x <= 0 && r.min.y <= 0 && r.max.x >= screen.x && r.max.y >= screen.y;
}

float gapBetween(const PixelRect& a, const PixelRect& b) {
    float dx = std::max(a.min.x - b.max.x, b.min.x - a.max.x), dy = std::max(a.min.y - b.max.y, b.min.y - a.max.y);
    return std::max(dx, dy);
}

// What is wrong with the screen as it shows now: the controls and texts above the topmost guard
// (all of them when there is none), hidden ones left out; a text must lie wholly on the screen, a
// control wholly off it is no control there.
std::vector<std::string> faults(const Scene& scene, Vec2 screen) {
    int floor = INT_MIN;
    for (const Widget* w : scene.componentsOf<Widget>())
        if (const Button* b = componentCast<Button>(w); b && b->shown() && isGuard(*b, screen))
            floor = std::max(floor, static_cast<int>(b->layer));
    std::vector<const Button*> controls;
    std::vector<std::string> out;
    const float scale = widgetScale(screen);
    for (const Widget* w : scene.componentsOf<Widget>()) {
        if (!w->shown() || w->layer < floor) continue;
        PixelRect r = w->screenRect(screen);
        if (const TextLabel* l = componentCast<TextLabel>(w); l && std::string(l->text).find_first_not_of(' ') != std::string::npos &&
            (r.min.y < 0 || r.max.y > screen.y || r.min.x < 0 || r.max.x > screen.x))
            out.push_back(nameOf(*l) + ": \"" + std::string(l->text) + "\" off the screen at " + str(r));
        if (!onScreen(r, screen)) continue;
        if (const Button* b = componentCast<Button>(w)) {
            if (isGuard(*b, screen) || !b->showsState) continue;
            controls.push_back(b);
            Vec2 size = r.max - r.min;
            if (size.x < kTargetCss - 0.01f || size.y < kTargetCss - 0.01f)
                out.push_back(nameOf(*b) + ": a control of " + std::to_string(size.x) + " x " + std::to_string(size.y));
            if (r.min.x < 0 || r.min.y < 0 || r.max.x > screen.x || r.max.y > screen.y)
                out.push_back(nameOf(*b) + ": a control partly off the screen at " + str(r));
        } else if (const TextLabel* l = componentCast<TextLabel>(w)) {
            const std::string& text = l->text;
            // A blank caption (a dialog's button before its prompt names it) draws nothing to read.
            if (text.find_first_not_of(' ') == std::string::npos) continue;
            float px = textSizes().drawn(*l, r, scale);
            if (px < kTextCss - 0.01f) out.push_back(nameOf(*l) + ": \"" + text + "\" drawn at " + std::to_string(px) + " px");
        }
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            PixelRect a = controls[i]->screenRect(screen), b = controls[j]->screenRect(screen);
            if (float gap = gapBetween(a, b); gap < kGapCss - 0.01f)
                out.push_back(nameOf(*controls[i]) + " and " + nameOf(*controls[j]) + ": " + std::to_string(gap) +
                              " px apart");
        }
    return out;
}

// From the start screen, plays the level's solution; the level-end panel is up afterwards.
void solveFromStart(ShippedGame& g, int level) {
    std::ostringstream script;
    std::vector<Drag> drags = g.solution(level);
    script << "60 widget playButton\n";
    long long last = writeDragScript(drags, 60 + framesUntilDraggable(drags.size()), script);
    g.run(script.str(), last + 180);
}

// The game scene with the desktop's in-window rate prompt and house adverts, on a phone's screen.
struct Phone : ShippedGame {
    DialogRatePrompt prompt{tp.urls, config::kStorePageUrl};
    HouseAds ads{tp.log, nullptr, true};

    Phone(Vec2 phone, const std::map<std::string, int32_t>& stored) {
        screen = phone;
        tp.platform().ratePrompt = &prompt;
        tp.platform().ads = &ads;
        start(stored, [this](Scene& scene) {
            Scene* s = &scene;
            ads.setClock([s] { return s->realTimeSinceStart(); });
        });
    }
    ~Phone() { scene.reset(); }
    void solve(int level) { solveFromStart(*this, level); }
    // A house advert over a level, shown for frames; it waits to be closed.
    void advert(long long frames) {
        ads.setClosesItself(false);
        run("30 widget playButton\n", 240);  // the advert becomes ready 3 s in
        refs.controller->object().get<interstitialBehaviour>()->ShowAd();
        run("", frames);
    }
    bool shown(const char* name) const {
        const SceneObject* o = scene->find(name);
        return o && o->activeInHierarchy();
    }
};

struct Visit {
    const char* screen;
    std::map<std::string, int32_t> stored;
    std::function<void(Phone&)> go;
    const char* mustShow;  // an object that is up when the screen is
};

TEST(TouchTargets, EveryControlAndTextOfEveryScreenFitsAFingerAndAnEyeOnSmallPhones) {
    auto script = [](std::string s, long long frames) { return [s, frames](Phone& p) { p.run(s, frames); }; };
    const Visit visits[] = {
        {"start screen", {}, script("", 240), "playButton"},
        {"level select", {{"level", 25}}, script("1 widget levelsButton\n", 60), "levelSelectPage"},
        {"statistics", {}, script("1 widget statsButton\n", 60), "statsPage"},
        {"how to play", {}, script("1 widget helpButton\n", 60), "helpPage"},
        {"settings", {}, script("1 widget settingsButton\n", 60), "settingsPage"},
        {"the reset question", {}, script("1 widget settingsButton\n20 widget resetButton\n", 60), "resetConfirm"},
        {"a level's start", {}, script("60 widget playButton\n", 90), "levelIntroTitle"},
        {"the first level with its how-to-play line", {}, script("60 widget playButton\n", 300), "tutorialWords"},
        {"a level with a hint", {{"level", 4}}, script("60 widget playButton\n300 widget hintButton\n", 340), "hintText"},
        {"the level-end panel", {}, [](Phone& p) { p.solve(0); }, "levelEndPanel"},
        {"the rate dialog over the level-end panel", {{"level", 14}}, [](Phone& p) { p.solve(14); }, "rateDialogPanel"},
        {"a house advert", {}, [](Phone& p) { p.advert(60); }, "advertPanel"},
        {"a house advert that may be closed", {}, [](Phone& p) { p.advert(6 * 60); }, "advertCloseButton"},
    };
    for (Vec2 phone : kPhones)
        for (const Visit& v : visits) {
            SCOPED_TRACE(std::string(v.screen) + " at " + std::to_string(int(phone.x)) + "x" + std::to_string(int(phone.y)));
            Phone p(phone, v.stored);
            v.go(p);
            EXPECT_TRUE(p.shown(v.mustShow)) << v.mustShow;
            for (const std::string& f : faults(*p.scene, phone)) ADD_FAILURE() << f;
        }
}

// A screen turned (a window resized from portrait to landscape, a phone turned) lays the menus out
// again for its new shape, with nothing built anew: the start screen and the page open at the time
// fit on either shape, and the start screen's rows stand beside the board in landscape.
TEST(TouchTargets, AScreenTurnedInTheMenusIsLaidOutAgainForItsNewShape) {
    const Vec2 upright{390, 844}, onItsSide{844, 390}, window{1024, 768};
    Phone p(upright, {{"level", 25}});
    p.run("", 60);
    auto rectOf = [&](const char* name, Vec2 screen) { return p.scene->find(name)->get<Widget>()->screenRect(screen); };
    EXPECT_FLOAT_EQ(rectOf("playButton", upright).centre().x, upright.x * 0.5f);
    for (Vec2 screen : {onItsSide, upright, window, onItsSide}) {
        SCOPED_TRACE("the start screen at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        p.scene->setScreenSize(screen);
        p.run("", 10);
        for (const std::string& f : faults(*p.scene, screen)) ADD_FAILURE() << f;
        if (screen.x < screen.y) continue;
        EXPECT_GT(rectOf("playButton", screen).centre().x, screen.x * 0.5f) << "in the column right of the board";
        // The board, laid out upright with its pieces under it, keeps left of the column.
        const PixelRect board = boardOnScreen(*p.refs.board.camera, screen);
        for (const char* name : {"logo", "inviteButton", "levelsButton"})
            EXPECT_FALSE(overlap(board, rectOf(name, screen))) << "the board " << str(board) << " and " << name << " "
                                                               << str(rectOf(name, screen));
    }

    p.run("1 widget levelsButton\n", 60);
    ASSERT_TRUE(p.shown("levelSelectPage"));
    for (Vec2 screen : {upright, onItsSide}) {
        SCOPED_TRACE("the level select at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        p.scene->setScreenSize(screen);
        p.run("", 10);
        for (const std::string& f : faults(*p.scene, screen)) ADD_FAILURE() << f;
    }
}

// The games service's screen: the leaderboards and every achievement of the game, signed in.
TEST(TouchTargets, TheGamesScreenFitsOnSmallPhones) {
    GamesCatalogue catalogue = gamesCatalogue();
    GamesOverview overview;
    overview.signedIn = true;
    overview.playerName = "Player";
    for (const auto& b : catalogue.leaderboards) overview.leaderboards.push_back({b.id, b.name, 1234, 1700000000});
    for (const auto& a : catalogue.achievements) overview.achievements.push_back({a.id, a.name, 42.0, false});
    overview.achievements.front().completed = true;
    for (Vec2 phone : kPhones) {
        SCOPED_TRACE(std::to_string(int(phone.x)) + "x" + std::to_string(int(phone.y)));
        Phone p(phone, {});
        GamesScreenView view(*p.scene);
        p.run("", 2);
        view.present(overview);
        p.run("", 2);
        ASSERT_TRUE(view.isOpen());
        for (const std::string& f : faults(*p.scene, phone)) ADD_FAILURE() << f;
    }
}

// The run: its back button and score while it plays, and the panel of a lost run.
TEST(TouchTargets, TheRunsControlsFitOnSmallPhones) {
    for (Vec2 phone : kPhones) {
        SCOPED_TRACE(std::to_string(int(phone.x)) + "x" + std::to_string(int(phone.y)));
        TestPlatform tp;
        Scene scene(tp.platform(), 1);
        scene.setScreenSize(phone);
        RunSceneRefs refs = buildRunScene(scene, {[] {}, [] {}});
        scene.load();
        for (int i = 0; i < 30; ++i) scene.frame(1.0 / 60.0);
        for (const std::string& f : faults(scene, phone)) ADD_FAILURE() << "playing: " << f;
        PlayerController::gameOver(scene.game()) = true;  // the run is lost: its panel comes a moment later
        for (int i = 0; i < 90; ++i) scene.frame(1.0 / 60.0);
        ASSERT_TRUE(refs.menu->lostPanelShown());
        for (const std::string& f : faults(scene, phone)) ADD_FAILURE() << "lost: " << f;
    }
}

// During a level the board has the screen between the top bar (the top 100 reference pixels) and
// the bottom band (the bottom 190, on a landscape screen 140): what the game shows in either keeps
// to it, the hint line and the first level's how-to-play line and a notice included.
TEST(TouchTargets, DuringALevelTheTopBarAndTheBottomBandKeepToTheirBands) {
    for (Vec2 phone : {kPhones[0], kPhones[1], Vec2(540, 960), Vec2(1080, 2340), Vec2(844, 390), Vec2(1280, 720)}) {
        SCOPED_TRACE(std::to_string(int(phone.x)) + "x" + std::to_string(int(phone.y)));
        Phone p(phone, {});
        p.tp.games.signedIn = true;  // the trophy shows
        p.run("60 widget playButton\n300 widget hintButton\n", 340);
        p.tp.notices.post("A notice\nwith a second line");
        p.run("", 2);
        const float scale = widgetScale(phone), barBottom = 100 * scale,
                    bandTop = phone.y - (phone.x >= phone.y ? 140 : 190) * scale;
        for (const char* name : {"quitButton", "leaderBoardButton", "soundButton", "levelnumber"}) {
            const SceneObject* o = p.scene->find(name);
            ASSERT_TRUE(o && o->activeInHierarchy()) << name;
            PixelRect r = o->get<Widget>()->screenRect(phone);
            EXPECT_LE(r.max.y, barBottom) << name << " " << str(r);
        }
        for (const char* name : {"undoButton", "restartButton", "hintButton", "hintText", "tutorialWords", "noticeToastPanel"}) {
            const SceneObject* o = p.scene->find(name);
            ASSERT_TRUE(o && o->activeInHierarchy()) << name;
            PixelRect r = o->get<Widget>()->screenRect(phone);
            EXPECT_GE(r.min.y, bandTop) << name << " " << str(r);
        }
    }
}

// The sign-in pop-up, a toast and the trouble saving, all up on the start screen, at a level's
// start and over the level-end panel: none on the board, none on a control.
TEST(TouchTargets, NoticesLieOffTheBoardAndTheControlsOnTheStartScreenAtALevelsStartAndItsEnd) {
    enum When { start, levelStart, levelEnd };
    for (Vec2 phone : {kPhones[0], kPhones[1], Vec2(540, 960), Vec2(1080, 2340), Vec2(1280, 720), Vec2(844, 390)}) {
        for (When when : {start, levelStart, levelEnd}) {
            SCOPED_TRACE(std::to_string(int(phone.x)) + "x" + std::to_string(int(phone.y)) +
                         (when == start ? " on the start screen" : when == levelStart ? " at a level's start" : " solved"));
            // The games service's screen as the session makes it: after the scene is built, before it loads.
            ShippedGame p;
            p.screen = phone;
            p.tp.platform().resources = &p.shipped;
            p.scene = std::make_unique<Scene>(p.tp.platform());
            p.scene->setScreenSize(phone);
            p.refs = buildGameScene(*p.scene);
            GamesScreenView view(*p.scene);
            p.scene->load();
            if (when == levelEnd) {
                solveFromStart(p, 0);
                ASSERT_TRUE(p.refs.screens.levelEndPanel->activeInHierarchy());
            } else {
                p.run(when == levelStart ? "60 widget playButton\n" : "", 90);
            }
            view.popUp("Signed in as Player");
            p.tp.notices.post("A notice\nwith a second line");
            p.tp.settings.failSaves("disk full");
            p.tp.settings.save();
            p.run("", 3);
            const PixelRect board = boardOnScreen(*p.refs.board.camera, phone);
            std::vector<PixelRect> controls;
            for (const Widget* w : p.scene->componentsOf<Widget>())
                if (const Button* b = componentCast<Button>(w); b && b->shown() && b->showsState)
                    controls.push_back(b->screenRect(phone));
            ASSERT_FALSE(controls.empty());
            int notices = 0;
            for (const char* name : {"gamesPopUp", "noticeToastPanel", "saveNotice"}) {
                const SceneObject* o = p.scene->find(name);
                ASSERT_TRUE(o && o->activeInHierarchy()) << name;
                const Image* face = o->get<Image>();
                ASSERT_TRUE(face && face->shown()) << name;
                ++notices;
                PixelRect r = face->screenRect(phone);
                EXPECT_FALSE(overlap(r, board)) << name << " " << str(r) << " on the board " << str(board);
                for (const PixelRect& c : controls) EXPECT_FALSE(overlap(r, c)) << name << " " << str(r) << " on a control " << str(c);
            }
            EXPECT_EQ(notices, 3);
        }
    }
}

}  // namespace
}  // namespace vt
