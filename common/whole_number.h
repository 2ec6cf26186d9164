#pragma once
// The one reader of a whole number in outside text (level piece entries, remote values): decimal
// digits with one optional leading sign and white space (space, tab, line breaks) before and after.
// Anything else, an empty text or a value beyond int32 is no number: the caller picks the fallback.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vt {

std::optional<int32_t> parseWholeNumber(std::string_view text);

}  // namespace vt
