#include "screens/save_notice.h"

#include "common/messages.h"

#include "engine/widgets.h"
#include "platform/platform.h"
#include "platform/settings_store.h"

namespace vt {

void SaveNotice::update() {
    SettingsStore* store = service<Platform>().settings;
    if (store == nullptr) return;
    SettingsStore::SaveTrouble trouble = store->saveTrouble();
    if (trouble.failures != failuresShown) {
        failuresShown = trouble.failures;
        if (auto* label = object().get<TextLabel>()) label->text = fill(tr("progress could not be saved: {1}"), {trouble.reason});
        hideAt = time() + kShowSeconds;
        show(true);
    } else if (hideAt > 0 && time() >= hideAt) {
        hideAt = 0;
        show(false);
    }
    if (hideAt > 0) scene().wakeAt(hideAt);
}

void SaveNotice::show(bool on) {
    if (auto* panel = object().get<Image>()) panel->setEnabled(on);
    if (auto* label = object().get<TextLabel>()) label->setEnabled(on);
}

SceneObject& addSaveNotice(Scene& scene) {
    SceneObject& o = scene.create("saveNotice");
    // Above every screen, where NoticePlace puts the notices (scenes/game_scene.cpp): built about its middle.
    const Vec2 anchor{0.5f, 0.0f}, offset{0.0f, 0.0f}, size{524.0f, 52.0f};
    constexpr int kLayer = 40;
    auto& panel = o.add<Image>();
    panel.anchor = anchor;
    panel.offset = offset;
    panel.size = size;
    panel.layer = kLayer;
    panel.color = {0.55f, 0.10f, 0.10f, 0.92f};
    auto& label = o.add<TextLabel>();
    label.anchor = anchor;
    label.offset = offset;
    label.size = size;
    label.layer = kLayer + 1;
    label.fontSize = ui::kCaptionText;
    panel.setEnabled(false);
    label.setEnabled(false);
    o.add<SaveNotice>();
    return o;
}

}  // namespace vt
