#include "screens/option_pages.h"

#include <algorithm>
#include <cmath>

#include "common/messages.h"

#include "engine/scene.h"
#include "levelplay/settings_book.h"
#include "platform/platform.h"

namespace vt {


namespace {

void click(Platform& p) {
    if (p.sound) p.sound->play("hitButton", true, 1.0f);
}

const char* onOff(bool on) { return on ? tr("ON") : tr("OFF"); }

// A switch reads without its word: green when on, dark when off; a stepper at its end is greyed.
const Color kSwitchOn{0.16f, 0.62f, 0.36f, 1.0f};
const Color kSwitchOff{0.24f, 0.26f, 0.34f, 1.0f};
const Color kStepper{0.22f, 0.50f, 0.86f, 1.0f};

void showSwitch(TextLabel* value, bool on) {
    if (!value) return;
    value->text = onOff(on);
    value->color = on ? Color{1.0f, 1.0f, 1.0f, 1.0f} : Color{0.62f, 0.66f, 0.76f, 1.0f};
    if (Image* face = value->object().get<Image>()) face->color = on ? kSwitchOn : kSwitchOff;
}

void showStepper(Button* step, bool can) {
    if (!step) return;
    step->interactable = can;
    if (Image* face = step->object().get<Image>()) face->color = can ? kStepper : kSwitchOff;
}

}  // namespace

void HelpPage::awake() {
    scene().instances().claim(*this);
    if (panel) panel->setActive(false);
}

namespace {

float smooth(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

}  // namespace

void HelpPage::pose(float phase) {
    for (const Motion& m : motions) {
        if (!m.image) continue;
        // A glide takes the first half and holds; a refused piece goes in the first third, holds,
        // and is back before the end.
        float u = m.returns ? smooth(phase / 0.3f) * (1.0f - smooth((phase - 0.62f) / 0.3f)) : smooth(phase / 0.45f);
        m.image->offset = m.from + (m.to - m.from) * u;
    }
    for (const Blink& b : blinks)
        if (b.widget) b.widget->setEnabled(phase + 1e-4f >= b.from && phase < b.to);
}

void HelpPage::update() {
    if (!panel || !panel->activeInHierarchy()) return;
    const SettingsBook* book = instanceOf<SettingsBook>().get();
    bool still = book && book->options().reducedMotion;
    double since = time() - openedAt_;
    bool moving = !still && plays > 0 && since + Scene::kTimeTolerance < static_cast<double>(period) * plays;
    pose(moving ? static_cast<float>(std::fmod(since, static_cast<double>(period))) / period : kRestPhase);
    if (moving) scene().stayAwake();  // the pictures play on the clock
}

void HelpPage::onDestroy() {
    scene().instances().release(*this);
    scene().instances().release<Overlay>(*this);
}

void HelpPage::open() {
    if (!panel) return;  // its page is gone: there is nothing to open
    if (Overlay* open = instanceOf<Overlay>()) open->closeOverlay();
    click(service<Platform>());
    openedAt_ = time();
    panel->setActive(true);
    scene().instances().set<Overlay>(*this, object());
}

void HelpPage::closeOverlay() {
    if (panel) panel->setActive(false);
    scene().instances().release<Overlay>(*this);
}

void SettingsPage::awake() {
    scene().instances().claim(*this);
    if (panel) panel->setActive(false);
    if (confirmPanel) confirmPanel->setActive(false);
}

void SettingsPage::onDestroy() {
    scene().instances().release(*this);
    scene().instances().release<Overlay>(*this);
}

void SettingsPage::open() {
    if (!panel) return;  // its page is gone: there is nothing to open
    if (Overlay* open = instanceOf<Overlay>()) open->closeOverlay();
    click(service<Platform>());
    if (resetDone) resetDone->setEnabled(false);
    refresh();
    panel->setActive(true);
    scene().instances().set<Overlay>(*this, object());
}

void SettingsPage::closeOverlay() {
    if (confirmPanel && confirmPanel->activeSelf()) {
        confirmPanel->setActive(false);
        return;
    }
    if (panel) panel->setActive(false);
    scene().instances().release<Overlay>(*this);
}

void SettingsPage::refresh() {
    const SettingsBook* book = instanceOf<SettingsBook>().get();
    if (!book) return;
    const PlayerOptions& o = book->options();
    if (volumeValue) volumeValue->text = std::to_string(o.volume);
    showStepper(volumeDown.get(), o.volume > 0);
    showStepper(volumeUp.get(), o.volume < PlayerOptions::kMaxVolume);
    showSwitch(fullscreenValue.get(), book->fullscreenNow());
    showSwitch(motionValue.get(), o.reducedMotion);
    showSwitch(coloursValue.get(), o.colourBlind);
}

void SettingsPage::changeVolume(int delta) {
    if (SettingsBook* book = instanceOf<SettingsBook>().get()) book->setVolume(book->options().volume + delta);
    click(service<Platform>());  // at the new volume, so the player hears it
    refresh();
}

void SettingsPage::toggleFullscreen() {
    click(service<Platform>());
    if (SettingsBook* book = instanceOf<SettingsBook>().get()) book->setFullscreen(!book->fullscreenNow());
    refresh();
}

void SettingsPage::toggleMotion() {
    click(service<Platform>());
    if (SettingsBook* book = instanceOf<SettingsBook>().get()) book->setReducedMotion(!book->options().reducedMotion);
    refresh();
}

void SettingsPage::toggleColours() {
    click(service<Platform>());
    if (SettingsBook* book = instanceOf<SettingsBook>().get()) book->setColourBlind(!book->options().colourBlind);
    refresh();
}

void SettingsPage::askReset() {
    click(service<Platform>());
    if (confirmPanel) confirmPanel->setActive(true);
}

void SettingsPage::confirmReset(bool erase) {
    click(service<Platform>());
    if (confirmPanel) confirmPanel->setActive(false);
    if (!erase) return;
    if (SettingsBook* book = instanceOf<SettingsBook>().get()) book->resetProgress();
    if (resetDone) resetDone->setEnabled(true);
}

}  // namespace vt
