#pragma once
// Takes down the shapes of the shown widgets (OverlayRenderer::render draws them over the 3D
// view), lowest layer first (creation order within a layer):
// images as rounded rectangles or icons, buttons, text labels centred in their rectangles.
// A pressed button darkens itself and every widget on it or below it in the hierarchy; the button
// under a mouse that is not pressed (hovered, null for none) lightens them the same way.
#include "engine/math.h"

namespace vt {

class Scene;
class OverlayRenderer;
class TextCache;
class Button;
class TextLabel;

// Whether a label is drawn in the bold face: on a button, or a large title.
bool drawnBold(const TextLabel& label);

void paintWidgets(const Scene& scene, Vec2 screen, OverlayRenderer& overlay, TextCache& text,
                  const Button* hovered = nullptr);

}  // namespace vt
