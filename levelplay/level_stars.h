#pragma once
// Stars for a solve, one to three, by rules a player can keep in mind: three for a solve without a
// hint or a refused drop, two for one with at most one hint and at most three refused drops, one
// for any other solve. The best stars of each numbered level are kept as a document of their own
// ("stars"), beside the statistics, which it never touches.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "common/text_result.h"

namespace vt {

inline constexpr int kMaxStars = 3;
// Refused drops a two-star solve may have.
inline constexpr int kTwoStarRefusals = 3;

int starsFor(int hints, int refused);

class LevelStars {
public:
    // Reads the document; a message on a text that is not one (nothing is half read).
    static TextResult<LevelStars> parse(std::string_view text);
    std::string toJson() const;

    // Keeps stars for the numbered level if they beat its best; true when they did.
    bool record(int32_t level, int stars);
    int best(int32_t level) const;  // 0 for a level never solved
    int total() const;              // the best stars of every level, added up

private:
    std::map<int32_t, int> best_;
};

}  // namespace vt
