#pragma once
// The player's texts. Each is written in English where it is used, wrapped in tr(); the English is
// its message id, so without a catalogue for the player's language the game shows English. The
// catalogues are gettext's: <folder>/<language>/LC_MESSAGES/voxtangle.mo, with po/voxtangle.pot
// (made from the sources by tools/update-pot) as the template a translator starts from.
// Log lines, stored keys and the game's own fixed names (the level label's "DAILY", "QUIT"...) are
// not player texts of this kind and stay as they are.
#include <initializer_list>
#include <string>
#include <string_view>

namespace vt {

inline constexpr const char* kMessageDomain = "voxtangle";

// The text in the player's language.
const char* tr(const char* english);
// The form for n of a text with a singular and a plural ("{1} day", "{1} days").
const char* trn(const char* one, const char* many, unsigned long n);
// Marks a text for the catalogue where it is translated later, with tr(), as in a table of texts.
constexpr const char* trNoop(const char* english) { return english; }

// The pattern with {1}, {2}... replaced by the values, so a translation may put them anywhere.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);
std::string fill(std::string_view pattern, long long value);

// Takes the player's language from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and reads
// catalogues from folder. Only the messages category is set: numbers and dates stay as they are.
void useMessageCatalogues(const std::string& folder);

}  // namespace vt
