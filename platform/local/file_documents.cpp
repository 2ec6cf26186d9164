#include "platform/local/file_documents.h"

#include <sys/stat.h>

#include "platform/local/atomic_file.h"

namespace vt {

FileDocuments::FileDocuments(std::filesystem::path folder, Log& log) : folder_(std::move(folder)), log_(log) {}

std::optional<std::string> FileDocuments::load(const std::string& name) {
    std::string error;
    std::optional<std::string> text = readWholeFile(fileOf(name), error);
    if (!error.empty()) {
        log_.error("document " + fileOf(name).string() + " cannot be read (" + error + ")");
        setAside(name);
    }
    return text;
}

bool FileDocuments::save(const std::string& name, std::string_view text) {
    if (journal_) {
        journal_->stage(fileOf(name), std::string(text), S_IRUSR | S_IWUSR,
                        [this, file = fileOf(name)](const std::optional<std::string>& error) {
                            if (error) log_.error("document " + file.string() + " not saved (" + *error + ")");
                        });
        return true;
    }
    if (auto error = writeFileAtomically(fileOf(name), text, S_IRUSR | S_IWUSR)) {
        log_.error("document " + fileOf(name).string() + " not saved (" + *error + ")");
        return false;
    }
    return true;
}

void FileDocuments::setAside(const std::string& name) {
    std::filesystem::path aside = moveAside(fileOf(name));
    if (aside.empty())
        log_.error("document " + fileOf(name).string() + " could not be moved aside");
    else
        log_.error("document " + fileOf(name).string() + " moved aside to " + aside.string());
}

}  // namespace vt
