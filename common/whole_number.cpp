/*
 * Reads an int32 in one pass over white space, sign, digits and white space again, and accepts it
 * only if that reaches the end of the text.
 */
#include "common/whole_number.h"

namespace vt {

namespace {
bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

std::optional<int32_t> parseWholeNumber(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && isWhiteSpace(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::size_t digitsStart = pos;
    int64_t value = 0;
    // 2147483648, one above INT32_MAX, since the digits are summed without their sign:
    // "-2147483648" is valid, while the same digits without the minus fail the last range check.
    constexpr int64_t kLimit = -static_cast<int64_t>(INT32_MIN);
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        if (value > kLimit) return std::nullopt;  // stops long digit runs before they overflow
        ++pos;
    }
    // Refuses "", "+" and "- 5".
    if (pos == digitsStart) return std::nullopt;
    while (pos < text.size() && isWhiteSpace(text[pos])) ++pos;
    if (pos != text.size()) return std::nullopt;
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace vt
