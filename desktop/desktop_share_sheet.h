#pragma once
// The share sheet of the desktop. There is no system chooser to hand things to, so a shared text goes to
// the clipboard, where the player pastes it into the app of their choice, and a shared picture is copied
// into the player's pictures folder under a name of its own, with its text on the clipboard. A notice in
// the window says so. The capture folder is the game's own: the shares there keep only their latest
// picture, while the copies in the pictures folder are the player's and stay.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/share.h"

namespace vt {

class Log;
class NoticeBoard;

class DesktopShareSheet final : public ShareSheet {
public:
    // keepFolder is asked for the folder of the kept copies at the first shared picture (looking up the
    // user's pictures folder runs a program: the game's start should not wait for it).
    DesktopShareSheet(Log& log, NoticeBoard& notices, std::function<std::filesystem::path()> keepFolder)
        : log_(log), notices_(notices), keepFolder_(std::move(keepFolder)) {}

    // Main thread (SDL's clipboard is).
    void shareText(const std::string& text, bool showChooser, const std::string& chooserTitle) override;
    void shareImage(const std::string& file, const std::string& text, const std::string& chooserTitle) override;

private:
    bool toClipboard(const std::string& text);
    // The kept copy's path, or empty (and a log line) when it could not be made.
    std::filesystem::path keepCopy(const std::filesystem::path& file);

    Log& log_;
    NoticeBoard& notices_;
    std::function<std::filesystem::path()> keepFolder_;
    std::filesystem::path folder_;  // found at the first shared picture
};

// A name in folder for a copy of file that names no file there yet: file's name, else with "-2",
// "-3", ... before its extension.
std::filesystem::path freeNameFor(const std::filesystem::path& folder, const std::filesystem::path& file);

}  // namespace vt
