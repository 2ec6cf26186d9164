#pragma once
// Finds the folder of the shipped texts (Levels/, pieces.txt) wherever the game is installed:
// next to the executable (../share/voxtangle, as `cmake --install` and the Debian package lay it
// out), then $VOXTANGLE_DATA, then, in a build tree, the source tree's data folder through the
// link the build keeps beside bin/ (../source-data). Nothing of the build's own path goes into
// the executable, so two builds of one tree in two folders are the same.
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

// The name of the build tree's link to the source tree's data folder, beside the executables' bin/.
inline constexpr const char* kBuildTreeDataLink = "source-data";

// exe: the running executable's path (empty when unknown). The build tree's link is tried only
// where it exists (an installed game has none) and is followed: the path found is the source
// tree's own folder. harnessData, when given, is tried last: the web build's game under Node, a
// test harness that is never installed, has Node for its executable and no environment of its own.
ShippedData findShippedData(const std::filesystem::path& exe, const EnvLookup& env = processEnvironment,
                            const std::filesystem::path& harnessData = {});

// The path of the running executable, from /proc/self/exe; empty when it cannot be read.
std::filesystem::path currentExecutable();

}  // namespace vt
