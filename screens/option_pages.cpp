#include "screens/option_pages.h"

#include "common/messages.h"

#include "engine/scene.h"
#include "levelplay/settings_book.h"

namespace vt {

HelpPage* HelpPage::instance = nullptr;
SettingsPage* SettingsPage::instance = nullptr;

namespace {

void click(Platform& p) {
    if (p.sound) p.sound->play("hitButton", true, 1.0f);
}

const char* onOff(bool on) { return on ? tr("ON") : tr("OFF"); }

}  // namespace

void HelpPage::awake() {
    if (!instance) instance = this;
    if (panel) panel->setActive(false);
}

void HelpPage::onDestroy() {
    if (instance == this) instance = nullptr;
    if (Overlay::open == this) Overlay::open = nullptr;
}

void HelpPage::open() {
    if (!panel) return;  // its page is gone: there is nothing to open
    if (Overlay::open) Overlay::open->closeOverlay();
    click(platform());
    panel->setActive(true);
    Overlay::open = this;
}

void HelpPage::closeOverlay() {
    if (panel) panel->setActive(false);
    if (Overlay::open == this) Overlay::open = nullptr;
}

void SettingsPage::awake() {
    if (!instance) instance = this;
    if (panel) panel->setActive(false);
    if (confirmPanel) confirmPanel->setActive(false);
}

void SettingsPage::onDestroy() {
    if (instance == this) instance = nullptr;
    if (Overlay::open == this) Overlay::open = nullptr;
}

void SettingsPage::open() {
    if (!panel) return;  // its page is gone: there is nothing to open
    if (Overlay::open) Overlay::open->closeOverlay();
    click(platform());
    if (resetDone) resetDone->setEnabled(false);
    refresh();
    panel->setActive(true);
    Overlay::open = this;
}

void SettingsPage::closeOverlay() {
    if (confirmPanel && confirmPanel->activeSelf()) {
        confirmPanel->setActive(false);
        return;
    }
    if (panel) panel->setActive(false);
    if (Overlay::open == this) Overlay::open = nullptr;
}

void SettingsPage::refresh() {
    const SettingsBook* book = SettingsBook::instance;
    if (!book) return;
    const PlayerOptions& o = book->options();
    if (volumeValue) volumeValue->text = std::to_string(o.volume);
    if (fullscreenValue) fullscreenValue->text = onOff(book->fullscreenNow());
    if (motionValue) motionValue->text = onOff(o.reducedMotion);
    if (coloursValue) coloursValue->text = onOff(o.colourBlind);
}

void SettingsPage::changeVolume(int delta) {
    if (SettingsBook* book = SettingsBook::instance) book->setVolume(book->options().volume + delta);
    click(platform());  // at the new volume, so the player hears it
    refresh();
}

void SettingsPage::toggleFullscreen() {
    click(platform());
    if (SettingsBook* book = SettingsBook::instance) book->setFullscreen(!book->fullscreenNow());
    refresh();
}

void SettingsPage::toggleMotion() {
    click(platform());
    if (SettingsBook* book = SettingsBook::instance) book->setReducedMotion(!book->options().reducedMotion);
    refresh();
}

void SettingsPage::toggleColours() {
    click(platform());
    if (SettingsBook* book = SettingsBook::instance) book->setColourBlind(!book->options().colourBlind);
    refresh();
}

void SettingsPage::askReset() {
    click(platform());
    if (confirmPanel) confirmPanel->setActive(true);
}

void SettingsPage::confirmReset(bool erase) {
    click(platform());
    if (confirmPanel) confirmPanel->setActive(false);
    if (!erase) return;
    if (SettingsBook* book = SettingsBook::instance) book->resetProgress();
    if (resetDone) resetDone->setEnabled(true);
}

}  // namespace vt
