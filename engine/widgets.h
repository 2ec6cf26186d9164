#pragma once
// User-interface widgets: text labels, images and buttons, laid out on the screen.
//
// Layout is in reference pixels of a 540 x 960 portrait screen, scaled uniformly to the real
// screen: a widget's centre is anchor * screen + offset * scale. A widget is shown while it is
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
// How far, in reference pixels, a press may wander and still be a tap.
constexpr float kTapSlop = 20.0f;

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

class Widget : public Component {
public:
    Drawn<Vec2> anchor = Vec2(0.5f, 0.5f);  // fraction of the screen, y downwards
    Drawn<Vec2> offset = Vec2(0.0f);  // reference pixels from the anchor
    Drawn<Vec2> size = Vec2(100.0f, 40.0f);  // reference pixels
    Drawn<int> layer = 0;  // higher draws on top and takes the pointer first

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
