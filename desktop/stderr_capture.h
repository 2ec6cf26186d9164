#pragma once
// Catches what libraries below SDL (the Wayland client, ALSA, the GL driver) print straight to the
// process's standard error while a window or an audio device is being opened, so it can go to the
// game's log instead of a player's terminal. Whatever else writes to stderr meanwhile is caught too,
// so a capture should be short.
#include <string>
#include <vector>

namespace vt {

class StderrCapture {
public:
    // Starts capturing unless `enabled` is false (--verbose: let it through).
    explicit StderrCapture(bool enabled = true);
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture and returns the lines caught, without their line ends; empty when disabled.
    std::vector<std::string> finish();

private:
    int saved_ = -1;  // the real stderr, while capturing
    int sink_ = -1;   // the temporary file that stands in for it
};

}  // namespace vt
