#pragma once
// Documents as "<name>.json" files in the data folder, written atomically.
#include <filesystem>

#include "platform/document_store.h"
#include "platform/local/progress_journal.h"
#include "common/log.h"

namespace vt {

class FileDocuments final : public DocumentStore {
public:
    FileDocuments(std::filesystem::path folder, Log& log);

    std::optional<std::string> load(const std::string& name) override;
    // With a journal the document is staged there and lands with what is staged beside it; true then
    // means staged (a failed write is logged at the commit).
    bool save(const std::string& name, std::string_view text) override;
    void setJournal(ProgressJournal* journal) { journal_ = journal; }
    void setAside(const std::string& name) override;

    std::filesystem::path fileOf(const std::string& name) const { return folder_ / (name + ".json"); }

private:
    std::filesystem::path folder_;
    Log& log_;
    ProgressJournal* journal_ = nullptr;
};

}  // namespace vt
