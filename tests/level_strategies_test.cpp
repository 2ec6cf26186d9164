// The simple strategies a player uses without thinking: each solves a small level of its own, which
// then fails the check past the first hundred with a line naming it and passes before; the spot
// orders follow the level text.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "levelgen/level_check.h"
#include "levelgen/level_curve.h"
#include "levelgen/level_measure.h"
#include "levelgen/level_strategies.h"
#include "platform/local/dir_resources.h"

namespace vt {
namespace {

// The set is parsed on the first call and then shared by reference, so the data directory is read
// once however many tests ask for it. If the resource can't be loaded, the parser gets empty text,
// which it refuses with "no templates" instead of giving back an empty set.
const PieceSet& shippedPieces() {
    static const PieceSet set = PieceSet::parse(DirResources(VT_SOURCE_DATA_DIR).load("pieces").value_or("")).value();
    return set;
}

// Takes a level text all the way to a Puzzle. The checks are EXPECT and not ASSERT because gtest's
// ASSERT macros return without a value and so can't stand in a function that returns one. The
// error text after << is evaluated only when the check fails, so error() isn't called on a good
// result.
Puzzle puzzleOf(const std::string& text) {
    TextResult<LevelDefinition> level = parseLevel(text);
    EXPECT_TRUE(level) << level.error();
    TextResult<Puzzle> puzzle = makePuzzle(level.value(), shippedPieces());
    EXPECT_TRUE(puzzle) << puzzle.error();
    return puzzle.value();
}

// Names make a failed comparison readable. The order of the strategies is kept, so comparing two
// name lists also compares their order.
std::vector<std::string> namesOf(const std::vector<SimpleStrategy>& strategies) {
    std::vector<std::string> names;
    for (const SimpleStrategy& s : strategies) names.push_back(strategyName(s));
    return names;
}

// Only the first field is given here and the others keep their defaults. The cases below that put
// false first spell out the cell order, the piece order and the last flag instead.
const SimpleStrategy kForced{true};

// A level the careful player of level_measure.h must choose in, though forced moves solve it: once
// two cells are forced, the two L pieces (9) have two places left, which they both take.
const char* const kForcedByAShape =
    "1011111111 0001111111 1000111111 1100011111 1100011111 1101111111 0000101111 0000000111 0111101111 0111111111 "
    "14,6,9,4,9,2,14";

// Each case is checked from three sides: the exact list of strategies that solve it, the direct
// solver for its own strategy, and the level check on both sides of kGentleLevels. A new strategy
// in simpleStrategies() needs a case of its own here, or the loop at the end fails.
TEST(LevelStrategies, EachSolvesALevelOfItsOwnWhichThenFailsPastTheFirstHundred) {
    struct Case {
        // The space form of a level: ten groups of ten characters for the board, where 1 is a
        // raised cell, then the comma-separated pieces.
        const char* text;
        SimpleStrategy strategy;
        std::vector<SimpleStrategy> alsoSolving;  // the other strategies that solve it
    };
    // A board may serve two cases when two strategies solve it and neither is alone. The one with
    // pieces 7,5,7,11,8 appears once for the listed order and once for the screen order, and each
    // case names the other in alsoSolving, so both expect the same solvers.
    const std::vector<Case> cases = {
        {"1111111111 1111111101 1111111000 1111111000 1111111001 1111110011 1111100011 1111111011 1111110011 1111111011 4,8,13,7,8",
         kForced, {}},
        {"1000000011 1000110011 1100011011 1110001111 1110101111 1111111111 1111111111 1111111111 1111111111 1111111111 8,2,10,8,7",
         SimpleStrategy{false, CellOrder::textReading, PieceOrder::listed, false}, {}},
        {"1111111111 1111111101 1111111100 1111111100 1100000001 1100111101 1110111100 1111111100 1111111110 1111111111 8,2,10,8,7",
         SimpleStrategy{false, CellOrder::textReading, PieceOrder::listed, true}, {}},
        {"1111111111 1111111111 1111111111 1111110111 1111110011 1101000001 1100000000 1100111000 1100111111 1000111111 12,2,10,8,9,12",
         SimpleStrategy{false, CellOrder::textReading, PieceOrder::screen, false}, {}},
        {"1111111111 1111111111 1111111111 1111111111 1101111111 1001111111 0000011111 1100011111 1110000011 1111111111 4,1,10,13,4",
         SimpleStrategy{false, CellOrder::textReading, PieceOrder::screen, true}, {}},
        {"1110101111 1100001011 1111000011 1111000011 1111011111 1111111111 1111111111 1111111111 1111111111 1111111111 4,5,7,4,5",
         SimpleStrategy{false, CellOrder::textReading, PieceOrder::biggest, false}, {}},
        {"1111111111 1111111111 1111111111 1111111111 1111111111 1111111111 1011100111 0000000111 1000000111 1111011111 1,7,6,5,7",
         SimpleStrategy{false, CellOrder::textReading, PieceOrder::biggest, true}, {}},
        {"1111101101 1111101001 1111000001 1110000111 1111100111 1111110111 1111111111 1111111111 1111111111 1111111111 5,4,2,7,4",
         SimpleStrategy{false, CellOrder::screen, PieceOrder::listed, false}, {}},
        {"1111111111 1111111111 1111111111 1111100010 1111101000 1111100000 1111110001 1111110001 1111111011 1111111111 7,5,7,11,8",
         SimpleStrategy{false, CellOrder::screen, PieceOrder::listed, true}, {SimpleStrategy{false, CellOrder::screen, PieceOrder::screen, true}}},
        {"1111111111 1111111111 1111111111 1111111011 1111111011 1111111000 1111111000 1111111000 1111111000 1111111000 6,5,7,5,5",
         SimpleStrategy{false, CellOrder::screen, PieceOrder::screen, false}, {SimpleStrategy{false, CellOrder::screen, PieceOrder::listed, false}}},
        {"1111111111 1111111111 1111111111 1111100010 1111101000 1111100000 1111110001 1111110001 1111111011 1111111111 7,5,7,11,8",
         SimpleStrategy{false, CellOrder::screen, PieceOrder::screen, true}, {SimpleStrategy{false, CellOrder::screen, PieceOrder::listed, true}}},
        {"1111110111 1111000011 1100010011 1100000011 1000011111 1111111111 1111111111 1111111111 1111111111 1111111111 14,9,6,4,9",
         SimpleStrategy{false, CellOrder::screen, PieceOrder::biggest, false}, {}},
        {"1111111111 1011111111 1001111111 1001111111 0010111111 1000101111 1000001111 0001111111 0011111111 1111111111 7,8,4,6,4,8",
         SimpleStrategy{false, CellOrder::screen, PieceOrder::biggest, true}, {}},
        {"1111111111 1111111111 1111111111 1111111111 1111111111 1111101111 1000001111 1000001111 1000011111 1001111111 5,13,6,2,5",
         SimpleStrategy{false, CellOrder::screenColumns, PieceOrder::listed, false}, {}},
        {"1111111111 1111111111 1111111101 1111111001 1111110001 1111110011 1111100011 1111100011 1111110011 1111110011 4,8,2,7,5",
         SimpleStrategy{false, CellOrder::screenColumns, PieceOrder::listed, true}, {SimpleStrategy{false, CellOrder::screenColumns, PieceOrder::listed, false}}},
        {"1111111111 1111110111 1111100001 1111110001 1111110001 1111110011 1111100011 1111110111 1111111111 1111111111 14,7,5,14",
         SimpleStrategy{false, CellOrder::screenColumns, PieceOrder::screen, false}, {SimpleStrategy{false, CellOrder::screenColumns, PieceOrder::listed, false}}},
        {"1101000111 1000000111 1000011111 1100001111 1100000111 1111101111 1111111111 1111111111 1111111111 1111111111 2,9,6,4,6,14",
         SimpleStrategy{false, CellOrder::screenColumns, PieceOrder::screen, true}, {}},
        {"1111111111 1111111111 1111111111 1111111111 1000000111 0000000011 1011000011 1111100111 1111100111 1111111111 13,6,8,6,6,7",
         SimpleStrategy{false, CellOrder::screenColumns, PieceOrder::biggest, false}, {}},
        {"1111111111 1111111111 1111111111 1111110111 1111000100 1111100000 1111000001 1111100011 1111000011 1111111111 6,10,13,4,9,6",
         SimpleStrategy{false, CellOrder::screenColumns, PieceOrder::biggest, true}, {}},
        {"1111111111 1111111111 1111110111 1111000101 1100000001 1100011111 0001111111 1111111111 1111111111 1111111111 9,10,9,3,4",
         SimpleStrategy{false, CellOrder::mostConstrained, PieceOrder::listed, false}, {}},
        {"1111011111 1111001111 1110001111 1100011111 1110011111 1110111111 1110111111 1110111111 1111111111 1111111111 13,3,2,0,8",
         SimpleStrategy{false, CellOrder::mostConstrained, PieceOrder::listed, true}, {SimpleStrategy{false, CellOrder::mostConstrained, PieceOrder::listed, false}}},
        {"1111111111 1111111111 1111111111 1110111111 1100101111 1110000111 1111000111 1111000000 1111100111 1111101111 13,2,7,8,0,7",
         SimpleStrategy{false, CellOrder::mostConstrained, PieceOrder::screen, false}, {}},
        {"1111111111 1111101011 1111000011 1111100011 1111110011 1111110111 1111110111 1111110111 1111111111 1111111111 7,2,4,5",
         SimpleStrategy{false, CellOrder::mostConstrained, PieceOrder::screen, true}, {SimpleStrategy{false, CellOrder::mostConstrained, PieceOrder::screen, false}}},
        {"1111111111 1111111111 1011111111 0001111111 0001111111 1001111111 0000111111 0000011111 1000001111 1111011111 4,8,6,8,8,14",
         SimpleStrategy{false, CellOrder::mostConstrained, PieceOrder::biggest, false}, {}},
        {"1000001111 1000001111 1000111111 1000011111 1000011111 1101111111 1111111111 1111111111 1111111111 1111111111 6,5,2,8,5,6",
         SimpleStrategy{false, CellOrder::mostConstrained, PieceOrder::biggest, true}, {}},
        {kForcedByAShape,
         kForced,
         {SimpleStrategy{false, CellOrder::textReading, PieceOrder::listed, false},
          SimpleStrategy{false, CellOrder::textReading, PieceOrder::screen, false},
          SimpleStrategy{false, CellOrder::mostConstrained, PieceOrder::listed, false},
          SimpleStrategy{false, CellOrder::mostConstrained, PieceOrder::screen, false}}},
    };
    // Gathers the strategy of each case as it is run, for the completeness check after the loop.
    std::vector<SimpleStrategy> covered;
    for (const Case& c : cases) {
        // Adds the strategy and the level text to failures reported inside this pass, including
        // those raised in puzzleOf, which couldn't otherwise say which case they belong to.
        SCOPED_TRACE(strategyName(c.strategy) + ": " + c.text);
        const Puzzle puzzle = puzzleOf(c.text);
        // The expected solvers are picked by walking simpleStrategies(), so they stand in that
        // list's order and not in the order written in the case. This matters twice: the
        // comparison below is sensitive to order, and solving.front() is the strategy the fault
        // must name.
        std::vector<SimpleStrategy> solving;
        for (const SimpleStrategy& s : simpleStrategies())
            if (s == c.strategy || std::find(c.alsoSolving.begin(), c.alsoSolving.end(), s) != c.alsoSolving.end())
                solving.push_back(s);
        // The lists must match exactly. A strategy that newly solves the level fails the test just
        // as one that no longer does, so a change to a solver may call for new alsoSolving
        // entries.
        EXPECT_EQ(namesOf(strategiesSolving(puzzle)), namesOf(solving));
        // Asks about the one strategy directly, so that solvesPuzzle and strategiesSolving are
        // held to the same answer.
        EXPECT_TRUE(solvesPuzzle(c.strategy, puzzle));

        // The last index at which a simple solution is still tolerated. Passing here shows that
        // the text has no other fault, so the failure at the later indexes comes from the strategy
        // alone.
        LevelReport before = checkLevelText(c.text, shippedPieces(), kGentleLevels - 1);
        EXPECT_TRUE(before.passed()) << before.fault;
        // Tries the first strict index and the last shipped one. The whole fault text is compared
        // and it names one strategy even when several solve the level: kForcedByAShape falls to
        // five, yet only the first in the order of simpleStrategies() is reported.
        for (int index : {kGentleLevels, kShippedLevelCount - 1})
            EXPECT_EQ(checkLevelText(c.text, shippedPieces(), index).fault, "falls to " + strategyName(solving.front()))
                << "at " << index;
        // The case's own strategy alone counts as covered. Those in alsoSolving don't, so being a
        // side solver of another level never replaces a case.
        covered.push_back(c.strategy);
    }
    // Catches a strategy that was added to simpleStrategies() without a level above.
    for (const SimpleStrategy& s : simpleStrategies())
        EXPECT_NE(std::find(covered.begin(), covered.end(), s), covered.end()) << "no case for " << strategyName(s);
}

// Sets two notions of a forced move side by side on one board: the measure reports at least one
// choice and forcedOnly false, while the kForced strategy still gets through. The second half
// changes the pieces on the same board to show that the count of equal shapes is what forces them.
TEST(LevelStrategies, ForcedMovesSetDownAShapeWithAsManyPlacesLeftAsPieces) {
    const Puzzle puzzle = puzzleOf(kForcedByAShape);
    LevelMeasure m = measurePuzzle(puzzle);
    // Stops here if the puzzle wasn't measured, since the fields read below belong to a finished
    // measurement.
    ASSERT_TRUE(m.measured);
    EXPECT_FALSE(m.forcedOnly);
    EXPECT_GE(m.choices, 1);
    EXPECT_TRUE(solvesPuzzle(kForced, puzzle));
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(m.simpleStrategy);
    EXPECT_EQ(*m.simpleStrategy, kForced);

    // One L traded for four single blocks: nothing forces the other one any more.
    std::string text = kForcedByAShape;
    // rfind picks the later of the two 9s, and the replacement brings its own commas at both ends.
    // The pieces go from 14,6,9,4,9,2,14 to 14,6,9,4,0,0,0,0,2,14, so the number of blocks stays
    // the same while only one L is left for the two places.
    text.replace(text.rfind(",9,"), 3, ",0,0,0,0,");
    EXPECT_FALSE(solvesPuzzle(kForced, puzzleOf(text)));
}

// The reading order is checked against parseLevel itself and not against a second formula, so the
// two can't drift apart. The later loop then checks the fixed orders for repeated and out-of-range
// cells.
TEST(LevelStrategies, ReadingOrderRunsAlongTheTextAndEveryOrderTakesEachCellOnce) {
    const CellSequence reading = cellsInOrder(CellOrder::textReading);
    for (std::size_t k = 0; k < kCellCount; ++k) {
        // A board with the one free cell at grid line k / 10, character k % 10.
        std::string text;
        for (std::size_t at = 0; at < kCellCount; ++at) text += std::string(at == k ? "0" : "1") + (at % 10 == 9 ? "\n" : "");
        // The added "0" is a piece line, without which parseLevel would refuse the text.
        const RaisedGrid raised = parseLevel(text + "0\n").value().raised;
        // A cell number is row times kBoardSize plus column. For k = 27 the free cell is
        // raised[7][2], so reading[27] has to be 72.
        const int cell = reading[k];
        EXPECT_FALSE(raised[static_cast<std::size_t>(cell / kBoardSize)][static_cast<std::size_t>(cell % kBoardSize)])
            << "grid line " << k / 10 << ", character " << k % 10;
    }
    for (CellOrder order : {CellOrder::textReading, CellOrder::screen, CellOrder::screenColumns}) {
        const CellSequence cells = cellsInOrder(order);
        // A set drops repeats, so equal sizes mean that no cell comes twice. The range check after
        // it is needed as well, because distinct numbers could still lie off the board.
        EXPECT_EQ(std::set<int>(cells.begin(), cells.end()).size(), cells.size());
        EXPECT_TRUE(std::all_of(cells.begin(), cells.end(), [](int k) { return k >= 0 && k < static_cast<int>(kCellCount); }));
    }
}

// The result holds positions in the entry list, not piece numbers. Positions 1, 3 and 4 are the
// ordinary entries "4", "02" and "7" in their listed order. Then come the bars, "10" at position 2
// before "2" at position 0, although "2" is listed first.
TEST(LevelStrategies, PiecesInScreenOrderAreTheOrdinaryOnesAsListedThenTheLongBars) {
    LevelDefinition level;
    for (auto& row : level.raised) row.fill(false);
    level.entries = {"2", "4", "10", "02", "7"};
    const Puzzle puzzle = makePuzzle(level, shippedPieces()).value();
    // "02" names the bar of 4 but takes an ordinary slot.
    EXPECT_EQ(entriesInScreenOrder(puzzle), (std::vector<std::size_t>{1, 3, 4, 2, 0}));
}

}  // namespace
}  // namespace vt
