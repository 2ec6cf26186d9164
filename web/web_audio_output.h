#pragma once
// The page's audio output: the synthesised clips handed to the page once, then played by name.
// The browser mixes them on its own audio thread (page.js: one source per clip through the same
// soft limiter as the desktop mixer), so nothing is mixed on the page's main thread, and the page
// suspends its audio context after a silent stretch. Browsers start sound only after a tap, a
// click or a key, so until the page has made its audio context there is no output and clips are
// dropped, as on a machine without a sound card.
#include <set>
#include <string>

#include "platform/sound.h"

namespace vt {

class Log;

class WebAudioOutput final : public AudioOutput {
public:
    explicit WebAudioOutput(Log* log) : log_(log) {}

    void playClip(const std::string& clip, float volume) override;

    // The page's audio context runs at sampleRate: the clips are made at that rate and handed to
    // the page. Once only; later calls change nothing.
    void start(int sampleRate);
    bool started() const { return started_; }

private:
    Log* log_;
    bool started_ = false;
    std::set<std::string> names_;
    std::set<std::string> unknownReported_;
};

}  // namespace vt
