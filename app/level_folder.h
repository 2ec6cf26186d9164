#pragma once
// The level check of a folder on disk: lists it, reads the files the check looks into, and hands
// what it found to the check (levelgen/level_check.h), which opens nothing itself.
#include <cstddef>
#include <filesystem>

#include "levelgen/level_check.h"
#include "levelmodel/piece_set.h"

namespace vt {

// Largest text read as a level; anything bigger is not one.
inline constexpr std::size_t kMaxLevelFileBytes = std::size_t{64} * 1024;

// Checks every entry of the folder. Only the files the check looks into are opened (regular files
// named levelN.txt, see levelFileIsRead), without blocking and up to kMaxLevelFileBytes; the
// report's error says when the folder itself could not be read.
FolderReport checkLevelFolder(const std::filesystem::path& folder, const PieceSet& pieces);

}  // namespace vt
