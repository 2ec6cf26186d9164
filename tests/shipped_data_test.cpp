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

TEST(ShippedData, IsLookedForNextToTheExecutableThenInTheEnvironmentThenInTheBuildTree) {
    TempFolder tmp;
    const fs::path exe = tmp.path() / "prefix" / "games" / "voxtangle";
    const fs::path installed = tmp.path() / "prefix" / "share" / "voxtangle";
    const fs::path fromEnv = tmp.path() / "env-data";
    const fs::path buildTree = tmp.path() / "source" / "data";
    makeDataFolder(fromEnv);
    makeDataFolder(buildTree);
    const auto env = envWith({{"VOXTANGLE_DATA", fromEnv.string()}});

    ShippedData beforeInstall = findShippedData(exe, buildTree, env);
    EXPECT_EQ(beforeInstall.path, fromEnv);

    makeDataFolder(installed);
    EXPECT_EQ(findShippedData(exe, buildTree, env).path, installed);
    EXPECT_EQ(findShippedData({}, buildTree, envWith({})).path, buildTree);
}

TEST(ShippedData, AFolderWithoutTheLevelsOrThePieceSetDoesNotCountAndEveryTriedFolderIsNamed) {
    TempFolder tmp;
    const fs::path exe = tmp.path() / "bin" / "voxtangle";
    fs::create_directories(tmp.path() / "share" / "voxtangle" / "Levels");  // no pieces.txt
    const fs::path onlyPieces = tmp.path() / "only-pieces";
    fs::create_directories(onlyPieces);
    std::ofstream(onlyPieces / "pieces.txt") << "0: 0,0\n";

    ShippedData found = findShippedData(exe, tmp.path() / "gone", envWith({{"VOXTANGLE_DATA", onlyPieces.string()}}));
    EXPECT_FALSE(found.ok());
    ASSERT_EQ(found.tried.size(), 3u);
    const std::string error = found.error();
    EXPECT_NE(error.find((tmp.path() / "share" / "voxtangle").string()), std::string::npos) << error;
    EXPECT_NE(error.find(onlyPieces.string()), std::string::npos) << error;
    EXPECT_NE(error.find((tmp.path() / "gone").string()), std::string::npos) << error;
}

}  // namespace
}  // namespace vt
