#pragma once
// Where the game keeps the player's files on a desktop: the folder given with --data-dir, else
// $XDG_DATA_HOME/voxtangle, else $HOME/.local/share/voxtangle. The folder itself is private (0700).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vt {

struct DataDir {
    std::filesystem::path path;  // empty when error is set
    std::string error;           // why no folder could be had; empty on success

    bool ok() const { return error.empty(); }
};

// Looks up an environment variable; the process environment unless a test gives its own.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<std::string> processEnvironment(const std::string& name);

// The value of "--data-dir DIR" or "--data-dir=DIR" in args (the last one wins), if any.
std::optional<std::string> findDataDirFlag(const std::vector<std::string>& args);

// Picks the folder and creates it, mode 0700, with any missing parents.
DataDir resolveDataDir(const std::optional<std::string>& flagDir, const EnvLookup& env = processEnvironment);

}  // namespace vt
