#pragma once
// A small but complete game scene for the level-play and screen tests: a 10 x 10 board of columns,
// the board base, plain piece templates, the real screens, the controller and its companions,
// all on recording platform implementations. Frames are 1/60 s.
#include <memory>
#include <string>

#include "board/move_up.h"
#include "engine/scene.h"
#include "engine/shape.h"
#include "levelmodel/gpgs_ids.h"
#include "levelplay/game_controller.h"
#include "levelplay/level_reports.h"
#include "levelplay/remote_sync.h"
#include "run/player_controller.h"
#include "platform/testing/test_platform.h"
#include "scenes/game_scene.h"
#include "scenes/screens_layout.h"
#include "screens/interstitial_behaviour.h"
#include "screens/notice_toast.h"
#include "screens/ui_manager.h"
#include "services/social_actions.h"

namespace vt::testing {

inline std::string gridOf(const char* line0to9[10], const std::string& pieces) {
    std::string t;
    for (int r = 0; r < 10; ++r) t += std::string(line0to9[r]) + "\n";
    return t + pieces + "\n";
}

// Ten grid lines with nothing raised, then the piece line.
inline std::string flatLevel(const std::string& pieces) {
    std::string t;
    for (int r = 0; r < 10; ++r) t += "0000000000\n";
    return t + pieces + "\n";
}

struct GameFixture {
    TestPlatform tp;
    std::unique_ptr<Scene> scene;
    GameController* gc = nullptr;
    UIManager* ui = nullptr;
    ScreenRefs screens;
    SceneObject* ground = nullptr;
    NoticeToast* toast = nullptr;

    explicit GameFixture(bool load = true) {
        scene = std::make_unique<Scene>(tp.platform());
        SceneObject& board = scene->create("board");
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) {
                SceneObject& c = scene->create("col", &board);
                c.setTag("GroundPiece");
                c.setLocalPosition({static_cast<float>(i), 0.0f, static_cast<float>(j)});
                c.add<moveUp>().standbyY = -1.0f;
                c.add<renameCols>();
            }
        ground = &scene->create("ground");
        ground->setLocalPosition({4.5f, -1.0f, 4.5f});
        ground->add<moveUp>().standbyY = -3.0f;
        screens = buildScreens(*scene);

        SceneObject& ctrl = scene->create("GameController");
        gc = &ctrl.add<GameController>();
        for (int k = 0; k <= 14; ++k) {
            SceneObject& t = scene->createTemplate("piece" + std::to_string(k));
            t.setTag("Obstacle");
            gc->prefabs.push_back(&t);
        }
        for (int k = 0; k < 8; ++k) gc->placeholders.push_back({-3.0f, 0.5f, static_cast<float>(3 * k)});
        gc->longsizedplacesx = {20.0f, 0.5f, 0.0f};
        gc->longsizedplacedx = {30.0f, 0.5f, 0.0f};
        gc->ground = ground;
        gc->levelnumber = screens.levelnumber;
        gc->unavailableNotice = screens.unavailableNotice;
        ctrl.add<interstitialBehaviour>();
        ctrl.add<LevelReports>();
        ctrl.add<RemoteSync>();

        ui = &scene->create("UIManager").add<UIManager>();
        ui->muteButton = screens.muteButton;
        ui->unMuteButton = screens.unMuteButton;
        ui->playButton = screens.playButton;
        ui->quitButton = screens.quitButton;
        ui->leaderBoardButton = screens.leaderBoardButton;
        ui->levelEndPanel = screens.levelEndPanel;
        ui->introanim = screens.introanim;
        ui->logo = screens.logo;
        scene->create("socialActions").add<socialActions>();
        addShareSheet(*scene);
        toast = &NoticeToast::create(*scene);
        if (load) scene->load();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene->frame(1.0 / 60.0);
    }
    int pieceCount() const { return static_cast<int>(scene->findWithTag("Obstacle").size()); }
    bool logHas(const std::string& text) const { return tp.log.contains(text); }
    moveUp& column(int i, int j) const {
        return *scene->find(std::to_string(i) + "," + std::to_string(j))->get<moveUp>();
    }
    void setLevel(int index, const std::string& text) { tp.resources.set("Levels/level" + std::to_string(index), text); }
};

}  // namespace vt::testing
