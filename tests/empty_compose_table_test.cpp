// The window's start names an empty compose table for the input method, and must give the player's
// own setting back afterwards: a browser or a file manager the game starts later inherits it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "desktop/empty_compose_table.h"

namespace vt {
namespace {

std::optional<std::string> composeFile() {
    const char* v = std::getenv("XCOMPOSEFILE");
    return v ? std::optional<std::string>(v) : std::nullopt;
}

TEST(EmptyComposeTable, NamesAnEmptyTableThenGivesThePlayersSettingBack) {
    const std::optional<std::string> before = composeFile();
    struct Case {
        const char* players;  // null: none set
    };
    for (Case c : {Case{nullptr}, Case{"/home/player/.XCompose-mine"}, Case{""}}) {
        SCOPED_TRACE(c.players ? c.players : "(unset)");
        if (c.players)
            ::setenv("XCOMPOSEFILE", c.players, 1);
        else
            ::unsetenv("XCOMPOSEFILE");
        {
            EmptyComposeTable empty;
            EXPECT_EQ(composeFile(), std::optional<std::string>("/dev/null"));
            empty.putBack();
            EXPECT_EQ(composeFile(), c.players ? std::optional<std::string>(c.players) : std::nullopt);
            // Once only: a setting made after the put-back is the player's to keep.
            ::setenv("XCOMPOSEFILE", "/later", 1);
        }
        EXPECT_EQ(composeFile(), std::optional<std::string>("/later"));
        {
            EmptyComposeTable empty;  // put back by its end alone
        }
        EXPECT_EQ(composeFile(), std::optional<std::string>("/later"));
    }
    if (before)
        ::setenv("XCOMPOSEFILE", before->c_str(), 1);
    else
        ::unsetenv("XCOMPOSEFILE");
}

}  // namespace
}  // namespace vt
