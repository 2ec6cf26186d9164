#include "levelgen/level_strategies.h"

#include <algorithm>
#include <bitset>
#include <climits>

namespace vt {

namespace {

constexpr int kCells = kBoardSize * kBoardSize;
using Cells = std::bitset<kCellCount>;  // cell i,j at i * 10 + j

std::size_t cellOf(int i, int j) { return static_cast<std::size_t>(i) * kBoardSize + static_cast<std::size_t>(j); }

struct Place {
    Cells cells;
    int shape = 0;
};

struct Shape {
    std::vector<BlockOffset> blocks;
    std::vector<int> places;  // on free cells of the board, in scan order of the root
    int left = 0;             // pieces of this shape not set down yet
};

bool sameShape(const std::vector<BlockOffset>& a, const std::vector<BlockOffset>& b) {
    if (a.size() != b.size()) return false;
    return std::all_of(a.begin(), a.end(), [&](const BlockOffset& x) { return std::find(b.begin(), b.end(), x) != b.end(); });
}

// One player working on one puzzle: every place of every shape on the free cells, and the board
// as it is filled. Pieces of one shape are interchangeable; what tells them apart is only when
// their turn comes in an order of the entries.
class Filler {
public:
    explicit Filler(const Puzzle& puzzle) {
        for (int i = 0; i < kBoardSize; ++i)
            for (int j = 0; j < kBoardSize; ++j)
                if (puzzle.raised[i][j]) start_.set(cellOf(i, j));
        for (const PuzzlePiece& piece : puzzle.pieces) {
            auto same = std::find_if(shapes_.begin(), shapes_.end(),
                                     [&](const Shape& s) { return sameShape(s.blocks, piece.shape.blocks); });
            if (same == shapes_.end()) {
                shapes_.push_back({piece.shape.blocks, {}, 0});
                same = shapes_.end() - 1;
            }
            entryShape_.push_back(static_cast<int>(same - shapes_.begin()));
            blocksOfEntry_.push_back(static_cast<int>(piece.shape.blocks.size()));
        }
        for (std::size_t s = 0; s < shapes_.size(); ++s) addPlaces(static_cast<int>(s));
    }

    bool forcedMoves() {
        reset();
        for (bool moved = true; moved;) {
            moved = false;
            for (int k = 0; k < kCells; ++k) {
                if (filled_.test(static_cast<std::size_t>(k))) continue;
                int only = -1, n = 0;
                for (int id : cover_[static_cast<std::size_t>(k)])
                    if (open(id) && ++n == 1) only = id;
                if (n == 0) return false;
                if (n == 1) {
                    place(only);
                    moved = true;
                }
            }
            for (Shape& shape : shapes_) {
                if (shape.left == 0) continue;
                std::vector<int> openPlaces;
                for (int id : shape.places)
                    if (open(id)) openPlaces.push_back(id);
                if (static_cast<int>(openPlaces.size()) < shape.left) return false;
                if (static_cast<int>(openPlaces.size()) > shape.left) continue;
                // Every place left takes one of the pieces; two that overlap leave one without.
                for (int id : openPlaces) {
                    if (!open(id)) return false;
                    place(id);
                }
                moved = true;
            }
        }
        return piecesLeft_ == 0;
    }

    bool greedyFill(CellOrder cells, const std::vector<std::size_t>& entryOrder, bool shapeAtFirstPiece) {
        reset();
        const CellSequence cellOrder = cellsInOrder(cells == CellOrder::mostConstrained ? CellOrder::screen : cells);
        std::vector<bool> setDown(entryOrder.size(), false);
        // The first piece of the order not set down yet, of the shape of place id.
        auto setDownEntryOf = [&](int id) {
            for (std::size_t k = 0; k < entryOrder.size(); ++k)
                if (!setDown[k] && entryShape_[entryOrder[k]] == places_[static_cast<std::size_t>(id)].shape) {
                    setDown[k] = true;
                    return;
                }
        };
        std::size_t nextCell = 0;
        while (piecesLeft_ > 0) {
            int cell = -1;
            if (cells == CellOrder::mostConstrained) {
                Spot spot = mostConstrained();
                if (spot.ways == 0 || spot.index < 0) return false;
                if (!spot.isCell) {
                    // The last piece of a shape with the fewest places: its first place.
                    for (int id : shapes_[static_cast<std::size_t>(spot.index)].places)
                        if (open(id)) {
                            setDownEntryOf(id);
                            place(id);
                            break;
                        }
                    continue;
                }
                cell = spot.index;
            } else {
                while (nextCell < cellOrder.size() && filled_.test(static_cast<std::size_t>(cellOrder[nextCell]))) ++nextCell;
                if (nextCell == cellOrder.size()) return false;
                cell = cellOrder[nextCell];
            }
            int pick = -1;
            std::vector<bool> seen(shapes_.size(), false);
            for (std::size_t k = 0; k < entryOrder.size() && pick < 0; ++k) {
                const int shape = entryShape_[entryOrder[k]];
                if (shapeAtFirstPiece ? seen[static_cast<std::size_t>(shape)] : setDown[k]) continue;
                seen[static_cast<std::size_t>(shape)] = true;
                for (int id : cover_[static_cast<std::size_t>(cell)])
                    if (places_[static_cast<std::size_t>(id)].shape == shape && open(id)) {
                        pick = id;
                        setDownEntryOf(id);
                        break;
                    }
            }
            if (pick < 0) return false;
            place(pick);
        }
        return true;
    }

    std::vector<std::size_t> biggestFirst() const {
        std::vector<std::size_t> order(entryShape_.size());
        for (std::size_t e = 0; e < order.size(); ++e) order[e] = e;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return blocksOfEntry_[a] > blocksOfEntry_[b]; });
        return order;
    }

private:
    struct Spot {
        int ways = INT_MAX;  // 0: a dead end
        bool isCell = true;
        int index = -1;      // the cell, or the shape
    };

    void addPlaces(int s) {
        Shape& shape = shapes_[static_cast<std::size_t>(s)];
        for (int ri = -kBoardSize; ri < 2 * kBoardSize; ++ri)
            for (int rj = -kBoardSize; rj < 2 * kBoardSize; ++rj) {
                Place p;
                p.shape = s;
                bool fits = !shape.blocks.empty();
                for (const BlockOffset& b : shape.blocks) {
                    int i = ri + b.x, j = rj + b.z;
                    if (i < 0 || i >= kBoardSize || j < 0 || j >= kBoardSize ||
                        start_.test(cellOf(i, j))) {
                        fits = false;
                        break;
                    }
                    p.cells.set(cellOf(i, j));
                }
                if (!fits) continue;
                const int id = static_cast<int>(places_.size());
                places_.push_back(p);
                shape.places.push_back(id);
                for (int k = 0; k < kCells; ++k)
                    if (p.cells.test(static_cast<std::size_t>(k))) cover_[static_cast<std::size_t>(k)].push_back(id);
            }
    }

    void reset() {
        filled_ = start_;
        for (Shape& shape : shapes_) shape.left = 0;
        for (int s : entryShape_) ++shapes_[static_cast<std::size_t>(s)].left;
        piecesLeft_ = static_cast<int>(entryShape_.size());
    }

    bool open(int id) const {
        const Place& p = places_[static_cast<std::size_t>(id)];
        return shapes_[static_cast<std::size_t>(p.shape)].left > 0 && (p.cells & filled_).none();
    }

    void place(int id) {
        const Place& p = places_[static_cast<std::size_t>(id)];
        filled_ |= p.cells;
        --shapes_[static_cast<std::size_t>(p.shape)].left;
        --piecesLeft_;
    }

    int countOpen(const std::vector<int>& ids, int stopAt) const {
        int n = 0;
        for (int id : ids)
            if (open(id) && ++n >= stopAt) break;
        return n;
    }

    // Of every free cell and every shape down to its last piece, the one with the fewest places
    // left; ties go to the lowest cell, cells before shapes.
    Spot mostConstrained() const {
        Spot best;
        for (int k = 0; k < kCells; ++k) {
            if (filled_.test(static_cast<std::size_t>(k))) continue;
            int n = countOpen(cover_[static_cast<std::size_t>(k)], best.ways);
            if (n < best.ways) best = {n, true, k};
            if (n == 0) return best;
        }
        for (std::size_t s = 0; s < shapes_.size(); ++s) {
            const Shape& shape = shapes_[s];
            if (shape.left == 0) continue;
            int n = countOpen(shape.places, shape.left == 1 ? best.ways : 1);
            if (n == 0) return {0, false, static_cast<int>(s)};
            if (shape.left == 1 && n < best.ways) best = {n, false, static_cast<int>(s)};
        }
        return best;
    }

    Cells start_;
    std::vector<Shape> shapes_;
    std::vector<int> entryShape_;     // the shape of each piece entry
    std::vector<int> blocksOfEntry_;  // the blocks of each piece entry
    std::vector<Place> places_;
    std::array<std::vector<int>, kCellCount> cover_;  // the places covering each cell

    Cells filled_;
    int piecesLeft_ = 0;
};

std::vector<std::size_t> entryOrderFor(PieceOrder order, const Puzzle& puzzle, const Filler& filler) {
    switch (order) {
        case PieceOrder::screen: return entriesInScreenOrder(puzzle);
        case PieceOrder::biggest: return filler.biggestFirst();
        case PieceOrder::listed: break;
    }
    std::vector<std::size_t> listed(puzzle.pieces.size());
    for (std::size_t e = 0; e < listed.size(); ++e) listed[e] = e;
    return listed;
}

}  // namespace

const std::vector<SimpleStrategy>& simpleStrategies() {
    static const std::vector<SimpleStrategy> all = [] {
        std::vector<SimpleStrategy> out{SimpleStrategy{true, CellOrder::textReading, PieceOrder::listed}};
        for (CellOrder cells : {CellOrder::textReading, CellOrder::screen, CellOrder::screenColumns, CellOrder::mostConstrained})
            for (PieceOrder pieces : {PieceOrder::listed, PieceOrder::screen, PieceOrder::biggest})
                for (bool atFirst : {false, true}) out.push_back({false, cells, pieces, atFirst});
        return out;
    }();
    return all;
}

std::string strategyName(const SimpleStrategy& strategy) {
    if (strategy.forcedMoves) return "forced moves alone";
    std::string name = "a greedy fill (";
    switch (strategy.cells) {
        case CellOrder::textReading: name += "cells in reading order of the text"; break;
        case CellOrder::screen: name += "cells in screen order"; break;
        case CellOrder::screenColumns: name += "cells by screen columns"; break;
        case CellOrder::mostConstrained: name += "the most constrained spot first"; break;
    }
    switch (strategy.pieces) {
        case PieceOrder::listed: name += ", pieces as listed"; break;
        case PieceOrder::screen: name += ", pieces in screen order"; break;
        case PieceOrder::biggest: name += ", the biggest piece first"; break;
    }
    return name + (strategy.shapeAtFirstPiece ? ", each shape where its first piece stands)" : ")");
}

bool solvesPuzzle(const SimpleStrategy& strategy, const Puzzle& puzzle) {
    if (!coversFreeCells(puzzle)) return false;
    Filler filler(puzzle);
    if (strategy.forcedMoves) return filler.forcedMoves();
    return filler.greedyFill(strategy.cells, entryOrderFor(strategy.pieces, puzzle, filler), strategy.shapeAtFirstPiece);
}

std::vector<SimpleStrategy> strategiesSolving(const Puzzle& puzzle) {
    std::vector<SimpleStrategy> out;
    if (!coversFreeCells(puzzle)) return out;
    Filler filler(puzzle);
    for (const SimpleStrategy& strategy : simpleStrategies()) {
        const bool solved = strategy.forcedMoves
                                ? filler.forcedMoves()
                                : filler.greedyFill(strategy.cells, entryOrderFor(strategy.pieces, puzzle, filler), strategy.shapeAtFirstPiece);
        if (solved) out.push_back(strategy);
    }
    return out;
}

std::optional<SimpleStrategy> simpleStrategyFor(const Puzzle& puzzle) {
    std::vector<SimpleStrategy> solving = strategiesSolving(puzzle);
    if (solving.empty()) return std::nullopt;
    return solving.front();
}

CellSequence cellsInOrder(CellOrder order) {
    CellSequence cells{};
    std::size_t n = 0;
    for (int a = 0; a < kBoardSize; ++a)
        for (int b = 0; b < kBoardSize; ++b) {
            int i = 0, j = 0;
            switch (order) {
                // Grid line a, character b is cell (9 - a),(9 - b) (level_text.h).
                case CellOrder::textReading: i = kBoardSize - 1 - a, j = kBoardSize - 1 - b; break;
                case CellOrder::screenColumns: i = a, j = b; break;
                case CellOrder::screen:
                case CellOrder::mostConstrained: i = b, j = a; break;
            }
            cells[n++] = i * kBoardSize + j;
        }
    return cells;
}

int screenRankOfSlot(SpawnSlotKind kind, int ordinary) {
    switch (kind) {
        case SpawnSlotKind::LongDx: return kOrdinarySlots;
        case SpawnSlotKind::LongSx: return kOrdinarySlots + 1;
        case SpawnSlotKind::Ordinary: break;
    }
    return ordinary;
}

std::vector<std::size_t> entriesInScreenOrder(const Puzzle& puzzle) {
    std::vector<int> rank;
    int ordinary = 0;
    for (const PuzzlePiece& piece : puzzle.pieces) {
        rank.push_back(screenRankOfSlot(piece.slot, ordinary));
        if (piece.slot == SpawnSlotKind::Ordinary) ++ordinary;
    }
    std::vector<std::size_t> order(puzzle.pieces.size());
    for (std::size_t e = 0; e < order.size(); ++e) order[e] = e;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rank[a] < rank[b]; });
    return order;
}

}  // namespace vt
