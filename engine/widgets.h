#pragma once
// User-interface widgets: text labels, images and buttons, laid out on the screen.
//
// Layout is in reference pixels, scaled uniformly to the real screen: a widget's centre is
// anchor * screen + offset * scale. A portrait screen (taller than wide) is laid out on a 540 x 960
// reference canvas, a landscape one (as wide as tall or wider) on a 960 x 540 one, so a phone held
// sideways shows a control as large as upright. A widget may carry a place of its own for a
// landscape screen beside its portrait one; the shape of the screen picks, so a window turned or
// resized is laid out again without building anything anew. A widget is shown while it is
// enabled and its object is active in the hierarchy.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/drawn.h"
#include "engine/math.h"

namespace vt {

struct PixelRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Vec2 centre() const { return (min + max) * 0.5f; }
};

constexpr float kReferenceWidth = 540.0f;
constexpr float kReferenceHeight = 960.0f;
// The landscape canvas: the portrait one turned.
constexpr float kLandscapeWidth = kReferenceHeight;
constexpr float kLandscapeHeight = kReferenceWidth;
// How far, in reference pixels, a press may wander and still be a tap.
constexpr float kTapSlop = 20.0f;

// Whether a screen of this size is laid out on the landscape canvas.
inline bool isLandscape(Vec2 screen) { return screen.x >= screen.y && screen.y > 0; }
// The reference canvas of a screen of this shape.
inline Vec2 referenceCanvas(Vec2 screen) {
    return isLandscape(screen) ? Vec2(kLandscapeWidth, kLandscapeHeight) : Vec2(kReferenceWidth, kReferenceHeight);
}
// Screen pixels per reference pixel.
float widgetScale(Vec2 screen);

namespace ui {

// The sizes every screen is laid out with, in reference pixels. The smallest phone the game is
// played on (320 x 568 CSS pixels) shows a reference pixel as 0.59 CSS pixels: a finger needs 44
// CSS pixels (76 here) and 8 between two controls (14), and a text is read from 14 (24). A taller
// phone only has more room between the top and the bottom of the screen.
constexpr float kMinTarget = 76.0f;  // a control's least width and height
constexpr float kMinGap = 14.0f;     // the least room between two controls
constexpr float kEdge = 10.0f;       // from a control to the screen's edge
constexpr float kBarY = 50.0f;       // the middle of the top bar, which stays inside the top 100

// The type scale: the few text sizes of every screen.
constexpr float kTitleText = 64.0f;    // the game's name, the run's score
constexpr float kHeadingText = 40.0f;  // a page's or panel's title, the level's number, the play button
constexpr float kBodyText = 28.0f;     // what a page says
constexpr float kButtonText = 28.0f;   // a button's caption
constexpr float kCaptionText = 24.0f;  // small print: notes, second lines; nothing is smaller

}  // namespace ui

// Where a widget stands on a screen: its anchor, its offset and its size.
struct Placement {
    Vec2 anchor{0.5f};
    Vec2 offset{0.0f};
    Vec2 size{0.0f};
};

class Widget : public Component {
public:
    Drawn<Vec2> anchor = Vec2(0.5f, 0.5f);  // fraction of the screen, y downwards
    Drawn<Vec2> offset = Vec2(0.0f);  // reference pixels from the anchor
    Drawn<Vec2> size = Vec2(100.0f, 40.0f);  // reference pixels
    Drawn<int> layer = 0;  // higher draws on top and takes the pointer first

    // The place on a landscape screen, when the widget has one of its own (else the portrait one
    // serves there too). Its offset is kept as a shift from the portrait offset, so that whatever
    // moves the offset (a rise, a notice moved to its place) moves it on either shape.
    Drawn<bool> hasLandscape = false;
    Drawn<Vec2> landAnchor = Vec2(0.5f, 0.5f);
    Drawn<Vec2> landShift = Vec2(0.0f);
    Drawn<Vec2> landSize = Vec2(0.0f);

    // Gives the widget this place on a landscape screen; after its portrait place is set.
    void placeLandscape(Vec2 landscapeAnchor, Vec2 landscapeOffset, Vec2 landscapeSize);
    // Where it stands on a screen of this size.
    Placement placement(Vec2 screen) const;

    bool shown() const { return isLive(); }
    Widget* asWidget() override { return this; }
    PixelRect screenRect(Vec2 screen) const;

protected:
    Widget() = default;
    Widget(const Widget&) = default;
};

class TextLabel final : public Cloneable<TextLabel, Widget> {
public:
    Drawn<std::string> text;
    Drawn<float> fontSize = 32.0f;  // reference pixels
    Drawn<Color> color = Color(1.0f);
};

class Image final : public Cloneable<Image, Widget> {
public:
    Drawn<Color> color = Color(1.0f);
    Drawn<std::string> icon;  // a shape drawn in code ("" = rounded rectangle)
    Drawn<float> cornerRadius = 12.0f;
};

class Button final : public Cloneable<Button, Widget> {
public:
    std::function<void()> onClick;  // the bound operation
    Drawn<bool> interactable = true;
    // Drawn lit under the mouse and darker while pressed; off for a button that only keeps the
    // pointer from what lies under a page, which is not a control of its own.
    Drawn<bool> showsState = true;
    // A press that travels away from where it began is a drag or a swipe, not a click, even if it
    // ends on the button (the level select's tiles, which a swipe across turns the page over).
    bool dragCancelsClick = false;
    // Where the keyboard focus goes first when the buttons around it come up (engine/button_focus.h).
    bool focusFirst = false;
    bool pressed() const { return pressed_; }

private:
    friend class PointerDispatch;
    Drawn<bool> pressed_ = false;
};

class Scene;

// The controls a press can reach now: the buttons shown at least partly on the screen, above the
// topmost guard (a button that only keeps presses from what lies under a page or a dialog, covering
// the screen), the guards and other stateless buttons left out. In the order of creation.
std::vector<const Button*> reachableControls(const Scene& scene, Vec2 screen);

}  // namespace vt
