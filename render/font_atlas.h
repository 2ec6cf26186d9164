#pragma once
// Text without a font engine at run time: the glyphs of a face at one pixel size are drawn into a
// single-channel atlas (printable ASCII and Latin-1; anything else shows as "?"), and a text
// becomes a list of glyph rectangles in that atlas. A glyph gets its place and is rasterised only
// when a text first uses it, and the atlas is only as large as its glyphs need: it starts as one
// row and doubles when a glyph finds no room (a screen needs a few dozen of the 191 glyphs per
// size). The font file is mapped once and kept; it is all a new size needs.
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

    const uint8_t* data() const { return data_; }
    const stbtt_fontinfo& info() const { return *info_; }

private:
    FontFace() = default;
    static std::unique_ptr<FontFace> check(std::unique_ptr<FontFace> face, std::string& error);
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    std::vector<uint8_t> bytes_;  // fromBytes
    void* mapped_ = nullptr;      // load: the file, mapped read-only (only the pages read are in memory)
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

// The pixels of the atlas rasterised since they were last taken, in atlas pixels.
struct AtlasRegion {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

class GlyphAtlas {
public:
    // An empty atlas of the face's glyphs at pixelSize pixels to the em (the size a label asks
    // for); null when the size is out of range (1..256).
    static std::unique_ptr<GlyphAtlas> bake(const FontFace& face, int pixelSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Lines break at '\n' only, as the game wrote them, each centred under the widest. Bytes that
    // are not UTF-8 and characters the atlas lacks show as "?". Glyphs not drawn yet are drawn
    // into the atlas now (see takeChanged); if that grows the atlas, the atlas coordinates of
    // earlier layouts no longer hold (see generation).
    TextLayout layout(std::string_view utf8);

    int width() const { return width_; }
    int height() const { return height_; }
    // width * height coverage bytes, row by row from the top.
    const uint8_t* pixels() const { return pixels_.get(); }
    // The part of the atlas drawn into since the last call (empty when nothing was), so that a
    // copy of it (a texture) can be brought up to date.
    AtlasRegion takeChanged();
    int lineHeight() const { return ascent_ + descent_; }
    // Moves on each time the atlas grows: a copy of it must be made anew at the new size, and
    // texts laid out before laid out again.
    unsigned generation() const { return generation_; }

private:
    GlyphAtlas() = default;
    struct Glyph {
        uint32_t codepoint = 0;
        int glyphIndex = 0;
        bool drawn = false;
        float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0, advance = 0;
        uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // in the atlas
        uint16_t placeX = 0, placeY = 0, placeW = 0, placeH = 0;  // its packed place, padding included
    };
    struct FreeBytes {
        void operator()(uint8_t* p) const;
    };
    struct Row {
        int y, height, x;  // x: where the next glyph on the row goes
    };
    Glyph* find(uint32_t codepoint);
    void draw(Glyph& g);
    bool place(Glyph& g);
    bool grow();
    TextLayout layoutOnce(std::string_view utf8);

    const FontFace* face_ = nullptr;
    float scale_ = 0.0f;
    int pixelSize_ = 0;
    int ascent_ = 0, descent_ = 0, lineSkip_ = 0;
    int width_ = 0, height_ = 0;
    // Zero-filled pages that no glyph has been drawn into cost no memory.
    std::unique_ptr<uint8_t, FreeBytes> pixels_;
    std::vector<Glyph> glyphs_;  // sorted by code point
    int changedX0_ = 0, changedY0_ = 0, changedX1_ = 0, changedY1_ = 0;
    std::vector<Row> rows_;
    int nextRowY_ = 0;
    unsigned generation_ = 0;
};

}  // namespace vt
