#include "levelgen/level_hint.h"

#include <algorithm>
#include <map>

namespace vt {

namespace {

std::vector<std::pair<int, int>> shapeKey(const PieceTemplate& shape) {
    std::vector<std::pair<int, int>> key;
    for (const BlockOffset& b : shape.blocks) key.emplace_back(b.x, b.z);
    std::sort(key.begin(), key.end());
    return key;
}

}  // namespace

std::vector<Cell> cellsOf(const PieceTemplate& shape, Cell root) {
    std::vector<Cell> out;
    for (const BlockOffset& b : shape.blocks) out.push_back({root.i + b.x, root.j + b.z});
    return out;
}

Hint findHint(const std::vector<PieceInPlay>& pieces, const std::vector<Cell>& solutionRoots) {
    Hint hint;
    if (solutionRoots.size() != pieces.size()) return hint;
    // The roots the solution gives each shape that no placed piece of that shape takes yet.
    std::map<std::vector<std::pair<int, int>>, std::vector<Cell>> freeRoots;
    for (std::size_t k = 0; k < pieces.size(); ++k) freeRoots[shapeKey(pieces[k].shape)].push_back(solutionRoots[k]);

    // The first placed piece on a root its shape has no free one of. Kept as an index and a cell,
    // not as optionals: an optional assigned in this loop sends clang-tidy 16's optional-access
    // analysis, now and then, into a search that does not end.
    std::size_t misplaced = pieces.size();
    Cell misplacedRoot{};
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const std::optional<Cell>& at = pieces[k].placedAt;
        if (!at) continue;
        std::vector<Cell>& roots = freeRoots[shapeKey(pieces[k].shape)];
        auto it = std::find(roots.begin(), roots.end(), *at);
        if (it != roots.end()) {
            roots.erase(it);
        } else if (misplaced == pieces.size()) {
            misplaced = k;
            misplacedRoot = *at;
        }
    }
    if (misplaced < pieces.size()) {
        hint.kind = Hint::Kind::misplaced;
        hint.piece = misplaced;
        hint.root = misplacedRoot;
        hint.cells = cellsOf(pieces[misplaced].shape, hint.root);
        return hint;
    }
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k].placedAt) continue;
        std::vector<Cell>& roots = freeRoots[shapeKey(pieces[k].shape)];
        if (roots.empty()) continue;
        hint.kind = Hint::Kind::place;
        hint.piece = k;
        hint.root = roots.front();
        hint.cells = cellsOf(pieces[k].shape, hint.root);
        return hint;
    }
    return hint;
}

}  // namespace vt
