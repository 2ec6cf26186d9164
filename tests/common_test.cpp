#include <gtest/gtest.h>

#include <optional>

#include "common/whole_number.h"

namespace vt {
namespace {

TEST(WholeNumber, OneSignDigitsAndWhiteSpaceAroundOnly) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    for (Case c : {Case{"8", 8}, Case{" \t12\r\n", 12}, Case{"+7", 7}, Case{"-3", -3}, Case{"007", 7},
                   Case{"2147483647", INT32_MAX}, Case{"-2147483648", INT32_MIN}, Case{"", std::nullopt},
                   Case{"  ", std::nullopt}, Case{"-", std::nullopt}, Case{"+-5", std::nullopt},
                   Case{"-+5", std::nullopt}, Case{"1 2", std::nullopt}, Case{"1.5", std::nullopt},
                   Case{"0x10", std::nullopt}, Case{"2147483648", std::nullopt},
                   Case{"-2147483649", std::nullopt}, Case{"99999999999999999999999", std::nullopt}}) {
        EXPECT_EQ(parseWholeNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace vt
