#include "levelmodel/level_text.h"

#include "common/whole_number.h"

namespace vt {

namespace {

std::vector<std::string> splitAt(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

constexpr std::size_t kGridParts = kBoardSize;
constexpr std::size_t kPieceLinePart = kBoardSize;

}  // namespace

std::vector<std::string> splitParts(std::string_view text) {
    std::vector<std::string> parts = splitAt(text, '\n');
    if (parts.size() <= kGridParts) parts = splitAt(text, ' ');
    return parts;
}

GridRead readGrid(const std::vector<std::string>& parts) {
    GridRead read;
    if (parts.size() < kGridParts) {
        read.error = "level text has " + std::to_string(parts.size()) + " part(s), needs 10 grid lines";
        return read;
    }
    for (int i = 0; i < kBoardSize; ++i) {
        int lineIndex = kBoardSize - 1 - i;
        const std::string& line = parts[static_cast<std::size_t>(lineIndex)];
        if (line.size() < static_cast<std::size_t>(kBoardSize)) {
            read.error = "grid line " + std::to_string(lineIndex) + " has " + std::to_string(line.size()) +
                         " character(s), needs 10";
            return read;
        }
        for (int j = 0; j < kBoardSize; ++j)
            read.raised[i][j] = line[static_cast<std::size_t>(kBoardSize - 1 - j)] == '1';
    }
    return read;
}

std::optional<std::vector<std::string>> pieceEntries(const std::vector<std::string>& parts) {
    if (parts.size() <= kPieceLinePart) return std::nullopt;
    return splitAt(parts[kPieceLinePart], ',');
}

std::optional<int> parseEntry(std::string_view entry) { return parseWholeNumber(entry); }

TextResult<LevelDefinition> parseLevel(std::string_view text) {
    std::vector<std::string> parts = splitParts(text);
    GridRead grid = readGrid(parts);
    if (!grid.complete()) return TextResult<LevelDefinition>::failure(grid.error);
    std::optional<std::vector<std::string>> entries = pieceEntries(parts);
    if (!entries) return TextResult<LevelDefinition>::failure("level text has no piece line");
    return TextResult<LevelDefinition>::success(LevelDefinition{grid.raised, std::move(*entries)});
}

std::string formatLevel(const LevelDefinition& level) {
    std::string text;
    for (int r = 0; r < kBoardSize; ++r) {
        for (int c = 0; c < kBoardSize; ++c) text += level.raised[kBoardSize - 1 - r][kBoardSize - 1 - c] ? '1' : '0';
        text += '\n';
    }
    for (std::size_t k = 0; k < level.entries.size(); ++k) {
        if (k > 0) text += ',';
        text += level.entries[k];
    }
    text += '\n';
    return text;
}

}  // namespace vt
