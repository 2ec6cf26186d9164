#pragma once
// The puzzle board is kBoardSize x kBoardSize columns: the level text, the solver and the scene all
// count cells by it.
namespace vt {

inline constexpr int kBoardSize = 10;

}  // namespace vt
