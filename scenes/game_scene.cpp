#include "scenes/game_scene.h"

#include "common/messages.h"

#include "board/backdrop.h"
#include "engine/camera.h"
#include "levelmodel/game_config.h"
#include "levelmodel/piece_set.h"
#include "levelplay/game_controller.h"
#include "levelplay/level_reports.h"
#include "levelplay/remote_sync.h"
#include "screens/interstitial_behaviour.h"
#include "screens/notice_place.h"
#include "screens/notice_toast.h"
#include "screens/save_notice.h"
#include "screens/ui_manager.h"
#include "services/share_components.h"
#include "services/share_image.h"
#include "services/auth_behaviour_script.h"
#include "services/social_actions.h"
#include "platform/platform.h"

namespace vt {

namespace {

// A missing or malformed piece set still gives a scene; levels then fail to spawn their pieces
// with a log line instead of the game not starting at all.
PieceSet loadPieceSet(Scene& scene) {
    auto text = scene.service<Platform>().resources ? scene.service<Platform>().resources->load("pieces") : std::nullopt;
    if (!text) {
        scene.log().error("piece set: data file \"pieces\" not found");
        return PieceSet::parse("0: 0,0\n").value();
    }
    auto parsed = PieceSet::parse(*text);
    if (!parsed) {
        scene.log().error("piece set: " + parsed.error());
        return PieceSet::parse("0: 0,0\n").value();
    }
    return parsed.value();
}

}  // namespace

void addShareSheet(Scene& scene) {
    SceneObject& sheet = scene.create("shareSheet");
    sheet.add<TextShare>().text = std::string(tr("Voxtangle: fit every block into the board. ")) + config::kDownloadLink;
    sheet.add<ScreenshotShare>();
    scene.create("ShareImage").add<ShareImage>();
}

GameSceneRefs buildGameScene(Scene& scene) {
    GameSceneRefs r;
    PieceSet pieces = loadPieceSet(scene);
    r.board = buildPuzzleBoard(scene, pieces);
    r.screens = buildScreens(scene);
    // Before the controller: a dialog takes the back key before the controller sees it.
    r.dialogs = buildDialogs(scene);
    if (r.board.camera) r.board.camera->object().add<changebackgound>().colors = r.board.backdropColors;

    SceneObject& controllerObj = scene.create("GameController");
    GameController& gc = controllerObj.add<GameController>();
    gc.ground = r.board.ground;
    gc.prefabs = r.board.prefabs;
    gc.placeholders = r.board.placeholders;
    gc.longsizedplacesx = r.board.longsizedplacesx;
    gc.longsizedplacedx = r.board.longsizedplacedx;
    gc.levelnumber = r.screens.levelnumber;
    gc.unavailableNotice = r.screens.unavailableNotice;
    controllerObj.add<interstitialBehaviour>();
    controllerObj.add<LevelReports>();
    controllerObj.add<RemoteSync>();
    r.controller = &gc;

    SceneObject& uiObj = scene.create("UIManager");
    UIManager& ui = uiObj.add<UIManager>();
    ui.muteButton = r.screens.muteButton;
    ui.unMuteButton = r.screens.unMuteButton;
    ui.playButton = r.screens.playButton;
    ui.quitButton = r.screens.quitButton;
    ui.leaderBoardButton = r.screens.leaderBoardButton;
    ui.levelEndPanel = r.screens.levelEndPanel;
    ui.introanim = r.screens.introanim;
    ui.logo = r.screens.logo;
    r.ui = &ui;

    scene.create("socialActions").add<socialActions>();
    scene.create("FBActions").add<FBActions>();
    addShareSheet(scene);
    // Before the notices, which it places by whether the start screen or the level's buttons show.
    NoticePlace& notices = scene.create("NoticePlace").add<NoticePlace>();
    notices.startScreen = r.screens.playButton;
    notices.add(*NoticeToast::create(scene).panel);
    scene.create("AuthBehaviourScript").add<AuthBehaviourScript>();
    notices.add(addSaveNotice(scene));
    r.assist = buildAssistControls(scene);
    notices.playControls = r.assist.controls;
    r.menus = buildMenus(scene, r.screens);
    return r;
}

}  // namespace vt
