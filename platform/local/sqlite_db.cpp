#include "platform/local/sqlite_db.h"

#include <sqlite3.h>

#include <system_error>

#include "common/log.h"

namespace vt {

SqliteDb::~SqliteDb() { close(); }

void SqliteDb::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteDb::openFile(const std::filesystem::path& file, std::string_view schema) {
    close();
    std::error_code ec;
    const bool created = !std::filesystem::exists(file, ec);
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        close();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // A damaged file shows here: the integrity check or the schema fails.
    auto check = query("PRAGMA quick_check");
    if (!check || check->empty() || sqlText(check->front().front()) != "ok") {
        if (check) error_ = "integrity check failed";
        close();
        return false;
    }
    // A file made just now holds nothing of the player's until its schema is in: the steps of
    // making it are not synced one by one, and once it is whole one checkpoint puts all of it on
    // the disk (3 syncs instead of 6). Cut short by a crash, it is completed at the next start,
    // or kept aside as damaged and made again, which loses nothing. Later writes are synced in full.
    if ((created && !run("PRAGMA synchronous=OFF")) || !run("PRAGMA journal_mode=WAL")) {
        close();
        return false;
    }
    // One transaction for the whole schema: a new file is written once, not once per table.
    char* message = nullptr;
    std::string script = "BEGIN;\n" + std::string(schema) + ";\nCOMMIT;";
    if (sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error_ = message ? message : "schema failed";
        sqlite3_free(message);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        close();
        return false;
    }
    if (!run("PRAGMA synchronous=FULL") || (created && !query("PRAGMA wal_checkpoint(FULL)"))) {
        close();
        return false;
    }
    return true;
}

bool SqliteDb::open(const std::filesystem::path& file, std::string_view schema, Log& log) {
    if (openFile(file, schema)) return true;
    if (!std::filesystem::exists(file)) {
        log.error("cannot create " + file.string() + ": " + error_);
        return false;
    }
    log.error(file.string() + " is damaged (" + error_ + "): kept aside as " + file.filename().string() +
              ".corrupt, starting from empty");
    std::error_code ec;
    std::filesystem::path aside = file;
    aside += ".corrupt";
    std::filesystem::rename(file, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file;
        side += suffix;
        std::filesystem::remove(side, ec);
    }
    if (openFile(file, schema)) return true;
    log.error("cannot create " + file.string() + ": " + error_);
    return false;
}

std::optional<std::vector<std::vector<SqlValue>>> SqliteDb::query(std::string_view sql, const std::vector<SqlValue>& args) {
    if (!db_) {
        error_ = "the database is not open";
        return std::nullopt;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db_);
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
    if (rc != SQLITE_DONE) error_ = sqlite3_errmsg(db_);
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
