// The shipped levels packed into one file (tools/web-pack-texts) and served from memory as the
// folder of files would be.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/local/dir_resources.h"
#include "platform/local/text_pack.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace vt {
namespace {

void write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string packOf(const std::vector<std::pair<std::string, std::string>>& texts) {
    std::string pack;
    for (const auto& [name, text] : texts) pack += name + " " + std::to_string(text.size()) + "\n" + text;
    return pack;
}

std::vector<std::pair<std::string, std::string>> pairs(const std::vector<NamedText>& list) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const NamedText& t : list) out.emplace_back(t.name, t.text);
    return out;
}

// The same texts as files of a folder and as a pack: the game sees the same names, order and bytes.
TEST(TextPack, ServesTheFolderAsItsFilesWouldBe) {
    TempFolder scratch;
    // Texts that look like headers, hold line breaks, or are empty are still texts; only .txt
    // files are listed, in natural order.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"level10.txt", "a 5\nxyz 2\n"}, {"level2.txt", ""}, {"level1.txt", "3 3\n#..\n"}, {"notes", "not a level"}};
    for (const auto& [name, text] : texts) write(scratch.path() / "files" / "Levels" / name, text);
    write(scratch.path() / "files" / "pieces.txt", "the pieces");
    write(scratch.path() / "levels.pack", packOf(texts));

    DirResources files(scratch.path() / "files");
    DirResources empty(scratch.path() / "none");
    PackedResources packed(empty, "Levels");
    std::string error;
    ASSERT_TRUE(packed.read(scratch.path() / "levels.pack", error)) << error;
    EXPECT_EQ(packed.size(), 4u);
    EXPECT_EQ(pairs(packed.list("Levels")), pairs(files.list("Levels")));
    ASSERT_EQ(packed.list("Levels").size(), 3u);
    EXPECT_EQ(packed.list("Levels")[1].name, "level2");
    for (const char* path : {"Levels/level1", "Levels/level10", "Levels/level2", "Levels/notes", "Levels/none", "Levels/"})
        EXPECT_EQ(packed.load(path), files.load(path)) << path;

    // Everything outside the folder comes from the resources it wraps.
    PackedResources wrapping(files, "Levels");
    ASSERT_TRUE(wrapping.read(scratch.path() / "levels.pack", error)) << error;
    EXPECT_EQ(wrapping.load("pieces"), "the pieces");
    EXPECT_FALSE(packed.load("pieces"));
}

TEST(TextPack, WithoutAPackTheFolderComesFromTheFiles) {
    TempFolder scratch;
    write(scratch.path() / "Levels" / "level0.txt", "on disk");
    DirResources files(scratch.path());
    PackedResources packed(files, "Levels");
    std::string error;
    EXPECT_FALSE(packed.read(scratch.path() / "none.pack", error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_EQ(packed.load("Levels/level0"), "on disk");
    EXPECT_EQ(packed.list("Levels").size(), 1u);
}

// A damaged pack: the reason names the entry, the texts before it are served, none after it.
TEST(TextPack, ADamagedEntryEndsThePackThereAndSaysWhy) {
    const struct {
        const char* entry;
        const char* said;
    } cases[] = {
        {"level1.txt 4", "no header line"},
        {"level1.txt\nabcd", "not \"NAME SIZE\""},
        {"level1.txt \nabcd", "not \"NAME SIZE\""},
        {"level1.txt 4x\nabcd", "not a number of bytes"},
        {"level1.txt -4\nabcd", "not a number of bytes"},
        {"level1.txt 99999999999\nabcd", "not a number of bytes"},
        {"level1.txt 99\nabcd", "cut short"},
        {"level0.txt 4\nabcd", "repeats a name"},
        {"../level1.txt 4\nabcd", "not a plain file name"},
        {"sub/level1.txt 4\nabcd", "not a plain file name"},
        {".. 4\nabcd", "not a plain file name"},
    };
    for (const auto& c : cases) {
        TempFolder scratch;
        // A well-formed entry after the bad one (where the bad one ends in a line at all).
        std::string entry = c.entry;
        std::string after = entry.find('\n') != std::string::npos ? "level2.txt 2\nno" : "";
        write(scratch.path() / "levels.pack", "level0.txt 2\nok" + entry + after);
        DirResources empty(scratch.path() / "none");
        PackedResources packed(empty, "Levels");
        std::string error;
        EXPECT_FALSE(packed.read(scratch.path() / "levels.pack", error)) << c.entry;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.entry << ": " << error;
        EXPECT_NE(error.find("entry 2"), std::string::npos) << c.entry << ": " << error;
        EXPECT_EQ(packed.load("Levels/level0"), "ok") << c.entry;
        EXPECT_FALSE(packed.load("Levels/level1")) << c.entry;
        EXPECT_FALSE(packed.load("Levels/level2")) << c.entry;
        EXPECT_EQ(packed.list("Levels").size(), 1u) << c.entry;
    }
}

}  // namespace
}  // namespace vt
