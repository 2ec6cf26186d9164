/*
 * Saves staged files as one unit and, at construction, finishes a unit the last run left behind.
 * stage() collects entries in staged_, commit() takes the list over, writes a journal when the
 * unit needs one, then writes the files one by one and hands each result to its Done. Entries that
 * fail return to staged_, and the journal stays on disk until all files of a unit are written.
 * journalText and parseJournal are the two halves of one format, so a change to one needs the same
 * change in the other.
 */
#include "platform/local/progress_journal.h"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <system_error>

namespace vt {

namespace {

constexpr std::string_view kMagic = "voxtangle progress journal 1\n";

// Without a key this finds damage and cut-off text only. The 32 hash bytes become 64 hex digits,
// and the extra char holds the closing NUL that sodium_bin2hex writes.
std::string hexHash(std::string_view bytes) {
    unsigned char h[crypto_generichash_BYTES];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr, 0);
    char hex[sizeof h * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, h, sizeof h);
    return hex;
}

// A line up to '\n', taken off the front of text.
std::optional<std::string_view> takeLine(std::string_view& text) {
    // A rest without '\n' gives nullopt and leaves text as it was, so a journal cut off inside a
    // header line is refused.
    size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return line;
}

// The whole of s must be the number: "12x" parses to 12 but stops before the x, so it is refused,
// as are an empty text and a value too large for T.
template <typename T>
std::optional<T> numberOf(std::string_view s, int base = 10) {
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// recover() joins the name to folder_, so a slash or ".." here could make it write outside that
// folder.
bool plainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

// The entries, each "name\nmode (octal)\nsize\n" and its bytes, then the checksum of all before it.
std::string journalText(const std::vector<JournalEntry>& entries) {
    std::string text(kMagic);
    for (const JournalEntry& e : entries) {
        char mode[16];
        auto [end, ec] = std::to_chars(mode, mode + sizeof mode, static_cast<unsigned>(e.mode), 8);
        text += e.name + "\n" + std::string(mode, end) + "\n" + std::to_string(e.bytes.size()) + "\n";
        text += e.bytes;
    }
    // The hash is taken before the trailer is appended, so it covers the magic line and every
    // entry but not itself.
    text += "end " + hexHash(text) + "\n";
    return text;
}

std::optional<std::vector<JournalEntry>> parseJournal(std::string_view text) {
    if (text.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    const std::string_view whole = text;
    text.remove_prefix(kMagic.size());
    std::vector<JournalEntry> entries;
    for (;;) {
        if (text.substr(0, 4) == "end ") {
            const std::string_view body = whole.substr(0, whole.size() - text.size());
            // Comparing the whole rest, not just the hash, also refuses anything that follows the
            // trailer.
            if (text != "end " + hexHash(body) + "\n") return std::nullopt;
            return entries;
        }
        // The three declarators run from left to right, which is what reads the lines in the order
        // journalText wrote them.
        auto name = takeLine(text), mode = takeLine(text), size = takeLine(text);
        if (!name || !mode || !size || !plainName(*name)) return std::nullopt;
        auto m = numberOf<unsigned>(*mode, 8);
        auto n = numberOf<size_t>(*size);
        // The size must fit in what is left, because remove_prefix past the end is undefined. The
        // mode is limited to the permission bits, 07777.
        if (!m || *m > 07777 || !n || *n > text.size()) return std::nullopt;
        entries.push_back({std::string(*name), static_cast<mode_t>(*m), std::string(text.substr(0, *n))});
        text.remove_prefix(*n);
    }
}

ProgressJournal::ProgressJournal(std::filesystem::path journal, Log& log, WriteBytes writer)
    : journal_(std::move(journal)), folder_(journal_.parent_path()), log_(log), writer_(std::move(writer)) {
    // sodium_init returns 1 when it was initialised before, so only a negative result is a
    // failure.
    if (sodium_init() < 0) log_.error("progress journal: the checksum is not available");
    recover();
}

void ProgressJournal::recover() {
    std::string error;
    // Each file of the unit is at most a stored file's size; the journal holds a few of them.
    std::optional<std::string> text = readWholeFile(journal_, error, 8 * kMaxStoredFileBytes);
    if (!text && error.empty()) return;  // the usual case: the last unit was completed
    std::optional<std::vector<JournalEntry>> entries = text ? parseJournal(*text) : std::nullopt;
    if (!entries) {
        // Once moved away, the damaged journal is no longer at journal_, where commit() would take
        // it for an unfinished unit.
        std::filesystem::path aside = moveAside(journal_);
        log_.error("progress journal " + journal_.string() + " " + (text ? "is damaged" : "cannot be read (" + error + ")") +
                   "; " + (aside.empty() ? "it could not be moved aside" : "moved aside to " + aside.string()) +
                   "; the files stay as they are");
        return;
    }
    for (const JournalEntry& e : *entries)
        if (auto failed = writeFileAtomically(folder_ / e.name, e.bytes, e.mode, writer_)) {
            log_.error("progress journal: the unit cut short by the last end could not be completed (" + *failed +
                       "); it is kept for the next start");
            // The journal is kept, so the next start writes every file again from the first.
            // Repeating those already written is harmless, as the bytes are the same.
            return;
        }
    std::error_code ec;
    std::filesystem::remove(journal_, ec);
    log_.info("progress journal: completed the save that the last end cut short (" + std::to_string(entries->size()) +
              " files)");
}

// Only the file name is kept; the folder is always the journal's. A second stage of the same name
// takes over the first one's place in the list, and the earlier Done is dropped without being
// called.
void ProgressJournal::stage(const std::filesystem::path& file, std::string bytes, mode_t mode, Done done) {
    std::string name = file.filename().string();
    Entry entry{name, mode, std::move(bytes), std::move(done)};
    bool replaced = false;
    for (Entry& e : staged_)
        if (e.name == name) {
            e = std::move(entry);
            replaced = true;
            break;
        }
    if (!replaced) staged_.push_back(std::move(entry));
    dirty_ = true;
    stagedThisFrame_ = true;
}

void ProgressJournal::commitWhenSettled() {
    if (!dirty_) return;
    const bool settled = !stagedThisFrame_;
    stagedThisFrame_ = false;
    // framesHeld_ counts only the calls that found a new stage. With one stage, the first call
    // holds it and the second commits; with a stage before every call, the first three hold and
    // the fourth commits.
    if (!settled && ++framesHeld_ < kMaxFramesHeld) return;
    commit();
}

// The bytes are copied, not moved, because commit() still has to write them to the files
// afterwards.
std::optional<std::string> ProgressJournal::writeJournal() const {
    std::vector<JournalEntry> entries;
    for (const Entry& e : staged_) entries.push_back({e.name, e.mode, e.bytes});
    return writeFileAtomically(journal_, journalText(entries), S_IRUSR | S_IWUSR, writer_);
}

void ProgressJournal::commit() {
    dirty_ = false;
    stagedThisFrame_ = false;
    framesHeld_ = 0;
    if (staged_.empty()) return;
    std::vector<Entry> unit = std::move(staged_);
    staged_.clear();
    std::error_code ec;
    // A journal already there (from a unit whose write failed part-way) names files this unit may
    // not: it is replaced, so it never holds an older version than the files have.
    const bool throughJournal = unit.size() > 1 || std::filesystem::exists(journal_, ec);
    if (throughJournal) {
        // writeJournal() reads staged_, so the unit goes back there for the call and is taken out
        // again after it.
        staged_ = std::move(unit);
        std::optional<std::string> failed = writeJournal();
        unit = std::move(staged_);
        staged_.clear();
        if (failed) {
            // A Done may itself change errno, so the cause is saved and set again before each
            // call.
            const int why = errno;
            for (Entry& e : unit) {
                errno = why;
                if (e.done) e.done(failed);
            }
            staged_ = std::move(unit);  // tried again with the next commit
            return;
        }
    }
    bool allWritten = true;
    for (Entry& e : unit) {
        errno = 0;
        std::optional<std::string> failed = writeFileAtomically(folder_ / e.name, e.bytes, e.mode, writer_);
        if (e.done) e.done(failed);
        if (failed) {
            // One failure does not stop the loop: the remaining files are still written, and only
            // the failed entry waits for the next commit.
            allWritten = false;
            staged_.push_back(std::move(e));
        }
    }
    // After a failed write the journal stays, so a restart can still complete the unit from it.
    if (throughJournal && allWritten) std::filesystem::remove(journal_, ec);
}

}  // namespace vt
