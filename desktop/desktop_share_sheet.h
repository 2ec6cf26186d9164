#pragma once
// The share sheet of the desktop. There is no system chooser to hand things to, so a shared text goes to
// the clipboard, where the player pastes it into the app of their choice, and a shared picture stays in the
// pictures folder it was captured into, with its text on the clipboard. A notice in the window says so.
#include <string>

#include "platform/share.h"

namespace vt {

class Log;
class NoticeBoard;

class DesktopShareSheet final : public ShareSheet {
public:
    DesktopShareSheet(Log& log, NoticeBoard& notices) : log_(log), notices_(notices) {}

    // Main thread (SDL's clipboard is).
    void shareText(const std::string& text, bool showChooser, const std::string& chooserTitle) override;
    void shareImage(const std::string& file, const std::string& text, const std::string& chooserTitle) override;

private:
    bool toClipboard(const std::string& text);

    Log& log_;
    NoticeBoard& notices_;
};

}  // namespace vt
