// The desktop side of sharing: the URL opener, the screen captures and the headless share sheet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/local/local_screen_capture.h"
#include "platform/local/log_share_sheet.h"
#include "platform/local/xdg_url_opener.h"
#include "platform/notice.h"
#include "platform/testing/recording_log.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace vt {
namespace {

struct Folder : ::testing::Test {
    TempFolder scratch;  // a fresh mkdtemp folder, removed with the fixture
    fs::path dir;
    void SetUp() override {
        dir = scratch.path();
    }
};

TEST(WebUrl, OnlyHttpAndHttpsAddressesWithAHostPass) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (Case c : {Case{"https://voxtangle.example/privacy", true}, Case{"HTTP://a.example", true},
                   Case{"https://a.example/p q?x='1';$(rm -rf ~)&y=`id`", true}, Case{"file:///etc/passwd", false},
                   Case{"javascript:alert(1)", false}, Case{"https://", false}, Case{"https:///path", false},
                   Case{"ftp://a.example", false}, Case{"--help", false}, Case{"https://a.example/\nsecond", false},
                   Case{"", false}, Case{"xhttps://a.example", false}}) {
        EXPECT_EQ(isWebUrl(c.url), c.ok) << c.url;
    }
}

TEST_F(Folder, TheUrlOpenerHandsTheAddressToXdgOpenAsOneArgumentAndRefusesOtherSchemes) {
    fs::path bin = dir / "bin";
    fs::create_directories(bin);
    fs::path out = dir / "opened";
    {
        // Ends with the status in VT_OPEN_STATUS: xdg-open ends with 3 or 4 when nothing can show it.
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\n{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > \"" << out.string()
               << ".tmp\"\nmv \"" << out.string() << ".tmp\" \"" << out.string() << "\"\nexit ${VT_OPEN_STATUS:-0}\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

    RecordingLog log;
    NoticeBoard notices;
    auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    {
        XdgUrlOpener opener(log, &notices);
        for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)"}) {
            EXPECT_FALSE(opener.open(refused));
            EXPECT_TRUE(log.contains(std::string("open URL refused, not an http or https address: ") + refused));
        }
        EXPECT_FALSE(fs::exists(out)) << "nothing was started for a refused address";

        const std::string url = "https://voxtangle.example/a b?q=\"x\"; touch " + (dir / "pwned").string() + " $(id) `id` &";
        EXPECT_TRUE(opener.open(url));
        waitFor([&] { return fs::exists(out); });
        EXPECT_EQ(readBytes(out), "1\n" + url);
        EXPECT_FALSE(fs::exists(dir / "pwned"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(notices.history(), std::vector<std::string>{"Opening in your browser\n" + url})
            << "a handler that succeeds leaves only the notice that it is opening";

        // No browser on the machine: the player is told the address to open themselves.
        ::setenv("VT_OPEN_STATUS", "3", 1);
        EXPECT_TRUE(opener.open("https://voxtangle.example/privacy"));
        ::unsetenv("VT_OPEN_STATUS");
        const std::string noBrowser = "No browser opened. Please visit\nhttps://voxtangle.example/privacy";
        waitFor([&] { return notices.latest() && notices.latest()->text == noBrowser; });
        ASSERT_TRUE(notices.latest());
        EXPECT_EQ(notices.latest()->text, noBrowser);
        EXPECT_EQ(notices.latest()->seconds, XdgUrlOpener::kNoBrowserSeconds);
        EXPECT_TRUE(log.contains("no browser opened https://voxtangle.example/privacy: xdg-open ended with status 3"));
    }
    XdgUrlOpener missing(log, &notices, "vt-no-such-opener");
    EXPECT_FALSE(missing.open("https://voxtangle.example/"));
    EXPECT_TRUE(log.contains("cannot open https://voxtangle.example/: vt-no-such-opener"));
    ASSERT_TRUE(notices.latest());
    EXPECT_EQ(notices.latest()->text, "No browser opened. Please visit\nhttps://voxtangle.example/");
    ::setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(Folder, ACaptureIsWrittenWholeIntoAFolderMadeForIt) {
    RecordingLog log;
    LocalScreenCapture capture(log, dir / "Pictures" / "Voxtangle");
    capture.capture("shot-1.png");
    EXPECT_TRUE(capture.hasPending());
    EXPECT_EQ(capture.takePending(), std::vector<std::string>{"shot-1.png"});
    EXPECT_FALSE(capture.hasPending());

    std::vector<uint8_t> rgba(4 * 3 * 2, 200);
    ASSERT_TRUE(capture.write("shot-1.png", 4, 3, std::vector<uint8_t>(4 * 4 * 3, 200)));
    const std::string file = capture.folder() + "/shot-1.png";
    EXPECT_TRUE(capture.exists(file));
    std::string png = readBytes(file);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(std::distance(fs::directory_iterator(capture.folder()), fs::directory_iterator()), 1)
        << "no temporary file left beside it";
    EXPECT_TRUE(log.contains("screenshot saved " + file));

    EXPECT_FALSE(capture.write("bad.png", 4, 3, rgba)) << "too few pixels";
    EXPECT_FALSE(capture.exists(capture.folder() + "/bad.png"));
    capture.remove(file);
    EXPECT_FALSE(capture.exists(file));
}

TEST_F(Folder, ThePicturesFolderIsLookedUpWhenFirstNeededAndOnlyOnce) {
    RecordingLog log;
    int lookups = 0;
    LocalScreenCapture capture(log, std::function<fs::path()>([&] {
        ++lookups;
        return dir / "Found";
    }));
    capture.capture("a.png");
    EXPECT_EQ(lookups, 0) << "not at start, nor for a request";
    ASSERT_TRUE(capture.write("a.png", 1, 1, std::vector<uint8_t>(4, 9)));
    ASSERT_TRUE(capture.write("b.png", 1, 1, std::vector<uint8_t>(4, 9)));
    EXPECT_EQ(capture.folder(), (dir / "Found").string());
    EXPECT_EQ(lookups, 1);
    EXPECT_TRUE(fs::exists(dir / "Found" / "a.png"));
    EXPECT_TRUE(fs::exists(dir / "Found" / "b.png"));
}

TEST(HeadlessShare, WritesTheRequestToTheLogAndTellsThePlayer) {
    RecordingLog log;
    NoticeBoard notices;
    LogShareSheet sheet(log, notices);
    sheet.shareText("hello\nthere", true, "Select App To Share With");
    EXPECT_TRUE(log.contains("share text (Select App To Share With): hello\nthere"));
    sheet.shareImage("/d/pic-1.png", "look", "title");
    EXPECT_TRUE(log.contains("share picture /d/pic-1.png (title): look"));
    ASSERT_TRUE(notices.latest());
    EXPECT_EQ(notices.latest()->text, "Picture saved\n/d/pic-1.png");
    EXPECT_EQ(notices.latest()->serial, 2u);
    EXPECT_EQ(notices.history().size(), 2u);
}

}  // namespace
}  // namespace vt
