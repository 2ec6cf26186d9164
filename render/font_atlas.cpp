#include "render/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Stands in both for malformed bytes and for characters the atlas lacks. It lies in the first of
// kRanges, so it is there whenever the face has a glyph for it.
constexpr uint32_t kFallback = '?';

// The characters every atlas holds: printable ASCII and Latin-1.
struct Range {
    uint32_t first, count;
};
// Code points 32 to 126 and 160 to 255. The ranges must stay ascending and apart: bake appends
// glyphs in this order, and find searches them by bisection without a sort.
constexpr Range kRanges[] = {{32, 95}, {160, 96}};

// The next code point of s from i (advancing i); invalid or truncated sequences give the fallback
// and skip one byte, so bad text never stops the layout.
uint32_t nextCodepoint(std::string_view s, size_t& i) {
    // The caller guarantees i < s.size(), as the lead byte is read unchecked.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte's high bits tell how many continuation bytes follow. A stray continuation
    // byte, or one from 0xF8 up, gives -1, which has to be tested before the cast to size_t below.
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return kFallback;
    }
    // Keeps the lead byte's payload: five, four or three bits for one, two or three extra bytes.
    // For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + static_cast<size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            // Only the lead byte is given up, so the byte that broke the sequence is decoded
            // afresh: C3 41 yields the fallback and then 'A'.
            ++i;
            return kFallback;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace

FontFace::~FontFace() {
    // Only the mapping needs releasing by hand; data read into bytes_ goes with the vector. For a
    // mapped face size_ is the mapping's length, so it must not change after load.
    if (mapped_) munmap(mapped_, size_);
}

std::unique_ptr<FontFace> FontFace::load(const std::string& path, std::string& error) {
    std::unique_ptr<FontFace> face(new FontFace());
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path;
        return nullptr;
    }
    struct stat st {};
    // A length of zero cannot be mapped, and pipes and the like report no useful size; these cases
    // leave mapped_ null and take the reading path below. The mapping outlives the descriptor,
    // which is closed either way.
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        face->size_ = static_cast<size_t>(st.st_size);
        void* at = mmap(nullptr, face->size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            face->mapped_ = at;
            face->data_ = static_cast<const uint8_t*>(at);
        }
    }
    ::close(fd);
    if (!face->mapped_) {
        // Not a regular file, or a system that cannot map it: read it.
        std::ifstream in(path, std::ios::binary);
        std::string all;
        if (in) all.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        face->bytes_.assign(all.begin(), all.end());
        face->data_ = face->bytes_.data();
        face->size_ = face->bytes_.size();
    }
    // check takes the face over and destroys it on failure, which also unmaps the file. An
    // unreadable or empty file arrives here with size 0 and is refused there.
    face = check(std::move(face), error);
    if (!face) error = path + ": " + error;
    return face;
}

std::unique_ptr<FontFace> FontFace::fromBytes(std::vector<uint8_t> bytes, std::string& error) {
    std::unique_ptr<FontFace> face(new FontFace());
    face->bytes_ = std::move(bytes);
    face->data_ = face->bytes_.data();
    face->size_ = face->bytes_.size();
    return check(std::move(face), error);
}

std::unique_ptr<FontFace> FontFace::check(std::unique_ptr<FontFace> face, std::string& error) {
    face->info_ = std::make_unique<stbtt_fontinfo>();
    // The font library reads tables at the offsets the file gives: a file too short for its own
    // table directory is refused before it looks.
    const uint8_t* b = face->data_;
    size_t size = face->size_;
    // The header takes 12 bytes, with the table count big-endian in bytes 4 and 5, followed by 16
    // bytes per table. Ten tables thus need at least 172 bytes.
    bool plausible = b && size >= 12;
    if (plausible) {
        size_t tables = (size_t{b[4]} << 8) | b[5];
        plausible = size >= 12 + tables * 16;
        for (size_t t = 0; plausible && t < tables; ++t) {
            const uint8_t* e = b + 12 + t * 16;
            auto u32 = [](const uint8_t* p) {
                return (uint64_t{p[0]} << 24) | (uint64_t{p[1]} << 16) | (uint64_t{p[2]} << 8) | p[3];
            };
            // A record holds its table's offset at byte 8 and its length at byte 12. The sum is
            // made in 64 bits, so two large 32-bit values cannot wrap round to something small.
            plausible = u32(e + 8) + u32(e + 12) <= size;
        }
    }
    // The order matters: the library is not called unless the directory passed. A font collection,
    // whose first font starts past offset 0, is refused too, since the checks above read a
    // directory at the very start.
    if (!plausible || stbtt_GetFontOffsetForIndex(b, 0) != 0 || !stbtt_InitFont(face->info_.get(), b, 0)) {
        error = "not a TrueType font";
        return nullptr;
    }
    return face;
}

// The pixels come from calloc in bake, so they must go back through free, not delete.
void GlyphAtlas::FreeBytes::operator()(uint8_t* p) const { std::free(p); }

GlyphAtlas::~GlyphAtlas() = default;

std::unique_ptr<GlyphAtlas> GlyphAtlas::bake(const FontFace& face, int pixelSize) {
    if (pixelSize < 1 || pixelSize > 256) return nullptr;
    const stbtt_fontinfo& info = face.info();
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->face_ = &face;
    atlas->pixelSize_ = pixelSize;
    atlas->scale_ = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->ascent_ = static_cast<int>(std::ceil(static_cast<float>(ascent) * atlas->scale_));
    atlas->descent_ = static_cast<int>(std::ceil(static_cast<float>(-descent) * atlas->scale_));
    atlas->lineSkip_ = static_cast<int>(std::lround(static_cast<float>(ascent - descent + gap) * atlas->scale_));

    // Room for a row of about sixteen glyphs, one row high: a label's few glyphs fit, and the
    // atlas grows (taller, then wider) only when a text asks for more.
    int w = 64, h = 16;
    while (w < 4096 && w < 12 * pixelSize) w *= 2;
    while (h < atlas->lineHeight() + 2) h *= 2;
    atlas->width_ = w;
    atlas->height_ = h;
    atlas->pixels_.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(w) * static_cast<size_t>(h), 1)));
    if (!atlas->pixels_) return nullptr;
    for (const Range& r : kRanges) {
        for (uint32_t k = 0; k < r.count; ++k) {
            Glyph g;
            g.codepoint = r.first + k;
            g.glyphIndex = stbtt_FindGlyphIndex(&info, static_cast<int>(g.codepoint));
            // A character the face has no glyph for is left out, so it shows as the fallback.
            if (g.glyphIndex == 0) continue;
            atlas->glyphs_.push_back(g);
        }
    }
    return atlas;
}

// The glyph's cell as the font library's packer sizes it (its box with a pixel of padding), put
// on the first row with room, a new row under the last, or in an atlas grown for it.
bool GlyphAtlas::place(Glyph& g) {
    stbtt_pack_context pc{};
    pc.width = width_;
    pc.height = height_;
    pc.padding = 1;
    pc.h_oversample = pc.v_oversample = 1;
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize_));
    range.first_unicode_codepoint_in_range = static_cast<int>(g.codepoint);
    range.num_chars = 1;
    stbrp_rect cell{};
    if (stbtt_PackFontRangesGatherRects(&pc, &face_->info(), &range, 1, &cell) != 1) return false;
    const int cw = cell.w, ch = cell.h;
    if (cw == 0 || ch == 0) return true;  // nothing to draw (a space): no place needed
    const int rowHeight = std::max(ch, lineHeight() + 2);
    for (;;) {
        for (Row& row : rows_) {
            if (row.height >= ch && row.x + cw <= width_) {
                g.placeX = static_cast<uint16_t>(row.x);
                g.placeY = static_cast<uint16_t>(row.y);
                row.x += cw;
                g.placeW = static_cast<uint16_t>(cw);
                g.placeH = static_cast<uint16_t>(ch);
                return true;
            }
        }
        if (cw <= width_ && nextRowY_ + rowHeight <= height_) {
            rows_.push_back({nextRowY_, rowHeight, 0});
            nextRowY_ += rowHeight;
            continue;
        }
        if (!grow()) return false;
    }
}

// Twice as tall (up to 4096 rows), then twice as wide; what is drawn keeps its pixels and places.
bool GlyphAtlas::grow() {
    int w = width_, h = height_;
    if (h < w || (h < 4096 && w >= 4096))
        h *= 2;
    else if (w < 4096)
        w *= 2;
    else
        return false;
    std::unique_ptr<uint8_t, FreeBytes> bigger(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(w) * static_cast<size_t>(h), 1)));
    if (!bigger) return false;
    for (int y = 0; y < height_; ++y)
        std::memcpy(bigger.get() + static_cast<size_t>(y) * static_cast<size_t>(w),
                    pixels_.get() + static_cast<size_t>(y) * static_cast<size_t>(width_), static_cast<size_t>(width_));
    pixels_ = std::move(bigger);
    width_ = w;
    height_ = h;
    ++generation_;
    // All that is drawn is new to a copy of the atlas at its new size.
    changedX0_ = changedY0_ = 0;
    changedX1_ = width_;
    changedY1_ = std::max(nextRowY_, 1);
    return true;
}

// Draws one glyph into its place exactly as the font library's packer draws a range.
void GlyphAtlas::draw(Glyph& g) {
    g.drawn = true;
    // A glyph that fits no atlas of the largest size is drawn as nothing.
    if (!place(g) || g.placeW == 0 || g.placeH == 0) {
        g.placeW = g.placeH = 0;
        g.advance = 0;
        return;
    }
    stbtt_pack_context pc{};
    pc.width = width_;
    pc.height = height_;
    pc.stride_in_bytes = width_;
    pc.padding = 1;
    pc.h_oversample = pc.v_oversample = 1;
    pc.pixels = pixels_.get();
    stbtt_packedchar packed{};
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize_));
    range.first_unicode_codepoint_in_range = static_cast<int>(g.codepoint);
    range.num_chars = 1;
    range.chardata_for_range = &packed;
    range.h_oversample = range.v_oversample = 1;
    stbrp_rect place{};
    place.x = g.placeX;
    place.y = g.placeY;
    place.w = g.placeW;
    place.h = g.placeH;
    place.was_packed = 1;
    stbtt_PackFontRangesRenderIntoRects(&pc, &face_->info(), &range, 1, &place);
    g.xoff = packed.xoff;
    g.yoff = packed.yoff;
    g.xoff2 = packed.xoff2;
    g.yoff2 = packed.yoff2;
    g.advance = packed.xadvance;
    g.x0 = packed.x0;
    g.y0 = packed.y0;
    g.x1 = packed.x1;
    g.y1 = packed.y1;
    if (g.x1 <= g.x0 || g.y1 <= g.y0) return;
    if (changedX1_ <= changedX0_ || changedY1_ <= changedY0_) {
        changedX0_ = g.x0;
        changedY0_ = g.y0;
        changedX1_ = g.x1;
        changedY1_ = g.y1;
    } else {
        changedX0_ = std::min<int>(changedX0_, g.x0);
        changedY0_ = std::min<int>(changedY0_, g.y0);
        changedX1_ = std::max<int>(changedX1_, g.x1);
        changedY1_ = std::max<int>(changedY1_, g.y1);
    }
}

AtlasRegion GlyphAtlas::takeChanged() {
    AtlasRegion r{changedX0_, changedY0_, changedX1_ - changedX0_, changedY1_ - changedY0_};
    // Reading resets the region, so a caller that drops the result loses track of those pixels.
    changedX0_ = changedY0_ = changedX1_ = changedY1_ = 0;
    return r.empty() ? AtlasRegion{} : r;
}

GlyphAtlas::Glyph* GlyphAtlas::find(uint32_t codepoint) {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                               [](const Glyph& g, uint32_t cp) { return g.codepoint < cp; });
    // The pointer returned stays valid because glyphs_ no longer grows after bake; layout holds
    // one across later calls for kerning.
    if (it == glyphs_.end() || it->codepoint != codepoint) return nullptr;
    if (!it->drawn) draw(*it);
    return &*it;
}

TextLayout GlyphAtlas::layout(std::string_view utf8) {
    // A glyph drawn for this text may grow the atlas, moving the coordinates of those laid out
    // before it: the layout is then made again, with every glyph in place.
    const unsigned before = generation_;
    TextLayout out = layoutOnce(utf8);
    if (generation_ != before) out = layoutOnce(utf8);
    return out;
}

TextLayout GlyphAtlas::layoutOnce(std::string_view utf8) {
    TextLayout out;
    if (utf8.empty()) return out;
    float pen = 0.0f, widest = 0.0f;
    int line = 0;
    std::vector<float> lineWidths;
    std::vector<size_t> lineStarts{0};  // each line's first glyph in out.glyphs
    const Glyph* previous = nullptr;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = nextCodepoint(utf8, i);
        if (cp == '\n') {
            widest = std::max(widest, pen);
            lineWidths.push_back(pen);
            lineStarts.push_back(out.glyphs.size());
            pen = 0.0f;
            ++line;
            previous = nullptr;
            continue;
        }
        const Glyph* g = find(cp);
        if (!g) g = find(kFallback);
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
    lineWidths.push_back(pen);
    // A label is centred in its box, so each of its lines is centred under the widest, on whole
    // pixels like the glyphs.
    lineStarts.push_back(out.glyphs.size());
    for (size_t l = 0; l < lineWidths.size(); ++l) {
        const float shift = std::floor((widest - lineWidths[l]) * 0.5f + 0.5f);
        for (size_t g = lineStarts[l]; g < lineStarts[l + 1]; ++g) {
            out.glyphs[g].min.x += shift;
            out.glyphs[g].max.x += shift;
        }
    }
    out.size = Vec2(std::ceil(widest), static_cast<float>(line * lineSkip_ + lineHeight()));
    return out;
}

}  // namespace vt
