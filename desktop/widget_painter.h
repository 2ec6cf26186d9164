#pragma once
// Draws the shown widgets over the 3D view, lowest layer first (creation order within a layer):
// images as rounded rectangles or icons, buttons, text labels centred in their rectangles.
// A pressed button darkens itself and every widget on it or below it in the hierarchy.
#include "engine/math.h"

namespace vt {

class Scene;
class OverlayRenderer;
class TextCache;

void paintWidgets(const Scene& scene, Vec2 screen, OverlayRenderer& overlay, TextCache& text);

}  // namespace vt
