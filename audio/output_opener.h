#pragma once
// Opens an audio output on a worker thread. The first open of a device makes the audio libraries
// probe for a server and for every card (a tenth of a second or more on a machine without sound);
// done on the main thread, that would hold back the frame of the first sound. The worker only
// opens; the main thread takes the finished output (take()) and is the only one to use it, so the
// caller never shares state with the worker beyond what the open function captures by value.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/clip_synth.h"

namespace vt {

// What an open gave: a device (0 when none opened) and what goes with it.
struct OpenedOutput {
    unsigned device = 0;
    int rate = 0;
    int channels = 1;
    int samples = 0;
    bool subsystemUp = false;               // the audio library is left started (a reopen is cheap)
    std::map<std::string, Clip> clips;      // synthesised for rate; empty when the known rate served
    std::vector<std::string> notes;         // lines for the log, in order
    std::string failure;                    // why no device opened
};

class OutputOpener {
public:
    // What the worker runs, given the rate the clips are known at (0: none yet) and whether the
    // audio library is already started.
    using Open = std::function<OpenedOutput(int knownRate, bool subsystemUp)>;

    // finished: run on the worker when an open ends (it must be safe from any thread), so that a
    // sleeping loop wakes to take the output; may be empty.
    explicit OutputOpener(Open open, std::function<void()> finished = {});
    // Waits for an open under way.
    ~OutputOpener();
    OutputOpener(const OutputOpener&) = delete;
    OutputOpener& operator=(const OutputOpener&) = delete;

    // Main thread. Begins an open unless one is under way or its output waits to be taken; true if
    // it began one.
    bool start(int knownRate, bool subsystemUp);
    // Main thread. Begun and not yet taken.
    bool busy() const { return thread_.joinable(); }
    // Main thread. The output of a finished open, once; nothing while none has finished.
    std::optional<OpenedOutput> take();
    // Main thread. Waits for an open under way to finish and takes its output.
    std::optional<OpenedOutput> wait();

private:
    Open open_;
    std::function<void()> finished_;
    std::thread thread_;
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::optional<OpenedOutput> result_;
};

}  // namespace vt
