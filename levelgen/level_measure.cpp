#include "levelgen/level_measure.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace vt {

namespace {

constexpr int kCells = kBoardSize * kBoardSize;

// The 100 cells as bits, cell i,j at i * 10 + j.
struct Mask {
    std::uint64_t lo = 0, hi = 0;
    void set(int k) { (k < 64 ? lo : hi) |= std::uint64_t{1} << (k & 63); }
    bool test(int k) const { return (((k < 64 ? lo : hi) >> (k & 63)) & 1) != 0; }
    bool overlaps(const Mask& o) const { return (lo & o.lo) != 0 || (hi & o.hi) != 0; }
    void add(const Mask& o) { lo |= o.lo, hi |= o.hi; }
    void remove(const Mask& o) { lo &= ~o.lo, hi &= ~o.hi; }
};

struct Placement {
    Mask cells;
    int group = 0;
};

// The pieces of one shape: identical pieces are interchangeable, so they are placed as a count.
struct Group {
    int blocks = 0;
    int count = 0;  // pieces of this shape in the level
    int left = 0;   // not placed yet
    std::vector<int> placements;  // on the board and clear of raised cells, in scan order of the root
};

struct Spot {
    int ways = INT_MAX;  // 0: a dead end
    bool isCell = true;
    int index = -1;      // the cell, or the group
};

// Bounds of the candidate lists: a cell is reached by at most one placement per block of each
// template, and a shape has at most one placement per root cell.
constexpr std::size_t kMaxWays = 512;
using Ways = std::array<int, kMaxWays>;

class Player {
public:
    explicit Player(const Puzzle& puzzle) {
        for (int i = 0; i < kBoardSize; ++i)
            for (int j = 0; j < kBoardSize; ++j)
                if (puzzle.raised[i][j]) start_.set(i * kBoardSize + j);
        for (std::size_t e = 0; e < puzzle.pieces.size(); ++e) {
            const std::vector<BlockOffset>& blocks = puzzle.pieces[e].shape.blocks;
            auto same = std::find_if(shapes_.begin(), shapes_.end(), [&](const auto& s) { return sameShape(s, blocks); });
            if (same != shapes_.end()) {
                ++groups_[static_cast<std::size_t>(same - shapes_.begin())].count;
                continue;
            }
            shapes_.push_back(blocks);
            Group g;
            g.blocks = static_cast<int>(blocks.size());
            g.count = 1;
            groups_.push_back(g);
        }
        for (std::size_t g = 0; g < groups_.size(); ++g) addPlacements(static_cast<int>(g));
        for (const Group& g : groups_) {
            pieces_ += g.count;
            smallest_ = std::min(smallest_, g.blocks);
            biggest_ = std::max(biggest_, g.blocks);
        }
        reset();
    }

    int pieces() const { return pieces_; }
    int sizeSpread() const { return pieces_ > 0 ? biggest_ - smallest_ : 0; }

    void reset() {
        filled_ = start_;
        piecesLeft_ = pieces_;
        blocksPlaced_ = 0;
        for (Group& g : groups_) g.left = g.count;
    }

    // The whole search from the empty board: fills the measure.
    void measure(LevelMeasure& m) {
        reset();
        searchSize_ = 0;
        aborted_ = false;
        Outcome top = explore(true, m);
        m.searchSize = searchSize_;
        if (aborted_) return;
        m.measured = true;
        if (m.solutions == 0) return;
        m.choices = top.choices;
        m.effort = top.effort;
        m.difficulty = std::log2(std::max(1.0, top.effort));
    }

private:
    struct Outcome {
        double full = 0.0;    // placements of the whole subtree below this state
        double effort = 0.0;  // expected placements from here to the solution, when solved
        int choices = 0;      // choices on the way to the solution, when solved
        bool solved = false;
    };

    static bool sameShape(const std::vector<BlockOffset>& a, const std::vector<BlockOffset>& b) {
        if (a.size() != b.size()) return false;
        return std::all_of(a.begin(), a.end(), [&](const BlockOffset& x) { return std::find(b.begin(), b.end(), x) != b.end(); });
    }

    void addPlacements(int g) {
        const std::vector<BlockOffset>& blocks = shapes_[static_cast<std::size_t>(g)];
        for (int ri = -kBoardSize; ri < 2 * kBoardSize; ++ri) {
            for (int rj = -kBoardSize; rj < 2 * kBoardSize; ++rj) {
                Placement p;
                p.group = g;
                bool fits = !blocks.empty();
                for (const BlockOffset& b : blocks) {
                    int i = ri + b.x, j = rj + b.z;
                    if (i < 0 || i >= kBoardSize || j < 0 || j >= kBoardSize || start_.test(i * kBoardSize + j)) {
                        fits = false;
                        break;
                    }
                    p.cells.set(i * kBoardSize + j);
                }
                if (!fits) continue;
                int id = static_cast<int>(placements_.size());
                placements_.push_back(p);
                groups_[static_cast<std::size_t>(g)].placements.push_back(id);
                for (int k = 0; k < kCells; ++k)
                    if (p.cells.test(k)) cover_[static_cast<std::size_t>(k)].push_back(id);
            }
        }
    }

    bool open(int id) const {
        const Placement& p = placements_[static_cast<std::size_t>(id)];
        return groups_[static_cast<std::size_t>(p.group)].left > 0 && !p.cells.overlaps(filled_);
    }

    // Counts the open ways at a cell or for a group, stopping once the count reaches stopAt.
    int countWays(const std::vector<int>& ids, int stopAt) const {
        int n = 0;
        for (int id : ids)
            if (open(id) && ++n >= stopAt) break;
        return n;
    }

    Spot mostConstrained() const {
        Spot best;
        for (int k = 0; k < kCells; ++k) {
            if (filled_.test(k)) continue;
            int n = countWays(cover_[static_cast<std::size_t>(k)], best.ways);
            if (n < best.ways) best = {n, true, k};
            if (n == 0) return best;
        }
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            const Group& group = groups_[g];
            if (group.left == 0) continue;
            // A shape with no place left is a dead end however many of it remain; only the last
            // piece of a shape is a spot of its own.
            int n = countWays(group.placements, group.left == 1 ? best.ways : 1);
            if (n == 0) return {0, false, static_cast<int>(g)};
            if (group.left == 1 && n < best.ways) best = {n, false, static_cast<int>(g)};
        }
        return best;
    }

    std::size_t waysAt(const Spot& spot, Ways& out) const {
        const std::vector<int>& ids =
            spot.isCell ? cover_[static_cast<std::size_t>(spot.index)] : groups_[static_cast<std::size_t>(spot.index)].placements;
        std::size_t n = 0;
        for (int id : ids)
            if (open(id) && n < out.size()) out[n++] = id;
        return n;
    }

    void place(int id) {
        const Placement& p = placements_[static_cast<std::size_t>(id)];
        filled_.add(p.cells);
        --groups_[static_cast<std::size_t>(p.group)].left;
        --piecesLeft_;
        blocksPlaced_ += groups_[static_cast<std::size_t>(p.group)].blocks;
    }

    void unplace(int id) {
        const Placement& p = placements_[static_cast<std::size_t>(id)];
        filled_.remove(p.cells);
        ++groups_[static_cast<std::size_t>(p.group)].left;
        ++piecesLeft_;
        blocksPlaced_ -= groups_[static_cast<std::size_t>(p.group)].blocks;
    }

    // onRootChain: no choice has been met yet on the way here.
    Outcome explore(bool onRootChain, LevelMeasure& m) {
        if (piecesLeft_ == 0) {
            ++m.solutions;
            if (onRootChain) {
                m.forcedOnly = true;
                m.forcedAtStart = blocksPlaced_;
            }
            return {0.0, 0.0, 0, true};
        }
        Spot spot = mostConstrained();
        if (spot.ways == 0 || spot.index < 0) {
            if (onRootChain) m.forcedAtStart = blocksPlaced_;
            return {};
        }
        Ways ways;
        std::size_t n = waysAt(spot, ways);
        if (onRootChain && n > 1) m.forcedAtStart = blocksPlaced_;

        Outcome out;
        std::vector<double> costs(n);
        std::size_t right = n;
        Outcome rightOutcome;
        for (std::size_t w = 0; w < n; ++w) {
            if (++searchSize_ > kMeasureSearchLimit) {
                aborted_ = true;
                return out;
            }
            place(ways[w]);
            Outcome child = explore(onRootChain && n == 1, m);
            unplace(ways[w]);
            if (aborted_) return out;
            costs[w] = 1.0 + child.full;
            out.full += costs[w];
            if (child.solved && right == n) {
                right = w;
                rightOutcome = child;
            }
        }
        if (right == n) return out;
        out.solved = true;
        out.choices = rightOutcome.choices + (n > 1 ? 1 : 0);
        // Each wrong way comes before the right one in half of the orders, and costs its whole subtree.
        out.effort = 1.0 + rightOutcome.effort;
        for (std::size_t w = 0; w < n; ++w)
            if (w != right) out.effort += 0.5 * costs[w];
        return out;
    }

    Mask start_;
    std::vector<std::vector<BlockOffset>> shapes_;
    std::vector<Group> groups_;
    std::vector<Placement> placements_;
    std::array<std::vector<int>, kCells> cover_;
    int pieces_ = 0, smallest_ = INT_MAX, biggest_ = 0;

    Mask filled_;
    int piecesLeft_ = 0;
    int blocksPlaced_ = 0;
    std::uint64_t searchSize_ = 0;
    bool aborted_ = false;
};

}  // namespace

LevelMeasure measurePuzzle(const Puzzle& puzzle) {
    LevelMeasure m;
    Player player(puzzle);
    m.pieces = player.pieces();
    m.sizeSpread = player.sizeSpread();
    if (!coversFreeCells(puzzle)) return m;
    player.measure(m);
    if (m.measured && m.solutions > 0) {
        const std::vector<SimpleStrategy> solving = strategiesSolving(puzzle);
        if (!solving.empty()) m.simpleStrategy = solving.front();
        m.greedy = std::any_of(solving.begin(), solving.end(), [](const SimpleStrategy& s) { return !s.forcedMoves; });
    }
    return m;
}

bool solvedByGreedyFill(const Puzzle& puzzle) {
    const std::vector<SimpleStrategy> solving = strategiesSolving(puzzle);
    return std::any_of(solving.begin(), solving.end(), [](const SimpleStrategy& s) { return !s.forcedMoves; });
}

}  // namespace vt
