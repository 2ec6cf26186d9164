#include "render/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wcast-qual"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace vt {

namespace {

constexpr uint32_t kFallback = '?';

// The characters every atlas holds: printable ASCII and Latin-1.
struct Range {
    uint32_t first, count;
};
constexpr Range kRanges[] = {{32, 95}, {160, 96}};

// The next code point of s from i (advancing i); invalid or truncated sequences give the fallback
// and skip one byte, so bad text never stops the layout.
uint32_t nextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return kFallback;
    }
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + static_cast<size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return kFallback;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto face = fromBytes(std::move(bytes), error);
    if (!face) error = path + ": " + error;
    return face;
}

std::unique_ptr<FontFace> FontFace::fromBytes(std::vector<uint8_t> bytes, std::string& error) {
    std::unique_ptr<FontFace> face(new FontFace());
    face->bytes_ = std::move(bytes);
    face->info_ = std::make_unique<stbtt_fontinfo>();
    // The font library reads tables at the offsets the file gives: a file too short for its own
    // table directory is refused before it looks.
    const std::vector<uint8_t>& b = face->bytes_;
    bool plausible = b.size() >= 12;
    if (plausible) {
        size_t tables = (size_t{b[4]} << 8) | b[5];
        plausible = b.size() >= 12 + tables * 16;
        for (size_t t = 0; plausible && t < tables; ++t) {
            const uint8_t* e = b.data() + 12 + t * 16;
            auto u32 = [](const uint8_t* p) {
                return (uint64_t{p[0]} << 24) | (uint64_t{p[1]} << 16) | (uint64_t{p[2]} << 8) | p[3];
            };
            plausible = u32(e + 8) + u32(e + 12) <= b.size();
        }
    }
    if (!plausible || stbtt_GetFontOffsetForIndex(b.data(), 0) != 0 || !stbtt_InitFont(face->info_.get(), b.data(), 0)) {
        error = "not a TrueType font";
        return nullptr;
    }
    return face;
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::bake(const FontFace& face, int pixelSize) {
    if (pixelSize < 1 || pixelSize > 256) return nullptr;
    const stbtt_fontinfo& info = face.info();
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->face_ = &face;
    atlas->scale_ = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->ascent_ = static_cast<int>(std::ceil(static_cast<float>(ascent) * atlas->scale_));
    atlas->descent_ = static_cast<int>(std::ceil(static_cast<float>(-descent) * atlas->scale_));
    atlas->lineSkip_ = static_cast<int>(std::lround(static_cast<float>(ascent - descent + gap) * atlas->scale_));

    size_t count = 0;
    for (const Range& r : kRanges) count += r.count;
    std::vector<stbtt_packedchar> packed(count);
    // The smallest square-ish atlas the glyphs fit: each glyph's cell is about an em wide at most,
    // so start near the area they need and double.
    int w = 64, h = 64;
    while (static_cast<long long>(w) * h < static_cast<long long>(count) * pixelSize * pixelSize / 3) (w <= h ? w : h) *= 2;
    for (;;) {
        atlas->pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, atlas->pixels_.data(), w, h, 0, 1, nullptr)) return nullptr;
        stbtt_PackSetOversampling(&pc, 1, 1);
        bool fits = true;
        size_t at = 0;
        for (const Range& r : kRanges) {
            if (!stbtt_PackFontRange(&pc, face.data(), 0, STBTT_POINT_SIZE(static_cast<float>(pixelSize)),
                                     static_cast<int>(r.first), static_cast<int>(r.count), packed.data() + at))
                fits = false;
            at += r.count;
        }
        stbtt_PackEnd(&pc);
        if (fits) break;
        if (w >= 4096 && h >= 4096) return nullptr;
        (w <= h ? w : h) *= 2;
    }
    atlas->width_ = w;
    atlas->height_ = h;
    size_t at = 0;
    for (const Range& r : kRanges) {
        for (uint32_t k = 0; k < r.count; ++k, ++at) {
            const stbtt_packedchar& p = packed[at];
            Glyph g;
            g.codepoint = r.first + k;
            g.glyphIndex = stbtt_FindGlyphIndex(&info, static_cast<int>(g.codepoint));
            // A character the face has no glyph for is left out, so it shows as the fallback.
            if (g.glyphIndex == 0) continue;
            g.xoff = p.xoff;
            g.yoff = p.yoff;
            g.xoff2 = p.xoff2;
            g.yoff2 = p.yoff2;
            g.advance = p.xadvance;
            g.x0 = p.x0;
            g.y0 = p.y0;
            g.x1 = p.x1;
            g.y1 = p.y1;
            atlas->glyphs_.push_back(g);
        }
    }
    return atlas;
}

const GlyphAtlas::Glyph* GlyphAtlas::find(uint32_t codepoint) const {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                               [](const Glyph& g, uint32_t cp) { return g.codepoint < cp; });
    return it != glyphs_.end() && it->codepoint == codepoint ? &*it : nullptr;
}

TextLayout GlyphAtlas::layout(std::string_view utf8) const {
    TextLayout out;
    if (utf8.empty()) return out;
    const Glyph* fallback = find(kFallback);
    float pen = 0.0f, widest = 0.0f;
    int line = 0;
    const Glyph* previous = nullptr;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = nextCodepoint(utf8, i);
        if (cp == '\n') {
            widest = std::max(widest, pen);
            pen = 0.0f;
            ++line;
            previous = nullptr;
            continue;
        }
        const Glyph* g = find(cp);
        if (!g) g = fallback;
        if (!g) continue;
        if (previous)
            pen += scale_ * static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info(), previous->glyphIndex, g->glyphIndex));
        previous = g;
        if (g->x1 > g->x0 && g->y1 > g->y0) {
            // Whole pixels: each glyph's coverage was rasterised on the pixel grid.
            float x = std::floor(pen + g->xoff + 0.5f);
            float y = std::floor(static_cast<float>(ascent_ + line * lineSkip_) + g->yoff + 0.5f);
            GlyphQuad q;
            q.min = Vec2(x, y);
            q.max = Vec2(x + g->xoff2 - g->xoff, y + g->yoff2 - g->yoff);
            q.uvMin = Vec2(g->x0, g->y0) / Vec2(width_, height_);
            q.uvMax = Vec2(g->x1, g->y1) / Vec2(width_, height_);
            out.glyphs.push_back(q);
        }
        pen += g->advance;
    }
    widest = std::max(widest, pen);
    out.size = Vec2(std::ceil(widest), static_cast<float>(line * lineSkip_ + lineHeight()));
    return out;
}

}  // namespace vt
