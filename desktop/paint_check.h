#pragma once
// The check behind VT_REDRAW=check: a picture painted in part (only where it changed, over the one
// shown before) against the same picture painted whole into the same buffer (the driver's rounding
// may differ between kinds of buffers, so not off the screen). Slow, two read-backs and a whole
// paint a frame: for tests. The buffer then holds the whole paint, which the window shows.
#include <string>

#include "engine/math.h"

namespace vt {

class Button;
class FrameRenderer;
class Scene;

// Called after renderer painted a part into the bound back buffer. Empty when the two pictures are
// the same, pixel for pixel; else how they differ, in words.
std::string comparePartWithWhole(FrameRenderer& renderer, const Scene& scene, Vec2 size, const Button* hovered);

}  // namespace vt
