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

// A private copy of a data folder, for a run that must leave the player's files as they are (a test run
// beside a game that holds the folder). The files are whole in the copy: every store replaces its file
// atomically. The copy is removed with this object.
class DataFolderCopy {
public:
    // Copies the files and subfolders of from into a new folder (mode 0700) under the temporary folder;
    // on failure ok() is false and error() says why.
    explicit DataFolderCopy(const std::filesystem::path& from);
    ~DataFolderCopy();
    DataFolderCopy(const DataFolderCopy&) = delete;
    DataFolderCopy& operator=(const DataFolderCopy&) = delete;

    bool ok() const { return why.empty(); }
    const std::string& error() const { return why; }
    const std::filesystem::path& path() const { return copy; }

private:
    std::filesystem::path copy;
    std::string why;
};

}  // namespace vt
