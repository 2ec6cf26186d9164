#include "desktop/desktop_share_sheet.h"

#include "common/messages.h"

#include <SDL.h>

#include "common/log.h"
#include "platform/notice.h"

namespace vt {

bool DesktopShareSheet::toClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log_.error(std::string("cannot copy to the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

void DesktopShareSheet::shareText(const std::string& text, bool, const std::string& chooserTitle) {
    log_.info("share text (" + chooserTitle + "): " + text);
    if (toClipboard(text))
        notices_.post(tr("Copied to the clipboard\nPaste it into any app to share it"));
    else
        notices_.post(tr("Could not copy to the clipboard"));
}

void DesktopShareSheet::shareImage(const std::string& file, const std::string& text, const std::string& chooserTitle) {
    log_.info("share picture " + file + " (" + chooserTitle + "): " + text);
    bool copied = toClipboard(text);
    notices_.post(fill(copied ? tr("Picture saved, text copied\n{1}") : tr("Picture saved\n{1}"), {file}), 5.0);
}

}  // namespace vt
