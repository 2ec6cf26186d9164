#pragma once
// Screen captures on a desktop: capture() only notes the request; whoever draws the frames (the window, or
// the headless sketch) takes the pending names after drawing and hands the pixels to write(), which saves
// the PNG atomically into the folder, creating the folder when it is missing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/log.h"
#include "platform/screen_capture.h"

namespace vt {

// A PNG of width x height RGBA pixels, rows from the top; empty when it cannot be encoded.
std::string encodePng(int width, int height, const std::vector<uint8_t>& rgba);

class LocalScreenCapture final : public ScreenCapture {
public:
    LocalScreenCapture(Log& log, std::filesystem::path folder) : log_(log), folder_(std::move(folder)) {}
    // The folder is looked up by findFolder when it is first needed (looking up the user's
    // pictures folder runs a program: the game's start should not wait for it).
    LocalScreenCapture(Log& log, std::function<std::filesystem::path()> findFolder)
        : log_(log), findFolder_(std::move(findFolder)) {}

    std::string folder() const override { return folderPath().string(); }
    void capture(const std::string& name) override;
    bool exists(const std::string& path) const override;
    void remove(const std::string& path) override;

    // The drawing side: the names asked for since the last call.
    std::vector<std::string> takePending();
    bool hasPending() const;
    // Saves the picture under name; false (and a log line) when it cannot.
    bool write(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba);

private:
    const std::filesystem::path& folderPath() const;

    Log& log_;
    mutable std::function<std::filesystem::path()> findFolder_;
    mutable std::filesystem::path folder_;
    mutable std::mutex folderMutex_;
    mutable std::mutex mutex_;
    std::vector<std::string> pending_;
};

// The user's pictures folder (`xdg-user-dir PICTURES`), else $HOME/Pictures; empty when there is no home.
std::filesystem::path userPicturesDir();

}  // namespace vt
