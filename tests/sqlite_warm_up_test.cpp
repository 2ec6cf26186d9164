// SQLite's warm-up on scratch databases, which a front end runs in parts before its first open.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/local/sqlite_db.h"
#include "platform/testing/recording_log.h"
#include "tests/temp_folder.h"

namespace vt {
namespace {

TEST(SqliteWarmUp, LeavesNothingBehindAndTheFirstOpenWorksAfterIt) {
    TempFolder scratch;
    int parts = 0;
    while (SqliteDb::warmUp(parts, scratch.path())) ASSERT_LT(++parts, 100) << "the parts never end";
    EXPECT_GT(parts, 1);
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));

    RecordingLog log;
    SqliteDb db;
    ASSERT_TRUE(db.open(scratch.path() / "games.db", "CREATE TABLE IF NOT EXISTS t (id TEXT PRIMARY KEY)", log));
    ASSERT_TRUE(db.run("INSERT INTO t (id) VALUES (?)", {std::string("a")}));
    auto rows = db.query("SELECT id FROM t");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 1u);
    // Run again (a second page start in the same process would): the same, no leftovers.
    for (int part = 0; SqliteDb::warmUp(part, scratch.path()); ++part) {
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "sqlite-warm-up.db"));
}

}  // namespace
}  // namespace vt
