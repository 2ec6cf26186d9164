// The player's options: their document, the settings page that changes them and what each one does
// to the game, the reset of progress, and the first level's how-to-play hint that shows once.
#include <gtest/gtest.h>

#include "platform/display.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "app/headless_runner.h"
#include "app/input_script.h"
#include "board/piece_feedback.h"
#include "engine/camera.h"
#include "engine/draw_hint.h"
#include "engine/shape.h"
#include "levelplay/game_controller.h"
#include "levelplay/level_assist.h"
#include "levelplay/player_options.h"
#include "levelplay/settings_book.h"
#include "platform/local/dir_resources.h"
#include "platform/testing/test_platform.h"
#include "scenes/game_scene.h"
#include "scenes/solution_drags.h"
#include "screens/option_pages.h"
#include "tests/shipped_game.h"

namespace vt {
namespace {

// Comparing the two JSON texts checks each field that toJson() writes, without needing an equality
// operator. Three fields are set by hand so that the round trip carries more than defaults.
TEST(PlayerOptions, TheDocumentReadsBackAndRefusesAKnownValueOfTheWrongKind) {
    PlayerOptions o;
    o.volume = 3;
    o.reducedMotion = true;
    o.tutorialSeen = true;
    TextResult<PlayerOptions> back = PlayerOptions::parse(o.toJson());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value().toJson(), o.toJson());
    EXPECT_TRUE(PlayerOptions::parse("{\"volume\": 4, \"someday\": [1]}")) << "unknown names are let be";
    // A name missing from the document leaves its default in place, and the default volume is the
    // maximum.
    EXPECT_EQ(PlayerOptions::parse("{}").value().volume, PlayerOptions::kMaxVolume);
    // A single bad value makes the whole document fail; it is not clamped or skipped. The volume
    // cases sit just outside the range at both ends, 11 and -1, plus a fraction; the last two give
    // a number and a string where a boolean belongs.
    for (const char* bad : {"", "3", "{\"volume\": 11}", "{\"volume\": -1}", "{\"volume\": 2.5}",
                            "{\"fullscreen\": 1}", "{\"tutorialSeen\": \"yes\"}"})
        EXPECT_FALSE(PlayerOptions::parse(bad)) << bad;
}


struct Game : ShippedGame {
    // The documents go in before start(), so the game finds them as it would find files left by an
    // earlier run. The second map holds stored settings, such as the level reached.
    explicit Game(const std::map<std::string, std::string>& documents = {},
                  const std::map<std::string, int32_t>& stored = {}) {
        tp.documents.docs = documents;
        start(stored);
    }
    bool shown(const char* name) { return scene->find(name) != nullptr; }  // find() sees active objects only
    // Returns nothing both when no options were saved and when the saved text does not parse, so
    // tests assert on the result before using it. The count() check comes first because at()
    // throws on a missing name.
    std::optional<PlayerOptions> savedOptions() {
        if (!tp.documents.docs.count("options")) return std::nullopt;
        TextResult<PlayerOptions> o = PlayerOptions::parse(tp.documents.docs.at("options"));
        return o ? std::optional<PlayerOptions>(o.value()) : std::nullopt;
    }
};

TEST(PlayerOptionsStory, TheSettingsPageChangesTheVolumeTheMotionAndTheColoursAndKeepsThem) {
    std::map<std::string, std::string> docs;
    {
        Game g;
        g.run("2 widget settingsButton\n", 4);
        ASSERT_TRUE(g.shown("settingsPage"));
        EXPECT_EQ(g.scene->find("volumeValue")->get<TextLabel>()->text, "10");
        g.run("1 widget volumeDown\n2 widget volumeDown\n3 widget volumeDown\n"
              "4 widget motionToggle\n5 widget coloursToggle\n", 6);
        EXPECT_EQ(g.scene->find("volumeValue")->get<TextLabel>()->text, "7");
        EXPECT_FLOAT_EQ(g.tp.audio.played.back().volume, 0.7f) << "clicks play at the new volume";
        ASSERT_TRUE(g.savedOptions());
        EXPECT_EQ(g.savedOptions()->volume, 7);
        EXPECT_TRUE(g.savedOptions()->reducedMotion);
        EXPECT_TRUE(g.savedOptions()->colourBlind);
        docs = g.tp.documents.docs;
    }
    Game g(docs);
    g.run("2 widget playButton\n", 2 + framesUntilDraggable(2));
    std::vector<SceneObject*> pieces = g.scene->instanceOf<LevelAssist>()->pieces();
    ASSERT_FALSE(pieces.empty());
    const PieceFeedback defaults;
    for (SceneObject* p : pieces) {
        const PieceFeedback& f = *p->get<PieceFeedback>();
        EXPECT_EQ(f.slideTime, 0.0f) << "with reduced motion a piece sent back does not slide";
        EXPECT_EQ(f.bounceTime, 0.0f);
        EXPECT_NE(f.freeColor, defaults.freeColor) << "the colour-blind-safe landing colours";
        EXPECT_NE(f.blockedColor, defaults.blockedColor);
    }
    EXPECT_FLOAT_EQ(g.tp.sound.volume(), 0.7f) << "the volume is back at the next start";
}

// A display that cannot go full screen (a window system without a window manager): the switch
// stays off and no full screen is kept, from the page or from the options of an earlier start.
struct RefusingDisplay final : DisplayMode {
    int asked = 0;
    bool fullscreen() const override { return false; }
    void setFullscreen(bool on) override { asked += on ? 1 : 0; }
};

TEST(PlayerOptionsStory, AFullScreenThatDoesNotTakeIsNeitherShownNorKept) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> docs;
        bool fromPage;
    };
    for (const Case& c : {Case{"switched on on the page", {}, true},
                          Case{"kept from an earlier start", {{"options", "{\"fullscreen\": true}"}}, false}}) {
        SCOPED_TRACE(c.what);
        RefusingDisplay display;
        ShippedGame g;
        g.tp.platform().display = &display;
        g.tp.documents.docs = c.docs;
        g.start();
        g.run("2 widget settingsButton\n", 4);
        if (c.fromPage) g.run("1 widget fullscreenToggle\n", 3);
        EXPECT_EQ(display.asked, 1) << "it was tried";
        EXPECT_EQ(g.scene->find("fullscreenToggle")->get<TextLabel>()->text.get(), "OFF");
        ASSERT_TRUE(g.tp.documents.docs.count("options"));
        TextResult<PlayerOptions> saved = PlayerOptions::parse(g.tp.documents.docs.at("options"));
        ASSERT_TRUE(saved);
        EXPECT_FALSE(saved.value().fullscreen);
    }
}

TEST(PlayerOptionsStory, ResetProgressAsksFirstThenStartsAgainAtTheFirstLevel) {
    Game g({}, {{"level", 12}});
    g.run("2 widget settingsButton\n3 widget resetButton\n", 4);
    ASSERT_TRUE(g.shown("resetConfirm"));
    g.scene->input().backKey();
    g.run("", 2);
    EXPECT_FALSE(g.shown("resetConfirm")) << "the back key closes the question";
    EXPECT_TRUE(g.shown("settingsPage")) << "and only that";
    g.run("1 widget resetButton\n2 widget resetKeep\n", 3);
    EXPECT_EQ(g.refs.controller->levelUnlocked, 12) << "KEEP keeps it";
    g.run("1 widget resetButton\n2 widget resetErase\n", 3);
    EXPECT_EQ(g.refs.controller->levelUnlocked, 0);
    EXPECT_EQ(g.refs.controller->level, 0);
    EXPECT_EQ(g.tp.settings.savedValues().at("level"), 0);
    EXPECT_TRUE(g.shown("resetDone"));
    EXPECT_EQ(g.scene->instanceOf<LevelAssist>()->stats().totalSolves(), 0);
}

TEST(PlayerOptionsStory, TheFirstLevelShowsHowToPlayUntilTheFirstDragAndNeverAgain) {
    std::map<std::string, std::string> docs;
    std::vector<Drag> drags;
    {
        Game g;
        drags = g.solution(0);
        g.run("2 widget playButton\n", 2 + framesUntilDraggable(drags.size()));
        ASSERT_TRUE(g.shown("tutorialHint"));
        EXPECT_EQ(g.scene->instanceOf<LevelAssist>()->shownHint().kind, Hint::Kind::place) << "the cells light up";
        EXPECT_EQ(g.scene->instanceOf<LevelAssist>()->hintsUsed(), 0) << "not a hint the player asked for";
        // The hand glides from the piece to the cells and holds there, again and again.
        const Image& hand = *g.scene->find("tutorialHand")->get<Image>();
        std::map<std::pair<float, float>, int> seen;  // each place and how many frames it held
        for (int k = 0; k < 130; ++k) {
            g.run("", 1);
            ++seen[{hand.offset.x, hand.offset.y}];
        }
        EXPECT_GT(seen.size(), 40u);
        // A few glides, then the hand rests on the cells for good (where it held between glides).
        auto held = std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; });
        g.run("", 60 * 5);
        const Vec2 rest = hand.offset;
        g.run("", 60 * 3);
        EXPECT_EQ(hand.offset, rest) << "still gliding";
        EXPECT_EQ(std::make_pair(rest.x, rest.y), held->first);
        EXPECT_TRUE(g.shown("tutorialHint")) << "the hint stays until the first drag";

        std::ostringstream press;  // the first drag steps of a piece
        press << "1 press " << drags[0].press.x << " " << drags[0].press.y << "\n2 move " << drags[0].press.x + 20
              << " " << drags[0].press.y - 20 << "\n";
        g.run(press.str(), 3);
        EXPECT_FALSE(g.shown("tutorialHint")) << "the first drag dismisses it";
        ASSERT_TRUE(g.savedOptions());
        EXPECT_TRUE(g.savedOptions()->tutorialSeen);
        docs = g.tp.documents.docs;
    }
    Game g(docs);
    g.run("2 widget playButton\n", 2 + framesUntilDraggable(drags.size()) + 30);
    EXPECT_TRUE(g.refs.controller->isPlaying);
    EXPECT_FALSE(g.shown("tutorialHint")) << "never shown again";
}

// The world positions of the blocks (children with a box) of an object, in order.
std::vector<Vec3> blockPositions(const SceneObject& o) {
    std::vector<Vec3> out;
    for (const SceneObject* c : o.children())
        if (!c->destroyed() && c->get<BoxShape>()) out.push_back(c->worldPosition());
    return out;
}

TEST(PlayerOptionsStory, TheHandCarriesAGhostOfThePieceFromItsSlotOntoItsCellsUntilThePieceIsTaken) {
    Game g;
    std::vector<Drag> drags = g.solution(0);
    long long frames = 2;
    g.run("2 widget playButton\n", 2);
    while (!g.shown("tutorialHint") && frames < 2 + framesUntilDraggable(drags.size()) + 60) frames += g.run("", 1);
    ASSERT_TRUE(g.shown("tutorialHint"));
    LevelAssist& assist = *g.scene->instanceOf<LevelAssist>();
    const Hint hint = assist.shownHint();
    ASSERT_EQ(hint.kind, Hint::Kind::place);
    const SceneObject& piece = *assist.pieces()[hint.piece];
    const SceneObject* ghostObj = g.scene->find("tutorialGhost");
    ASSERT_NE(ghostObj, nullptr);
    const SceneObject& ghost = *ghostObj;
    ASSERT_TRUE(ghost.get<DrawHint>() && ghost.get<DrawHint>()->seeThrough.get()) << "drawn see-through";

    // In the frame it shows, the ghost lies block for block on the piece where it waits.
    std::vector<Vec3> onPiece = blockPositions(piece), start = blockPositions(ghost);
    ASSERT_EQ(start.size(), onPiece.size());
    for (size_t k = 0; k < start.size(); ++k) EXPECT_EQ(start[k], onPiece[k]) << "block " << k;
    for (const SceneObject* c : ghost.children()) {
        const BoxShape& box = *c->get<BoxShape>();
        EXPECT_LT(box.color.get().a, 1.0f);
        EXPECT_GT(box.color.get().a, 0.0f);
    }

    // On the way the hand points where the ghost is (its fingertip on the point).
    const Image& hand = *g.scene->find("tutorialHand")->get<Image>();
    const Camera& cam = *g.scene->mainCamera();
    g.run("", 40);
    Vec3 px = cam.worldToScreen(ghost.worldPosition(), kGameScreen);
    EXPECT_NE(ghost.worldPosition(), piece.worldPosition()) << "moving";
    EXPECT_NEAR(hand.offset.x, px.x / widgetScale(kGameScreen) + 7.0f, 1e-3f);
    EXPECT_NEAR(hand.offset.y, px.y / widgetScale(kGameScreen) + 32.0f, 1e-3f);

    // At rest, each block of the ghost stands over one of the cells the hint lights, at the height a
    // placed piece has.
    g.run("", 60 * 8);
    std::vector<Vec3> rest = blockPositions(ghost);
    std::vector<std::pair<float, float>> ghostCells, hintCells;
    for (Vec3 p : rest) ghostCells.push_back({p.x, p.z});
    for (const Cell& c : hint.cells) {
        const SceneObject* column = g.scene->find(std::to_string(c.i) + "," + std::to_string(c.j));
        ASSERT_NE(column, nullptr);
        hintCells.push_back({column->worldPosition().x, column->worldPosition().z});
    }
    std::sort(ghostCells.begin(), ghostCells.end());
    std::sort(hintCells.begin(), hintCells.end());
    EXPECT_EQ(ghostCells, hintCells);

    // The first drag takes the ghost away with the hand.
    std::ostringstream press;
    press << "1 press " << drags[0].press.x << " " << drags[0].press.y << "\n2 move " << drags[0].press.x + 20 << " "
          << drags[0].press.y - 20 << "\n";
    g.run(press.str(), 3);
    EXPECT_FALSE(g.shown("tutorialGhost"));
    for (const SceneObject* c : ghost.children()) EXPECT_FALSE(c->get<BoxShape>()->isLive()) << "not drawn";
    // Dropped where the solution has it, the piece lies exactly where the ghost came to rest.
    std::ostringstream drop;
    drop << "1 move " << drags[0].release.x << " " << drags[0].release.y << "\n30 release " << drags[0].release.x << " "
         << drags[0].release.y << "\n";
    g.run(drop.str(), 90);
    std::vector<Vec3> placed = blockPositions(piece);
    ASSERT_EQ(placed.size(), rest.size());
    for (size_t k = 0; k < placed.size(); ++k) EXPECT_EQ(placed[k], rest[k]) << "block " << k;
}

// Every picture of the help page, and its parts: what the test watches as it plays.
struct HelpPictures {
    HelpPage& page;
    // Each part of each picture lies inside its picture's frame, and each frame on the screen.
    void expectInsideFrames() const {
        const PixelRect screen{{0, 0}, kGameScreen};
        for (const Ref<SceneObject>& p : page.pictures) {
            PixelRect frame = p->get<Image>()->screenRect(kGameScreen);
            EXPECT_TRUE(screen.contains(frame.min) && screen.contains(frame.max)) << p->name();
            for (const SceneObject* part : p->children()) {
                const Image* img = part->get<Image>();
                if (!img || !img->shown()) continue;
                PixelRect r = img->screenRect(kGameScreen);
                EXPECT_TRUE(frame.contains(r.min) && frame.contains(r.max)) << part->name() << " sticks out";
            }
        }
    }
};

TEST(HelpPageStory, EachStepShowsAPictureBesideItsLineThatPlaysOutThenHolds) {
    Game g;
    g.run("1 widget helpButton\n", 1);
    for (int f = 0; f < 5 && !g.shown("helpPage"); ++f) g.run("", 1);
    ASSERT_TRUE(g.shown("helpPage"));
    const double opened = g.scene->time();
    HelpPage& page = *g.scene->instanceOf<HelpPage>();
    HelpPictures pictures{page};
    ASSERT_GE(page.pictures.size(), 4u);
    float below = 0;  // the pictures go down the page, one under the other
    for (size_t k = 0; k < page.pictures.size(); ++k) {
        const SceneObject& p = *page.pictures[k];
        ASSERT_TRUE(g.shown(p.name().c_str()));
        PixelRect frame = p.get<Image>()->screenRect(kGameScreen);
        EXPECT_GT(frame.min.y, below) << p.name();
        below = frame.max.y;
        int parts = 0;
        for (const SceneObject* part : p.children()) parts += part->get<Image>() && part->get<Image>()->shown();
        EXPECT_GE(parts, 4) << p.name() << " draws something";
        const SceneObject* line = g.scene->find("helpLine" + std::to_string(k));
        ASSERT_NE(line, nullptr);
        const TextLabel& text = *line->get<TextLabel>();
        EXPECT_FALSE(text.text.get().empty());
        PixelRect words = text.screenRect(kGameScreen);
        EXPECT_GT(words.min.x, frame.max.x) << "the line stands beside its picture";
        EXPECT_TRUE(frame.contains({frame.min.x, words.centre().y})) << "level with it";
    }
    ASSERT_FALSE(page.motions.empty());
    ASSERT_FALSE(page.blinks.empty());

    // Within one play-through every moving part goes from where it starts to its goal, and a refused
    // piece comes back; each blinking part is seen on and off.
    std::vector<std::vector<Vec2>> seen(page.motions.size());
    std::vector<std::pair<bool, bool>> blinked(page.blinks.size());
    // From the frame it opened in to the last frame of its first play.
    for (int f = 0;; ++f) {
        for (size_t m = 0; m < page.motions.size(); ++m) seen[m].push_back(page.motions[m].image->offset);
        for (size_t b = 0; b < page.blinks.size(); ++b)
            (page.blinks[b].widget->shown() ? blinked[b].first : blinked[b].second) = true;
        if (f % 10 == 0) pictures.expectInsideFrames();
        if (g.scene->time() + 1.5 / 60 > opened + page.period) break;
        g.run("", 1);
    }
    auto near = [](Vec2 a, Vec2 b) { return glm::length(a - b) < 0.01f; };
    for (size_t m = 0; m < page.motions.size(); ++m) {
        const HelpPage::Motion& motion = page.motions[m];
        auto at = [&](Vec2 p) { return std::any_of(seen[m].begin(), seen[m].end(), [&](Vec2 s) { return near(s, p); }); };
        EXPECT_TRUE(at(motion.from) && at(motion.to)) << "motion " << m;
        if (motion.returns) EXPECT_TRUE(near(seen[m].back(), motion.from)) << "motion " << m << " comes back";
        else EXPECT_TRUE(near(seen[m].back(), motion.to)) << "motion " << m << " stays at its goal";
    }
    for (size_t b = 0; b < page.blinks.size(); ++b)
        EXPECT_TRUE(blinked[b].first && blinked[b].second) << "blink " << b;

    // After a few plays the pictures hold, each part at its goal.
    g.run("", std::lround(page.period * static_cast<float>(page.plays) * 60.0f));
    std::vector<Vec2> held;
    for (const HelpPage::Motion& m : page.motions) held.push_back(m.image->offset);
    g.run("", 120);
    for (size_t m = 0; m < page.motions.size(); ++m) {
        EXPECT_EQ(page.motions[m].image->offset.get(), held[m]) << "still moving";
        EXPECT_TRUE(near(held[m], page.motions[m].to)) << "motion " << m;
    }
}

TEST(HelpPageStory, WithReducedMotionThePicturesStandStillAtTheirGoal) {
    PlayerOptions o;
    o.reducedMotion = true;
    Game g({{"options", o.toJson()}});
    g.run("2 widget helpButton\n", 3);
    HelpPage& page = *g.scene->instanceOf<HelpPage>();
    ASSERT_FALSE(page.motions.empty());
    for (int f = 0; f < 90; ++f) {
        g.run("", 1);
        for (const HelpPage::Motion& m : page.motions) ASSERT_EQ(m.image->offset.get(), m.to);
    }
}

TEST(PlayerOptionsStory, DamagedOptionsAreKeptAsideAndTheDefaultsApply) {
    Game g(std::map<std::string, std::string>{{"options", "{\"volume\": \"loud\"}"}});
    g.run("", 2);
    EXPECT_EQ(g.tp.documents.asideDocs.at("options"), "{\"volume\": \"loud\"}");
    EXPECT_EQ(g.scene->instanceOf<SettingsBook>()->options().volume, PlayerOptions::kMaxVolume);
    EXPECT_TRUE(g.tp.log.contains("options: "));
}

}  // namespace
}  // namespace vt
