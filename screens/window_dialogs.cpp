#include "screens/window_dialogs.h"

#include "common/messages.h"

#include <cmath>
#include <string>

#include "engine/scene.h"
#include "platform/platform.h"

namespace vt {

namespace {

// A caption whose label may be gone with its dialog.
void setText(const Ref<TextLabel>& label, const std::string& text) {
    if (label) label->text = text;
}

struct HouseAdvert {
    const char* headline;
    const char* line;
};

// The game's own adverts: the daily puzzle, and the game itself.
constexpr HouseAdvert kAdverts[] = {
    {trNoop("TODAY'S DAILY PUZZLE"), trNoop("A new board every day.\nPress DAILY to play it.")},
    {"VOXTANGLE", trNoop("Fit every block into the board.\nInvite a friend!")},
};

}  // namespace

bool RateDialog::showing() const { return panel && panel->activeSelf(); }
bool AdvertOverlay::showing() const { return panel && panel->activeSelf(); }

// The platform's prompt is a dialog only on a desktop; another prompt draws itself.
DialogRatePrompt* RateDialog::prompt() const { return dynamic_cast<DialogRatePrompt*>(service<Platform>().ratePrompt); }

void RateDialog::update() {
    DialogRatePrompt* p = prompt();
    const RatePromptTexts* open = p ? p->open() : nullptr;
    if (!open) {
        if (showing()) panel->setActive(false);
        return;
    }
    // Without its panel the dialog cannot ask: the prompt waits, and the back key stays the game's.
    if (!panel) return;
    setText(title, open->title);
    setText(message, open->message);
    setText(positive, open->positive);
    setText(neutral, open->neutral);
    setText(negative, open->negative);
    if (!showing()) panel->setActive(true);
    if (input().backKeyDown()) {
        input().takeBackKey();
        choose(DialogRatePrompt::Choice::closed);
    }
}

void RateDialog::choose(DialogRatePrompt::Choice choice) {
    if (DialogRatePrompt* p = prompt()) p->answer(choice);
    // Hidden at once: the next prompt, if one waits, is shown at the next update.
    if (panel) panel->setActive(false);
}

HouseAds* AdvertOverlay::ads() const { return dynamic_cast<HouseAds*>(service<Platform>().ads); }

void AdvertOverlay::update() {
    HouseAds* a = ads();
    const HouseAds::Showing* s = nullptr;
    if (a)
        if (const std::optional<HouseAds::Showing>& shown = a->showing()) s = &*shown;
    if (!s) {
        if (showing()) panel->setActive(false);
        return;
    }
    // Without its panel the advert runs its course unseen: it still counts down and closes.
    if (panel && (!showing() || shownAdvert_ != s->advert)) {
        const HouseAdvert& ad = kAdverts[s->advert % 2];
        setText(headline, tr(ad.headline));
        setText(line, tr(ad.line));
        shownAdvert_ = s->advert;
        panel->setActive(true);
    }
    // The countdown runs on the clock: frames must keep coming while the advert shows.
    scene().stayAwake();
    double left = a->countdownLeft();
    setText(countdown, left > 0 ? fill(tr("Close in {1}"), static_cast<long long>(std::ceil(left))) : "");
    if (closeButton) closeButton->setActive(left <= 0);
    const bool back = input().backKeyDown();
    if (back) input().takeBackKey();
    if (left <= 0 && (a->closesItself() || back)) closeAdvert();
}

void AdvertOverlay::closeAdvert() {
    if (HouseAds* a = ads(); a && a->close() && panel) panel->setActive(false);
}

}  // namespace vt
