#include "screens/notice_toast.h"

#include "engine/scene.h"
#include "platform/notice.h"
#include "platform/platform.h"
#include "screens/notice_place.h"  // the toast's height

namespace vt {

namespace {
constexpr int kToastLayer = 40;  // over the screens and the level-end panel, under the dialogs
constexpr float kLineGap = 17.0f;  // from the middle to either line of two
}

NoticeToast& NoticeToast::create(Scene& scene) {
    SceneObject& root = scene.create("noticeToast");
    auto& toast = root.add<NoticeToast>();
    SceneObject& panel = scene.create("noticeToastPanel", &root);
    // Built about its middle; NoticePlace puts it where it covers nothing of the level.
    const Vec2 anchor{0.5f, 0.0f};
    auto& back = panel.add<Image>();
    back.anchor = anchor;
    back.offset = {0, 0};
    back.size = {524, NoticePlace::kHeight};
    back.layer = kToastLayer;
    back.color = {0.05f, 0.06f, 0.10f, 0.90f};
    back.cornerRadius = 20.0f;
    auto line = [&](const char* name, float dy, float fontSize) -> TextLabel& {
        auto& l = scene.create(name, &panel).add<TextLabel>();
        l.anchor = anchor;
        l.offset = {0, dy};
        l.size = {500, 34};
        l.layer = kToastLayer + 1;
        l.fontSize = fontSize;
        return l;
    };
    toast.line1 = &line("noticeLine1", -kLineGap, ui::kCaptionText);
    toast.line2 = &line("noticeLine2", kLineGap, ui::kCaptionText);
    toast.line2->color = {0.80f, 0.84f, 0.92f, 1.0f};
    toast.panel = &panel;
    panel.setActive(false);
    return toast;
}

bool NoticeToast::showing() const { return panel && panel->activeSelf(); }

void NoticeToast::update() {
    NoticeBoard* board = service<Platform>().notices;
    if (!board || !panel || !line1 || !line2) return;
    std::optional<Notice> n = board->latest();
    if (n && n->serial != shownSerial_) {
        shownSerial_ = n->serial;
        size_t cut = n->text.find('\n');
        line1->text = n->text.substr(0, cut);
        line2->text = cut == std::string::npos ? std::string() : n->text.substr(cut + 1);
        // One line sits in the middle of the toast; two share it.
        line1->offset = Vec2(line2->offset) - Vec2(0.0f, line2->text.empty() ? kLineGap : 2 * kLineGap);
        hideAt_ = time() + n->seconds;
        panel->setActive(true);
    } else if (showing() && time() + Scene::kTimeTolerance >= hideAt_) {
        panel->setActive(false);
    }
    if (showing()) scene().wakeAt(hideAt_);
}

}  // namespace vt
