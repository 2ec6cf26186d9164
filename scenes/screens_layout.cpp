#include "scenes/screens_layout.h"
#include "common/messages.h"

#include "levelplay/game_controller.h"
#include "scenes/puzzle_board.h"
#include "scenes/widget_build.h"
#include "screens/screen_widgets.h"
#include "screens/ui_manager.h"
#include "screens/window_dialogs.h"
#include "services/share_components.h"
#include "services/share_image.h"
#include "services/social_actions.h"
#include "platform/platform.h"
#include "levelmodel/level_numbers.h"

namespace vt {

using namespace ui;

namespace {

// The game's screen manager, controller and social actions are found when a control is pressed:
// they are built after the screens, and a press after one is gone does nothing.
void withUi(const Scene& scene, void (UIManager::*fn)()) {
    if (Ref<UIManager> ui = scene.instanceOf<UIManager>()) ((*ui).*fn)();
}

void withController(const Scene& scene, void (*fn)(GameController&)) {
    if (Ref<GameController> gc = scene.instanceOf<GameController>()) fn(*gc);
}

// The daily and weekly puzzles exist only when a text for them has come.
void onlyWithPuzzle(SceneObject& o, int32_t level) {
    o.add<ShownWhileAvailable>().available = [sc = &o.scene(), level] {
        Ref<GameController> gc = sc->instanceOf<GameController>();
        return gc && gc->hasLevel(level);
    };
}

void withSocial(const Scene& scene, void (socialActions::*fn)()) {
    if (Ref<socialActions> social = scene.instanceOf<socialActions>()) ((*social).*fn)();
}

// A full-screen button that takes every press under a modal dialog, and dims what is below.
void blocker(Scene& scene, const char* name, SceneObject& parent, int layer, Color dim) {
    // The controls of a dialog must use a higher layer than its blocker: the advert has 70 under
    // its close button's 72, the rate dialog 60 under 62.
    SceneObject& o = scene.create(name, &parent);
    Button& guard = place(o.add<Button>(), {0.5f, 0.5f}, {0, 0}, {4000, 4000}, layer);
    guard.onClick = [] {};
    guard.showsState = false;  // not a control: pressing it must not darken the dialog
    auto& img = place(o.add<Image>(), {0.5f, 0.5f}, {0, 0}, {4000, 4000}, layer);
    img.color = dim;
    img.cornerRadius = 0;
}

}  // namespace

ScreenRefs buildScreens(Scene& scene) {
    ScreenRefs r;
    Scene* sc = &scene;  // outlives every control it holds
    const Vec2 top{0.5f, 0.0f};

    r.logo = &scene.create("logo");
    auto& title = label(*r.logo, "VOXTANGLE", kTitleText, top, {0, 590}, {500, 90});  // fixed wording
    title.color = kAccent;
    // With the title, so it is there on every visit to the start screen; the intro only moves it.
    auto& tagline = label(scene.create("tagline", r.logo.get()), tr("Fit every block into the board"), kCaptionText, top, {0, 650}, {480, 40});
    // Landscape: the start screen is a column at the right, beside the board.
    const Vec2 topRight{1.0f, 0.0f}, bottomRight{1.0f, 1.0f};
    title.placeLandscape(topRight, {kStartColumnX, 150}, {kStartColumnW, 90});
    tagline.placeLandscape(topRight, {kStartColumnX, 215}, {kStartColumnW, 40});

    r.introanim = &scene.create("introanim");
    auto& intro = r.introanim->add<IntroAnimation>();
    intro.targets = {&title, &tagline};

    const Vec2 bottom{0.5f, 1.0f};
    // Three rows along the bottom, where a thumb reaches: the level flanked by the daily and the
    // weekly puzzle, RUN between INVITE and PRIVACY, and the pages (menu_layout.cpp).
    const float rowPitch = kMinTarget + kMinGap;
    const float pagesRow = -(kEdge + kMinTarget * 0.5f), runRow = pagesRow - rowPitch, playRow = runRow - rowPitch;
    const float sideW = (kReferenceWidth - 2 * kEdge - 2 * kMinGap) / 3.0f;  // three to a row
    const float sideX = sideW + kMinGap;
    const float puzzleW = 130.0f, puzzleX = (kReferenceWidth - 2 * kEdge - puzzleW) * 0.5f;
    const float playW = kReferenceWidth - 2 * kEdge - 2 * (puzzleW + kMinGap);
    r.playButton = &button(scene, "playButton", nullptr, fill(tr("LEVEL {1}"), 1), bottom, {0, playRow}, {playW, kMinTarget},
                           kAccent, {});
    const float landSideW = (kStartColumnW - 2 * kMinGap) / 3.0f, landSideX = landSideW + kMinGap;
    const float landPuzzleX = (kStartColumnW - puzzleW) * 0.5f, landPlayW = kStartColumnW - 2 * (landSideW + kMinGap);
    placeLandscape(*r.playButton, bottomRight, {kStartColumnX, playRow}, {landPlayW, kMinTarget});
    auto& levelCaption = *r.playButton->get<TextLabel>();
    levelCaption.fontSize = kHeadingText;
    r.playButton->add<LevelButtonLabel>().label = &levelCaption;
    // The start screen fades as soon as a play control is pressed, so it does not stand over the
    // level's header in the short while before it is hidden.
    PressFade* fade = &r.playButton->add<PressFade>();
    auto play = [sc, fade](int gametype) {
        return [sc, fade, gametype] {
            fade->begin();
            if (Ref<UIManager> ui = sc->instanceOf<UIManager>()) ui->PlayButton(gametype);
        };
    };
    r.playButton->get<Button>()->onClick = play(0);
    r.playButton->get<Button>()->focusFirst = true;
    SceneObject& daily = button(scene, "dailyButton", r.playButton.get(), tr("DAILY"), bottom, {-puzzleX, playRow},
                                {puzzleW, kMinTarget}, kButton, play(2));
    onlyWithPuzzle(daily, levels::kDaily);
    placeLandscape(daily, bottomRight, {kStartColumnX - landPuzzleX, playRow}, {puzzleW, kMinTarget});
    SceneObject& weekly = button(scene, "weeklyButton", r.playButton.get(), tr("WEEKLY"), bottom, {puzzleX, playRow},
                                 {puzzleW, kMinTarget}, kButton, play(1));
    onlyWithPuzzle(weekly, levels::kWeekly);
    placeLandscape(weekly, bottomRight, {kStartColumnX + landPuzzleX, playRow}, {puzzleW, kMinTarget});

    // Children of the play button: they go with the start screen. They flank the RUN button.
    SceneObject& invite = button(scene, "inviteButton", r.playButton.get(), tr("INVITE"), bottom, {-sideX, runRow}, {sideW, kMinTarget}, kButton,
           [sc] { if (Ref<socialActions> social = sc->instanceOf<socialActions>()) social->inviteAFriend(); });
    placeLandscape(invite, bottomRight, {kStartColumnX - landSideX, runRow}, {landSideW, kMinTarget});
    SceneObject& privacy = button(scene, "privacyButton", r.playButton.get(), tr("PRIVACY"), bottom, {sideX, runRow}, {sideW, kMinTarget}, kButton,
           [sc] { withSocial(*sc, &socialActions::OpenPrivacy); });
    placeLandscape(privacy, bottomRight, {kStartColumnX + landSideX, runRow}, {landSideW, kMinTarget});

    // The top bar: BACK at the left, the trophy and the sound at the right.
    const float soundX = kEdge + kMinTarget * 0.5f, trophyX = soundX + kMinTarget + kMinGap;
    // fixed wording: the game's own words for it, in every language
    r.quitButton = &button(scene, "quitButton", nullptr, "QUIT", {0.0f, 0.0f}, {kEdge + 70, kBarY}, {140, kMinTarget}, kButton,
                           [sc] { withController(*sc, [](GameController& gc) { gc.quitgame(); }); }, 5);

    r.leaderBoardButton = &button(scene, "leaderBoardButton", nullptr, "", {1.0f, 0.0f}, {-trophyX, kBarY}, Vec2(kMinTarget),
                                  kButton, [sc] { withUi(*sc, &UIManager::showLeaderBoard); }, 5, "trophy");
    // The leaderboard screen is the games service's: signed out, there is none to open.
    r.leaderBoardButton->add<ShownWhileAvailable>().available = [&scene] {
        return scene.service<Platform>().games && scene.service<Platform>().games->isSignedIn();
    };

    r.soundButton = &scene.create("soundButton");
    place(r.soundButton->add<Button>(), {1.0f, 0.0f}, {-soundX, kBarY}, Vec2(kMinTarget), 5).onClick = [sc] { withUi(*sc, &UIManager::SoundClick); };
    SceneObject& mute = scene.create("muteButton", r.soundButton.get());
    r.muteButton = &place(mute.add<Image>(), {1.0f, 0.0f}, {-soundX, kBarY}, Vec2(kMinTarget), 5);
    r.muteButton->color = kButton;
    r.muteButton->icon = "sound-off";
    SceneObject& unmute = scene.create("unMuteButton", r.soundButton.get());
    r.unMuteButton = &place(unmute.add<Image>(), {1.0f, 0.0f}, {-soundX, kBarY}, Vec2(kMinTarget), 5);
    r.unMuteButton->color = kButton;
    r.unMuteButton->icon = "sound-on";
    r.soundButton->add<PressableWhileShown>().images = {r.muteButton, r.unMuteButton};

    SceneObject& levelLabel = scene.create("levelnumber");
    // Between BACK and the trophy, clear of both.
    r.levelnumber = &label(levelLabel, "", kHeadingText, top, {0, kBarY}, {160, 60}, 4);
    r.levelnumber->color = kAccent;

    // Over the spawn area, empty while the level starts.
    LevelIntroBanner& banner = scene.create("levelIntro").add<LevelIntroBanner>();
    banner.title = &label(scene.create("levelIntroTitle"), "", kHeadingText, {0.5f, 0.72f}, {0, -30}, {460, 64}, 8);
    banner.title->color = kAccent;
    banner.line = &label(scene.create("levelIntroLine"), "", kCaptionText, {0.5f, 0.72f}, {0, 22}, {460, 36}, 8);
    // Landscape: over the spawn area right of the board.
    banner.title->placeLandscape({1.0f, 0.5f}, {kStartColumnX, -30}, {kStartColumnW, 64});
    banner.line->placeLandscape({1.0f, 0.5f}, {kStartColumnX, 22}, {kStartColumnW, 36});

    SceneObject& notice = scene.create("unavailableNotice");
    r.unavailableNotice = &label(notice, tr("This puzzle is not available"), kBodyText, {0.5f, 0.5f}, {0, -40}, {500, 50}, 8);
    r.unavailableNotice->setEnabled(false);

    // Below the board, so the solved board stays in view.
    const Vec2 mid{0.5f, 0.68f};
    r.levelEndPanel = &scene.create("levelEndPanel");
    // Confetti in the pieces' colours, under the panel, which fades in over it a moment later.
    SceneObject& party = scene.create("celebration", r.levelEndPanel.get());
    Celebration& celebration = party.add<Celebration>();
    celebration.panel = r.levelEndPanel;
    for (int k = 0; k < 28; ++k) {
        SceneObject& bit = scene.create("confetti", &party);
        Image& img = place(bit.add<Image>(), mid, celebration.origin, k % 3 ? Vec2(14, 14) : Vec2(10, 18), 9);
        img.color = pieceColor(k);
        img.cornerRadius = 3.0f;
        img.setEnabled(false);
        celebration.confetti.push_back(&img);
    }
    // Landscape: a column right of the board, from under the top bar to the bottom edge.
    const Vec2 side{1.0f, 0.5f};
    const float panelX = kStartColumnX;
    shiftLandscape(party, side, Vec2(panelX, 47) - Vec2(0, -39));
    place(r.levelEndPanel->add<Image>(), mid, {0, -39}, {500, 502}, 10).color = kPanel;
    r.levelEndPanel->get<Image>()->placeLandscape(side, {panelX, 47}, {kStartColumnW, 426});
    SceneObject& solved = scene.create("levelEndTitle", r.levelEndPanel.get());
    TextLabel& solvedTitle = label(solved, tr("PUZZLE SOLVED!"), kHeadingText, mid, {0, -248}, {400, 56}, 10);
    solvedTitle.color = kAccent;
    solvedTitle.placeLandscape(side, {panelX, -130}, {400, 56});
    // What was played and how it went, filled in when the level completes: the stars first, drawn
    // large enough to read at a glance.
    LevelEndSummary& summary = scene.create("levelEndSummary").add<LevelEndSummary>();
    for (int k = 0; k < 3; ++k) {
        SceneObject& star = scene.create("levelEndStar" + std::to_string(k), r.levelEndPanel.get());
        Image& img = place(star.add<Image>(), mid, {static_cast<float>(k - 1) * 58.0f, -170}, {50, 50}, 10);
        img.icon = "star";
        img.color = summary.unearned;
        img.placeLandscape(side, {panelX + static_cast<float>(k - 1) * 58.0f, -72}, {50, 50});
        summary.stars.push_back(&img);
    }
    // A picture of the solved board and its stars, for the player to send where they like.
    SceneObject& share = button(scene, "shareButton", r.levelEndPanel.get(), "", mid, {190, -170}, Vec2(kMinTarget), kButton,
                                [sc] { if (ShareImage* s = firstLive<ShareImage>(*sc)) s->shareImage(); }, 11, "camera");
    placeLandscape(share, side, {panelX + 180, -72}, Vec2(kMinTarget));
    summary.headline = &label(scene.create("levelEndHeadline", r.levelEndPanel.get()), "", kBodyText, mid, {0, -106}, {480, 34}, 10);
    summary.details = &label(scene.create("levelEndDetails", r.levelEndPanel.get()), "", kCaptionText, mid, {0, -72}, {480, 30}, 10);
    summary.details->color = {0.78f, 0.82f, 0.92f, 1.0f};
    summary.record = &label(scene.create("levelEndRecord", r.levelEndPanel.get()), "", kCaptionText, mid, {0, -40}, {480, 30}, 10);
    summary.record->color = {0.78f, 0.82f, 0.92f, 1.0f};
    summary.drops = &label(scene.create("levelEndDrops", r.levelEndPanel.get()), "", kCaptionText, mid, {0, -8}, {480, 30}, 10);
    summary.drops->color = {0.78f, 0.82f, 0.92f, 1.0f};
    summary.headline->placeLandscape(side, {panelX, -20}, {440, 34});
    summary.details->placeLandscape(side, {panelX, 8}, {440, 30});
    summary.record->placeLandscape(side, {panelX, 37}, {440, 30});
    summary.drops->placeLandscape(side, {panelX, 66}, {440, 30});
    SceneObject& next = button(scene, "nextButton", r.levelEndPanel.get(), tr("NEXT LEVEL"), mid, {0, 62}, {320, 84}, kAccent,
                               [sc] { withUi(*sc, &UIManager::ReplayButton); }, 11);
    next.get<Button>()->focusFirst = true;
    placeLandscape(next, side, {panelX, 120}, {320, kMinTarget});
    // In NEXT LEVEL's place once every numbered level is solved.
    SceneObject& puzzles = scene.create("levelEndPuzzles", r.levelEndPanel.get());
    SceneObject& panelDaily = button(scene, "panelDailyButton", &puzzles, tr("DAILY"), mid, {-105, 62}, {196, 84}, kAccent,
                                     [sc] { if (Ref<UIManager> ui = sc->instanceOf<UIManager>()) ui->PlayButton(2); }, 11);
    onlyWithPuzzle(panelDaily, levels::kDaily);
    placeLandscape(panelDaily, side, {panelX - 105, 120}, {196, kMinTarget});
    SceneObject& panelWeekly = button(scene, "panelWeeklyButton", &puzzles, tr("WEEKLY"), mid, {105, 62}, {196, 84}, kAccent,
                                      [sc] { if (Ref<UIManager> ui = sc->instanceOf<UIManager>()) ui->PlayButton(1); }, 11);
    onlyWithPuzzle(panelWeekly, levels::kWeekly);
    placeLandscape(panelWeekly, side, {panelX + 105, 120}, {196, kMinTarget});
    puzzles.setActive(false);
    // One size of caption for the pair, small enough for the longer one to fit with room to spare.
    SceneObject& replay = button(scene, "replayButton", r.levelEndPanel.get(), tr("PLAY AGAIN"), mid, {-105, 160}, {196, kMinTarget},
                                 kButton, [sc] { withController(*sc, [](GameController& gc) { gc.replayLevel(); }); }, 11);
    SceneObject& brag = button(scene, "bragButton", r.levelEndPanel.get(), tr("BRAG"), mid, {105, 160}, {196, kMinTarget}, kButton,
                               [sc] { withController(*sc, [](GameController& gc) { gc.Bragshare(""); }); }, 11);
    for (SceneObject* o : {&replay, &brag}) o->get<TextLabel>()->fontSize = kCaptionText;
    placeLandscape(replay, side, {panelX - 105, 210}, {196, kMinTarget});
    placeLandscape(brag, side, {panelX + 105, 210}, {196, kMinTarget});
    LevelEndChoices& choices = r.levelEndPanel->add<LevelEndChoices>();
    choices.title = &solvedTitle;
    choices.nextButton = &next;
    choices.puzzleButtons = &puzzles;
    r.levelEndPanel->setActive(false);

    return r;
}

DialogRefs buildDialogs(Scene& scene) {
    DialogRefs r;
    const Vec2 mid{0.5f, 0.5f};

    // The advert first: over the dialog, it takes the back key before the dialog does.
    SceneObject& adRoot = scene.create("advertOverlay");
    AdvertOverlay& ad = adRoot.add<AdvertOverlay>();
    SceneObject& adPanel = scene.create("advertPanel", &adRoot);
    blocker(scene, "advertBlocker", adPanel, 70, {0.07f, 0.09f, 0.16f, 1.0f});
    SceneObject& tag = scene.create("advertTag", &adPanel);
    label(tag, tr("ADVERT"), kCaptionText, {0.0f, 0.0f}, {70, 30}, {120, 30}, 71).color = {0.6f, 0.65f, 0.75f, 1.0f};
    SceneObject& art = scene.create("advertArt", &adPanel);
    place(art.add<Image>(), mid, {0, -120}, {300, 300}, 71).color = kAccent;
    ad.headline = &label(scene.create("advertHeadline", &adPanel), "", kHeadingText, mid, {0, 90}, {500, 60}, 71);
    ad.headline->color = kAccent;
    ad.line = &label(scene.create("advertLine", &adPanel), "", kCaptionText, mid, {0, 160}, {524, 64}, 71);
    // Landscape: the picture on the left, its words beside it.
    art.get<Image>()->placeLandscape(mid, {-230, 20}, {300, 300});
    ad.headline->placeLandscape(mid, {200, -20}, {440, 60});
    ad.line->placeLandscape(mid, {200, 50}, {440, 64});
    ad.countdown = &label(scene.create("advertCountdown", &adPanel), "", kCaptionText, {1.0f, 0.0f}, {-(kEdge + 75), kBarY}, {150, 40}, 71);
    AdvertOverlay* adp = &ad;
    ad.closeButton = &button(scene, "advertCloseButton", &adPanel, tr("CLOSE"), {1.0f, 0.0f}, {-(kEdge + 75), kBarY}, {150, kMinTarget},
                             kButton, [adp] { adp->closeAdvert(); }, 72);
    ad.closeButton->setActive(false);
    ad.panel = &adPanel;
    adPanel.setActive(false);
    r.advert = &ad;
    SceneObject& rateRoot = scene.create("rateDialog");
    RateDialog& rate = rateRoot.add<RateDialog>();
    SceneObject& ratePanel = scene.create("rateDialogPanel", &rateRoot);
    blocker(scene, "rateDialogBlocker", ratePanel, 60, {0.0f, 0.0f, 0.0f, 0.55f});
    SceneObject& face = scene.create("rateDialogFace", &ratePanel);
    place(face.add<Image>(), mid, {0, 0}, {500, 400}, 61).color = {0.13f, 0.15f, 0.24f, 1.0f};
    rate.title = &label(scene.create("rateDialogTitle", &ratePanel), "", kHeadingText, mid, {0, -140}, {480, 54}, 61);
    rate.title->color = kAccent;
    rate.message = &label(scene.create("rateDialogMessage", &ratePanel), "", kCaptionText, mid, {0, -80}, {480, 40}, 61);
    auto choice = [&](const char* name, Vec2 offset, Vec2 size, Color faceColor, DialogRatePrompt::Choice c) {
        RateDialog* d = &rate;
        return button(scene, name, &ratePanel, " ", mid, offset, size, faceColor, [d, c] { d->choose(c); }, 62)
            .get<TextLabel>();
    };
    rate.positive = choice("rateNowButton", {0, 0}, {320, 76}, kAccent, DialogRatePrompt::Choice::rateNow);
    rate.neutral = choice("rateLaterButton", {-103, 110}, {192, kMinTarget}, kButton, DialogRatePrompt::Choice::later);
    rate.negative = choice("rateNoThanksButton", {103, 110}, {192, kMinTarget}, kButton, DialogRatePrompt::Choice::noThanks);
    rate.panel = &ratePanel;
    ratePanel.setActive(false);
    r.rate = &rate;

    return r;
}

SceneObject& addRunButton(Scene& scene, const ScreenRefs& screens, std::function<void()> onRun) {
    const Color kRun{0.28f, 0.70f, 0.45f, 1.0f};
    Scene* sc = &scene;
    // Between INVITE and PRIVACY (buildScreens), in the row above the pages' buttons.
    const float runRow = -(kEdge + kMinTarget * 0.5f) - (kMinTarget + kMinGap);
    const float runW = (kReferenceWidth - 2 * kEdge - 2 * kMinGap) / 3.0f;
    SceneObject& run = button(scene, "runButton", screens.playButton.get(), tr("RUN"), {0.5f, 1.0f}, {0, runRow},
                              {runW, kMinTarget}, kRun, [sc, onRun = std::move(onRun)] {
                                  if (sc->service<Platform>().sound) sc->service<Platform>().sound->play("hitButton", true, 1.0f);
                                  if (onRun) onRun();
                              });
    placeLandscape(run, {1.0f, 1.0f}, {kStartColumnX, runRow}, {(kStartColumnW - 2 * kMinGap) / 3.0f, kMinTarget});
    return run;
}

}  // namespace vt
