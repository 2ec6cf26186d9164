// A small still life for looking at the desktop front end on its own: a board of boxes seen from
// above at an angle, a few pieces, a title, icons and a button that counts its clicks.
//
//   vt-desktop-demo [--window WxH] [--fullscreen] [--screenshot FILE --screenshot-frame N]
//                   [--frames N] [--spin]
// --frames ends the run after N frames and prints how many were drawn; --spin turns one piece
// every frame so that every frame has something new to draw.
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/desktop_window.h"
#include "desktop/sdl_audio_output.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "platform/platform.h"
#include "engine/shape.h"
#include "engine/widgets.h"

namespace {

class StderrLog final : public vt::Log {
public:
    void info(std::string_view line) override { std::fprintf(stderr, "I %.*s\n", static_cast<int>(line.size()), line.data()); }
    void error(std::string_view line) override { std::fprintf(stderr, "E %.*s\n", static_cast<int>(line.size()), line.data()); }
};

class Spinner final : public vt::BehaviourBase<Spinner> {
public:
    void update() override { object().setLocalRotation(vt::yawDegrees(static_cast<float>(time() * 90.0))); }
};

class FrameLimit final : public vt::BehaviourBase<FrameLimit> {
public:
    unsigned long long frames = 0;
    void update() override {
        if (frames && scene().frameIndex() >= frames) scene().quit();
        if (frames) scene().stayAwake();  // it counts frames
    }
};

void box(vt::Scene& s, const char* name, vt::Vec3 at, vt::Vec3 size, vt::Color c, vt::SceneObject* parent = nullptr) {
    auto& o = s.create(name, parent);
    o.setLocalPosition(at);
    auto& b = o.add<vt::BoxShape>();
    b.size = size;
    b.color = c;
}

template <class W>
W& widget(vt::Scene& s, const char* name, vt::Vec2 anchor, vt::Vec2 offset, vt::Vec2 size, vt::SceneObject* parent = nullptr) {
    auto& o = s.create(name, parent);
    auto& w = o.add<W>();
    w.anchor = anchor;
    w.offset = offset;
    w.size = size;
    return w;
}

// A whole decimal number within [min, max], nothing before or after it; nullopt otherwise.
std::optional<long long> readNumber(std::string_view text, long long min, long long max) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

int usage(const std::string& why) {
    std::fprintf(stderr, "vt-desktop-demo: %s\n", why.c_str());
    return 2;
}

int runDemo(int argc, char** argv) {
    vt::DesktopOptions opt;
    unsigned long long frames = 0;
    bool spin = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string_view { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--window") {
            std::string_view v = next();
            std::size_t x = v.find('x');
            auto w = x == std::string_view::npos ? std::nullopt : readNumber(v.substr(0, x), 1, 16384);
            auto h = x == std::string_view::npos ? std::nullopt : readNumber(v.substr(x + 1), 1, 16384);
            if (!w || !h) return usage("--window needs WxH, each from 1 to 16384");
            opt.windowWidth = static_cast<int>(*w);
            opt.windowHeight = static_cast<int>(*h);
        } else if (a == "--fullscreen") {
            opt.fullscreen = true;
        } else if (a == "--screenshot") {
            opt.screenshotPath = next();
        } else if (a == "--screenshot-frame") {
            auto n = readNumber(next(), 0, 1000000000);
            if (!n) return usage("--screenshot-frame needs a whole number of frames from 0 to 1000000000");
            opt.screenshotAtFrame = *n;
        } else if (a == "--frames") {
            auto n = readNumber(next(), 0, 1000000000);
            if (!n) return usage("--frames needs a whole number of frames from 0 to 1000000000");
            frames = static_cast<unsigned long long>(*n);
        } else if (a == "--spin") {
            spin = true;
        } else {
            return usage("unknown option " + a);
        }
    }

    StderrLog log;
    opt.log = &log;
    // The window first, so that it shows while the rest starts.
    vt::DesktopWindow window(opt);
    vt::DesktopStatus status = window.open();
    if (status != vt::DesktopStatus::ok) {
        std::fprintf(stderr, "%s\n", vt::describe(status));
        return status == vt::DesktopStatus::noDisplay ? 3 : 4;
    }
    vt::SdlAudioOutput audio(&log);
    vt::Platform platform;
    platform.log = &log;
    vt::Scene scene(platform);
    scene.setTargetFrameRate(60);

    auto& camObj = scene.create("camera");
    camObj.setLocalPosition({0, 12, 9});
    auto& cam = camObj.add<vt::Camera>();
    cam.main = true;
    cam.orthographicSize = 6.5f;
    cam.background = {0.16f, 0.20f, 0.30f, 1.0f};
    cam.aimAt({0, 0, 0.5f});

    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 6; ++z) {
            bool dark = (x + z) % 2 == 0;
            box(scene, "cell", {static_cast<float>(x) - 2.5f, -0.5f, static_cast<float>(z) - 2.5f}, {0.96f, 1.0f, 0.96f},
                dark ? vt::Color(0.85f, 0.82f, 0.74f, 1) : vt::Color(0.93f, 0.91f, 0.84f, 1));
        }
    box(scene, "piece-red", {-1.5f, 0.5f, -1.0f}, {1.0f, 1.0f, 2.0f}, {0.90f, 0.30f, 0.28f, 1});
    box(scene, "piece-blue", {1.0f, 0.5f, 0.5f}, {2.0f, 1.0f, 1.0f}, {0.25f, 0.50f, 0.92f, 1});
    auto& turning = scene.create("piece-green");
    turning.setLocalPosition({0.0f, 0.5f, 3.8f});
    box(scene, "piece-green-a", {0, 0, 0}, {1.0f, 1.0f, 1.0f}, {0.30f, 0.78f, 0.42f, 1}, &turning);
    box(scene, "piece-green-b", {1, 0, 0}, {1.0f, 1.0f, 1.0f}, {0.30f, 0.78f, 0.42f, 1}, &turning);
    if (spin) turning.add<Spinner>();

    auto& title = widget<vt::TextLabel>(scene, "title", {0.5f, 0.0f}, {0, 80}, {500, 70});
    title.text = "Voxtangle";
    title.fontSize = 56;
    auto& sub = widget<vt::TextLabel>(scene, "subtitle", {0.5f, 0.0f}, {0, 140}, {500, 40});
    sub.text = "renderer check: boxes, text, icons";
    sub.fontSize = 22;
    sub.color = {0.85f, 0.88f, 0.95f, 1};

    const char* icons[] = {"sound-on", "sound-off", "trophy", "back", "play", "replay", "leaderboard", "close", "star"};
    for (int i = 0; i < 9; ++i) {
        auto& ic = widget<vt::Image>(scene, icons[i], {0.5f, 1.0f}, {static_cast<float>(i - 4) * 56.0f, -200}, {48, 48});
        ic.icon = icons[i];
        ic.color = {1.0f, 0.85f, 0.35f, 1};
    }

    auto& playObj = scene.create("play");
    auto& play = playObj.add<vt::Button>();
    play.anchor = {0.5f, 1.0f};
    play.offset = {0, -110};
    play.size = {260, 80};
    auto& playBack = playObj.add<vt::Image>();
    playBack.anchor = play.anchor;
    playBack.offset = play.offset;
    playBack.size = play.size;
    playBack.color = {0.98f, 0.62f, 0.20f, 1};
    playBack.cornerRadius = 22;
    auto& playText = widget<vt::TextLabel>(scene, "play-text", play.anchor, play.offset, play.size, &playObj);
    playText.text = "PLAY";
    playText.fontSize = 36;
    playText.layer = 1;
    int clicks = 0;
    play.onClick = [&] {
        ++clicks;
        playText.text = "PLAY " + std::to_string(clicks);
        audio.playClip("hitButton", 1.0f);
        log.info("clicked " + std::to_string(clicks));
    };

    auto& limit = scene.create("limit").add<FrameLimit>();
    limit.frames = frames;

    window.setAudio(&audio);
    window.run(scene);
    std::printf("frames %llu drawn %llu skipped %llu\n", scene.frameIndex(), window.framesDrawn(), window.framesSkipped());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Anything that escapes ends the demo with one line and a failure status.
    try {
        return runDemo(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vt-desktop-demo: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "vt-desktop-demo: stopped by an unexpected error\n");
    }
    return 1;
}
