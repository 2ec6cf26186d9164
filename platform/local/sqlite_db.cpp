#include "platform/local/sqlite_db.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <set>
#include <system_error>
#include <thread>

#include "platform/local/atomic_file.h"
#include "common/log.h"

namespace vt {

namespace {

// The busy wait of a statement once the file is open: another program may hold the file briefly.
constexpr int kBusyMilliseconds = 2000;

void configure(sqlite3* db, int option, int value) { sqlite3_db_config(db, option, value, nullptr); }

// The triggers and views a schema makes: the only ones a file of it may hold.
std::set<std::string> codeObjectsOf(std::string_view schema) {
    std::set<std::string> names;
    sqlite3* mem = nullptr;
    if (sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
        sqlite3_exec(mem, std::string(schema).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(mem, "SELECT type || ' ' || name FROM sqlite_master WHERE type IN ('trigger', 'view')", -1,
                               &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                names.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(mem);
    return names;
}

}  // namespace

bool SqliteDb::warmUp(int part, const std::filesystem::path& scratchDir) {
    // The scratch connection from one part to the next: in memory, then on the file.
    static sqlite3* scratch = nullptr;
    const std::filesystem::path file = scratchDir / "sqlite-warm-up.db";
    static constexpr const char* kTable =
        "CREATE TABLE IF NOT EXISTS warm (id TEXT NOT NULL, n INTEGER NOT NULL, r REAL NOT NULL, PRIMARY KEY (id, n))";
    // Each part a statement or two: the parser and code generator grow with what a statement uses.
    static const char* const kSteps[] = {
        nullptr,  // the library set up
        "SELECT 1",
        "CREATE TABLE IF NOT EXISTS plain (a)",
        nullptr,  // the table with its key, in a transaction
        "PRAGMA quick_check",
        nullptr,  // values bound, a row inserted and read back
        nullptr,  // the file opened in write-ahead mode
        "PRAGMA synchronous=OFF",
        kTable,
        "PRAGMA quick_check; SELECT type || ' ' || name FROM sqlite_master WHERE type IN ('trigger', 'view')",
        "PRAGMA synchronous=FULL; PRAGMA wal_checkpoint(FULL)",
    };
    constexpr int kParts = static_cast<int>(sizeof kSteps / sizeof kSteps[0]);
    if (part < 0 || part > kParts) return false;
    if (part == 0) {
        sqlite3_initialize();
        return true;
    }
    if (part == 1) sqlite3_open_v2(":memory:", &scratch, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (part == 6) {
        // A file of its own: the file layer, the write-ahead log and a checkpoint.
        sqlite3_close_v2(scratch);
        scratch = nullptr;
        if (sqlite3_open_v2(file.c_str(), &scratch, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK)
            sqlite3_exec(scratch, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        return true;
    }
    if (part == kParts) {
        sqlite3_close_v2(scratch);
        scratch = nullptr;
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::path f = file;
            f += suffix;
            std::filesystem::remove(f, ec);
        }
        return true;
    }
    if (!scratch) return true;
    if (part == 3) {
        sqlite3_exec(scratch, (std::string("BEGIN;\n") + kTable + ";\nCOMMIT;").c_str(), nullptr, nullptr, nullptr);
    } else if (part == 5) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(scratch, "INSERT INTO warm (id, n, r) VALUES (?, ?, ?)", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, "a", 1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 2, 1);
            sqlite3_bind_double(st, 3, 0.5);
            sqlite3_step(st);
        }
        sqlite3_finalize(st);
        st = nullptr;
        if (sqlite3_prepare_v2(scratch, "SELECT id, n, r FROM warm ORDER BY id, n LIMIT 1", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) sqlite3_column_text(st, 0);
        sqlite3_finalize(st);
    } else {
        sqlite3_exec(scratch, kSteps[part], nullptr, nullptr, nullptr);
    }
    return true;
}

SqliteDb::~SqliteDb() { close(); }

void SqliteDb::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SqliteDb::onProgress(void* self) {
    auto* db = static_cast<SqliteDb*>(self);
    if (db->cancel_ && db->cancel_->load(std::memory_order_relaxed)) return 1;
    return std::chrono::steady_clock::now() > db->deadline_ ? 1 : 0;
}

SqliteDb::Fault SqliteDb::faultOfLastError() {
    if (errorCode_ == SQLITE_NOTADB) return Fault::damaged;
    if (errorCode_ != SQLITE_CORRUPT) return Fault::passing;
    // SQLite met a bad page; the file is damaged only if the integrity check agrees (a page read
    // wrong by a failing disk once is not reason enough to drop the player's data).
    std::string why = error_;
    int code = errorCode_;
    auto check = query("PRAGMA quick_check");
    const int checkCode = errorCode_;
    error_ = why;
    errorCode_ = code;
    if (check) return !check->empty() && sqlText(check->front().front()) == "ok" ? Fault::passing : Fault::damaged;
    return checkCode == SQLITE_CORRUPT || checkCode == SQLITE_NOTADB ? Fault::damaged : Fault::passing;
}

SqliteDb::Fault SqliteDb::openFile(const std::filesystem::path& file, std::string_view schema, double busyWaitSeconds) {
    close();
    std::error_code ec;
    const bool created = !std::filesystem::exists(file, ec);
    if (ec) {
        error_ = ec.message();
        errorCode_ = SQLITE_CANTOPEN;
        return Fault::passing;
    }
    // Only the player reads the file: it is made 0600 here (SQLite would make it 0644), and its
    // write-ahead log and shared memory file take the main file's mode when SQLite makes them.
    if (created) {
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno != EEXIST) {
            error_ = std::strerror(errno);
            errorCode_ = SQLITE_CANTOPEN;
            return Fault::passing;
        }
        if (fd >= 0) ::close(fd);
    } else {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::path f = file;
            f += suffix;
            struct stat st {};
            if (::stat(f.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
                ::chmod(f.c_str(), st.st_mode & (S_IRUSR | S_IWUSR));
        }
    }
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        errorCode_ = rc & 0xff;
        close();
        return Fault::passing;
    }
    sqlite3_extended_result_codes(db_, 1);
    // The file may come from anyone: no statement can write the schema by hand or corrupt the file on
    // purpose, functions a schema names must be harmless, and no trigger or view ever runs (our
    // schemas have none; a file that has some is refused below).
    configure(db_, SQLITE_DBCONFIG_DEFENSIVE, 1);
    configure(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0);
    configure(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0);
    configure(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0);
    configure(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0);
    sqlite3_progress_handler(db_, 1000, &SqliteDb::onProgress, this);
    sqlite3_busy_timeout(db_, static_cast<int>(busyWaitSeconds * 1000));

    auto fail = [&] {
        Fault f = faultOfLastError();
        close();
        return f;
    };
    // A damaged file shows here: the integrity check fails, or SQLite cannot read it at all.
    auto check = query("PRAGMA quick_check");
    if (!check) return fail();
    if (check->empty() || sqlText(check->front().front()) != "ok") {
        error_ = "integrity check failed: " + (check->empty() ? std::string("no answer") : sqlText(check->front().front()));
        close();
        return Fault::damaged;
    }
    auto code = query("SELECT type || ' ' || name FROM sqlite_master WHERE type IN ('trigger', 'view')");
    if (!code) return fail();
    const std::set<std::string> known = codeObjectsOf(schema);
    for (const auto& row : *code)
        if (!known.count(sqlText(row.front()))) {
            error_ = "it holds the " + sqlText(row.front()) + ", which this game never makes";
            close();
            return Fault::tampered;
        }
    // A file made just now holds nothing of the player's until its schema is in: the steps of
    // making it are not synced one by one, and once it is whole one checkpoint puts all of it on
    // the disk (3 syncs instead of 6). Cut short by a crash, it is completed at the next start,
    // or kept aside as damaged and made again, which loses nothing. Later writes are synced in full.
    if ((created && !run("PRAGMA synchronous=OFF")) || !run("PRAGMA journal_mode=WAL")) return fail();
    // One transaction for the whole schema: a new file is written once, not once per table.
    char* message = nullptr;
    std::string script = "BEGIN;\n" + std::string(schema) + ";\nCOMMIT;";
    deadline_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                        std::chrono::duration<double>(kStatementSeconds));
    if (sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error_ = message ? message : "schema failed";
        errorCode_ = sqlite3_errcode(db_) & 0xff;
        sqlite3_free(message);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail();
    }
    if (!run("PRAGMA synchronous=FULL") || (created && !query("PRAGMA wal_checkpoint(FULL)"))) return fail();
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    return Fault::none;
}

bool SqliteDb::open(const std::filesystem::path& file, std::string_view schema, Log& log) {
    setAside_ = false;
    // A passing fault is tried again for a bounded time: another program holding the file a moment,
    // a disk that has just been given room.
    const auto start = std::chrono::steady_clock::now();
    auto waited = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    Fault fault = openFile(file, schema, kOpenPatienceSeconds / 2);
    for (double pause = 0.05; fault == Fault::passing && waited() + pause < kOpenPatienceSeconds; pause *= 4) {
        std::this_thread::sleep_for(std::chrono::duration<double>(pause));
        fault = openFile(file, schema, std::max(0.0, kOpenPatienceSeconds - waited()) / 2);
    }
    if (fault == Fault::none) return true;
    std::error_code ec;
    if (fault == Fault::passing) {
        if (std::filesystem::exists(file, ec))
            log.error(file.string() + " cannot be used now (" + error_ + "): it is kept as it is, and the service is "
                      "unavailable until the next start");
        else
            log.error("cannot create " + file.string() + " (" + error_ + "): the service is unavailable until the next start");
        return false;
    }
    const std::string why = error_;
    std::filesystem::path aside = moveAside(file, {"-wal"});
    if (aside.empty()) {
        log.error(file.string() + " is " + (fault == Fault::tampered ? "not ours" : "damaged") + " (" + why +
                  ") and cannot be moved aside: it is kept as it is, and the service is unavailable until the next start");
        error_ = why;
        return false;
    }
    std::filesystem::path shm = file;
    shm += "-shm";
    std::filesystem::remove(shm, ec);
    setAside_ = true;
    log.error(file.string() + " is " + (fault == Fault::tampered ? "not ours" : "damaged") + " (" + why +
              "): kept aside as " + aside.filename().string() + ", starting from empty");
    if (openFile(file, schema, kOpenPatienceSeconds / 2) == Fault::none) return true;
    log.error("cannot create " + file.string() + " (" + error_ + "): the service is unavailable until the next start");
    return false;
}

std::optional<std::vector<std::vector<SqlValue>>> SqliteDb::query(std::string_view sql, const std::vector<SqlValue>& args) {
    if (!db_) {
        error_ = "the database is not open";
        errorCode_ = SQLITE_MISUSE;
        return std::nullopt;
    }
    deadline_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                        std::chrono::duration<double>(kStatementSeconds));
    sqlite3_stmt* st = nullptr;
    if (int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &st, nullptr); rc != SQLITE_OK) {
        error_ = sqlite3_errmsg(db_);
        errorCode_ = rc & 0xff;
        return std::nullopt;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        int at = static_cast<int>(i) + 1;
        const SqlValue& v = args[i];
        if (auto* n = std::get_if<int64_t>(&v))
            sqlite3_bind_int64(st, at, *n);
        else if (auto* d = std::get_if<double>(&v))
            sqlite3_bind_double(st, at, *d);
        else if (auto* s = std::get_if<std::string>(&v))
            sqlite3_bind_text(st, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(st, at);
    }
    std::vector<std::vector<SqlValue>> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<SqlValue> row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(st, c))); break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, c)); break;
            case SQLITE_NULL: row.emplace_back(nullptr); break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                row.emplace_back(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, c))));
            }
            }
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        error_ = sqlite3_errmsg(db_);
        errorCode_ = rc & 0xff;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return std::nullopt;
    return rows;
}

bool SqliteDb::transaction(const std::vector<std::pair<std::string_view, std::vector<SqlValue>>>& steps) {
    if (!run("BEGIN IMMEDIATE")) return false;
    for (const auto& [sql, args] : steps)
        if (!run(sql, args)) {
            std::string why = error_;
            run("ROLLBACK");
            error_ = why;
            return false;
        }
    return run("COMMIT");
}

int64_t sqlInt(const SqlValue& v, int64_t fallback) {
    if (auto* n = std::get_if<int64_t>(&v)) return *n;
    if (auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
    return fallback;
}

double sqlReal(const SqlValue& v, double fallback) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* n = std::get_if<int64_t>(&v)) return static_cast<double>(*n);
    return fallback;
}

std::string sqlText(const SqlValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

}  // namespace vt
