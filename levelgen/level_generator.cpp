#include "levelgen/level_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "levelgen/level_solver.h"
#include "levelplay/level_text.h"

namespace vt {

namespace {

constexpr int kLongSx = 2;
constexpr int kLongDx = 10;

// Tuning of the hardest levels; the generator scales both down with the difficulty.
constexpr double kMostCandidates = 40.0;
constexpr double kMostCompactness = 3.0;

// A small generator of our own: the standard distributions may differ between libraries, and a
// seed must make the same level everywhere.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number in [0, n), n > 0.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    // A real number in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t state_;
};

// Bigger pieces are drawn more often: small ones fit too many ways and rarely leave a unique fit.
int weightOf(const PieceTemplate& piece) {
    switch (piece.blocks.size()) {
        case 1: return 1;
        case 2: return 3;
        case 3: return 5;
        case 4: return 6;
        default: return 5;
    }
}

std::vector<int> choosePieces(const PieceSet& set, int count, double difficulty, SplitMix64& rng) {
    std::vector<int> chosen;
    int longSlotsNeeded = std::max(0, count - kOrdinarySlots);
    double longChance = 0.15 + 0.35 * difficulty;
    bool sx = longSlotsNeeded >= 1 || rng.unit() < longChance;
    bool dx = longSlotsNeeded >= 2 || rng.unit() < longChance;
    if (longSlotsNeeded == 1 && sx && !dx && rng.below(2) == 0) std::swap(sx, dx);
    if (sx && static_cast<int>(chosen.size()) < count) chosen.push_back(kLongSx);
    if (dx && static_cast<int>(chosen.size()) < count) chosen.push_back(kLongDx);

    std::vector<int> ordinary;
    int totalWeight = 0;
    for (int t = 0; t < set.size(); ++t) {
        if (t == kLongSx || t == kLongDx) continue;
        ordinary.push_back(t);
        totalWeight += weightOf(set.at(t));
    }
    while (static_cast<int>(chosen.size()) < count) {
        int pick = static_cast<int>(rng.below(static_cast<std::size_t>(totalWeight)));
        for (int t : ordinary) {
            pick -= weightOf(set.at(t));
            if (pick < 0) {
                chosen.push_back(t);
                break;
            }
        }
    }
    for (std::size_t k = chosen.size(); k > 1; --k) std::swap(chosen[k - 1], chosen[rng.below(k)]);
    return chosen;
}

// Lays the pieces down one after another, each touching the hole made so far, and raises every
// other column. Fails (nullopt) when a piece finds no place.
// compactness > 0 draws that many more places for each piece and keeps the one with the most edges
// against the hole: compact holes fit pieces in more ways, so their unique fits are harder to see.
std::optional<Puzzle> carveHole(const PieceSet& set, const std::vector<int>& chosen, int compactness, SplitMix64& rng) {
    std::array<std::array<bool, kBoardSize>, kBoardSize> hole{};
    auto inBoard = [](int i, int j) { return i >= 0 && i < kBoardSize && j >= 0 && j < kBoardSize; };
    bool first = true;
    for (int t : chosen) {
        const PieceTemplate& piece = set.at(t);
        struct Place {
            Cell root;
            int contacts;  // edges shared with the hole so far
        };
        std::vector<Place> roots;
        for (int ri = -kBoardSize; ri < 2 * kBoardSize; ++ri) {
            for (int rj = -kBoardSize; rj < 2 * kBoardSize; ++rj) {
                bool fits = true;
                int contacts = 0;
                for (const BlockOffset& b : piece.blocks) {
                    int i = ri + b.x, j = rj + b.z;
                    if (!inBoard(i, j) || hole[i][j]) {
                        fits = false;
                        break;
                    }
                    const int di[] = {1, -1, 0, 0}, dj[] = {0, 0, 1, -1};
                    for (int d = 0; d < 4; ++d)
                        contacts += inBoard(i + di[d], j + dj[d]) && hole[i + di[d]][j + dj[d]];
                }
                if (fits && (first || contacts > 0)) roots.push_back({{ri, rj}, contacts});
            }
        }
        if (roots.empty()) return std::nullopt;
        Place place = roots[rng.below(roots.size())];
        for (int extra = 0; extra < compactness; ++extra) {
            Place other = roots[rng.below(roots.size())];
            if (other.contacts > place.contacts) place = other;
        }
        Cell root = place.root;
        for (const BlockOffset& b : piece.blocks) hole[root.i + b.x][root.j + b.z] = true;
        first = false;
    }
    Puzzle puzzle;
    for (int i = 0; i < kBoardSize; ++i)
        for (int j = 0; j < kBoardSize; ++j) puzzle.raised[i][j] = !hole[i][j];
    for (int t : chosen) puzzle.pieces.push_back(PuzzlePiece{t, set.at(t)});
    return puzzle;
}

}  // namespace

int pieceCountFor(double difficulty) {
    difficulty = std::clamp(difficulty, 0.0, 1.0);
    int count = 2 + static_cast<int>(std::lround(8.0 * std::sqrt(difficulty)));
    return std::min(count, kOrdinarySlots + 2);
}

double difficultyOfLevel(int index, int levelCount) {
    if (levelCount <= 1) return 0.0;
    return std::clamp(static_cast<double>(index) / (levelCount - 1), 0.0, 1.0);
}

std::uint64_t seedOfLevel(std::uint64_t runSeed, int index) {
    SplitMix64 mix(runSeed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(index + 1)));
    return mix.next();
}

std::string generateLevel(const PieceSet& pieces, std::uint64_t seed, double difficulty) {
    if (!pieces.contains(kLongSx) || !pieces.contains(kLongDx) || pieces.size() < 3)
        throw std::invalid_argument("the piece set needs templates 2 and 10 and at least one other");
    difficulty = std::clamp(difficulty, 0.0, 1.0);
    SplitMix64 rng(seed);

    // Harder levels look at more unique candidates and keep the one that takes the most search.
    const int candidatesWanted = 1 + static_cast<int>(difficulty * kMostCandidates);
    const int compactness = static_cast<int>(std::lround(difficulty * kMostCompactness));
    constexpr int kAttemptsPerCount = 20000;

    for (int count = pieceCountFor(difficulty); count >= 1; --count) {
        std::optional<Puzzle> best;
        std::uint64_t bestNodes = 0;
        int candidates = 0;
        for (int attempt = 0; attempt < kAttemptsPerCount && candidates < candidatesWanted; ++attempt) {
            std::optional<Puzzle> puzzle = carveHole(pieces, choosePieces(pieces, count, difficulty, rng), compactness, rng);
            if (!puzzle) continue;
            SolveStats stats;
            if (countSolutions(*puzzle, 2, &stats) != 1) continue;
            ++candidates;
            if (!best || stats.nodes > bestNodes) {
                best = std::move(puzzle);
                bestNodes = stats.nodes;
            }
        }
        if (best) {
            LevelDefinition level;
            level.raised = best->raised;
            for (const PuzzlePiece& piece : best->pieces) level.entries.push_back(std::to_string(piece.templateIndex));
            return formatLevel(level);
        }
    }
    // A single piece always fits in exactly one way, so the loop above cannot fall through.
    throw std::logic_error("level generator found no puzzle");
}

}  // namespace vt
