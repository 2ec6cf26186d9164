#include "levelgen/level_solver.h"

#include <algorithm>
#include <array>
#include <string>

namespace vt {

namespace {

constexpr int kCells = kBoardSize * kBoardSize;

int cellIndex(int i, int j) { return i * kBoardSize + j; }

// The 100 cells as bits; cells are numbered i * 10 + j, which is also the search's scan order.
struct CellMask {
    std::uint64_t lo = 0;  // cells 0..63
    std::uint64_t hi = 0;  // cells 64..99; the bits above cell 99 are kept set in the "filled" mask

    void set(int k) { (k < 64 ? lo : hi) |= std::uint64_t{1} << (k & 63); }
    bool overlaps(const CellMask& o) const { return (lo & o.lo) != 0 || (hi & o.hi) != 0; }
    void add(const CellMask& o) { lo |= o.lo; hi |= o.hi; }
    void remove(const CellMask& o) { lo &= ~o.lo; hi &= ~o.hi; }
    int lowestClear() const {
        if (~lo != 0) return __builtin_ctzll(~lo);
        if (~hi != 0) return 64 + __builtin_ctzll(~hi);
        return -1;
    }
};

// All pieces of one shape; they are placed as a count, never one by one, so that identical pieces
// are not told apart.
struct ShapeGroup {
    std::vector<BlockOffset> blocks;  // sorted
    BlockOffset anchor;               // the block that comes first in scan order
    std::vector<std::size_t> entries; // the entries of this shape, in entry order
    int left = 0;
    // placement[k]: the cells covered when the anchor block is on cell k; fits[k] false when the
    // piece would stick out of the board there.
    std::array<CellMask, kCells> placement{};
    std::array<bool, kCells> fits{};
};

bool scanOrderLess(const BlockOffset& a, const BlockOffset& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; }

class Search {
public:
    explicit Search(const Puzzle& puzzle) {
        for (int i = 0; i < kBoardSize; ++i)
            for (int j = 0; j < kBoardSize; ++j)
                if (puzzle.raised[i][j]) filled_.set(cellIndex(i, j));
        filled_.hi |= ~((std::uint64_t{1} << (kCells - 64)) - 1);

        for (std::size_t e = 0; e < puzzle.pieces.size(); ++e) {
            std::vector<BlockOffset> blocks = puzzle.pieces[e].shape.blocks;
            std::sort(blocks.begin(), blocks.end(), scanOrderLess);
            auto same = std::find_if(groups_.begin(), groups_.end(), [&](const ShapeGroup& g) { return g.blocks == blocks; });
            if (same == groups_.end()) same = groups_.insert(groups_.end(), makeGroup(std::move(blocks)));
            same->entries.push_back(e);
            ++same->left;
        }
        piecesLeft_ = static_cast<int>(puzzle.pieces.size());
        emptyBudget_ = freeCellCount(puzzle) - blockCount(puzzle);
    }

    std::uint64_t count(std::uint64_t limit, SolveStats* stats, std::uint64_t budget) {
        limit_ = limit;
        budget_ = budget;
        if (limit_ > 0 && emptyBudget_ >= 0) descend();
        if (stats) {
            stats->nodes = nodes_;
            stats->gaveUp = gaveUp_;
        }
        return found_;
    }

    std::optional<std::vector<Cell>> findOne(SolveStats* stats, std::uint64_t budget) {
        recordFirst_ = true;
        if (count(1, stats, budget) == 0) return std::nullopt;
        std::vector<Cell> roots(static_cast<std::size_t>(piecesLeft_));
        std::vector<std::size_t> used(groups_.size(), 0);
        for (auto [g, k] : first_) {
            const ShapeGroup& group = groups_[g];
            Cell root{k / kBoardSize - group.anchor.x, k % kBoardSize - group.anchor.z};
            roots[group.entries[used[g]++]] = root;
        }
        return roots;
    }

private:
    static ShapeGroup makeGroup(std::vector<BlockOffset> blocks) {
        ShapeGroup g;
        g.blocks = std::move(blocks);
        if (g.blocks.empty()) return g;  // a shape without blocks has nowhere to go: fits stays all false
        g.anchor = g.blocks.front();
        for (int k = 0; k < kCells; ++k) {
            int rootI = k / kBoardSize - g.anchor.x, rootJ = k % kBoardSize - g.anchor.z;
            bool fits = true;
            for (const BlockOffset& b : g.blocks) {
                int i = rootI + b.x, j = rootJ + b.z;
                if (i < 0 || i >= kBoardSize || j < 0 || j >= kBoardSize) {
                    fits = false;
                    break;
                }
                g.placement[k].set(cellIndex(i, j));
            }
            g.fits[k] = fits;
        }
        return g;
    }

    // The lowest free cell is either covered by a piece whose first block (in scan order) lies on
    // it, or stays empty; so every solution is met exactly once.
    void descend() {
        if (budget_ != 0 && nodes_ >= budget_) {
            gaveUp_ = true;
            return;
        }
        ++nodes_;
        if (piecesLeft_ == 0) {
            if (++found_ == 1 && recordFirst_) first_ = path_;
            return;
        }
        int k = filled_.lowestClear();
        if (k < 0) return;
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            ShapeGroup& group = groups_[g];
            if (group.left == 0 || !group.fits[k] || group.placement[k].overlaps(filled_)) continue;
            filled_.add(group.placement[k]);
            --group.left;
            --piecesLeft_;
            path_.emplace_back(g, k);
            descend();
            path_.pop_back();
            ++piecesLeft_;
            ++group.left;
            filled_.remove(group.placement[k]);
            if (found_ >= limit_ || gaveUp_) return;
        }
        if (emptyBudget_ > 0) {
            CellMask one;
            one.set(k);
            filled_.add(one);
            --emptyBudget_;
            descend();
            ++emptyBudget_;
            filled_.remove(one);
        }
    }

    std::vector<ShapeGroup> groups_;
    CellMask filled_;
    int piecesLeft_ = 0;
    int emptyBudget_ = 0;  // free cells that may still stay uncovered
    std::uint64_t limit_ = 0;
    std::uint64_t found_ = 0;
    std::uint64_t nodes_ = 0;
    std::uint64_t budget_ = 0;  // 0: no limit
    bool gaveUp_ = false;
    bool recordFirst_ = false;
    std::vector<std::pair<std::size_t, int>> path_, first_;  // (shape group, anchor cell)
};

}  // namespace

TextResult<Puzzle> makePuzzle(const LevelDefinition& level, const PieceSet& pieces) {
    Puzzle puzzle;
    puzzle.raised = level.raised;
    for (std::size_t e = 0; e < level.entries.size(); ++e) {
        std::optional<int> index = parseEntry(level.entries[e]);
        if (!index)
            return TextResult<Puzzle>::failure("piece entry " + std::to_string(e) + " \"" + level.entries[e] +
                                               "\" is not a number");
        if (!pieces.contains(*index))
            return TextResult<Puzzle>::failure("piece entry " + std::to_string(e) + " names template " +
                                               std::to_string(*index) + ", which the piece set does not hold");
        puzzle.pieces.push_back(PuzzlePiece{*index, pieces.at(*index), spawnSlotOf(level.entries[e])});
    }
    return TextResult<Puzzle>::success(std::move(puzzle));
}

int freeCellCount(const Puzzle& puzzle) {
    int free = 0;
    for (const auto& row : puzzle.raised) free += static_cast<int>(std::count(row.begin(), row.end(), false));
    return free;
}

int blockCount(const Puzzle& puzzle) {
    int blocks = 0;
    for (const PuzzlePiece& piece : puzzle.pieces) blocks += static_cast<int>(piece.shape.blocks.size());
    return blocks;
}

std::uint64_t countSolutions(const Puzzle& puzzle, std::uint64_t limit, SolveStats* stats, std::uint64_t nodeBudget) {
    return Search(puzzle).count(limit, stats, nodeBudget);
}

std::optional<std::vector<Cell>> solveOne(const Puzzle& puzzle, SolveStats* stats, std::uint64_t nodeBudget) {
    return Search(puzzle).findOne(stats, nodeBudget);
}

TextResult<SolvedLevel> solveLevelText(std::string_view text, const PieceSet& pieces, std::uint64_t nodeBudget) {
    TextResult<LevelDefinition> level = parseLevel(text);
    if (!level) return TextResult<SolvedLevel>::failure(level.error());
    if (level->entries.size() > kMaxSolvePieces)
        return TextResult<SolvedLevel>::failure(std::to_string(level->entries.size()) + " pieces, more than the " +
                                                std::to_string(kMaxSolvePieces) + " a level can set out");
    TextResult<Puzzle> puzzle = makePuzzle(level.value(), pieces);
    if (!puzzle) return TextResult<SolvedLevel>::failure(puzzle.error());
    SolveStats stats;
    std::optional<std::vector<Cell>> roots = solveOne(puzzle.value(), &stats, nodeBudget);
    if (!roots && stats.gaveUp)
        return TextResult<SolvedLevel>::failure("no solution found within " + std::to_string(nodeBudget) +
                                                " search steps; giving up");
    if (!roots) return TextResult<SolvedLevel>::failure("no solution");
    return TextResult<SolvedLevel>::success({std::move(level).value(), std::move(puzzle).value(), std::move(*roots)});
}

}  // namespace vt
