/*
 * Looks up the player's texts with gettext, or hands back the English in the browser build, and
 * puts values into their numbered places. Translate first and fill afterwards: the catalogue is
 * searched for the bare pattern, so a text that already holds its values would not be found.
 */
#include "common/messages.h"

#ifndef __EMSCRIPTEN__
#include <libintl.h>

#include <clocale>
#endif

namespace vt {

#ifndef __EMSCRIPTEN__
const char* tr(const char* english) { return dgettext(kMessageDomain, english); }

const char* trn(const char* one, const char* many, unsigned long n) { return dngettext(kMessageDomain, one, many, n); }

void useMessageCatalogues(const std::string& folder) {
    // Without this the process stays in the "C" locale, where gettext returns every message id
    // untranslated.
    std::setlocale(LC_MESSAGES, "");
    bindtextdomain(kMessageDomain, folder.c_str());
    // The catalogue's texts come as UTF-8, which the text renderer draws, whatever the locale's codeset.
    bind_textdomain_codeset(kMessageDomain, "UTF-8");
}
#else
// The browser build has no gettext: every text is the English one.
const char* tr(const char* english) { return english; }

const char* trn(const char* one, const char* many, unsigned long n) { return n == 1 ? one : many; }

void useMessageCatalogues(const std::string&) {}
#endif

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t k = 0; k < pattern.size(); ++k) {
        // "{2} of {1}" with "9" and "4" gives "4 of 9". A number with no value, such as "{3}"
        // here, is copied as it stands.
        if (pattern[k] == '{' && k + 2 < pattern.size() && pattern[k + 2] == '}' && pattern[k + 1] >= '1' &&
            pattern[k + 1] <= '9') {
            auto index = static_cast<size_t>(pattern[k + 1] - '1');
            if (index < values.size()) {
                out += *(values.begin() + index);
                k += 2;
                continue;
            }
        }
        out += pattern[k];
    }
    return out;
}

std::string fill(std::string_view pattern, long long value) { return fill(pattern, {std::to_string(value)}); }

}  // namespace vt
