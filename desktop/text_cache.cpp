/*
 * Renders text through SDL_ttf into GL textures and keeps them by text, size and weight. Each
 * get() marks its entry as used; sweep() deletes the entries without a mark and clears the others,
 * while fonts stay open until the destructor. A GL context must be current whenever a texture is
 * made or deleted, the destructor included.
 */
#include "desktop/text_cache.h"

#include <cstdio>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/log.h"

namespace vt {

TextCache::~TextCache() {
    for (auto& [key, e] : entries_)
        if (e.tex.texture) glDeleteTextures(1, &e.tex.texture);
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

bool TextCache::init() {
    if (TTF_Init() != 0) {
        if (log_) log_->error(std::string("text: ") + TTF_GetError());
        return false;
    }
    // Set before the font is tried, so the destructor balances TTF_Init even when init() returns
    // false below.
    ready_ = true;
    // Open one size now so a missing font shows up at start-up rather than on the first label.
    if (!font(32, false)) {
        if (log_) log_->error(std::string("text: cannot open ") + VT_FONT_REGULAR + ": " + TTF_GetError());
        return false;
    }
    return true;
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? VT_FONT_BOLD : VT_FONT_REGULAR, pixelSize);
    // The bold face may be missing where the regular one is present.
    if (!f && bold) f = TTF_OpenFont(VT_FONT_REGULAR, pixelSize);
    // A null is stored too: a font that failed to open is not tried again for that size and
    // weight.
    fonts_[key] = f;
    return f;
}

// The reference points into a map node: adding other texts leaves it valid, but it dies when
// sweep() erases the entry, so don't hold it across frames.
const TextTexture& TextCache::get(const std::string& text, int pixelSize, bool bold) {
    if (!ready_ || text.empty() || pixelSize <= 0) return empty_;
    Key key{text, pixelSize, bold};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.used = true;
        return it->second.tex;
    }
    // The entry exists before rendering starts, so a failure below leaves texture 0 cached and is
    // not repeated on every frame that asks for the text.
    Entry& e = entries_[key];
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return e.tex;
    const SDL_Color white{255, 255, 255, 255};
    // Wrapping only at line breaks (width 0) keeps multi-line labels as the game wrote them.
    SDL_Surface* rendered = text.find('\n') == std::string::npos
                                ? TTF_RenderUTF8_Blended(f, text.c_str(), white)
                                : TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
    if (!rendered) return e.tex;
    // RGBA in memory order is what GL_RGBA with GL_UNSIGNED_BYTE reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return e.tex;
    glGenTextures(1, &e.tex.texture);
    glBindTexture(GL_TEXTURE_2D, e.tex.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Surface rows may be padded, and GL counts the row length in pixels: a 10 pixel wide text
    // with a pitch of 48 bytes gives 12. It goes back to 0 afterwards so that later uploads read
    // tightly packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    e.tex.size = Vec2(static_cast<float>(rgba->w), static_cast<float>(rgba->h));
    SDL_FreeSurface(rgba);
    return e.tex;
}

// A text last asked for in frame 1 survives that frame's sweep with its mark cleared, and goes in
// the sweep of frame 2.
void TextCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            if (it->second.tex.texture) glDeleteTextures(1, &it->second.tex.texture);
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace vt
