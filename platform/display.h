#pragma once
// The window the game is shown in, where there is one: fullscreen or not.
namespace vt {

class DisplayMode {
public:
    virtual ~DisplayMode() = default;
    virtual bool fullscreen() const = 0;
    virtual void setFullscreen(bool on) = 0;
};

}  // namespace vt
