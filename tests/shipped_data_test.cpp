// Where the game finds its shipped texts once installed, and what it says when it finds none.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/local/shipped_data.h"
#include "tests/temp_folder.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

void makeDataFolder(const fs::path& dir) {
    fs::create_directories(dir / "Levels");
    std::ofstream(dir / "pieces.txt") << "0: 0,0\n";
}

EnvLookup envWith(std::map<std::string, std::string> vars) {
    return [vars](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(ShippedData, IsLookedForNextToTheExecutableThenInTheEnvironmentThenThroughTheBuildTreesLink) {
    TempFolder tmp;
    const fs::path exe = tmp.path() / "prefix" / "bin" / "voxtangle";
    const fs::path installed = tmp.path() / "prefix" / "share" / "voxtangle";
    const fs::path fromEnv = tmp.path() / "env-data";
    const fs::path sourceData = tmp.path() / "source" / "data";
    makeDataFolder(fromEnv);
    makeDataFolder(sourceData);
    fs::create_directories(exe.parent_path());
    fs::create_directory_symlink(sourceData, tmp.path() / "prefix" / kBuildTreeDataLink);
    const auto env = envWith({{"VOXTANGLE_DATA", fromEnv.string()}});

    // The link is followed: the log names the source tree's own folder.
    EXPECT_EQ(findShippedData(exe, envWith({})).path, fs::canonical(sourceData));
    EXPECT_EQ(findShippedData(exe, env).path, fromEnv);
    makeDataFolder(installed);
    EXPECT_EQ(findShippedData(exe, env).path, installed);
    // A harness's own folder comes last of all.
    EXPECT_EQ(findShippedData(exe, env, fromEnv / "elsewhere").tried.size(), 1u);
    EXPECT_EQ(findShippedData({}, envWith({}), sourceData).path, sourceData);
}

TEST(ShippedData, AFolderWithoutTheLevelsOrThePieceSetDoesNotCountAndEveryTriedFolderIsNamed) {
    TempFolder tmp;
    const fs::path exe = tmp.path() / "bin" / "voxtangle";
    fs::create_directories(tmp.path() / "share" / "voxtangle" / "Levels");  // no pieces.txt
    const fs::path onlyPieces = tmp.path() / "only-pieces";
    fs::create_directories(onlyPieces);
    std::ofstream(onlyPieces / "pieces.txt") << "0: 0,0\n";
    const auto env = envWith({{"VOXTANGLE_DATA", onlyPieces.string()}});

    // An installed game has no build-tree link, and its message names only the places it has.
    ShippedData installed = findShippedData(exe, env);
    EXPECT_FALSE(installed.ok());
    EXPECT_EQ(installed.tried, (std::vector<fs::path>{tmp.path() / "share" / "voxtangle", onlyPieces}));

    // A build tree whose source tree is gone: the dangling link is named as it is.
    fs::create_directory_symlink(tmp.path() / "gone", tmp.path() / kBuildTreeDataLink);
    ShippedData found = findShippedData(exe, env);
    EXPECT_FALSE(found.ok());
    ASSERT_EQ(found.tried.size(), 3u);
    const std::string error = found.error();
    EXPECT_NE(error.find((tmp.path() / "share" / "voxtangle").string()), std::string::npos) << error;
    EXPECT_NE(error.find(onlyPieces.string()), std::string::npos) << error;
    EXPECT_NE(error.find((tmp.path() / kBuildTreeDataLink).string()), std::string::npos) << error;
    EXPECT_FALSE(findShippedData({}, envWith({})).ok());
}

}  // namespace
}  // namespace vt
