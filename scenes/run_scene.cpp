#include "scenes/run_scene.h"

#include <string>
#include <utility>

#include "common/messages.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/destroy_off_view.h"
#include "engine/physics_world.h"
#include "engine/shape.h"
#include "engine/widgets.h"
#include "run/camera_controller.h"
#include "run/ground_manager.h"
#include "run/obstacles_manager.h"
#include "run/player_controller.h"
#include "run/run_menu.h"
#include "scenes/widget_build.h"

namespace vt {

namespace {

// The strip: tiles one unit deep along z, tops at y = 0.
const Vec3 kTileScale{3.0f, 0.6f, 1.0f};
const Vec3 kFirstTile{0.0f, -0.3f, 0.0f};
const float kPlayerSize = 0.6f;
// The spawner sits to the side of the strip; its lanes cross it along -x.
const Vec3 kSpawner{10.0f, 0.0f, 0.0f};

const Color kTile{0.86f, 0.88f, 0.92f, 1.0f};
const Color kFirstTileColor{0.98f, 0.80f, 0.42f, 1.0f};
const Color kPlayer{0.98f, 0.45f, 0.25f, 1.0f};

// The backdrops the camera picks from, one per run.
const std::vector<Color> kBackdrops = {
    {0.16f, 0.20f, 0.36f, 1.0f},  // night blue
    {0.30f, 0.18f, 0.36f, 1.0f},  // plum
    {0.12f, 0.32f, 0.34f, 1.0f},  // deep teal
    {0.36f, 0.22f, 0.20f, 1.0f},  // dusk
    {0.18f, 0.30f, 0.20f, 1.0f},  // moss
};

// A tile's shrink: a small swell, then down to nothing; its end hides the tile's mesh. The grow
// (which nothing in the run starts) brings it back to its full size.
void addTileClips(SceneObject& tile) {
    Animator& anim = tile.add<Animator>();
    AnimationClip smaller;
    smaller.scale = {{0.0, Vec3(1.0f)}, {0.08, Vec3(1.08f)}, {0.35, Vec3(0.0f)}};
    smaller.endOperation = "OnAnimationEnd";
    anim.addState("ScaleSmaller", smaller);
    AnimationClip bigger;
    bigger.relative = false;
    bigger.scale = {{0.0, Vec3(0.0f)}, {0.35, kTileScale}};
    anim.addState("ScaleBigger", bigger);
}

void makeTile(SceneObject& tile, Color color) {
    tile.setTag(PlayerController::kGroundTag);
    tile.setLocalScale(kTileScale);
    // A thin seam between tiles; the volume is the whole tile, so the ground has no gaps.
    auto& box = tile.add<BoxShape>();
    box.size = {0.97f, 1.0f, 0.92f};
    box.color = color;
    tile.add<BoxVolume>();
    addTileClips(tile);
    tile.add<GroundController>();
}

// A template the player passes through: a volume of size about centre (the lane lies at y = 0),
// neither solid (no effect on the player, not even a falling one) nor pickable, moved by its
// Controller and gone once it is far out of the view.
template <class Controller>
SceneObject& passThroughTemplate(Scene& scene, const std::string& name, Vec3 size, Vec3 centre) {
    SceneObject& t = scene.createTemplate(name);
    auto& vol = t.add<BoxVolume>();
    vol.size = size;
    vol.centre = centre;
    vol.solid = false;
    vol.pickable = false;
    t.add<Controller>();
    t.add<DestroyWhenOffView>();
    return t;
}

std::vector<Ref<const SceneObject>> obstacleTemplates(Scene& scene) {
    struct Kind {
        const char* name;
        Vec3 size;
        Color color;
    };
    const Kind kinds[] = {
        {"Crate", {0.8f, 0.8f, 0.8f}, {0.85f, 0.30f, 0.32f, 1.0f}},
        {"Pillar", {0.6f, 1.6f, 0.6f}, {0.55f, 0.36f, 0.85f, 1.0f}},
        {"Slab", {1.8f, 0.4f, 0.9f}, {0.20f, 0.68f, 0.72f, 1.0f}},
        {"Cube", {1.1f, 1.1f, 1.1f}, {0.34f, 0.40f, 0.52f, 1.0f}},
    };
    std::vector<Ref<const SceneObject>> out;
    for (const Kind& k : kinds) {
        // A box standing on the strip's level, its volume the box.
        const Vec3 centre{0.0f, k.size.y * 0.5f, 0.0f};
        SceneObject& t = passThroughTemplate<ObstacleController>(scene, k.name, k.size, centre);
        auto& box = t.add<BoxShape>();
        box.size = k.size;
        box.centre = centre;
        box.color = k.color;
        out.push_back(&t);
    }
    return out;
}

// A gold gem, a quarter turn about y, bobbing.
const SceneObject* itemTemplate(Scene& scene) {
    SceneObject& t = passThroughTemplate<ItemController>(scene, "Gem", {0.5f, 0.5f, 0.5f}, {0.0f, 0.6f, 0.0f});
    SceneObject& gem = scene.createTemplatePart("gemBody", t);
    gem.setLocalPosition({0.0f, 0.6f, 0.0f});
    gem.setLocalRotation(yawDegrees(45.0f));
    auto& box = gem.add<BoxShape>();
    box.size = {0.45f, 0.45f, 0.45f};
    box.color = {1.0f, 0.84f, 0.25f, 1.0f};
    Animator& anim = gem.add<Animator>();
    AnimationClip bob;
    bob.loop = true;
    bob.position = {{0.0, Vec3(0.0f)}, {0.4, Vec3(0.0f, 0.18f, 0.0f)}, {0.8, Vec3(0.0f)}};
    anim.addState("Bob", bob);
    anim.initialState = "Bob";
    return &t;
}

}  // namespace

RunSceneRefs buildRunScene(Scene& scene, RunExits exits) {
    using namespace ui;
    RunSceneRefs r;
    scene.setTargetFrameRate(60);
    scene.log().info("run: a new run");

    SceneObject& grounds = scene.create("Grounds");
    SceneObject& first = scene.create("FirstGround", &grounds);
    first.setLocalPosition(kFirstTile);
    makeTile(first, kFirstTileColor);
    SceneObject& tile = scene.createTemplate("GroundTile");
    makeTile(tile, kTile);
    r.firstGround = &first;

    SceneObject& camTarget = scene.create("CameraTarget");
    camTarget.setLocalPosition({0.0f, 0.0f, 0.0f});
    SceneObject& camObj = scene.create("RunCamera");
    // From above the front end: the strip runs up the picture, obstacles cross it from the right.
    camObj.setLocalPosition({7.0f, 14.0f, 13.0f});
    Camera& cam = camObj.add<Camera>();
    cam.main = true;
    cam.orthographicSize = 8.0f;
    r.camera = &cam;

    SceneObject& player = scene.create("Player");
    player.setLocalPosition({0.0f, kPlayerSize * 0.5f, 0.0f});
    auto& pbox = player.add<BoxShape>();
    pbox.size = Vec3(kPlayerSize);
    pbox.color = kPlayer;
    player.add<BoxVolume>().size = Vec3(kPlayerSize);
    auto& body = player.add<Body>();
    body.kinematic = true;  // released to gravity when the run is lost
    body.useGravity = true;
    r.playerObject = &player;

    SceneObject& managers = scene.create("RunManagers");
    CameraController& cc = managers.add<CameraController>();
    cc.target = &camTarget;
    cc.cam = &cam;
    cc.colors = kBackdrops;
    r.cameraController = &cc;

    GroundManager& gm = managers.add<GroundManager>();
    gm.firstGround = &first;
    gm.groundPrefab = &tile;
    gm.parentObject = &grounds;
    gm.cameraController = &cc;
    r.ground = &gm;

    PlayerController& pc = player.add<PlayerController>();
    pc.player = &player;
    pc.groundManager = &gm;
    pc.cameraController = &cc;
    cc.playerController = &pc;
    r.player = &pc;

    SceneObject& spawner = scene.create("ObstacleManager");
    spawner.setTag(ObstaclesManager::kTag);
    spawner.setLocalPosition(kSpawner);
    ObstaclesManager& om = spawner.add<ObstaclesManager>();
    om.groundManager = &gm;
    om.playerController = &pc;
    om.cameraController = &cc;
    om.obstaclesManager = &spawner;
    om.arrayObstacles = obstacleTemplates(scene);
    om.item = itemTemplate(scene);
    om.itemFrequency = 0.4f;
    r.obstacles = &om;

    // The run's screen.
    const Vec2 top{0.5f, 0.0f};
    SceneObject& hud = scene.create("RunHud");
    RunMenu& menu = hud.add<RunMenu>();
    menu.playerController = &pc;
    menu.groundManager = &gm;
    menu.onBack = std::move(exits.back);
    menu.onRetry = std::move(exits.retry);
    r.menu = &menu;
    RunMenu* m = &menu;

    SceneObject& score = scene.create("runScore", &hud);
    menu.scoreLabel = &label(score, "0", kTitleText, top, {0, kBarY}, {220, 76}, 4);
    menu.scoreLabel->color = kAccent;
    SceneObject& hint = scene.create("runHint", &hud);
    menu.hintLabel = &label(hint, tr("GET READY"), kBodyText, {0.5f, 1.0f}, {0, -120}, {460, 50}, 4);
    r.backButton = &button(scene, "runBackButton", &hud, tr("BACK"), {0.0f, 0.0f}, {kEdge + 70, kBarY}, {140, kMinTarget}, kButton,
                           [m] { m->back(); }, 5);

    const Vec2 mid{0.5f, 0.62f};
    SceneObject& panel = scene.create("runLostPanel", &hud);
    // Its lower edge as far below MENU as its upper edge is above the title.
    place(panel.add<Image>(), mid, {0, 16}, {420, 362}, 10).color = kPanel;
    SceneObject& title = scene.create("runLostTitle", &panel);
    label(title, tr("YOU FELL!"), kHeadingText, mid, {0, -110}, {400, 60}, 10).color = kAccent;
    SceneObject& lostScore = scene.create("runLostScore", &panel);
    menu.lostScore = &label(lostScore, "", kBodyText, mid, {0, -60}, {400, 40}, 10);
    SceneObject& best = scene.create("runLostBest", &panel);
    menu.bestScore = &label(best, "", kCaptionText, mid, {0, -22}, {400, 30}, 10);
    menu.bestScore->color = {0.78f, 0.82f, 0.92f, 1.0f};
    r.retryButton = &button(scene, "runRetryButton", &panel, tr("RETRY"), mid, {0, 40}, {300, 80}, kAccent,
                            [m] { m->retry(); }, 11);
    button(scene, "runMenuButton", &panel, tr("MENU"), mid, {0, 134}, {200, kMinTarget}, kButton, [m] { m->back(); }, 11);
    menu.lostPanel = &panel;
    return r;
}

}  // namespace vt
