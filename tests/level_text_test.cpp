/*
 * Checks how a level text becomes a board and a list of pieces, and how the piece templates are
 * read. A text is split into parts by line feeds, or by spaces when that gives too few; the first
 * ten parts make the grid and the eleventh holds the pieces. The tests call these stages one by
 * one and also through parseLevel, which runs them together. Entries stay as written, and their
 * number and spawn slot are worked out from that text separately. Most level tests start from a
 * fresh grid of zeros and change only what they are about, so they share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levelmodel/level_text.h"
#include "levelmodel/piece_set.h"

namespace vt {
namespace {

// Ten grid lines, all down except the ones given as (line, character).
std::vector<std::string> downGrid() { return std::vector<std::string>(10, "0000000000"); }

// Puts the separator between parts only, so n parts hold n - 1 of them and the text doesn't end in
// one. The tests that count parts rely on this.
std::string join(const std::vector<std::string>& parts, char separator) {
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k) text += (k ? std::string(1, separator) : "") + parts[k];
    return text;
}

// Used beside checks of single cells, to show that nothing else was raised as well.
int raisedCount(const RaisedGrid& grid) {
    int n = 0;
    for (const auto& row : grid)
        for (bool cell : row) n += cell;
    return n;
}

// Thirteen lines joined by twelve line feeds give back thirteen parts, the empty one included.
// Only the part at index 10 is read for pieces.
TEST(LevelText, LineFeedFormKeepsEveryPartAndIgnoresWhatFollowsThePieceLine) {
    std::vector<std::string> lines = downGrid();
    lines.push_back("3,10,2,5");
    lines.push_back("");
    lines.push_back("extra line");
    std::vector<std::string> parts = splitParts(join(lines, '\n'));
    ASSERT_EQ(parts.size(), 13u);
    EXPECT_EQ(parts[10], "3,10,2,5");
    EXPECT_EQ(pieceEntries(parts), (std::vector<std::string>{"3", "10", "2", "5"}));
}

// Without a line feed the whole text is a single part, so it is split again at the spaces, which
// gives the eleven parts needed.
TEST(LevelText, OneLineWithSpacesUsesTheSpaceForm) {
    std::vector<std::string> lines = downGrid();
    lines[0] = "1111111111";
    lines.push_back("4,6");
    TextResult<LevelDefinition> level = parseLevel(join(lines, ' '));
    ASSERT_TRUE(level) << level.error();
    EXPECT_EQ(level->entries, (std::vector<std::string>{"4", "6"}));
    EXPECT_EQ(raisedCount(level->raised), 10);
}

TEST(LevelText, TenLineFeedPartsSwitchToTheSpaceForm) {
    // The piece line after a space on the tenth line: 10 parts by line feeds, so spaces decide.
    std::vector<std::string> lines = downGrid();
    // The only space stands before "4,6", so the space form has two parts: the ten grid lines with
    // their line feeds still inside, and the pieces.
    std::string text = join(lines, '\n') + " 4,6";
    std::vector<std::string> parts = splitParts(text);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1], "4,6");
    EXPECT_FALSE(readGrid(parts).complete());

    // Ten grid lines and no piece line: one space part, so not even the grid is there.
    parts = splitParts(join(lines, '\n'));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_FALSE(readGrid(parts).complete());

    // Exactly ten parts in the space form: the grid reads, then the piece line is missing.
    lines[4] = "1111111111";
    parts = splitParts(join(lines, ' '));
    ASSERT_EQ(parts.size(), 10u);
    GridRead grid = readGrid(parts);
    EXPECT_TRUE(grid.complete()) << grid.error;
    EXPECT_EQ(raisedCount(grid.raised), 10);
    // No value, which differs from the single empty entry of a piece line that is there but empty.
    EXPECT_FALSE(pieceEntries(parts).has_value());
    TextResult<LevelDefinition> level = parseLevel(join(lines, ' '));
    ASSERT_FALSE(level);
    EXPECT_NE(level.error().find("piece line"), std::string::npos);
}

TEST(LevelText, EmptyPartsCount) {
    std::vector<std::string> parts = splitParts("\n\n");
    EXPECT_EQ(parts, (std::vector<std::string>{"\n\n"}));  // 3 line-feed parts are too few: one space part
    // Eleven line feeds make twelve empty parts, enough to stay with the line-feed form.
    parts = splitParts(std::string(11, '\n'));
    EXPECT_EQ(parts.size(), 12u);
    GridRead grid = readGrid(parts);
    EXPECT_FALSE(grid.complete());
    EXPECT_NE(grid.error.find("grid line 9"), std::string::npos);
}

TEST(LevelText, CarriageReturnsBeforeLineFeedsReadTheSame) {
    std::vector<std::string> lines = downGrid();
    lines[3] = "0101010101";
    lines[9] = "1000000001";
    lines.push_back("7,8");
    std::vector<std::string> crlf;
    // The carriage return becomes the eleventh character of a grid line, past the ten that are
    // read, so the board doesn't change.
    for (const std::string& line : lines) crlf.push_back(line + "\r");
    TextResult<LevelDefinition> plain = parseLevel(join(lines, '\n') + "\n");
    TextResult<LevelDefinition> dos = parseLevel(join(crlf, '\n') + "\n");
    ASSERT_TRUE(plain && dos);
    EXPECT_EQ(plain->raised, dos->raised);
    // The piece line keeps its carriage return: "8\r" is not the text "8".
    EXPECT_EQ(dos->entries, (std::vector<std::string>{"7", "8\r"}));
}

TEST(LevelText, CharactersMapToCellsFromTheFarCorner) {
    struct Case {
        int line, character, i, j;
    };
    for (Case c : {Case{0, 0, 9, 9}, Case{0, 9, 9, 0}, Case{9, 0, 0, 9}, Case{9, 9, 0, 0}, Case{2, 7, 7, 2}}) {
        std::vector<std::string> lines = downGrid();
        lines[c.line][c.character] = '1';
        GridRead grid = readGrid(lines);
        ASSERT_TRUE(grid.complete());
        EXPECT_TRUE(grid.raised[c.i][c.j]) << "line " << c.line << " char " << c.character;
        EXPECT_EQ(raisedCount(grid.raised), 1);
    }
}

TEST(LevelText, OnlyTheCharacterOneRaisesAndCharactersAfterTheTenthAreIgnored) {
    std::vector<std::string> lines(10, "2 x0O-l!Ia1111");
    lines[0] = "1111111111";
    GridRead grid = readGrid(lines);
    ASSERT_TRUE(grid.complete());
    EXPECT_EQ(raisedCount(grid.raised), 10);
    for (int j = 0; j < 10; ++j) EXPECT_TRUE(grid.raised[9][j]);
}

TEST(LevelText, AShortGridLineStopsTheGridWhereTheBoardMeetsIt) {
    // Line 9 is applied first (cells 0,*), then line 8 and so on: a short line 6 leaves lines 9..7 raised.
    std::vector<std::string> lines(10, "1111111111");
    lines[6] = "111111111";
    GridRead grid = readGrid(lines);
    EXPECT_FALSE(grid.complete());
    EXPECT_NE(grid.error.find("grid line 6"), std::string::npos);
    EXPECT_EQ(raisedCount(grid.raised), 30);
    EXPECT_TRUE(grid.raised[2][0]);
    EXPECT_FALSE(grid.raised[3][9]);

    lines.resize(9);
    grid = readGrid(lines);
    EXPECT_FALSE(grid.complete());
    EXPECT_EQ(raisedCount(grid.raised), 0);
}

TEST(LevelText, EntriesAreKeptAsWrittenAndParsedAsSignedIntegers) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Space around the number and one sign are accepted, while text inside or after it and values
    // outside int are refused. The smallest int is written as a subtraction because 2147483648
    // itself doesn't fit an int.
    for (Case c : {Case{"02", 2}, Case{"10\r", 10}, Case{" 10\r", 10}, Case{"\t+7 ", 7}, Case{"-3", -3},
                   Case{"2147483647", 2147483647}, Case{"-2147483648", -2147483647 - 1}, Case{"", std::nullopt},
                   Case{"x", std::nullopt}, Case{" ", std::nullopt}, Case{"+", std::nullopt},
                   Case{"1 2", std::nullopt}, Case{"3x", std::nullopt}, Case{"--1", std::nullopt},
                   Case{"2147483648", std::nullopt}, Case{"99999999999999999999", std::nullopt}}) {
        EXPECT_EQ(parseEntry(c.text), c.value) << '"' << c.text << '"';
    }
    // The slot follows the exact text, not the number. "02" parses to 2 and "10\r" to 10, yet both
    // are ordinary, so an entry must not be trimmed or rewritten before this call.
    EXPECT_EQ(spawnSlotOf("10"), SpawnSlotKind::LongDx);
    EXPECT_EQ(spawnSlotOf("2"), SpawnSlotKind::LongSx);
    EXPECT_EQ(spawnSlotOf("02"), SpawnSlotKind::Ordinary);
    EXPECT_EQ(spawnSlotOf("10\r"), SpawnSlotKind::Ordinary);
}

TEST(LevelText, AnEmptyPieceLineHasOneEmptyEntry) {
    std::vector<std::string> lines = downGrid();
    lines.push_back("");
    lines.push_back("");
    TextResult<LevelDefinition> level = parseLevel(join(lines, '\n'));
    ASSERT_TRUE(level) << level.error();
    // Splitting on commas gives one more entry than there are commas, so an empty line has one
    // entry and "1,,2," has four. parseLevel accepts the empty entry, and it is parseEntry that
    // finds no number in it.
    ASSERT_EQ(level->entries, std::vector<std::string>{""});
    EXPECT_FALSE(parseEntry(level->entries[0]));
    EXPECT_EQ(pieceEntries({"", "", "", "", "", "", "", "", "", "", "1,,2,"}),
              (std::vector<std::string>{"1", "", "2", ""}));
}

TEST(LevelText, FormatWritesTheLineFeedFormThatParsesBack) {
    LevelDefinition level;
    level.raised[9][9] = level.raised[0][3] = level.raised[4][0] = true;
    level.entries = {"3", "10", "2", "5"};
    std::string text = formatLevel(level);
    EXPECT_EQ(text.substr(0, 11), "1000000000\n");
    EXPECT_EQ(text.substr(text.size() - 9), "3,10,2,5\n");
    TextResult<LevelDefinition> back = parseLevel(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->raised, level.raised);
    EXPECT_EQ(back->entries, level.entries);
}

TEST(PieceSet, ReadsTemplatesWithCommentsAndBlankLines) {
    // Covers a comment line, a blank line and a comment ending in a carriage return. In template 2
    // the block -1,1 meets the root only at a corner and shares a side with 0,1, which is listed
    // after it, so blocks needn't be listed in joining order.
    TextResult<PieceSet> set = PieceSet::parse("# pieces\n\n0: 0,0\n1: 0,0 1,0  # bar\r\n2: 0,0 -1,1 0,1\n");
    ASSERT_TRUE(set) << set.error();
    ASSERT_EQ(set->size(), 3);
    EXPECT_EQ(set->at(1).blocks, (std::vector<BlockOffset>{{0, 0}, {1, 0}}));
    EXPECT_EQ(set->at(2).blocks[1], (BlockOffset{-1, 1}));
    EXPECT_THROW(set->at(3), std::out_of_range);
}

// Each text breaks one rule, and the error must contain the given fragment, so a refusal for
// another reason fails too. Numbers must run from 0 without gaps, and blocks must be distinct,
// joined and include 0,0. Eleven blocks in a row are one too many for a board of ten. A plus sign
// is refused here, though parseEntry accepts it.
TEST(PieceSet, RejectsMalformedTextsNamingTheLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    for (Case c : {Case{"", "no templates"}, Case{"0 0,0", "line 1"}, Case{"0: 0,0\n0: 0,0", "listed twice"},
                   Case{"0: 0,0\nx: 0,0", "line 2"}, Case{"0: 0,0 0;1", "not x,z"}, Case{"0: 0,0 0,0", "listed twice"},
                   Case{"0: 1,0 2,0", "root"}, Case{"0: 0,0 2,0", "joined"}, Case{"0:", "no blocks"},
                   Case{"0: 0,0\n2: 0,0", "no template 1"}, Case{"-1: 0,0", "line 1"}, Case{"0: 0,0 +1,0", "not x,z"},
                   Case{"0: 0,0 0,1 0,2 0,3 0,4 0,5 0,6 0,7 0,8 0,9 0,10", "beyond the board"},
                   Case{"0: 0,0 -2147483648,0", "beyond the board"}}) {
        TextResult<PieceSet> set = PieceSet::parse(c.text);
        // Must stop the test if a text is accepted, because error() is read next.
        ASSERT_FALSE(set) << c.text;
        EXPECT_NE(set.error().find(c.says), std::string::npos) << c.text << " -> " << set.error();
    }
}

}  // namespace
}  // namespace vt
