#include "scenes/menu_layout.h"

#include "common/messages.h"

#include "engine/draw_hint.h"
#include "scenes/help_layout.h"
#include "scenes/widget_build.h"
#include "levelplay/first_level_tutorial.h"
#include "levelplay/keyboard_play.h"
#include "levelplay/settings_book.h"
#include "screens/level_select.h"
#include "screens/option_pages.h"

namespace vt {

namespace {

constexpr int kPageLayer = 20;
// Landscape: the level select's grid of seven tiles to a row, from under the top bar.
constexpr int kLandColumns = 7;
constexpr float kLandGridTop = 133.0f;

// A page: a panel over the whole screen that also takes every press not meant for its controls,
// its title and its back control.
SceneObject& page(Scene& scene, const std::string& name, const std::string& title, std::function<void()> onBack) {
    using namespace ui;
    SceneObject& p = scene.create(name);
    place(p.add<Image>(), {0.5f, 0.5f}, {0, 0}, {kReferenceWidth * 4, kReferenceHeight * 2}, kPageLayer).color =
        {0.08f, 0.10f, 0.17f, 1.0f};
    Button& blocker = place(p.add<Button>(), {0.5f, 0.5f}, {0, 0}, {kReferenceWidth * 4, kReferenceHeight * 2}, kPageLayer);
    blocker.onClick = [] {};
    blocker.showsState = false;
    SceneObject& t = scene.create(name + "Title", &p);
    // Below the top bar, where BACK stands as it does during a level.
    // Landscape: in the top bar, whose height the page needs.
    TextLabel& heading = label(t, title, kHeadingText, {0.5f, 0.0f}, {0, 130}, {480, 60}, kPageLayer + 1);
    heading.color = kAccent;
    heading.placeLandscape({0.5f, 0.0f}, {0, kBarY}, {440, 60});
    button(scene, name + "Back", &p, tr("BACK"), {0.0f, 0.0f}, {kEdge + 70, kBarY}, {140, kMinTarget}, kButton,
           std::move(onBack), kPageLayer + 1);
    return p;
}

// A control's action on a behaviour built here: it holds the behaviour by Ref, so a press after
// the behaviour is gone does nothing.
template <class T, class F>
std::function<void()> on(T& target, F fn) {
    return [ref = Ref<T>(&target), fn] {
        if (ref) fn(*ref);
    };
}

}  // namespace

MenuRefs buildMenus(Scene& scene, const ScreenRefs& screens) {
    using namespace ui;
    MenuRefs r;
    StartScreenParts start{screens.logo, screens.introanim, screens.playButton};

    // The pages' row along the bottom of the start screen, and "?" in the top bar's place, where
    // BACK stands during play; children of the play button, so they hide with it.
    const Vec2 bottom{0.5f, 1.0f};
    const Vec2 topLeft{0.0f, 0.0f};
    SceneObject& menuRow = scene.create("menuRow", screens.playButton.get());
    r.menuRow = &menuRow;
    const float rowY = -(kEdge + kMinTarget * 0.5f);
    const float w = (kReferenceWidth - 2 * kEdge - 2 * kMinGap) / 3.0f, x = w + kMinGap;
    // Their pages are built below; each button gets its action once its page is there.
    Button& levelsButton =
        *button(scene, "levelsButton", &menuRow, tr("LEVELS"), bottom, {-x, rowY}, {w, kMinTarget}, kMuted, {}).get<Button>();
    Button& statsButton =
        *button(scene, "statsButton", &menuRow, tr("STATS"), bottom, {0, rowY}, {w, kMinTarget}, kMuted, {}).get<Button>();
    Button& settingsButton =
        *button(scene, "settingsButton", &menuRow, tr("SETTINGS"), bottom, {x, rowY}, {w, kMinTarget}, kMuted, {})
             .get<Button>();
    Button& helpButton = *button(scene, "helpButton", &menuRow, "?", topLeft, {kEdge + kMinTarget * 0.5f, kBarY},
                                 Vec2(kMinTarget), kMuted, {})
                              .get<Button>();
    helpButton.object().get<TextLabel>()->fontSize = kHeadingText;
    // Landscape: the bottom row of the start screen's column.
    const float landW = (kStartColumnW - 2 * kMinGap) / 3.0f, landX = landW + kMinGap;
    const Vec2 bottomRight{1.0f, 1.0f};
    placeLandscape(levelsButton.object(), bottomRight, {kStartColumnX - landX, rowY}, {landW, kMinTarget});
    placeLandscape(statsButton.object(), bottomRight, {kStartColumnX, rowY}, {landW, kMinTarget});
    placeLandscape(settingsButton.object(), bottomRight, {kStartColumnX + landX, rowY}, {landW, kMinTarget});

    // The level select.
    SceneObject& selectObj = scene.create("LevelSelect");
    LevelSelect& select = selectObj.add<LevelSelect>();
    select.start = start;
    levelsButton.onClick = on(select, [](LevelSelect& p) { p.open(); });
    SceneObject& selectPanel =
        page(scene, "levelSelectPage", tr("LEVELS"), on(select, [](LevelSelect& p) { p.closeOverlay(); }));
    select.panel = &selectPanel;
    const Vec2 top{0.5f, 0.0f};
    const float cellW = 120, cellH = 112, gap = kMinGap;
    for (int k = 0; k < LevelSelect::kPerPage; ++k) {
        int col = k % LevelSelect::kColumns, row = k / LevelSelect::kColumns;
        Vec2 at{(static_cast<float>(col) - 1.5f) * (cellW + gap), 230 + static_cast<float>(row) * (cellH + gap)};
        SceneObject& cell = button(scene, "levelCell" + std::to_string(k), &selectPanel, "", top, at, {cellW, cellH},
                                   kButton, on(select, [k](LevelSelect& p) { p.pick(k); }),
                                   kPageLayer + 1);
        // Landscape: a wider, shorter grid, in reading order still.
        const int landCol = k % kLandColumns, landRow = k / kLandColumns;
        const Vec2 landAt{(static_cast<float>(landCol) - (kLandColumns - 1) * 0.5f) * (cellW + gap),
                          kLandGridTop + cellH * 0.5f + static_cast<float>(landRow) * (cellH + gap)};
        LevelSelect::CellWidgets w;
        w.button = cell.get<Button>();
        w.button->dragCancelsClick = true;  // a swipe across the tiles turns the page, it plays nothing
        w.face = cell.get<Image>();
        w.number = &label(cell, "", kHeadingText, top, at + Vec2(0, -10), captionBox({cellW, 40}), kPageLayer + 1);
        SceneObject& note = scene.create("levelCellNote" + std::to_string(k), &cell);
        w.note = &label(note, "", kCaptionText, top, at + Vec2(0, 22), {cellW - 8, 30}, kPageLayer + 1);
        // The level's best stars along the tile's top, above its number.
        for (int st = 0; st < 3; ++st) {
            SceneObject& star = scene.create("levelCellStar" + std::to_string(k) + "_" + std::to_string(st), &cell);
            Image& img = place(star.add<Image>(), top, at + Vec2(static_cast<float>(st - 1) * 22.0f, -40), {20, 20}, kPageLayer + 2);
            img.icon = "star";
            w.stars.push_back(&img);
        }
        select.cells.push_back(w);
        placeLandscape(cell, top, landAt, {cellW, cellH});
    }
    select.prevPage = button(scene, "levelPagePrev", &selectPanel, "<", bottom, {-170, -70}, {110, kMinTarget}, kButton,
                             on(select, [](LevelSelect& p) { p.turn(-1); }), kPageLayer + 1)
                          .get<Button>();
    select.nextPage = button(scene, "levelPageNext", &selectPanel, ">", bottom, {170, -70}, {110, kMinTarget}, kButton,
                             on(select, [](LevelSelect& p) { p.turn(1); }), kPageLayer + 1)
                          .get<Button>();
    SceneObject& pageNo = scene.create("levelPageLabel", &selectPanel);
    select.pageLabel = &label(pageNo, "", kBodyText, bottom, {0, -70}, {200, 50}, kPageLayer + 1);
    // Landscape: the page's turns in the top bar's right end, the title moved left to make room.
    const Vec2 topRight{1.0f, 0.0f};
    placeLandscape(select.nextPage->object(), topRight, {-(kEdge + 55), kBarY}, {110, kMinTarget});
    select.pageLabel->placeLandscape(topRight, {-(kEdge + 110 + kMinGap + 70), kBarY}, {140, 50});
    placeLandscape(select.prevPage->object(), topRight, {-(kEdge + 110 + 2 * kMinGap + 140 + 55), kBarY}, {110, kMinTarget});
    if (SceneObject* heading = scene.find("levelSelectPageTitle"))
        heading->get<TextLabel>()->placeLandscape(topLeft, {kEdge + 140 + kMinGap + 150, kBarY}, {300, 60});
    r.levelSelect = &select;

    // The statistics.
    SceneObject& statsObj = scene.create("StatsPage");
    StatsPage& stats = statsObj.add<StatsPage>();
    statsButton.onClick = on(stats, [](StatsPage& p) { p.open(); });
    SceneObject& statsPanel = page(scene, "statsPage", tr("STATS"), on(stats, [](StatsPage& p) { p.closeOverlay(); }));
    stats.panel = &statsPanel;
    SceneObject& summary = scene.create("statsSummary", &statsPanel);
    // Short lines, each in a box clear of the screen's edges, so larger numbers shrink a line
    // rather than clip it.
    stats.summary = &label(summary, "", kCaptionText, top, {0, 180}, {480, 36}, kPageLayer + 1);
    // Landscape: the numbers in a column on the left, the calendar on the right.
    const float numbersX = -kStartColumnW * 0.5f - kEdge, calendarX = -numbersX;
    stats.summary->placeLandscape(top, {numbersX, 150}, {kStartColumnW, 36});
    SceneObject& totals = scene.create("statsTotals", &statsPanel);
    stats.totals = &label(totals, "", kCaptionText, top, {0, 216}, {480, 36}, kPageLayer + 1);
    stats.totals->placeLandscape(top, {numbersX, 186}, {kStartColumnW, 36});

    SceneObject& streaks = scene.create("statsStreaks", &statsPanel);
    stats.streaks = &label(streaks, "", kBodyText, top, {0, 262}, {480, 44}, kPageLayer + 1);
    streaks.get<TextLabel>()->color = kAccent;
    stats.streaks->placeLandscape(top, {numbersX, 236}, {kStartColumnW, 44});
    const char* weekdays[] = {trNoop("Mon"), trNoop("Tue"), trNoop("Wed"), trNoop("Thu"),
                              trNoop("Fri"), trNoop("Sat"), trNoop("Sun")};
    const float sq = 56, sgap = 8;
    for (int d = 0; d < 7; ++d) {
        SceneObject& head = scene.create("statsWeekday" + std::to_string(d), &statsPanel);
        label(head, tr(weekdays[d]), kCaptionText, top, {(static_cast<float>(d) - 3.0f) * (sq + sgap), 320}, {sq + sgap, 30},
              kPageLayer + 1);
        shiftLandscape(head, top, {calendarX, 130 - 320});
    }
    for (int k = 0; k < StatsPage::kWeeks * 7; ++k) {
        int d = k % 7, w = k / 7;
        SceneObject& sqObj = scene.create("statsDay" + std::to_string(k), &statsPanel);
        Image& img = place(sqObj.add<Image>(), top,
                           {(static_cast<float>(d) - 3.0f) * (sq + sgap), 370 + static_cast<float>(w) * (sq + sgap)},
                           {sq, sq}, kPageLayer + 1);
        img.cornerRadius = 8;
        shiftLandscape(sqObj, top, {calendarX, 180 - 370});
        stats.calendarDays.push_back(&img);
    }
    // Under the calendar: the stars of every level, with a star drawn as on the level-end panel.
    SceneObject& starsTotal = scene.create("statsStars", &statsPanel);
    Image& totalStar = place(starsTotal.add<Image>(), top, {-90, 740}, {48, 48}, kPageLayer + 1);
    totalStar.icon = "star";
    totalStar.color = {1.0f, 0.80f, 0.18f, 1.0f};
    stats.stars = &label(starsTotal, "", 30, top, {30, 740}, {170, 48}, kPageLayer + 1);
    shiftLandscape(starsTotal, top, {numbersX, 310 - 740});
    r.stats = &stats;

    // The help page.
    HelpPage& help = scene.create("HelpPage").add<HelpPage>();
    helpButton.onClick = on(help, [](HelpPage& p) { p.open(); });
    SceneObject& helpPanel = page(scene, "helpPage", tr("HOW TO PLAY"), on(help, [](HelpPage& p) { p.closeOverlay(); }));
    help.panel = &helpPanel;
    buildHelpSteps(scene, helpPanel, help, kPageLayer + 1);

    // The settings page.
    SettingsPage& settings = scene.create("SettingsPage").add<SettingsPage>();
    settingsButton.onClick = on(settings, [](SettingsPage& p) { p.open(); });
    SceneObject& settingsPanel =
        page(scene, "settingsPage", tr("SETTINGS"), on(settings, [](SettingsPage& p) { p.closeOverlay(); }));
    settings.panel = &settingsPanel;
    // Each row: its name from the left edge up to its controls, which end at the right edge. In
    // landscape the rows stand in two columns, two rows each.
    struct RowAt {
        float y, left, right;
    };
    const float left = -kReferenceWidth * 0.5f + kEdge, right = kReferenceWidth * 0.5f - kEdge;
    const float middleGap = kMinGap * 0.5f + kEdge, wide = kLandscapeWidth * 0.5f - kEdge;
    const RowAt landRows[4] = {{170, -wide, -middleGap}, {270, -wide, -middleGap}, {170, middleGap, wide}, {270, middleGap, wide}};
    auto row = [&](const std::string& name, const std::string& caption, RowAt at, RowAt land, float controlsW) {
        SceneObject& o = scene.create(name + "Label", &settingsPanel);
        const float end = at.right - controlsW - kMinGap, landEnd = land.right - controlsW - kMinGap;
        label(o, caption, kBodyText, top, {(at.left + end) * 0.5f, at.y}, {end - at.left, 44}, kPageLayer + 1)
            .placeLandscape(top, {(land.left + landEnd) * 0.5f, land.y}, {landEnd - land.left, 44});
    };
    auto withPage = [&settings](void (SettingsPage::*fn)()) {
        return on(settings, [fn](SettingsPage& p) { (p.*fn)(); });
    };
    // The volume's controls from its row's right end: +, the value, -.
    const float valueW = 50;
    auto upX = [&](const RowAt& at) { return at.right - kMinTarget * 0.5f; };
    auto valueX = [&](const RowAt& at) { return upX(at) - (kMinTarget + valueW) * 0.5f - kMinGap; };
    auto downX = [&](const RowAt& at) { return valueX(at) - (kMinTarget + valueW) * 0.5f - kMinGap; };
    const RowAt volumeAt{220, left, right};
    row("volume", tr("VOLUME"), volumeAt, landRows[0], right - downX(volumeAt) + kMinTarget * 0.5f);
    SceneObject& down = button(scene, "volumeDown", &settingsPanel, "-", top, {downX(volumeAt), 220}, Vec2(kMinTarget), kButton,
                               on(settings, [](SettingsPage& p) { p.changeVolume(-1); }), kPageLayer + 1);
    placeLandscape(down, top, {downX(landRows[0]), landRows[0].y}, Vec2(kMinTarget));
    settings.volumeDown = down.get<Button>();
    SceneObject& volume = scene.create("volumeValue", &settingsPanel);
    settings.volumeValue = &label(volume, "", kBodyText, top, {valueX(volumeAt), 220}, {valueW, 44}, kPageLayer + 1);
    settings.volumeValue->placeLandscape(top, {valueX(landRows[0]), landRows[0].y}, {valueW, 44});
    SceneObject& up = button(scene, "volumeUp", &settingsPanel, "+", top, {upX(volumeAt), 220}, Vec2(kMinTarget), kButton,
                             on(settings, [](SettingsPage& p) { p.changeVolume(1); }), kPageLayer + 1);
    placeLandscape(up, top, {upX(landRows[0]), landRows[0].y}, Vec2(kMinTarget));
    settings.volumeUp = up.get<Button>();
    auto toggle = [&](const std::string& name, const std::string& caption, float y, RowAt land, void (SettingsPage::*fn)()) {
        const float w = 120, x = right - w * 0.5f, landX = land.right - w * 0.5f;
        row(name, caption, {y, left, right}, land, w);
        SceneObject& b = button(scene, name + "Toggle", &settingsPanel, "", top, {x, y}, {w, kMinTarget}, kButton,
                                withPage(fn), kPageLayer + 1);
        TextLabel& value = label(b, "", kCaptionText, top, {x, y}, {w, kMinTarget}, kPageLayer + 1);
        placeLandscape(b, top, {landX, land.y}, {w, kMinTarget});
        return &value;
    };
    settings.fullscreenValue = toggle("fullscreen", tr("FULLSCREEN"), 310, landRows[1], &SettingsPage::toggleFullscreen);
    settings.motionValue = toggle("motion", tr("REDUCED MOTION"), 400, landRows[2], &SettingsPage::toggleMotion);
    settings.coloursValue = toggle("colours", tr("COLOUR-BLIND COLOURS"), 490, landRows[3], &SettingsPage::toggleColours);
    SceneObject& reset = button(scene, "resetButton", &settingsPanel, tr("RESET PROGRESS"), top, {0, 620}, {340, kMinTarget},
                                {0.70f, 0.22f, 0.20f, 1}, withPage(&SettingsPage::askReset), kPageLayer + 1);
    placeLandscape(reset, top, {0, 390}, {340, kMinTarget});
    SceneObject& done = scene.create("resetDone", &settingsPanel);
    settings.resetDone = &label(done, tr("Progress erased: back to level 1"), kCaptionText, top, {0, 690}, {500, 40}, kPageLayer + 1);
    settings.resetDone->placeLandscape(top, {0, 460}, {500, 40});

    SceneObject& confirmPanel = scene.create("resetConfirm", &settingsPanel);
    settings.confirmPanel = &confirmPanel;
    // The question is read over a dimmed page, on a face of its own that nothing shows through.
    SceneObject& dim = scene.create("resetConfirmDim", &confirmPanel);
    place(dim.add<Image>(), {0.5f, 0.5f}, {0, 0}, {kReferenceWidth * 3, kReferenceHeight * 3}, kPageLayer + 4).color =
        {0.0f, 0.0f, 0.0f, 0.6f};
    Color opaque = kPanel;
    opaque.a = 1.0f;
    SceneObject& face = scene.create("resetConfirmFace", &confirmPanel);
    place(face.add<Image>(), {0.5f, 0.5f}, {0, 0}, {500, 260}, kPageLayer + 5).color = opaque;
    Button& confirmGuard = place(confirmPanel.add<Button>(), {0.5f, 0.5f}, {0, 0},
                                 {kReferenceWidth * 4, kReferenceHeight * 2}, kPageLayer + 4);
    confirmGuard.onClick = [] {};
    confirmGuard.showsState = false;  // a guard under the question, not a control
    SceneObject& ask = scene.create("resetQuestion", &confirmPanel);
    label(ask, tr("Erase your progress and statistics?"), kCaptionText, {0.5f, 0.5f}, {0, -60}, {480, 44}, kPageLayer + 5);
    button(scene, "resetErase", &confirmPanel, tr("ERASE"), {0.5f, 0.5f}, {-100, 50}, {170, kMinTarget},
           {0.70f, 0.22f, 0.20f, 1}, on(settings, [](SettingsPage& p) { p.confirmReset(true); }),
           kPageLayer + 6);
    button(scene, "resetKeep", &confirmPanel, tr("KEEP"), {0.5f, 0.5f}, {100, 50}, {170, kMinTarget}, kButton,
           on(settings, [](SettingsPage& p) { p.confirmReset(false); }), kPageLayer + 6);

    // The options themselves, applied before the first frame.
    scene.create("SettingsBook").add<SettingsBook>();

    // Keyboard and controller play. The level-end panel has no guard (the header stays there for
    // the pointer), but while it is up the keys go round its own buttons, as on any panel.
    ButtonFocus& keys = scene.create("KeyboardPlay").add<KeyboardPlay>().buttons;
    keys.build(scene);
    keys.keepWithin(*screens.levelEndPanel);

    // The first level's how-to-play hint.
    FirstLevelTutorial& tutorial = scene.create("FirstLevelTutorial").add<FirstLevelTutorial>();
    SceneObject& tutorialRoot = scene.create("tutorialHint");
    tutorial.root = &tutorialRoot;
    SceneObject& words = scene.create("tutorialWords", &tutorialRoot);
    TextLabel& wordsLabel = label(words, tr("Drag each piece into the hole.\nPieces never turn."), kCaptionText, bottom,
                                  {0, -150}, {524, 64}, 6);
    wordsLabel.color = kAccent;
    wordsLabel.placeLandscape({0.0f, 1.0f}, {kEdge + kLandscapeRowRoom * 0.5f, -(kEdge + kMinTarget * 0.5f)},
                              {kLandscapeRowRoom, 64});
    SceneObject& hand = scene.create("tutorialHand", &tutorialRoot);
    tutorial.hand = &place(hand.add<Image>(), {0.0f, 0.0f}, {0, 0}, {64, 64}, 7);
    tutorial.hand->color = {1.0f, 1.0f, 1.0f, 1.0f};
    tutorial.hand->icon = "hand";
    SceneObject& ghost = scene.create("tutorialGhost", &tutorialRoot);
    ghost.add<DrawHint>().seeThrough = true;
    tutorial.ghost = &ghost;
    return r;
}

}  // namespace vt
