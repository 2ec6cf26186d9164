#include "levelgen/level_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "levelgen/level_measure.h"
#include "levelgen/level_solver.h"
#include "levelmodel/level_text.h"

namespace vt {

namespace {

constexpr int kLongSx = 2;
constexpr int kLongDx = 10;
constexpr int kMostCompactness = 4;
// Candidates carved before a goal whose rules no candidate keeps is given up as a fault of the goal.
constexpr int kCandidateLimit = 2'000'000;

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
    int between(int lo, int hi) {
        // The width of the range in size_t arithmetic: the same value for every lo <= hi, no int overflow.
        return lo + static_cast<int>(below(static_cast<std::size_t>(hi) - static_cast<std::size_t>(lo) + 1));
    }
    // A real number in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t state_;
};

// How the pieces of a candidate are drawn.
enum class Mix {
    bySize,      // bigger pieces more often: small ones fit too many ways and rarely leave a unique fit
    lookAlikes,  // pieces of three and four blocks, often repeated: many near-fits, few easy anchors
};

int weightOf(const PieceTemplate& piece, Mix mix) {
    std::size_t blocks = piece.blocks.size();
    if (mix == Mix::lookAlikes) return blocks == 3 ? 4 : blocks == 4 ? 6 : blocks == 5 ? 2 : 0;
    switch (blocks) {
        case 1: return 1;
        case 2: return 3;
        case 3: return 5;
        case 4: return 6;
        default: return 5;
    }
}

std::vector<int> choosePieces(const PieceSet& set, int count, Mix mix, SplitMix64& rng) {
    std::vector<int> chosen;
    int longSlotsNeeded = std::max(0, count - kOrdinarySlots);
    double longChance = mix == Mix::lookAlikes ? 0.5 : 0.3;
    bool sx = longSlotsNeeded >= 1 || rng.unit() < longChance;
    bool dx = longSlotsNeeded >= 2 || rng.unit() < longChance;
    if (longSlotsNeeded == 1 && sx && !dx && rng.below(2) == 0) std::swap(sx, dx);
    if (sx && static_cast<int>(chosen.size()) < count) chosen.push_back(kLongSx);
    if (dx && static_cast<int>(chosen.size()) < count) chosen.push_back(kLongDx);

    std::vector<int> ordinary;
    int totalWeight = 0;
    for (int t = 0; t < set.size(); ++t) {
        if (t == kLongSx || t == kLongDx || weightOf(set.at(t), mix) == 0) continue;
        ordinary.push_back(t);
        totalWeight += weightOf(set.at(t), mix);
    }
    const std::size_t firstOrdinary = chosen.size();
    while (static_cast<int>(chosen.size()) < count) {
        if (mix == Mix::lookAlikes && chosen.size() > firstOrdinary && rng.below(3) == 0) {
            chosen.push_back(chosen[firstOrdinary + rng.below(chosen.size() - firstOrdinary)]);
            continue;
        }
        int pick = static_cast<int>(rng.below(static_cast<std::size_t>(totalWeight)));
        for (int t : ordinary) {
            pick -= weightOf(set.at(t), mix);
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
    struct Place {
        Cell root;
        int contacts;  // edges shared with the hole so far
    };
    std::vector<Place> roots;
    for (int t : chosen) {
        const PieceTemplate& piece = set.at(t);
        roots.clear();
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
    for (int t : chosen) puzzle.pieces.push_back(PuzzlePiece{t, set.at(t), spawnSlotOf(std::to_string(t))});
    return puzzle;
}

std::string textOf(const Puzzle& puzzle) {
    LevelDefinition level;
    level.raised = puzzle.raised;
    for (const PuzzlePiece& piece : puzzle.pieces) level.entries.push_back(std::to_string(piece.templateIndex));
    return formatLevel(level);
}

}  // namespace

int pieceCountFor(double difficulty) { return goalAt(difficulty).maxPieces; }

double difficultyOfLevel(int index, int levelCount) {
    if (levelCount <= 1) return 0.0;
    return std::clamp(static_cast<double>(index) / (levelCount - 1), 0.0, 1.0);
}

std::uint64_t seedOfLevel(std::uint64_t runSeed, int index, int attempt) {
    SplitMix64 mix(runSeed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(index + 1)) ^
                   (0x8CB92BA72F3D8DD7ull * static_cast<std::uint64_t>(attempt)));
    return mix.next();
}

std::string generateLevelForGoal(const PieceSet& pieces, std::uint64_t seed, const LevelGoal& goal,
                                 GenerationStats* stats) {
    if (!pieces.contains(kLongSx) || !pieces.contains(kLongDx) || pieces.size() < 3)
        throw std::invalid_argument("the piece set needs templates 2 and 10 and at least one other");
    const int maxPieces = std::clamp(goal.maxPieces, 1, kOrdinarySlots + 2);
    const int minPieces = std::clamp(goal.minPieces, 1, maxPieces);
    SplitMix64 rng(seed);
    GenerationStats local;
    GenerationStats& s = stats ? *stats : local;
    s = {};

    std::optional<Puzzle> best;
    double bestDistance = 0.0;
    while (s.candidates < kCandidateLimit) {
        const int count = rng.between(minPieces, maxPieces);
        const Mix mix = rng.below(2) == 0 ? Mix::bySize : Mix::lookAlikes;
        const int compactness = rng.between(0, kMostCompactness);
        std::optional<Puzzle> puzzle = carveHole(pieces, choosePieces(pieces, count, mix, rng), compactness, rng);
        if (!puzzle) continue;
        ++s.candidates;
        if (countSolutions(*puzzle, 2) != 1) continue;
        ++s.unique;
        LevelMeasure m = measurePuzzle(*puzzle);
        if (!m.measured || !ruleFault(goal.rule, m).empty()) continue;
        double distance = std::abs(m.difficulty - goal.difficulty);
        if (!best || distance < bestDistance) {
            best = std::move(puzzle);
            bestDistance = distance;
            s.difficulty = m.difficulty;
        }
        if (distance <= goal.tolerance) {
            s.hit = true;
            break;
        }
        if (s.unique >= goal.budget && best) break;
    }
    if (!best) throw std::logic_error("level generator found no puzzle that keeps the goal's rules");
    return textOf(*best);
}

std::string generateLevel(const PieceSet& pieces, std::uint64_t seed, double difficulty) {
    return generateLevelForGoal(pieces, seed, goalAt(std::clamp(difficulty, 0.0, 1.0)));
}

std::string generateNumberedLevel(const PieceSet& pieces, std::uint64_t runSeed, int index, GenerationStats* stats) {
    return generateLevelForGoal(pieces, seedOfLevel(runSeed, index), goalOfLevel(index), stats);
}

namespace {

std::optional<std::string> keyOfText(const std::string& text, const PieceSet& pieces) {
    TextResult<LevelDefinition> level = parseLevel(text);
    if (!level) return std::nullopt;
    TextResult<Puzzle> puzzle = makePuzzle(level.value(), pieces);
    if (!puzzle) return std::nullopt;
    return likenessKey(puzzle.value());
}

}  // namespace

std::vector<std::string> generateRun(const PieceSet& pieces, std::uint64_t runSeed, int from, int count,
                                     const std::vector<std::string>& earlier, int threads,
                                     const std::function<void(int, int)>& progress) {
    std::vector<std::string> texts(static_cast<std::size_t>(std::max(0, count)));
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    int done = 0;
    std::exception_ptr failure;

    // Each level depends on its own seed only, so the workers may take them in any order.
    auto work = [&] {
        for (int k = next++; k < count; k = next++) {
            std::string text;
            try {
                text = generateNumberedLevel(pieces, runSeed, from + k);
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
                next = count;
            }
            std::lock_guard lock(mutex);
            texts[static_cast<std::size_t>(k)] = std::move(text);
            ++done;
            changed.notify_one();
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < std::clamp(threads, 1, std::max(1, count)); ++t) workers.emplace_back(work);
    {
        std::unique_lock lock(mutex);
        int shown = -1;
        while (done < count && !failure) {
            changed.wait(lock);
            if (progress && done != shown && done < count) {
                shown = done;
                lock.unlock();
                progress(shown, count);
                lock.lock();
            }
        }
    }
    for (std::thread& w : workers) w.join();
    if (failure) std::rethrow_exception(failure);

    // Likeness is settled in index order, one level at a time, so the run stays the same however
    // the levels were shared out above.
    std::set<std::string> seen;
    for (const std::string& text : earlier)
        if (std::optional<std::string> key = keyOfText(text, pieces)) seen.insert(*key);
    for (int k = 0; k < count; ++k) {
        std::string& text = texts[static_cast<std::size_t>(k)];
        for (int attempt = 1;; ++attempt) {
            std::optional<std::string> key = keyOfText(text, pieces);
            if (!key) throw std::logic_error("level generator wrote a level it cannot read");
            if (seen.insert(*key).second) break;
            text = generateLevelForGoal(pieces, seedOfLevel(runSeed, from + k, attempt), goalOfLevel(from + k));
        }
    }
    if (progress) progress(count, count);
    return texts;
}

}  // namespace vt
