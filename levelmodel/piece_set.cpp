#include "levelmodel/piece_set.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <optional>

namespace vt {

namespace {

constexpr int kMaxOffset = 9;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<int> readInt(std::string_view s) {
    int value = 0;
    const char* end = s.data() + s.size();
    if (!s.empty() && s.front() == '+') return std::nullopt;  // from_chars takes no '+'; neither do we
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

std::vector<std::string_view> wordsOf(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        std::size_t start = i;
        while (i < s.size() && !isBlank(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

bool isEdgeConnected(const std::vector<BlockOffset>& blocks) {
    std::vector<bool> reached(blocks.size(), false);
    std::vector<std::size_t> todo{0};
    reached[0] = true;
    while (!todo.empty()) {
        BlockOffset b = blocks[todo.back()];
        todo.pop_back();
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            int d = std::abs(blocks[k].x - b.x) + std::abs(blocks[k].z - b.z);
            if (!reached[k] && d == 1) {
                reached[k] = true;
                todo.push_back(k);
            }
        }
    }
    return std::all_of(reached.begin(), reached.end(), [](bool r) { return r; });
}

}  // namespace

SpawnSlotKind spawnSlotOf(std::string_view entry) {
    if (entry == kLongDxEntry) return SpawnSlotKind::LongDx;
    if (entry == kLongSxEntry) return SpawnSlotKind::LongSx;
    return SpawnSlotKind::Ordinary;
}

TextResult<PieceSet> PieceSet::parse(std::string_view text) {
    std::map<int, PieceTemplate> byIndex;
    int lineNumber = 0;
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);

        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        auto fail = [&](const std::string& why) {
            return TextResult<PieceSet>::failure("piece set line " + std::to_string(lineNumber) + ": " + why);
        };

        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return fail("expected \"index: x,z x,z ...\"");
        std::optional<int> index = readInt(trimmed(line.substr(0, colon)));
        if (!index || *index < 0) return fail("template index must be a whole number from 0");
        if (byIndex.count(*index)) return fail("template " + std::to_string(*index) + " is listed twice");

        PieceTemplate piece;
        for (std::string_view word : wordsOf(line.substr(colon + 1))) {
            std::size_t comma = word.find(',');
            std::optional<int> x = comma == std::string_view::npos ? std::nullopt : readInt(word.substr(0, comma));
            std::optional<int> z = comma == std::string_view::npos ? std::nullopt : readInt(word.substr(comma + 1));
            if (!x || !z) return fail("block \"" + std::string(word) + "\" is not x,z");
            // A piece must fit on the 10 x 10 board; the bound also keeps offset sums far from overflow.
            if (*x < -kMaxOffset || *x > kMaxOffset || *z < -kMaxOffset || *z > kMaxOffset)
                return fail("block " + std::string(word) + " lies beyond the board (offsets run from -9 to 9)");
            BlockOffset block{*x, *z};
            if (std::find(piece.blocks.begin(), piece.blocks.end(), block) != piece.blocks.end())
                return fail("block " + std::string(word) + " is listed twice");
            piece.blocks.push_back(block);
        }
        if (piece.blocks.empty()) return fail("template " + std::to_string(*index) + " has no blocks");
        if (std::find(piece.blocks.begin(), piece.blocks.end(), BlockOffset{0, 0}) == piece.blocks.end())
            return fail("template " + std::to_string(*index) + " lacks its root block 0,0");
        if (!isEdgeConnected(piece.blocks))
            return fail("the blocks of template " + std::to_string(*index) + " are not joined edge to edge");
        byIndex.emplace(*index, std::move(piece));
    }

    PieceSet set;
    for (auto& [index, piece] : byIndex) {
        if (index != set.size())
            return TextResult<PieceSet>::failure("piece set has no template " + std::to_string(set.size()) +
                                                 "; templates must be numbered from 0 without gaps");
        set.templates_.push_back(std::move(piece));
    }
    if (set.templates_.empty()) return TextResult<PieceSet>::failure("piece set holds no templates");
    return TextResult<PieceSet>::success(std::move(set));
}

}  // namespace vt
