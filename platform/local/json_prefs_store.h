#pragma once
// The plain preference store: a few strings and integers in a JSON file, written on every change.
// A file that is not a JSON object is reported in one log line, moved aside as "<name>.corrupt", and the
// store starts from empty.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "platform/local/atomic_file.h"
#include "common/log.h"
#include "platform/settings_store.h"

namespace vt {

class JsonPrefsStore final : public PrefsStore {
public:
    // writer replaces the byte writer, so a test can make a write fail part-way.
    JsonPrefsStore(std::filesystem::path file, Log& log, WriteBytes writer = writeAllBytes);

    void setString(const std::string& key, const std::string& value) override;
    // A value of the other kind (a string read as an integer, or the reverse) gives the fallback.
    std::string getString(const std::string& key, const std::string& fallback = {}) const override;
    int32_t getInt(const std::string& key, int32_t fallback) const override;
    void setInt(const std::string& key, int32_t value) override;

private:
    using Value = std::variant<std::string, int32_t>;

    void load();
    void write();

    std::filesystem::path file;
    Log& log;
    WriteBytes writer;
    std::map<std::string, Value> values;
};

}  // namespace vt
