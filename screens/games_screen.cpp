#include "screens/games_screen.h"

#include "common/messages.h"
#include "levelmodel/stored_keys.h"
#include "levelplay/game_controller.h"
#include "levelplay/level_reports.h"
#include "platform/platform.h"
#include "screens/notice_place.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace vt {

namespace {

const Color kBackdrop{0.05f, 0.06f, 0.11f, 1.0f};
const Color kTitle{0.98f, 0.62f, 0.20f, 1.0f};
const Color kText{0.92f, 0.94f, 1.0f, 1.0f};
const Color kDim{0.55f, 0.58f, 0.68f, 1.0f};
const Color kUnlocked{0.45f, 0.86f, 0.45f, 1.0f};
const Color kButton{0.22f, 0.50f, 0.86f, 1.0f};
const Vec2 kTop{0.5f, 0.0f};

constexpr int kBoardRows = 3;
// Landscape: either column's middle from the screen's, and its width.
constexpr float kLandColumnX = 240.0f;
constexpr float kLandColumnW = 460.0f;
constexpr int kAchievementRows = 12;

TextLabel& label(SceneObject& parent, Scene& scene, const char* name, Vec2 offset, Vec2 size, float font, Color color) {
    SceneObject& o = scene.create(name, &parent);
    auto& l = o.add<TextLabel>();
    l.anchor = kTop;
    l.offset = offset;
    l.size = size;
    l.fontSize = font;
    l.color = color;
    l.layer = GamesScreenView::kLayer + 2;
    return l;
}

std::string percentText(double p) {
    return std::to_string(static_cast<int>(std::floor(std::clamp(p, 0.0, 100.0)))) + "%";
}

}  // namespace

std::string formatWhen(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    char buf[64];
    return std::strftime(buf, sizeof buf, "%d %b %Y %H:%M", &local) ? buf : "";
}

GamesScreenView::GamesScreenView(Scene& scene) : scene_(scene) {
    SceneObject& root = scene.create("gamesScreen");
    root_ = root.id();
    // The backdrop is also a button that does nothing, so a press never reaches the game below.
    SceneObject& cover = scene.create("gamesScreenBackdrop", &root);
    auto& blocker = cover.add<Button>();
    blocker.anchor = {0.5f, 0.5f};
    blocker.size = {kReferenceWidth * 4, kReferenceHeight * 4};
    blocker.layer = kLayer;
    blocker.onClick = [] {};
    blocker.showsState = false;  // not a control: it neither lights up nor darkens
    auto& backdrop = cover.add<Image>();
    backdrop.anchor = {0.5f, 0.5f};
    backdrop.size = {kReferenceWidth * 4, kReferenceHeight * 4};
    backdrop.color = kBackdrop;
    backdrop.cornerRadius = 0;
    backdrop.layer = kLayer;

    using namespace ui;
    player_ = &label(root, scene, "gamesPlayer", {0, 40}, {500, 36}, kCaptionText, kDim);
    message_ = &label(root, scene, "gamesMessage", {0, 420}, {500, 50}, kBodyText, kText);
    boardsTitle_ = &label(root, scene, "leaderboardsTitle", {0, 90}, {500, 50}, kHeadingText, kTitle);
    boardsTitle_->text = tr("LEADERBOARDS");
    // Landscape: the leaderboards in a column on the left, the achievements on the right, BACK at
    // the top left as on the game's pages.
    const float leftX = -kLandColumnX, rightX = kLandColumnX;
    player_->placeLandscape(kTop, {rightX, 40}, {kLandColumnW, 36});
    message_->placeLandscape(kTop, {leftX, 400}, {kLandColumnW, 50});
    boardsTitle_->placeLandscape(kTop, {leftX, 110}, {kLandColumnW, 50});
    for (int i = 0; i < kBoardRows; ++i) {
        float y = 140.0f + 66.0f * static_cast<float>(i), landY = 160.0f + 66.0f * static_cast<float>(i);
        boards_.push_back({&label(root, scene, "leaderboardName", {-85, y}, {340, 30}, kCaptionText, kText),
                           &label(root, scene, "leaderboardBest", {180, y}, {150, 30}, kBodyText, kTitle),
                           &label(root, scene, "leaderboardWhen", {-85, y + 28}, {340, 26}, kCaptionText, kDim)});
        boards_.back().name->placeLandscape(kTop, {leftX - 65, landY}, {320, 30});
        boards_.back().value->placeLandscape(kTop, {leftX + 160, landY}, {130, 30});
        boards_.back().detail->placeLandscape(kTop, {leftX - 65, landY + 28}, {320, 26});
    }
    achievementsTitle_ = &label(root, scene, "achievementsTitle", {0, 360}, {500, 50}, kHeadingText, kTitle);
    achievementsTitle_->text = tr("ACHIEVEMENTS");
    achievementsTitle_->placeLandscape(kTop, {rightX, 110}, {kLandColumnW, 50});
    for (int i = 0; i < kAchievementRows; ++i) {
        float y = 405.0f + 37.0f * static_cast<float>(i), landY = 152.0f + 31.0f * static_cast<float>(i);
        // One line each, at a size a phone reads: what it asks (its name where the game does not
        // count towards it) and how far the player is.
        achievements_.push_back({&label(root, scene, "achievementName", {-75, y}, {350, 32}, kCaptionText, kText),
                                 &label(root, scene, "achievementState", {182, y}, {140, 32}, kCaptionText, kDim), nullptr});
        achievements_.back().name->placeLandscape(kTop, {rightX - 70, landY}, {320, 30});
        achievements_.back().value->placeLandscape(kTop, {rightX + 160, landY}, {130, 30});
    }

    SceneObject& back = scene.create("gamesBackButton", &root);
    auto& b = back.add<Button>();
    b.anchor = {0.5f, 1.0f};
    b.offset = {0, -(ui::kEdge + ui::kMinTarget * 0.5f)};
    b.size = {220, ui::kMinTarget};
    b.layer = kLayer + 3;
    b.onClick = [this] { close(); };
    auto& face = back.add<Image>();
    face.anchor = b.anchor;
    face.offset = b.offset;
    face.size = b.size;
    face.color = kButton;
    face.layer = kLayer + 3;
    auto& caption = back.add<TextLabel>();
    caption.anchor = b.anchor;
    caption.offset = b.offset;
    caption.size = b.size;
    caption.text = tr("BACK");
    caption.fontSize = ui::kButtonText;
    caption.layer = kLayer + 4;
    const Vec2 backAt{ui::kEdge + 110, ui::kBarY};
    for (Widget* w : std::initializer_list<Widget*>{&b, &face, &caption}) w->placeLandscape({0.0f, 0.0f}, backAt, b.size);

    root.setActive(false);

    // The pop-up is a scene object of its own: it shows while the screen is closed.
    SceneObject& pop = scene.create("gamesPopUp");
    popUp_ = pop.id();
    auto& popFace = pop.add<Image>();
    // Built about its middle; NoticePlace puts it where it covers nothing of the level.
    popFace.anchor = kTop;
    popFace.offset = {0, 0};
    popFace.size = {524, 52};
    popFace.color = kBackdrop;
    popFace.layer = kLayer + 5;
    popUpText_ = &pop.add<TextLabel>();
    popUpText_->anchor = kTop;
    popUpText_->offset = popFace.offset;
    popUpText_->size = popFace.size;
    popUpText_->fontSize = ui::kCaptionText;
    popUpText_->color = kText;
    popUpText_->layer = kLayer + 6;
    pop.setActive(false);
    if (NoticePlace* place = NoticePlace::of(scene)) place->add(pop);
}

void GamesScreenView::popUp(const std::string& text) {
    SceneObject* pop = scene_.findById(popUp_);
    if (!pop) return;
    popUpText_->text = text;
    popUpUntil_ = scene_.realTimeSinceStart() + kPopUpSeconds;
    pop->setActive(true);
}

std::string GamesScreenView::popUpText() const {
    SceneObject* pop = scene_.findById(popUp_);
    return pop && pop->activeSelf() ? popUpText_->text : std::string();
}

bool GamesScreenView::isOpen() const {
    SceneObject* root = scene_.findById(root_);
    return root && root->activeSelf();
}

void GamesScreenView::close() {
    if (SceneObject* root = scene_.findById(root_)) root->setActive(false);
}

void GamesScreenView::present(const GamesOverview& o) {
    SceneObject* root = scene_.findById(root_);
    if (!root) return;
    // A label may be gone with a part of the screen: the rest still shows.
    auto show = [](const Ref<TextLabel>& l, bool on) {
        if (l) l->object().setActive(on);
    };
    auto write = [](const Ref<TextLabel>& l, const std::string& text, std::optional<Color> color = {}) {
        if (!l) return;
        l->text = text;
        if (color) l->color = *color;
    };
    write(player_, o.signedIn ? fill(tr("Signed in as {1}"), {o.playerName}) : "");
    write(message_, o.signedIn ? "" : o.message);
    show(message_, !o.signedIn);
    show(boardsTitle_, o.signedIn);
    show(achievementsTitle_, o.signedIn);
    for (size_t i = 0; i < boards_.size(); ++i) {
        Row& r = boards_[i];
        bool shown = o.signedIn && i < o.leaderboards.size();
        for (const Ref<TextLabel>* l : {&r.name, &r.value, &r.detail}) show(*l, shown);
        if (!shown) continue;
        const auto& b = o.leaderboards[i];
        write(r.name, b.name);
        write(r.value, b.best ? std::to_string(*b.best) : "-");
        write(r.detail, b.best ? fill(tr("best set {1}"), {formatWhen(b.setAt)}) : tr("no score yet"));
    }
    for (size_t i = 0; i < achievements_.size(); ++i) {
        Row& r = achievements_[i];
        bool shown = o.signedIn && i < o.achievements.size();
        show(r.name, shown);
        show(r.value, shown);
        if (!shown) continue;
        const auto& a = o.achievements[i];
        const std::optional<Goal> goal = goalOf(a.id);
        write(r.name, goal ? goal->asks : a.name, a.completed ? kText : kDim);
        std::string state = a.completed ? tr("UNLOCKED")
                            : goal      ? fill(tr("{1}/{2}"), {std::to_string(goal->have), std::to_string(goal->target)})
                            : a.percent > 0 ? fill(tr("{1} LOCKED"), {percentText(a.percent)})
                                            : tr("LOCKED");
        write(r.value, state, a.completed ? kUnlocked : kDim);
    }
    root->setActive(true);
}

std::optional<GamesScreenView::Goal> GamesScreenView::goalOf(const std::string& id) const {
    const GameController* gc = scene_.instanceOf<GameController>().get();
    const SettingsStore* settings = scene_.service<Platform>().settings;
    auto stored = [settings](const char* key) { return settings && settings->hasKey(key) ? settings->getInt(key) : 0; };
    std::optional<AchievementGoal> g =
        achievementGoal(id, gc ? gc->levelUnlocked : 0, stored(keys::kDailyLevel), stored(keys::kWeeklyLevel));
    if (!g) return std::nullopt;
    const auto target = static_cast<unsigned long>(g->target);
    Goal goal{{}, g->have, g->target};
    switch (g->kind) {
    case AchievementGoal::Kind::levels: goal.asks = fill(trn("Solve {1} level", "Solve {1} levels", target), g->target); break;
    case AchievementGoal::Kind::dailies:
        goal.asks = fill(trn("Solve {1} daily puzzle", "Solve {1} daily puzzles", target), g->target);
        break;
    case AchievementGoal::Kind::weeklies:
        goal.asks = fill(trn("Solve {1} weekly puzzle", "Solve {1} weekly puzzles", target), g->target);
        break;
    }
    return goal;
}

void GamesScreenView::frameStart(Input& input) {
    if (SceneObject* pop = scene_.findById(popUp_); pop && pop->activeSelf() && scene_.realTimeSinceStart() >= popUpUntil_)
        pop->setActive(false);
    if (isOpen() && input.backKeyDown()) {
        close();
        input.takeBackKey();
    }
}

std::vector<std::string> GamesScreenView::texts() const {
    std::vector<std::string> out;
    if (!isOpen()) return out;
    auto add = [&out](const Ref<TextLabel>& l) {
        if (l && l->shown() && !l->text.empty()) out.push_back(l->text);
    };
    add(player_);
    add(message_);
    add(boardsTitle_);
    for (const Row& r : boards_) {
        add(r.name);
        add(r.value);
        add(r.detail);
    }
    add(achievementsTitle_);
    for (const Row& r : achievements_) {
        add(r.name);
        add(r.value);
        add(r.detail);
    }
    return out;
}

}  // namespace vt
