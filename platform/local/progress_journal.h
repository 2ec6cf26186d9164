#pragma once
// Files of the data folder saved as one unit: a level's completion writes the stored settings and the
// play statistics, and a kill at any moment must leave both old or both new.
//
// The stores stage their bytes here instead of writing them; commit() puts everything staged in
// place together. With two files or more it first writes a journal (every file's new bytes, with a
// checksum) atomically, then each file atomically, then removes the journal. A journal found at the
// next start is a unit cut short after it was decided: recover() completes it before any store reads
// its file. A kill before the journal lands leaves every file old.
//
// When to commit: the platform calls commitWhenSettled() at every frame start, and it commits once a
// whole frame went by without a new stage (a completion's saves come in one frame or the next) or
// kMaxFramesHeld frames after the first stage. Exit and the window going to the background commit at
// once (commit()). An entry whose write failed stays staged and goes with the next commit.
//
// Main thread only.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/local/atomic_file.h"
#include "common/log.h"

namespace vt {

class ProgressJournal {
public:
    static constexpr int kMaxFramesHeld = 4;
    // The outcome of one file's write: empty on success, else why it failed (errno is set too).
    using Done = std::function<void(const std::optional<std::string>& error)>;

    // journal: the journal's path, in the folder of the files it keeps. Recovers at once.
    ProgressJournal(std::filesystem::path journal, Log& log, WriteBytes writer = writeAllBytes);
    // Writes nothing: the owner commits while the stores whose Done it holds are alive.
    ~ProgressJournal() = default;
    ProgressJournal(const ProgressJournal&) = delete;
    ProgressJournal& operator=(const ProgressJournal&) = delete;

    // Replaces what is staged for file (a file of the journal's folder).
    void stage(const std::filesystem::path& file, std::string bytes, mode_t mode, Done done);
    void commit();
    void commitWhenSettled();
    bool pending() const { return dirty_; }

private:
    struct Entry {
        std::string name;  // the file's name in the folder
        mode_t mode = 0;
        std::string bytes;
        Done done;
    };
    void recover();
    std::optional<std::string> writeJournal() const;

    std::filesystem::path journal_;
    std::filesystem::path folder_;
    Log& log_;
    WriteBytes writer_;
    std::vector<Entry> staged_;
    bool dirty_ = false;           // something new was staged since the last commit
    bool stagedThisFrame_ = false;
    int framesHeld_ = 0;
};

// The journal's text for entries (name, mode, bytes), and its reading; nullopt for anything else.
struct JournalEntry {
    std::string name;
    mode_t mode = 0;
    std::string bytes;
};
std::string journalText(const std::vector<JournalEntry>& entries);
std::optional<std::vector<JournalEntry>> parseJournal(std::string_view text);

}  // namespace vt
