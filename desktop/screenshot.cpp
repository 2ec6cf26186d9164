/*
 * Copies the framebuffer into memory with glReadPixels, turns the rows over and fills in the
 * alpha; the PNG writer then takes that buffer as it is. Both functions need a current GL context.
 * The define below places the body of stb_image_write in this translation unit, so no other one
 * may define it too.
 */
#include "desktop/screenshot.h"

#include <vector>

#include <GLES3/gl3.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace vt {

bool writeFramebufferPng(const std::string& path, int width, int height) {
    // Checked here as well, because readFramebuffer answers such sizes with an empty vector, which
    // holds no pixels to encode.
    if (width <= 0 || height <= 0) return false;
    std::vector<unsigned char> flipped = readFramebuffer(width, height);
    return stbi_write_png(path.c_str(), width, height, 4, flipped.data(), width * 4) != 0;
}

std::vector<uint8_t> readFramebuffer(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; PNG rows at the top. Alpha is forced opaque: the window is.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        // With height 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
        const unsigned char* src = &pixels[static_cast<size_t>(height - 1 - y) * row];
        unsigned char* dst = &flipped[static_cast<size_t>(y) * row];
        for (size_t i = 0; i < row; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    return flipped;
}

}  // namespace vt
