#include "platform/local/data_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace vt {

namespace {

constexpr const char* kFolderName = "voxtangle";

DataDir failure(std::string why) { return DataDir{{}, std::move(why)}; }

}  // namespace

std::optional<std::string> processEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> findDataDirFlag(const std::vector<std::string>& args) {
    static const std::string flag = "--data-dir";
    std::optional<std::string> found;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == flag && i + 1 < args.size()) {
            found = args[++i];
        } else if (args[i].rfind(flag + "=", 0) == 0) {
            found = args[i].substr(flag.size() + 1);
        }
    }
    return found;
}

DataDir resolveDataDir(const std::optional<std::string>& flagDir, const EnvLookup& env) {
    std::filesystem::path dir;
    if (flagDir) {
        if (flagDir->empty()) return failure("--data-dir needs a folder");
        dir = *flagDir;
    } else if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute()) {
        // A relative XDG_DATA_HOME is invalid by its own rules and is ignored, like an unset one.
        dir = std::filesystem::path(*xdg) / kFolderName;
    } else if (auto home = env("HOME"); home && !home->empty()) {
        dir = std::filesystem::path(*home) / ".local" / "share" / kFolderName;
    } else {
        return failure("no data folder: neither --data-dir, XDG_DATA_HOME nor HOME is set");
    }

    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return DataDir{dir, {}};
    if (dir.has_parent_path()) {
        std::filesystem::create_directories(dir.parent_path(), ec);
        if (ec) return failure("cannot create data folder " + dir.string() + ": " + ec.message());
    }
    // Made with its final mode in one step: the folder holds the settings key.
    if (::mkdir(dir.c_str(), S_IRWXU) != 0) {
        int why = errno;
        if (!(why == EEXIST && std::filesystem::is_directory(dir, ec))) {
            return failure("cannot create data folder " + dir.string() + ": " + std::strerror(why));
        }
    }
    return DataDir{dir, {}};
}

DataFolderCopy::DataFolderCopy(const std::filesystem::path& from) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "voxtangle-copy-XXXXXX").string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr) {  // mkdtemp makes it 0700
        why = "cannot make a folder for the copy of " + from.string() + ": " + std::strerror(errno);
        return;
    }
    copy = pattern;
    std::filesystem::copy(from, copy, std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_symlinks,
                          ec);
    if (ec) why = "cannot copy " + from.string() + " to " + copy.string() + ": " + ec.message();
}

DataFolderCopy::~DataFolderCopy() {
    std::error_code ec;
    if (!copy.empty()) std::filesystem::remove_all(copy, ec);
}

}  // namespace vt
