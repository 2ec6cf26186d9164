// The player's texts through the message table: the placeholders of a text, and a catalogue for
// the player's language actually used by the screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/headless_runner.h"
#include "app/input_script.h"
#include "common/messages.h"
#include "platform/local/dir_resources.h"
#include "platform/testing/test_platform.h"
#include "scenes/game_scene.h"
#include "temp_folder.h"

namespace vt {
namespace {

TEST(Messages, PlaceholdersAreFilledWhereverTheTextPutsThem) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string_view> values;
        const char* expected;
    };
    const Case cases[] = {
        {"Puzzles: {1}   Hints: {2}", {"3", "12"}, "Puzzles: 3   Hints: 12"},
        {"{2} / {1}", {"a", "b"}, "b / a"},           // a translation may turn the order round
        {"{1}{1}", {"x"}, "xx"},                      // and use a value twice
        {"left {3} {0} {", {"a"}, "left {3} {0} {"},  // no such value: the text stays as written
        {"Picture saved\n{1}", {"/tmp/s {1}.png"}, "Picture saved\n/tmp/s {1}.png"},  // values are not read again
    };
    for (const Case& c : cases) EXPECT_EQ(fill(c.pattern, c.values), c.expected) << c.pattern;
    EXPECT_EQ(fill("LEVEL {1}", 1000), "LEVEL 1000");
}

#ifndef __EMSCRIPTEN__
// A catalogue for a made-up language "xx", compiled with msgfmt and chosen through LANGUAGE.
TEST(Messages, ACatalogueForThePlayersLanguageGivesTheScreensTheirTranslatedTexts) {
    if (std::system("command -v msgfmt >/dev/null 2>&1") != 0) GTEST_SKIP() << "msgfmt not installed";
    TempFolder dir;
    std::filesystem::path po = dir.path() / "xx.po";
    std::ofstream(po) << "msgid \"\"\nmsgstr \"\"\n"
                         "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                         "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n"
                         "msgid \"LEVELS\"\nmsgstr \"NIVEAUX\"\n\n"
                         "msgid \"Levels solved: {1}\"\nmsgstr \"{1} niveaux réussis\"\n\n"
                         "msgid \"{1} day\"\nmsgid_plural \"{1} days\"\nmsgstr[0] \"{1} jour\"\nmsgstr[1] \"{1} jours\"\n";
    std::filesystem::create_directories(dir.path() / "xx" / "LC_MESSAGES");
    std::string compile = "msgfmt -o '" + (dir.path() / "xx" / "LC_MESSAGES" / "voxtangle.mo").string() + "' '" +
                          po.string() + "'";
    ASSERT_EQ(std::system(compile.c_str()), 0);
    // Each test runs in a process of its own: the language chosen here stays in this one.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "xx", 1);
    useMessageCatalogues(dir.path().string());

    TestPlatform tp;
    DirResources shipped(VT_SOURCE_DATA_DIR);
    tp.platform().resources = &shipped;
    Scene scene(tp.platform());
    scene.setScreenSize({540, 960});
    buildGameScene(scene);
    scene.load();
    runHeadless(scene, {6, parseScript("2 widget statsButton\n").events});

    // Translated where the catalogue has the text, the English id where it has none.
    const SceneObject* levels = scene.find("levelsButton");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->get<TextLabel>()->text, "NIVEAUX");
    EXPECT_EQ(scene.find("statsSummary")->get<TextLabel>()->text, "0 niveaux réussis");
    EXPECT_EQ(scene.find("statsStreaks")->get<TextLabel>()->text, "Streak: 0 jours, 0 weeks");
    EXPECT_EQ(scene.find("statsPageTitle")->get<TextLabel>()->text, "STATS");
}
#endif

}  // namespace
}  // namespace vt
