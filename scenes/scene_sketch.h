#pragma once
// A picture of the screen for a run without a renderer (headless): the camera's background and the shown
// image widgets as flat rectangles, lowest layer first. It shows where the screens and panels are; the 3D
// board and the text are left out.
#include <cstdint>
#include <vector>

namespace vt {

class Scene;

// width x height RGBA pixels, rows from the top.
std::vector<uint8_t> sketchScene(const Scene& scene, int width, int height);

}  // namespace vt
