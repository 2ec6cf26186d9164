#include "desktop/desktop_share_sheet.h"

#include "common/messages.h"

#include <SDL.h>

#include <system_error>

#include "common/log.h"
#include "platform/notice.h"

namespace vt {

std::filesystem::path freeNameFor(const std::filesystem::path& folder, const std::filesystem::path& file) {
    const std::string stem = file.stem().string(), ext = file.extension().string();
    std::filesystem::path candidate = folder / file.filename();
    std::error_code ec;
    for (int k = 2; std::filesystem::exists(candidate, ec) && k < 100000; ++k)
        candidate = folder / (stem + "-" + std::to_string(k) + ext);
    return candidate;
}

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

std::filesystem::path DesktopShareSheet::keepCopy(const std::filesystem::path& file) {
    if (folder_.empty() && keepFolder_) folder_ = keepFolder_();
    if (folder_.empty()) {
        log_.error("no folder to keep the picture " + file.string() + " in");
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // The capture names its pictures afresh at every start, so a name may already be taken by an
    // earlier start's picture: never write over the player's picture.
    const std::filesystem::path copy = freeNameFor(folder_, file);
    if (ec || !std::filesystem::copy_file(file, copy, std::filesystem::copy_options::none, ec) || ec) {
        log_.error("cannot keep the picture as " + copy.string() + ": " + (ec ? ec.message() : "not copied"));
        return {};
    }
    return copy;
}

void DesktopShareSheet::shareImage(const std::string& file, const std::string& text, const std::string& chooserTitle) {
    log_.info("share picture " + file + " (" + chooserTitle + "): " + text);
    const std::filesystem::path kept = keepCopy(file);
    const bool copied = toClipboard(text);
    if (kept.empty()) {
        notices_.post(copied ? tr("Could not save the picture\nThe text is on the clipboard") : tr("Could not save the picture"), 5.0);
        return;
    }
    log_.info("picture kept as " + kept.string());
    notices_.post(fill(copied ? tr("Picture saved, text copied\n{1}") : tr("Picture saved\n{1}"), {kept.string()}), 5.0);
}

}  // namespace vt
