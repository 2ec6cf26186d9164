#pragma once
// Reads back the frame in the current GL draw buffer and writes it as a PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace vt {

// width x height pixels from the bottom-left of the draw buffer; false when the file fails.
bool writeFramebufferPng(const std::string& path, int width, int height);
// The same pixels as RGBA rows from the top, opaque.
std::vector<uint8_t> readFramebuffer(int width, int height);

}  // namespace vt
