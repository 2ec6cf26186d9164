#pragma once
// A small wrapper of one SQLite connection: statements with bound values only (outside text never
// becomes SQL), and opening that tells damage from a passing fault.
//
// Only a file SQLite itself calls damaged (not a database, or corrupt, which the integrity check
// confirms) or tampered with (it holds triggers or views our schemas never make) is kept aside
// (moveAside: a time-stamped copy, the newest few kept) and replaced by a fresh database. Anything
// else (busy, locked, full, an I/O error, no permission) keeps the file as it is: the open is tried
// again for a bounded time, then the database stays closed, every statement fails, and the service
// runs as unavailable for the session.
//
// The file is outside input: the connection runs in defensive mode with an untrusted schema, with
// triggers and views switched off, and no statement runs longer than kStatementSeconds.
//
// A connection is used by one thread at a time: the local services use theirs on their worker only.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vt {

class Log;

using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string>;

class SqliteDb {
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Longest a statement runs before it is interrupted (it fails as "interrupted").
    static constexpr double kStatementSeconds = 1.0;
    // How long an open that meets a passing fault keeps trying.
    static constexpr double kOpenPatienceSeconds = 2.0;

    // Opens (or creates) the file and runs the schema. A damaged or tampered file is moved aside and
    // replaced (setAside() tells); false when the file cannot be used now (kept as it is) or even a
    // fresh file cannot be made; the reason is logged and kept in lastError().
    bool open(const std::filesystem::path& file, std::string_view schema, Log& log);
    // A part (0, 1, ...) of what a first open runs through, done on scratch databases (in memory,
    // then a file in scratchDir, removed after): false once there is no such part. Where code is
    // compiled when first called (WebAssembly in a browser), the first open would pay for compiling
    // most of SQLite at once; a front end that must not hold its thread long runs the parts in tasks
    // of their own first. Nothing of the player's is touched.
    static bool warmUp(int part, const std::filesystem::path& scratchDir);
    bool isOpen() const { return db_ != nullptr; }
    bool setAside() const { return setAside_; }
    // Any thread: while *cancel is true, statements stop at once (shutting down).
    void setCancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }

    // Runs one statement with its values bound in order; the result rows, or none on an error (kept in
    // lastError()). Throws nothing.
    std::optional<std::vector<std::vector<SqlValue>>> query(std::string_view sql, const std::vector<SqlValue>& args = {});
    bool run(std::string_view sql, const std::vector<SqlValue>& args = {}) { return query(sql, args).has_value(); }
    // Runs several statements in one transaction: all or none.
    bool transaction(const std::vector<std::pair<std::string_view, std::vector<SqlValue>>>& steps);
    const std::string& lastError() const { return error_; }

private:
    enum class Fault { none, damaged, tampered, passing };
    Fault openFile(const std::filesystem::path& file, std::string_view schema, double busyWaitSeconds);
    Fault faultOfLastError();
    void close();
    static int onProgress(void* self);

    sqlite3* db_ = nullptr;
    std::string error_;
    int errorCode_ = 0;  // the primary result code of the last failure
    bool setAside_ = false;
    const std::atomic<bool>* cancel_ = nullptr;
    std::chrono::steady_clock::time_point deadline_{};  // of the statement running now
};

// Row helpers: a column as a number or a text, with a fallback for NULL or another type.
int64_t sqlInt(const SqlValue& v, int64_t fallback = 0);
double sqlReal(const SqlValue& v, double fallback = 0);
std::string sqlText(const SqlValue& v);

}  // namespace vt
