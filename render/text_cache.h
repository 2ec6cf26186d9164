#pragma once
// Text for the overlay: one glyph atlas texture per (pixel size, weight) in use, from the font
// files the front end names (see font_atlas.h), its glyphs drawn in as texts first use them (the
// texture made anew when the atlas grows), and each distinct (text, size, weight)
// laid out once into glyph rectangles while it is in use. Atlases and layouts not asked for in a
// while are let go.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/math.h"
#include "render/font_atlas.h"

namespace vt {

class Log;

struct TextRun {
    GLuint texture = 0;  // the atlas; 0 when there is nothing to draw
    Vec2 size{0.0f};     // pixels
    // Two triangles per glyph, x, y (pixels from the text's top left), u, v per corner.
    std::vector<float> vertices;
};

class TextCache {
public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False when the regular face cannot be loaded; text is then not drawn. A missing bold face is
    // replaced by the regular one. What went wrong is in problem either way (empty when nothing
    // did). Needs a current GL context from here on.
    bool init(const std::string& regularPath, const std::string& boldPath, std::string& problem);
    // Where a size whose glyphs cannot be baked is told (once per size); null for nowhere.
    void setLog(Log* log) { log_ = log; }
    // The run of a text; an empty run for empty text or when the fonts are missing.
    const TextRun& get(const std::string& text, int pixelSize, bool bold);
    // Frees the layouts not asked for since the previous call, and the atlases no layout used for
    // a few seconds of drawn frames; called once per drawn frame.
    void sweep();
    size_t size() const { return runs_.size(); }
    // How many times an atlas has grown (its glyphs then move in its texture, and every run laid
    // out in it before is laid out again when next asked for).
    unsigned growths() const { return growths_; }
    size_t atlases() const { return atlases_.size(); }

private:
    struct Atlas {
        std::unique_ptr<GlyphAtlas> glyphs;
        GLuint texture = 0;
        int idleSweeps = 0;
        unsigned generation = 0;  // of the atlas when the texture was last made
    };
    struct Entry {
        TextRun run;
        bool used = true;
        unsigned generation = 0;  // of its atlas when laid out
    };
    using Key = std::tuple<std::string, int, bool>;
    Atlas* atlas(int pixelSize, bool bold);
    // Brings the atlas's texture up to date with the glyphs drawn into it since.
    void upload(Atlas& a);
    void sendWhole(Atlas& a);

    Log* log_ = nullptr;
    std::unique_ptr<FontFace> regular_;
    std::unique_ptr<FontFace> bold_;
    std::map<std::pair<int, bool>, Atlas> atlases_;
    std::map<Key, Entry> runs_;
    TextRun empty_;
    unsigned growths_ = 0;
};

}  // namespace vt
