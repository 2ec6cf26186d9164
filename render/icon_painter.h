#pragma once
// Icons drawn in code from a few flat shapes, so the game ships no image files for them.
// Known names: sound-on, sound-off, trophy, back, play, replay, leaderboard, close, star, camera.
#include <string_view>

#include "engine/math.h"
#include "engine/widgets.h"

namespace vt {

class OverlayRenderer;

// Paints the icon in the largest square centred in rect; false (nothing drawn) for an unknown name.
bool paintIcon(OverlayRenderer& out, std::string_view name, const PixelRect& rect, Color color);

}  // namespace vt
