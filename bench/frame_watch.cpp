// How long a window takes to show its answer to a mouse press, seen from outside the program:
//
//   frame_watch WINDOW_ID [--timeout SECONDS] [--steady MS] [--region WxH+X+Y] [--save PREFIX]
//
// It waits until the window's picture has not changed for --steady milliseconds (default 500), prints
// "ready" and then watches: the press of the left button anywhere on the X server (XInput2 raw
// events, the moment the server hands the press to the window) starts the clock, and the first copy
// of the window's pixels (MIT-SHM, the whole window, the cursor left out) that differs from the
// picture before the press stops it. It prints
//
//   answer_ms A resolution_ms R polls N changed X0 Y0 X1 Y1
//
// R is the longest copy-and-compare step after the press: the press and the change are each seen
// within one step of when they happened. X0..Y1 bound the pixels that changed (window pixels);
// --region watches that rectangle of the window only (a tooltip over the rest is then no answer);
// --save writes the pictures before and after as PREFIX-before.ppm and PREFIX-after.ppm. Exit 1 when nothing changed within --timeout (default 3 s),
// 2 on bad arguments or a missing X extension.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

class WindowCopy {
public:
    // The rectangle (x, y, w, h) of the window, in its own pixels.
    WindowCopy(Display* dpy, Window win, int x, int y, int w, int h) : dpy_(dpy), win_(win), x_(x), y_(y) {
        XWindowAttributes attrs{};
        XGetWindowAttributes(dpy, win, &attrs);
        image_ = XShmCreateImage(dpy, attrs.visual, static_cast<unsigned>(attrs.depth), ZPixmap, nullptr, &shm_,
                                 static_cast<unsigned>(w), static_cast<unsigned>(h));
        if (!image_) return;
        bytes_ = static_cast<size_t>(image_->bytes_per_line) * static_cast<size_t>(image_->height);
        shm_.shmid = shmget(IPC_PRIVATE, bytes_, IPC_CREAT | 0600);
        if (shm_.shmid < 0) return;
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        attached_ = XShmAttach(dpy, &shm_);
        XSync(dpy, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);  // freed once both sides let go
    }
    ~WindowCopy() {
        if (attached_) XShmDetach(dpy_, &shm_);
        if (image_) {
            image_->data = nullptr;
            XDestroyImage(image_);
        }
        if (shm_.shmaddr) shmdt(shm_.shmaddr);
    }
    WindowCopy(const WindowCopy&) = delete;
    WindowCopy& operator=(const WindowCopy&) = delete;

    bool ok() const { return attached_; }
    // The window's pixels now, into `out`.
    bool take(std::vector<char>& out) {
        if (!XShmGetImage(dpy_, win_, image_, x_, y_, AllPlanes)) return false;
        keep(out);
        return true;
    }
    // The last copy taken, into `out`.
    void keep(std::vector<char>& out) const { out.assign(image_->data, image_->data + bytes_); }
    // The smallest rectangle (x0, y0, x1, y1, inclusive) holding every pixel of the last copy that
    // differs from `before`.
    void changedBox(const std::vector<char>& before, int box[4]) const {
        box[0] = image_->width, box[1] = image_->height, box[2] = -1, box[3] = -1;
        const size_t pixel = static_cast<size_t>(image_->bits_per_pixel / 8);
        for (int y = 0; y < image_->height; ++y)
            for (int x = 0; x < image_->width; ++x) {
                size_t at = static_cast<size_t>(y) * static_cast<size_t>(image_->bytes_per_line) + static_cast<size_t>(x) * pixel;
                if (std::memcmp(before.data() + at, image_->data + at, pixel) == 0) continue;
                box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
            }
    }
    // A copy as a binary PPM, for a look at what changed (32-bit pixels, the X server's masks).
    bool savePpm(const std::string& path, const std::vector<char>& pixels) const {
        if (image_->bits_per_pixel != 32) return false;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return false;
        std::fprintf(f, "P6\n%d %d\n255\n", image_->width, image_->height);
        const unsigned long masks[3] = {image_->red_mask, image_->green_mask, image_->blue_mask};
        for (int y = 0; y < image_->height; ++y)
            for (int x = 0; x < image_->width; ++x) {
                uint32_t v;
                std::memcpy(&v, pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image_->bytes_per_line) + static_cast<size_t>(x) * 4, 4);
                for (unsigned long m : masks) {
                    int shift = 0;
                    while (m && !(m & 1)) m >>= 1, ++shift;
                    std::fputc(static_cast<int>((v >> shift) & m), f);
                }
            }
        return std::fclose(f) == 0;
    }
    bool sameAs(const std::vector<char>& before) {
        if (!XShmGetImage(dpy_, win_, image_, x_, y_, AllPlanes)) return false;
        return before.size() == bytes_ && std::memcmp(before.data(), image_->data, bytes_) == 0;
    }

private:
    Display* dpy_;
    Window win_;
    int x_, y_;
    XShmSegmentInfo shm_{};
    XImage* image_ = nullptr;
    size_t bytes_ = 0;
    bool attached_ = false;
};

// True when a press of the left button arrived among the waiting events.
bool pressArrived(Display* dpy, int xiOpcode) {
    bool pressed = false;
    while (XPending(dpy)) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        XGenericEventCookie* cookie = &ev.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != xiOpcode || !XGetEventData(dpy, cookie)) continue;
        if (cookie->evtype == XI_RawButtonPress && static_cast<XIRawEvent*>(cookie->data)->detail == 1) pressed = true;
        XFreeEventData(dpy, cookie);
    }
    return pressed;
}

struct Settings {
    double timeoutS = 3.0;
    double steadyMs = 500.0;
    std::string savePrefix;  // where the pictures before and after go, when set
    int region[4] = {0, 0, 0, 0};  // x, y, w, h of the part watched; w = 0: the whole window
};

// Waits for a still picture, says "ready", then times the answer to the next press (see the top).
int timePress(Display* dpy, Window win, int xiOpcode, const Settings& settings) {
    const double timeoutS = settings.timeoutS, steadyMs = settings.steadyMs;
    XWindowAttributes attrs{};
    XGetWindowAttributes(dpy, win, &attrs);
    int x = 0, y = 0, w = attrs.width, h = attrs.height;
    if (settings.region[2] > 0) {
        x = std::clamp(settings.region[0], 0, attrs.width - 1), y = std::clamp(settings.region[1], 0, attrs.height - 1);
        w = std::min(settings.region[2], attrs.width - x), h = std::min(settings.region[3], attrs.height - y);
    }
    WindowCopy copy(dpy, win, x, y, w, h);
    if (!copy.ok()) {
        std::fprintf(stderr, "frame_watch: cannot share memory with the X server\n");
        return 2;
    }

    std::vector<char> before;
    const auto steadyFor = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(steadyMs));
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    copy.take(before);
    for (auto since = Clock::now(); Clock::now() - since < steadyFor;) {
        if (Clock::now() > giveUp) {
            std::fprintf(stderr, "frame_watch: the picture did not hold still for %.0f ms\n", steadyMs);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!copy.sameAs(before)) {
            copy.keep(before);
            since = Clock::now();
        }
    }

    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask{XIAllDevices, static_cast<int>(sizeof bits), bits};
    XISetMask(bits, XI_RawButtonPress);
    XISelectEvents(dpy, DefaultRootWindow(dpy), &mask, 1);
    XSync(dpy, False);
    std::printf("ready\n");
    std::fflush(stdout);

    // Until the press: the picture is copied now and then, and the last copy is what a change is
    // measured against. After it: copies back to back.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutS));
    bool pressed = false;
    Clock::time_point pressedAt, step = Clock::now();
    double longestStep = 0;
    long polls = 0;
    while (Clock::now() < deadline) {
        if (!pressed) {
            Clock::time_point now = Clock::now();
            if (pressArrived(dpy, xiOpcode)) {
                // The press came at most one step ago.
                pressed = true;
                longestStep = msBetween(step, now);
                pressedAt = step = now;
                continue;
            }
            step = now;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            if (!copy.sameAs(before)) copy.keep(before);  // a change before the press is not an answer
            continue;
        }
        bool same = copy.sameAs(before);
        Clock::time_point now = Clock::now();
        longestStep = std::max(longestStep, msBetween(step, now));
        step = now;
        ++polls;
        if (!same) {
            int box[4];
            copy.changedBox(before, box);
            std::printf("answer_ms %.1f resolution_ms %.2f polls %ld changed %d %d %d %d\n", msBetween(pressedAt, now),
                        longestStep, polls, x + box[0], y + box[1], x + box[2], y + box[3]);
            if (!settings.savePrefix.empty()) {
                std::vector<char> after;
                copy.keep(after);
                copy.savePpm(settings.savePrefix + "-before.ppm", before);
                copy.savePpm(settings.savePrefix + "-after.ppm", after);
            }
            return 0;
        }
    }
    std::fprintf(stderr, "frame_watch: %s\n", pressed ? "no change after the press" : "no press");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame_watch WINDOW_ID [--timeout SECONDS] [--steady MS] [--region WxH+X+Y] [--save PREFIX]\n");
        return 2;
    }
    char* end = nullptr;
    Window win = static_cast<Window>(std::strtoul(argv[1], &end, 0));
    if (!end || *end || win == 0) {
        std::fprintf(stderr, "frame_watch: not a window id: %s\n", argv[1]);
        return 2;
    }
    Settings settings;
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc) {
            std::fprintf(stderr, "frame_watch: %s needs a value\n", argv[i]);
            return 2;
        }
        if (std::strcmp(argv[i], "--timeout") == 0)
            settings.timeoutS = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--steady") == 0)
            settings.steadyMs = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--save") == 0)
            settings.savePrefix = argv[i + 1];
        else if (std::strcmp(argv[i], "--region") == 0) {
            int* r = settings.region;
            if (std::sscanf(argv[i + 1], "%dx%d+%d+%d", &r[2], &r[3], &r[0], &r[1]) != 4 || r[2] <= 0 || r[3] <= 0) {
                std::fprintf(stderr, "frame_watch: --region needs WxH+X+Y\n");
                return 2;
            }
        }
        else {
            std::fprintf(stderr, "frame_watch: unknown option %s\n", argv[i]);
            return 2;
        }
    }

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "frame_watch: no X display\n");
        return 2;
    }
    int xiOpcode = 0, firstEvent = 0, firstError = 0, major = 2, minor = 0;
    if (!XQueryExtension(dpy, "XInputExtension", &xiOpcode, &firstEvent, &firstError) ||
        XIQueryVersion(dpy, &major, &minor) != Success || !XShmQueryExtension(dpy)) {
        std::fprintf(stderr, "frame_watch: the X server lacks XInput 2 or MIT-SHM\n");
        return 2;
    }
    XWindowAttributes attrs{};
    if (!XGetWindowAttributes(dpy, win, &attrs)) {
        std::fprintf(stderr, "frame_watch: no window %s\n", argv[1]);
        return 2;
    }
    int status = timePress(dpy, win, xiOpcode, settings);
    XCloseDisplay(dpy);
    return status;
}
