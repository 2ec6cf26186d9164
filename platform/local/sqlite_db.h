#pragma once
// A small wrapper of one SQLite connection: statements with bound values only (outside text never
// becomes SQL), and opening that survives a damaged file: it is reported, kept aside as *.corrupt,
// and a fresh database is made.
//
// A connection is used by one thread at a time: the local services use theirs on their worker only.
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

    // Opens (or creates) the file and runs the schema. A file that is not a usable database is moved
    // aside and replaced; false only when even a fresh file cannot be made (the reason is logged).
    bool open(const std::filesystem::path& file, std::string_view schema, Log& log);
    bool isOpen() const { return db_ != nullptr; }

    // Runs one statement with its values bound in order; the result rows, or none on an error (kept in
    // lastError()). Throws nothing.
    std::optional<std::vector<std::vector<SqlValue>>> query(std::string_view sql, const std::vector<SqlValue>& args = {});
    bool run(std::string_view sql, const std::vector<SqlValue>& args = {}) { return query(sql, args).has_value(); }
    // Runs several statements in one transaction: all or none.
    bool transaction(const std::vector<std::pair<std::string_view, std::vector<SqlValue>>>& steps);
    const std::string& lastError() const { return error_; }

private:
    bool openFile(const std::filesystem::path& file, std::string_view schema);
    void close();

    sqlite3* db_ = nullptr;
    std::string error_;
};

// Row helpers: a column as a number or a text, with a fallback for NULL or another type.
int64_t sqlInt(const SqlValue& v, int64_t fallback = 0);
double sqlReal(const SqlValue& v, double fallback = 0);
std::string sqlText(const SqlValue& v);

}  // namespace vt
