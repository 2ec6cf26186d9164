#include "platform/local/json_prefs_store.h"

#include <sys/stat.h>

#include <limits>
#include <nlohmann/json.hpp>

namespace vt {

JsonPrefsStore::JsonPrefsStore(std::filesystem::path prefsFile, Log& logTo, WriteBytes write)
    : file(std::move(prefsFile)), log(logTo), writer(std::move(write)) {
    load();
}

void JsonPrefsStore::load() {
    std::string readError;
    std::optional<std::string> text = readWholeFile(file, readError);
    if (!text && readError.empty()) return;  // first run
    nlohmann::json parsed;
    if (text) parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) {
        std::filesystem::path aside = moveAside(file);
        std::string why = readError.empty() ? "is not a preferences object" : "cannot be read (" + readError + ")";
        log.error("preferences file " + file.string() + " " + why + "; " +
                  (aside.empty() ? std::string("it could not be moved aside") : "moved aside to " + aside.string()) +
                  "; starting from empty preferences");
        return;
    }
    size_t dropped = 0;
    for (const auto& [name, value] : parsed.items()) {
        if (value.is_string()) {
            values[name] = value.get<std::string>();
        } else if (value.is_number_integer() && value >= std::numeric_limits<int32_t>::min() &&
                   value <= std::numeric_limits<int32_t>::max()) {
            values[name] = value.get<int32_t>();
        } else {
            ++dropped;
        }
    }
    if (dropped > 0) {
        log.error("preferences file " + file.string() + ": " + std::to_string(dropped) +
                  " value(s) that are neither text nor an integer were dropped");
    }
}

void JsonPrefsStore::write() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& entry : values) {
        // A named pair, not a structured binding: clang before 16 cannot capture one.
        const std::string& name = entry.first;
        std::visit([&out, &name](const auto& v) { out[name] = v; }, entry.second);
    }
    std::string text = out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (auto error = writeFileAtomically(file, text, S_IRUSR | S_IWUSR, writer)) {
        log.error("preferences not saved (" + *error + "); values are kept in memory");
    }
}

void JsonPrefsStore::setString(const std::string& key, const std::string& value) {
    values[key] = value;
    write();
}

void JsonPrefsStore::setInt(const std::string& key, int32_t value) {
    values[key] = value;
    write();
}

std::string JsonPrefsStore::getString(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    const auto* text = std::get_if<std::string>(&it->second);
    return text ? *text : fallback;
}

int32_t JsonPrefsStore::getInt(const std::string& key, int32_t fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    const auto* number = std::get_if<int32_t>(&it->second);
    return number ? *number : fallback;
}

}  // namespace vt
