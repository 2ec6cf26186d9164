#pragma once
// Building blocks for laying out screens: a widget placed by anchor and offset, a label, and a
// button with its hit area, face and caption on one object.
#include <algorithm>
#include <functional>
#include <string>

#include "engine/scene.h"
#include "engine/widgets.h"

namespace vt::ui {

inline const Color kAccent{0.98f, 0.62f, 0.20f, 1.0f};
inline const Color kPanel{0.10f, 0.12f, 0.20f, 0.92f};
inline const Color kButton{0.22f, 0.50f, 0.86f, 1.0f};
inline const Color kMuted{0.30f, 0.33f, 0.42f, 1.0f};

// Landscape: the play controls' width at the right end of the bottom row, and the room the row
// keeps at its left end, from the left edge, for the how-to-play line and the notices.
constexpr float kLandscapeButtonW = 150.0f;
constexpr float kLandscapeRowRoom = kLandscapeWidth - 3 * kLandscapeButtonW - 2 * kMinGap - 3 * kEdge - kMinGap;

// Landscape: the start screen's column, and the level-end panel, at the right, beside the board:
// its middle from the right edge, and its width.
constexpr float kStartColumnW = 460.0f;
constexpr float kStartColumnX = -(kEdge + kStartColumnW * 0.5f);

template <class W>
W& place(W& w, Vec2 anchor, Vec2 offset, Vec2 size, int layer = 0) {
    w.anchor = anchor;
    w.offset = offset;
    w.size = size;
    w.layer = layer;
    return w;
}

inline TextLabel& label(SceneObject& o, std::string text, float fontSize, Vec2 anchor, Vec2 offset, Vec2 size,
                        int layer = 0) {
    auto& l = place(o.add<TextLabel>(), anchor, offset, size, layer + 1);
    l.text = std::move(text);
    l.fontSize = fontSize;
    return l;
}

// The box a caption is fitted into: clear of the button's rim on both sides, so a long caption is
// shrunk to fit inside it rather than touching the edges (the renderer shrinks a text to its box).
inline Vec2 captionBox(Vec2 size) { return {size.x - std::max(20.0f, size.x * 0.12f), size.y}; }

// A button: its hit area, its face (a rounded rectangle, or an icon drawn in code) and its
// caption, all on one object.
inline SceneObject& button(Scene& scene, std::string name, SceneObject* parent, std::string caption, Vec2 anchor,
                           Vec2 offset, Vec2 size, Color face, std::function<void()> onClick, int layer = 0,
                           std::string icon = {}) {
    SceneObject& o = scene.create(std::move(name), parent);
    auto& b = place(o.add<Button>(), anchor, offset, size, layer);
    b.onClick = std::move(onClick);
    auto& img = place(o.add<Image>(), anchor, offset, size, layer);
    img.color = face;
    img.icon = std::move(icon);
    if (!caption.empty()) label(o, std::move(caption), kButtonText, anchor, offset, captionBox(size), layer);
    return o;
}

// Every widget on the object and below it stands on a landscape screen at this anchor, shifted
// this far from its portrait offset, at its own size: a part of a screen moved as a whole.
inline void shiftLandscape(SceneObject& root, Vec2 anchor, Vec2 shift) {
    for (const auto& c : root.components())
        if (Widget* w = c->asWidget()) w->placeLandscape(anchor, w->offset.get() + shift, w->size.get());
    for (SceneObject* child : root.children()) shiftLandscape(*child, anchor, shift);
}

// A control built by button() (or a widget with what stands on it and below it) placed on a
// landscape screen: the control itself, and its face, at this anchor, offset and size, its caption
// fitted to the new size, the rest where it stands from the control now.
inline void placeLandscape(SceneObject& o, Vec2 anchor, Vec2 offset, Vec2 size) {
    Widget* main = o.get<Button>();
    if (!main) main = o.get<Widget>();
    if (!main) return;
    const Vec2 from = main->offset.get(), oldSize = main->size.get();
    shiftLandscape(o, anchor, offset - from);
    for (const auto& c : o.components()) {
        Widget* w = c->asWidget();
        if (!w || w->offset.get() != from) continue;
        if (w->size.get() == oldSize) w->landSize = size;
        else if (w->size.get() == captionBox(oldSize)) w->landSize = captionBox(size);
    }
}

}  // namespace vt::ui
