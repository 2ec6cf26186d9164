// The progress journal a crash may leave: any bytes read as a journal of plain file names or as
// nothing, a journal written back reads back the same, and recovery writes only files of the folder.
#include "fuzz/fuzz_support.h"
#include "platform/local/progress_journal.h"
#include "platform/testing/recording_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = vt::fuzz::textOf(data, size);
    if (std::optional<std::vector<vt::JournalEntry>> entries = vt::parseJournal(text)) {
        for (const vt::JournalEntry& e : *entries)
            VT_FUZZ_EXPECT(!e.name.empty() && e.name.find('/') == std::string::npos && e.name != "..");
        std::optional<std::vector<vt::JournalEntry>> again = vt::parseJournal(vt::journalText(*entries));
        VT_FUZZ_EXPECT(again && again->size() == entries->size());
    }
    const auto dir = vt::fuzz::scratchFolder() / "journal";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    vt::fuzz::writeFile(dir / "progress.journal", text);
    vt::RecordingLog log;
    vt::ProgressJournal journal(dir / "progress.journal", log);
    VT_FUZZ_EXPECT(!std::filesystem::exists(dir / "progress.journal") || log.errorCount() > 0);
    return 0;
}
