#pragma once
// What the level play asks of the screens: the screen manager's two modes and the ad pacing at a
// level start. The screens sit above the level play (their buttons call the controller), so the
// controller knows them only through these; UIManager and interstitialBehaviour implement them. The
// game's screen manager registers itself as the game's ScreenModes; a page registers itself as its
// scene's Overlay while it is open (engine/instances.h).
namespace vt {

class ScreenModes {
public:
    virtual void setStartMode() = 0;
    virtual void setMenuMode(bool v) = 0;

protected:
    ScreenModes() = default;
    ScreenModes(const ScreenModes&) = default;
    ScreenModes& operator=(const ScreenModes&) = default;
    ~ScreenModes() = default;
};

// A page shown over the start screen (the level select, the statistics...). While one is open the
// back key closes it instead of ending the game.
class Overlay {
public:
    virtual void closeOverlay() = 0;

protected:
    Overlay() = default;
    Overlay(const Overlay&) = default;
    Overlay& operator=(const Overlay&) = default;
    ~Overlay() = default;
};

// Found on the controller's own object by this interface.
class AdPacing {
public:
    virtual void showAD() = 0;

protected:
    AdPacing() = default;
    AdPacing(const AdPacing&) = default;
    AdPacing& operator=(const AdPacing&) = default;
    ~AdPacing() = default;
};

}  // namespace vt
