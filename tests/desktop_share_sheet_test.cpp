// The desktop's picture share: the game's capture folder keeps only the latest picture of a share,
// so the player's copy must be a file of its own that a later share, or a later start naming its
// pictures afresh, never writes over.
#include <gtest/gtest.h>

#include "desktop/desktop_share_sheet.h"
#include "platform/notice.h"
#include "platform/testing/recording_log.h"
#include "tests/temp_folder.h"

namespace vt {
namespace {

TEST(DesktopShareSheet, EverySharedPictureGetsAKeptCopyOfItsOwn) {
    TempFolder tmp;
    const auto captures = tmp.path() / "data" / "pictures", kept = tmp.path() / "Pictures" / "Voxtangle";
    std::filesystem::create_directories(captures);
    RecordingLog log;
    NoticeBoard notices;
    int lookups = 0;
    DesktopShareSheet sheet(log, notices, [&] {
        ++lookups;
        return kept;
    });

    // A start shares zqrt_pic-1.png and -2.png; a later start begins its names again at 1.
    const std::string shares[][2] = {{"zqrt_pic-1.png", "first"}, {"zqrt_pic-2.png", "second"}, {"zqrt_pic-1.png", "third"}};
    for (const auto& [name, bytes] : shares) {
        writeBytes(captures / name, bytes);
        sheet.shareImage((captures / name).string(), "text", "title");
        std::filesystem::remove(captures / name);  // the capture keeps only its latest
    }
    EXPECT_EQ(readBytes(kept / "zqrt_pic-1.png"), "first");
    EXPECT_EQ(readBytes(kept / "zqrt_pic-2.png"), "second");
    EXPECT_EQ(readBytes(kept / "zqrt_pic-1-2.png"), "third");
    EXPECT_EQ(lookups, 1) << "the pictures folder is looked up once, at the first share";
    ASSERT_TRUE(notices.latest());
    EXPECT_NE(notices.latest()->text.find((kept / "zqrt_pic-1-2.png").string()), std::string::npos)
        << "the notice names the player's copy: " << notices.latest()->text;
}

TEST(DesktopShareSheet, APictureThatCannotBeKeptIsSaidSoAndNothingIsOverwritten) {
    TempFolder tmp;
    const auto picture = tmp.path() / "zqrt_pic-1.png", blocked = tmp.path() / "not a folder";
    writeBytes(picture, "png");
    writeBytes(blocked, "a file where the folder would be");
    RecordingLog log;
    NoticeBoard notices;
    DesktopShareSheet sheet(log, notices, [&] { return blocked; });
    sheet.shareImage(picture.string(), "text", "title");
    EXPECT_TRUE(log.contains("cannot keep the picture")) << "the failure is logged";
    ASSERT_TRUE(notices.latest());
    EXPECT_EQ(notices.latest()->text.rfind("Could not save the picture", 0), 0u) << notices.latest()->text;
    EXPECT_EQ(readBytes(blocked), "a file where the folder would be");
    EXPECT_EQ(readBytes(picture), "png");

    DesktopShareSheet nowhere(log, notices, [] { return std::filesystem::path(); });
    nowhere.shareImage(picture.string(), "text", "title");
    EXPECT_TRUE(log.contains("no folder to keep the picture"));
}

}  // namespace
}  // namespace vt
