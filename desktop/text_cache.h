#pragma once
// Text as textures: each distinct (text, pixel size, weight) is rendered once with SDL_ttf and
// kept while it is in use, so a label costs a texture upload only when its text changes.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include <GLES3/gl3.h>

#include "engine/math.h"

struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): the font library's own name

namespace vt {

class Log;

struct TextTexture {
    GLuint texture = 0;
    Vec2 size{0.0f};  // pixels
};

class TextCache {
public:
    TextCache(Log* log) : log_(log) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False when the fonts cannot be opened; text is then not drawn (logged once).
    bool init();
    // The texture of a text; an empty texture for empty text or when the fonts are missing.
    const TextTexture& get(const std::string& text, int pixelSize, bool bold);
    // Frees the textures not asked for since the previous call; called once per drawn frame.
    void sweep();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        TextTexture tex;
        bool used = true;
    };
    using Key = std::tuple<std::string, int, bool>;
    _TTF_Font* font(int pixelSize, bool bold);

    Log* log_;
    bool ready_ = false;
    std::map<Key, Entry> entries_;
    std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
    TextTexture empty_;
};

}  // namespace vt
