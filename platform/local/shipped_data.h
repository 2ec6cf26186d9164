#pragma once
// Finds the folder of the shipped texts (Levels/, pieces.txt) wherever the game is installed:
// next to the executable (../share/voxtangle, as `cmake --install` and the Debian package lay it
// out), then $VOXTANGLE_DATA, then the data folder of the source tree it was built from.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/local/data_dir.h"

namespace vt {

struct ShippedData {
    std::filesystem::path path;                // empty when none of the candidates holds the levels
    std::vector<std::filesystem::path> tried;  // every candidate, in the order they were looked at

    bool ok() const { return !path.empty(); }
    // "no shipped data (Levels/ and pieces.txt) in A, B or C"
    std::string error() const;
};

// exe: the running executable's path (empty when unknown); buildTree: the source data folder.
ShippedData findShippedData(const std::filesystem::path& exe, const std::filesystem::path& buildTree,
                            const EnvLookup& env = processEnvironment);

// The path of the running executable, from /proc/self/exe; empty when it cannot be read.
std::filesystem::path currentExecutable();

}  // namespace vt
