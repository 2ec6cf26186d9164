#include "render/text_cache.h"

#include "common/log.h"

namespace vt {

namespace {

// About two seconds of a busy screen: a size that comes back soon (a panel shown again) is not
// baked again, while one of a screen left behind does not stay.
constexpr int kAtlasIdleSweeps = 120;

}  // namespace

TextCache::~TextCache() {
    for (auto& [key, a] : atlases_)
        if (a.texture) glDeleteTextures(1, &a.texture);
}

bool TextCache::init(const std::string& regularPath, const std::string& boldPath, std::string& problem) {
    problem.clear();
    std::string why;
    regular_ = FontFace::load(regularPath, why);
    if (!regular_) {
        problem = why + "; no text is drawn";
        return false;
    }
    bold_ = FontFace::load(boldPath, why);
    if (!bold_) problem = why + "; bold text uses the regular face";
    return true;
}

TextCache::Atlas* TextCache::atlas(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    auto it = atlases_.find(key);
    if (it != atlases_.end()) return it->second.texture ? &it->second : nullptr;
    Atlas& a = atlases_[key];
    const FontFace& face = bold && bold_ ? *bold_ : *regular_;
    a.glyphs = GlyphAtlas::bake(face, pixelSize);
    if (!a.glyphs) {
        if (log_) log_->error("text: no glyphs at " + std::to_string(pixelSize) + " pixels");
        return nullptr;
    }
    glGenTextures(1, &a.texture);
    glBindTexture(GL_TEXTURE_2D, a.texture);
    // Glyphs are drawn at their own size on whole pixels; linear filtering only matters for a text
    // shrunk to fit its box.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Empty for now: the glyphs are drawn into the atlas as texts use them (see upload).
    sendWhole(a);
    return &a;
}

// The whole atlas into a texture of its size (bound by the caller).
void TextCache::sendWhole(Atlas& a) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.glyphs->width(), a.glyphs->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 a.glyphs->pixels());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    a.glyphs->takeChanged();
    a.generation = a.glyphs->generation();
}

void TextCache::upload(Atlas& a) {
    if (a.generation != a.glyphs->generation()) {
        // Grown: a texture of the new size, all of it sent again.
        ++growths_;
        glBindTexture(GL_TEXTURE_2D, a.texture);
        sendWhole(a);
        return;
    }
    AtlasRegion r = a.glyphs->takeChanged();
    if (r.empty()) return;
    glBindTexture(GL_TEXTURE_2D, a.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, a.glyphs->width());
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RED, GL_UNSIGNED_BYTE, a.glyphs->pixels());
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

const TextRun& TextCache::get(const std::string& text, int pixelSize, bool bold) {
    if (!regular_ || text.empty() || pixelSize <= 0) return empty_;
    Key key{text, pixelSize, bold};
    auto it = runs_.find(key);
    if (it != runs_.end()) {
        it->second.used = true;
        Atlas* a = atlas(pixelSize, bold);
        if (!a) return it->second.run;
        a->idleSweeps = 0;
        // Laid out before its atlas grew: its atlas coordinates are out of date.
        if (it->second.generation == a->glyphs->generation()) return it->second.run;
    }
    Entry& e = it != runs_.end() ? it->second : runs_[key];
    Atlas* a = atlas(pixelSize, bold);
    if (!a) return e.run;
    a->idleSweeps = 0;
    TextLayout layout = a->glyphs->layout(text);
    upload(*a);
    e.generation = a->glyphs->generation();
    e.run.texture = layout.glyphs.empty() ? 0 : a->texture;
    e.run.size = layout.size;
    e.run.vertices.clear();
    e.run.vertices.reserve(layout.glyphs.size() * 24);
    for (const GlyphQuad& q : layout.glyphs) {
        const float corners[6][4] = {{q.min.x, q.min.y, q.uvMin.x, q.uvMin.y}, {q.max.x, q.min.y, q.uvMax.x, q.uvMin.y},
                                     {q.max.x, q.max.y, q.uvMax.x, q.uvMax.y}, {q.min.x, q.min.y, q.uvMin.x, q.uvMin.y},
                                     {q.max.x, q.max.y, q.uvMax.x, q.uvMax.y}, {q.min.x, q.max.y, q.uvMin.x, q.uvMax.y}};
        for (const auto& c : corners) e.run.vertices.insert(e.run.vertices.end(), c, c + 4);
    }
    return e.run;
}

void TextCache::sweep() {
    for (auto it = runs_.begin(); it != runs_.end();) {
        if (!it->second.used) {
            it = runs_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    for (auto it = atlases_.begin(); it != atlases_.end();) {
        // A size that could not be baked stays, so it is not tried again every frame.
        if (it->second.texture && ++it->second.idleSweeps > kAtlasIdleSweeps) {
            glDeleteTextures(1, &it->second.texture);
            it = atlases_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace vt
