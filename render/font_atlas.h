#pragma once
// Text without a font engine at run time: the glyphs of a face at one pixel size are rasterised
// once into a single-channel atlas (printable ASCII and Latin-1; anything else shows as "?"), and a
// text becomes a list of glyph rectangles in that atlas. The font file is read once and kept; it
// is all a new size needs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

struct stbtt_fontinfo;

namespace vt {

class FontFace {
public:
    // Null, with the reason in error, when the file cannot be read or is not a TrueType font.
    static std::unique_ptr<FontFace> load(const std::string& path, std::string& error);
    static std::unique_ptr<FontFace> fromBytes(std::vector<uint8_t> bytes, std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const uint8_t* data() const { return bytes_.data(); }
    const stbtt_fontinfo& info() const { return *info_; }

private:
    FontFace() = default;
    std::vector<uint8_t> bytes_;
    std::unique_ptr<stbtt_fontinfo> info_;
};

// A glyph of a laid-out text: where it goes, in pixels from the text's top left corner, and where
// it is in the atlas (0..1).
struct GlyphQuad {
    Vec2 min{0.0f}, max{0.0f};
    Vec2 uvMin{0.0f}, uvMax{0.0f};
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    Vec2 size{0.0f};  // the text's box: the widest line by the lines' height
};

class GlyphAtlas {
public:
    // The face's glyphs at pixelSize pixels to the em (the size a label asks for); null when the
    // size is out of range (1..256) or the glyphs do not fit the largest atlas.
    static std::unique_ptr<GlyphAtlas> bake(const FontFace& face, int pixelSize);

    // Lines break at '\n' only, each starting at the left edge, as the game wrote them. Bytes that
    // are not UTF-8 and characters the atlas lacks show as "?".
    TextLayout layout(std::string_view utf8) const;

    int width() const { return width_; }
    int height() const { return height_; }
    // width * height coverage bytes, row by row from the top.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    int lineHeight() const { return ascent_ + descent_; }

private:
    struct Glyph {
        uint32_t codepoint = 0;
        int glyphIndex = 0;
        float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0, advance = 0;
        uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // in the atlas
    };
    const Glyph* find(uint32_t codepoint) const;

    const FontFace* face_ = nullptr;
    float scale_ = 0.0f;
    int ascent_ = 0, descent_ = 0, lineSkip_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<Glyph> glyphs_;  // sorted by code point
};

}  // namespace vt
