#pragma once
// The game takes no typed text, so the input method's table of compose sequences is of no use to
// it; yet the X input method that SDL opens as the video starts parses it, half a megabyte of text
// for a UTF-8 locale at every start where no cache of it is kept (15-25 ms here). While the video
// starts and the window opens, the table named is an empty one; then the player's setting (or its
// absence) is put back, so that nothing the game starts later inherits the empty one. The
// environment may only change while no other thread reads it: set before the driver's worker
// starts, put back once it has ended.
#include <cstdlib>
#include <optional>
#include <string>

namespace vt {

class EmptyComposeTable {
public:
    EmptyComposeTable() {
        if (const char* was = std::getenv("XCOMPOSEFILE")) saved_ = was;
        ::setenv("XCOMPOSEFILE", "/dev/null", 1);
    }
    ~EmptyComposeTable() { putBack(); }
    EmptyComposeTable(const EmptyComposeTable&) = delete;
    EmptyComposeTable& operator=(const EmptyComposeTable&) = delete;

    // Puts the player's setting back (once; the destructor does it too).
    void putBack() {
        if (done_) return;
        done_ = true;
        if (saved_)
            ::setenv("XCOMPOSEFILE", saved_->c_str(), 1);
        else
            ::unsetenv("XCOMPOSEFILE");
    }

private:
    std::optional<std::string> saved_;
    bool done_ = false;
};

}  // namespace vt
