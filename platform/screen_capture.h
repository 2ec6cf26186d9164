#pragma once
// Saves what the screen shows as a PNG in the folder kept for the game's pictures. A capture finishes some
// frames after it is asked for; its file appears only once it is whole (it is written aside and renamed),
// so a file that exists is a finished picture and never half of one.
#include <string>

namespace vt {

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // Where captures go, without a trailing '/'.
    virtual std::string folder() const = 0;
    // Captures the next drawn frame into folder()/name.
    virtual void capture(const std::string& name) = 0;
    virtual bool exists(const std::string& path) const = 0;
    virtual void remove(const std::string& path) = 0;
};

}  // namespace vt
