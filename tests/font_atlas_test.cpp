// Text from glyph atlases: sizes as the labels ask for them, glyph rectangles that point at inked
// atlas cells, line breaks, the fallback for what the atlas lacks, fonts that cannot be used, and
// the web page's fonts cut down to the atlas's characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/temp_folder.h"

#include "render/font_atlas.h"

// The font library's own packer, as the reference for where glyphs go and how they look.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wcast-qual"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace vt {
namespace {

const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::unique_ptr<FontFace> face(const char* path) {
    std::string error;
    auto f = FontFace::load(path, error);
    EXPECT_TRUE(f) << error;
    return f;
}

// Sum of the atlas coverage under a glyph's rectangle.
long ink(const GlyphAtlas& atlas, const GlyphQuad& q) {
    long sum = 0;
    int x0 = static_cast<int>(q.uvMin.x * atlas.width()), x1 = static_cast<int>(q.uvMax.x * atlas.width());
    int y0 = static_cast<int>(q.uvMin.y * atlas.height()), y1 = static_cast<int>(q.uvMax.y * atlas.height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += atlas.pixels()[static_cast<size_t>(y * atlas.width() + x)];
    return sum;
}

TEST(FontAtlas, APixelSizeIsTheEmSoTextScalesWithItAndEachGlyphPointsAtItsInk) {
    auto regular = face(kRegular);
    ASSERT_TRUE(regular);
    auto small = GlyphAtlas::bake(*regular, 32);
    auto large = GlyphAtlas::bake(*regular, 64);
    ASSERT_TRUE(small && large);
    // The em, not the line, is the size: the face's ascent and descent make a line about 1.16 em.
    EXPECT_NEAR(small->lineHeight(), 37, 1);
    TextLayout a = small->layout("Fit every block");
    TextLayout b = large->layout("Fit every block");
    EXPECT_EQ(a.size.y, small->lineHeight());
    EXPECT_NEAR(b.size.x, 2.0f * a.size.x, 3.0f);
    ASSERT_EQ(a.glyphs.size(), 13u) << "a space has no rectangle";
    float lastX = -1.0f;
    for (const GlyphQuad& q : a.glyphs) {
        EXPECT_GT(q.min.x, lastX) << "glyphs go left to right";
        lastX = q.min.x;
        EXPECT_GE(q.min.x, -1.0f);
        EXPECT_LE(q.max.x, a.size.x + 1.0f);
        EXPECT_GE(q.min.y, 0.0f);
        EXPECT_LE(q.max.y, a.size.y);
        EXPECT_GE(q.uvMin.x, 0.0f);
        EXPECT_LE(q.uvMax.x, 1.0f);
        EXPECT_GE(q.uvMin.y, 0.0f);
        EXPECT_LE(q.uvMax.y, 1.0f);
        // Same size on screen as in the atlas: drawn one to one.
        EXPECT_FLOAT_EQ(q.max.x - q.min.x, (q.uvMax.x - q.uvMin.x) * small->width());
        EXPECT_GT(ink(*small, q), 255 * 4);
    }
}

TEST(FontAtlas, LinesBreakAtNewlinesAndEachIsCentredUnderTheWidest) {
    auto regular = face(kRegular);
    ASSERT_TRUE(regular);
    auto atlas = GlyphAtlas::bake(*regular, 24);
    ASSERT_TRUE(atlas);
    TextLayout one = atlas->layout("Best");
    TextLayout ab = atlas->layout("ab");
    TextLayout two = atlas->layout("ab\nBest");
    EXPECT_EQ(two.size.x, one.size.x) << "the widest line";
    EXPECT_GT(two.size.y, 1.9f * one.size.y);
    EXPECT_LT(two.size.y, 2.5f * one.size.y);
    ASSERT_EQ(two.glyphs.size(), 6u);
    EXPECT_EQ(two.glyphs[2].min.x, one.glyphs[0].min.x) << "the widest line starts where it does alone";
    EXPECT_GT(two.glyphs[2].min.y, two.glyphs[0].max.y - 2.0f);
    // The short line: as much room left of it as right of it, within a pixel's rounding.
    const float left = two.glyphs[0].min.x - ab.glyphs[0].min.x;
    const float right = two.size.x - (left + ab.size.x);
    EXPECT_GT(left, 0.0f);
    EXPECT_LE(std::abs(left - right), 1.0f) << "left " << left << ", right " << right;
    EXPECT_EQ(two.glyphs[1].min.x - two.glyphs[0].min.x, ab.glyphs[1].min.x - ab.glyphs[0].min.x) << "moved as one";
}

TEST(FontAtlas, WhatTheAtlasLacksOrIsNotUtf8ShowsAsAQuestionMark) {
    auto regular = face(kRegular);
    ASSERT_TRUE(regular);
    auto atlas = GlyphAtlas::bake(*regular, 32);
    ASSERT_TRUE(atlas);
    TextLayout mark = atlas->layout("?");
    ASSERT_EQ(mark.glyphs.size(), 1u);
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a byte no UTF-8 sequence starts with", "\xff"},
        {"a sequence cut short by the end", "\xe2\x82"},
        {"a sequence broken by an ASCII byte", std::string("\xc3") + "?"},
        {"a character beyond Latin-1", "\xe4\xb8\xad"},
    };
    for (const Case& c : cases) {
        TextLayout l = atlas->layout(c.text);
        ASSERT_FALSE(l.glyphs.empty()) << c.what;
        EXPECT_EQ(l.glyphs[0].uvMin, mark.glyphs[0].uvMin) << c.what;
    }
    // Latin-1 is in the atlas.
    TextLayout accented = atlas->layout("\xc3\xa9");
    ASSERT_EQ(accented.glyphs.size(), 1u);
    EXPECT_NE(accented.glyphs[0].uvMin, mark.glyphs[0].uvMin);
    EXPECT_NE(accented.glyphs[0].uvMin, atlas->layout("e").glyphs[0].uvMin);
    EXPECT_EQ(atlas->layout("").size, Vec2(0.0f));
}

TEST(FontAtlas, PairsArePulledTogetherAndTheBoldFaceIsWider) {
    auto regular = face(kRegular);
    auto bold = face(kBold);
    ASSERT_TRUE(regular && bold);
    auto r = GlyphAtlas::bake(*regular, 40);
    auto b = GlyphAtlas::bake(*bold, 40);
    ASSERT_TRUE(r && b);
    EXPECT_LT(r->layout("AV").size.x, r->layout("A").size.x + r->layout("V").size.x - 1.0f);
    EXPECT_GT(b->layout("LEVEL 1").size.x, r->layout("LEVEL 1").size.x + 4.0f);
}

long inkOf(const GlyphAtlas& atlas) {
    long sum = 0;
    for (size_t i = 0; i < static_cast<size_t>(atlas.width() * atlas.height()); ++i) sum += atlas.pixels()[i];
    return sum;
}

// The pixels under a glyph rectangle of a layout, row by row.
std::vector<uint8_t> cellOf(const GlyphAtlas& atlas, const GlyphQuad& q) {
    std::vector<uint8_t> out;
    int x0 = static_cast<int>(std::lround(q.uvMin.x * atlas.width())), x1 = static_cast<int>(std::lround(q.uvMax.x * atlas.width()));
    int y0 = static_cast<int>(std::lround(q.uvMin.y * atlas.height())), y1 = static_cast<int>(std::lround(q.uvMax.y * atlas.height()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.push_back(atlas.pixels()[static_cast<size_t>(y * atlas.width() + x)]);
    return out;
}

// Glyphs are drawn when a text first uses them, into an atlas that grows as they come: whatever
// the order of the texts, each looks as the font library's packer draws it, and a screen's few
// glyphs take a small atlas.
TEST(FontAtlas, AGlyphIsDrawnWhenATextFirstUsesItAndTheAtlasGrowsToHoldWhatIsAskedFor) {
    auto regular = face(kRegular);
    ASSERT_TRUE(regular);
    auto atlas = GlyphAtlas::bake(*regular, 32);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(inkOf(*atlas), 0) << "nothing drawn before a text asks";
    EXPECT_TRUE(atlas->takeChanged().empty());

    TextLayout ab = atlas->layout("AB");
    ASSERT_EQ(ab.glyphs.size(), 2u);
    AtlasRegion changed = atlas->takeChanged();
    ASSERT_FALSE(changed.empty());
    long inside = 0;
    for (const GlyphQuad& q : ab.glyphs) {
        inside += ink(*atlas, q);
        // The region named as changed holds both glyphs.
        EXPECT_LE(changed.x, q.uvMin.x * atlas->width());
        EXPECT_LE(changed.y, q.uvMin.y * atlas->height());
        EXPECT_GE(changed.x + changed.width, q.uvMax.x * atlas->width());
        EXPECT_GE(changed.y + changed.height, q.uvMax.y * atlas->height());
    }
    EXPECT_EQ(inside, inkOf(*atlas)) << "only the glyphs asked for are drawn";
    atlas->layout("BA B");
    EXPECT_TRUE(atlas->takeChanged().empty()) << "drawn glyphs are not drawn again";
    atlas->layout("LEVEL 1");
    const long labelArea = static_cast<long>(atlas->width()) * atlas->height();
    const unsigned labelGeneration = atlas->generation();

    // Every glyph, asked for in two parts, each of which grows the atlas part way through its own
    // layout, against the packer drawing both ranges in one go.
    std::string latin1;
    for (int c = 0xA0; c <= 0xFF; ++c) {
        latin1 += static_cast<char>(0xC0 | (c >> 6));
        latin1 += static_cast<char>(0x80 | (c & 0x3F));
    }
    std::string ascii;
    for (char c = 126; c >= 32; --c) ascii += c;
    TextLayout l1 = atlas->layout(latin1);
    const unsigned afterLatin1 = atlas->generation();
    EXPECT_GT(afterLatin1, labelGeneration) << "grown for the rest of Latin-1";
    TextLayout as = atlas->layout(ascii);
    EXPECT_GT(atlas->generation(), afterLatin1) << "grown for ASCII";
    EXPECT_LE(labelArea * 4, static_cast<long>(atlas->width()) * atlas->height()) << "a label's glyphs take a small atlas";
    AtlasRegion all = atlas->takeChanged();
    EXPECT_EQ(all.x, 0);
    EXPECT_EQ(all.width, atlas->width()) << "a grown atlas is sent whole";

    const int w = 512, h = 512;
    std::vector<uint8_t> packed(static_cast<size_t>(w * h));
    stbtt_pack_context pc;
    ASSERT_TRUE(stbtt_PackBegin(&pc, packed.data(), w, h, 0, 1, nullptr));
    stbtt_PackSetOversampling(&pc, 1, 1);
    std::vector<stbtt_packedchar> chars(95 + 96);
    ASSERT_TRUE(stbtt_PackFontRange(&pc, regular->data(), 0, STBTT_POINT_SIZE(32.0f), 32, 95, chars.data()));
    ASSERT_TRUE(stbtt_PackFontRange(&pc, regular->data(), 0, STBTT_POINT_SIZE(32.0f), 160, 96, chars.data() + 95));
    stbtt_PackEnd(&pc);
    auto reference = [&](uint32_t cp) {
        const stbtt_packedchar& ref = chars[cp < 127 ? cp - 32 : cp - 160 + 95];
        std::vector<uint8_t> out;
        for (int y = ref.y0; y < ref.y1; ++y)
            for (int x = ref.x0; x < ref.x1; ++x) out.push_back(packed[static_cast<size_t>(y * w + x)]);
        return std::make_pair(out, Vec2(ref.xoff2 - ref.xoff, ref.yoff2 - ref.yoff));
    };
    // Each text's own layout, its later glyphs having grown the atlas, still points at every glyph.
    auto expectAsPacked = [&](const TextLayout& layout, const std::vector<uint32_t>& inked) {
        ASSERT_EQ(layout.glyphs.size(), inked.size());
        for (size_t i = 0; i < inked.size(); ++i) {
            auto [cell, size] = reference(inked[i]);
            EXPECT_EQ(cellOf(*atlas, layout.glyphs[i]), cell) << "U+" << std::hex << inked[i];
            EXPECT_EQ(layout.glyphs[i].max - layout.glyphs[i].min, size) << "U+" << std::hex << inked[i];
        }
    };
    std::vector<uint32_t> inkedLatin1, inkedAscii;
    for (uint32_t c = 0xA0; c <= 0xFF; ++c)
        if (c != 0xA0) inkedLatin1.push_back(c);  // the no-break space has no ink
    for (uint32_t c = 126; c > 32; --c) inkedAscii.push_back(c);
    expectAsPacked(atlas->layout(latin1), inkedLatin1);
    expectAsPacked(as, inkedAscii);
    if (l1.glyphs.size() == inkedLatin1.size()) {
        // Laid out before ASCII grew the atlas again: its coordinates are those of a smaller atlas.
        EXPECT_NE(l1.glyphs.back().uvMax, atlas->layout(latin1).glyphs.back().uvMax);
    }
}

// Every character the atlas holds, each pair of them, laid out and drawn.
std::string everyCharacter() {
    std::string all;
    for (int c = 32; c <= 126; ++c) all += static_cast<char>(c);
    for (int c = 0xA0; c <= 0xFF; ++c) {
        all += static_cast<char>(0xC0 | (c >> 6));
        all += static_cast<char>(0x80 | (c & 0x3F));
    }
    return all;
}

void expectSameLayout(const TextLayout& a, const TextLayout& b, const std::string& text) {
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size()) << text;
    EXPECT_EQ(a.size, b.size) << text;
    for (size_t i = 0; i < a.glyphs.size(); ++i) {
        EXPECT_EQ(a.glyphs[i].min, b.glyphs[i].min) << text << " glyph " << i;
        EXPECT_EQ(a.glyphs[i].max, b.glyphs[i].max) << text << " glyph " << i;
        EXPECT_EQ(a.glyphs[i].uvMin, b.glyphs[i].uvMin) << text << " glyph " << i;
    }
}

// The page ships the fonts cut down by tools/web-fonts: every text the atlas can show must come
// out as with the full fonts, glyph for glyph, pixel for pixel, kerning pair for kerning pair.
TEST(FontAtlas, TheWebPagesCutDownFontsDrawEveryTextAsTheFullFontsDo) {
    TempFolder out;
    std::string command = std::string("'" VT_SOURCE_DATA_DIR "/../tools/web-fonts' '") + out.path().string() +
                          "' '" + kRegular + "' '" + kBold + "' >/dev/null";
    int status = std::system(command.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "no fontTools (tools/install-deps)";
    ASSERT_EQ(status, 0) << command;
    const std::string all = everyCharacter();
    for (const char* full : {kRegular, kBold}) {
        std::string cut = (out.path() / std::filesystem::path(full).filename()).string();
        EXPECT_LT(std::filesystem::file_size(cut), std::filesystem::file_size(full) / 10) << cut;
        auto a = face(full);
        auto b = face(cut.c_str());
        ASSERT_TRUE(a && b);
        for (int size : {13, 40}) {
            auto fullAtlas = GlyphAtlas::bake(*a, size);
            auto cutAtlas = GlyphAtlas::bake(*b, size);
            ASSERT_TRUE(fullAtlas && cutAtlas);
            ASSERT_EQ(fullAtlas->width(), cutAtlas->width());
            ASSERT_EQ(fullAtlas->height(), cutAtlas->height());
            EXPECT_EQ(fullAtlas->lineHeight(), cutAtlas->lineHeight());
            expectSameLayout(fullAtlas->layout(all), cutAtlas->layout(all), full);
            EXPECT_TRUE(std::equal(fullAtlas->pixels(), fullAtlas->pixels() + fullAtlas->width() * fullAtlas->height(),
                                   cutAtlas->pixels()))
                << full << " at " << size << " px: the glyphs are drawn differently";
        }
        // Kerning: each pair's advance, at a size where a unit of the font is visible.
        auto fullAtlas = GlyphAtlas::bake(*a, 200);
        auto cutAtlas = GlyphAtlas::bake(*b, 200);
        ASSERT_TRUE(fullAtlas && cutAtlas);
        int differ = 0;
        for (size_t i = 0; i < all.size(); i += (static_cast<unsigned char>(all[i]) < 0x80 ? 1 : 2)) {
            size_t li = static_cast<unsigned char>(all[i]) < 0x80 ? 1 : 2;
            for (size_t j = 0; j < all.size(); j += (static_cast<unsigned char>(all[j]) < 0x80 ? 1 : 2)) {
                size_t lj = static_cast<unsigned char>(all[j]) < 0x80 ? 1 : 2;
                std::string pair = all.substr(i, li) + all.substr(j, lj);
                if (fullAtlas->layout(pair).size != cutAtlas->layout(pair).size && differ++ < 5)
                    ADD_FAILURE() << full << ": the pair \"" << pair << "\" is spaced differently";
            }
        }
        EXPECT_EQ(differ, 0) << full;
    }
}

TEST(FontAtlas, FilesThatAreNotFontsAndSizesOutOfRangeAreRefused) {
    std::string error;
    EXPECT_FALSE(FontFace::load("/nonexistent/DejaVuSans.ttf", error));
    EXPECT_NE(error.find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << error;

    std::ifstream in(kRegular, std::ios::binary);
    std::vector<uint8_t> real((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(real.size(), 1000u);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'}},
        {"a font cut after its first kilobyte", std::vector<uint8_t>(real.begin(), real.begin() + 1000)},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(FontFace::fromBytes(c.bytes, error)) << c.what;
        EXPECT_EQ(error, "not a TrueType font") << c.what;
    }

    auto whole = FontFace::fromBytes(real, error);
    ASSERT_TRUE(whole) << error;
    EXPECT_FALSE(GlyphAtlas::bake(*whole, 0));
    EXPECT_FALSE(GlyphAtlas::bake(*whole, 257));
    EXPECT_TRUE(GlyphAtlas::bake(*whole, 256));
}

}  // namespace
}  // namespace vt
