#include "app/difficulty_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_easy_font.h>
#include <stb_image_write.h>

namespace vt {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height * 3), 255) {}

    void fill(int x0, int y0, int x1, int y1, Rgb c) {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, width_), y1 = std::min(y1, height_);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3];
                p[0] = c.r, p[1] = c.g, p[2] = c.b;
            }
    }

    // Text in the easy-font glyphs, scaled up; (x, y) is the top left corner.
    void text(int x, int y, const char* s, Rgb c, int scale = 2) {
        static std::array<char, 60000> buffer;
        int quads = stb_easy_font_print(0, 0, const_cast<char*>(s), nullptr, buffer.data(), static_cast<int>(buffer.size()));
        for (int q = 0; q < quads; ++q) {
            const float* v = reinterpret_cast<const float*>(buffer.data() + static_cast<std::ptrdiff_t>(q) * 64);
            float qx0 = v[0], qy0 = v[1], qx1 = v[8], qy1 = v[9];  // vertices 0 and 2, 16 bytes apart
            const float k = static_cast<float>(scale);
            fill(x + static_cast<int>(qx0 * k), y + static_cast<int>(qy0 * k), x + static_cast<int>(qx1 * k),
                 y + static_cast<int>(qy1 * k), c);
        }
    }

    static int textWidth(const char* s, int scale = 2) { return stb_easy_font_width(const_cast<char*>(s)) * scale; }

    bool save(const std::filesystem::path& file) const {
        return stbi_write_png(file.c_str(), width_, height_, 3, pixels_.data(), width_ * 3) != 0;
    }

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace

std::string writeDifficultyPlot(const std::filesystem::path& file, const std::vector<double>& difficulty) {
    if (difficulty.empty()) return "no numbered levels to plot";
    constexpr int kWidth = 1200, kHeight = 600;
    constexpr int kLeft = 80, kRight = 45, kTop = 50, kBottom = 60;
    constexpr int kPlotW = kWidth - kLeft - kRight, kPlotH = kHeight - kTop - kBottom;
    const Rgb ink{40, 40, 48}, grid{225, 228, 235}, dot{70, 110, 200}, mean{220, 90, 40};

    const int count = static_cast<int>(difficulty.size());
    const int top = std::max(1, static_cast<int>(std::ceil(*std::max_element(difficulty.begin(), difficulty.end()))));
    auto px = [&](double index) { return kLeft + static_cast<int>(std::lround(index * kPlotW / std::max(1, count))); };
    auto py = [&](double d) { return kTop + kPlotH - static_cast<int>(std::lround(d * kPlotH / top)); };

    Canvas c(kWidth, kHeight);
    char label[64];
    for (int d = 0; d <= top; ++d) {
        c.fill(kLeft, py(d), kLeft + kPlotW, py(d) + 1, grid);
        std::snprintf(label, sizeof label, "%d", d);
        c.text(kLeft - 12 - Canvas::textWidth(label), py(d) - 6, label, ink);
    }
    const int tick = count > 200 ? 100 : count > 20 ? 10 : 1;
    for (int k = 0; k <= count; k += tick) {
        c.fill(px(k), kTop, px(k) + 1, kTop + kPlotH, grid);
        std::snprintf(label, sizeof label, "%d", k);
        c.text(px(k) - Canvas::textWidth(label) / 2, kTop + kPlotH + 10, label, ink);
    }
    c.fill(kLeft, kTop, kLeft + 1, kTop + kPlotH + 1, ink);
    c.fill(kLeft, kTop + kPlotH, kLeft + kPlotW, kTop + kPlotH + 1, ink);

    for (int k = 0; k < count; ++k) {
        int x = px(k + 0.5), y = py(difficulty[static_cast<std::size_t>(k)]);
        c.fill(x - 1, y - 1, x + 2, y + 2, dot);
    }
    for (int first = 0; first < count; first += 100) {
        int end = std::min(count, first + 100);
        double sum = 0;
        for (int k = first; k < end; ++k) sum += difficulty[static_cast<std::size_t>(k)];
        int y = py(sum / (end - first));
        c.fill(px(first), y - 1, px(end), y + 2, mean);
    }

    c.text(kLeft, 14, "difficulty (log2 of the expected placements) of each level; the line: mean of each hundred", ink);
    const char* axis = "level number";
    c.text(kLeft + kPlotW / 2 - Canvas::textWidth(axis) / 2, kHeight - 26, axis, ink);
    if (!c.save(file)) return "cannot write " + file.string();
    return {};
}

}  // namespace vt
