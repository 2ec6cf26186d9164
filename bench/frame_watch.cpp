// How long a window takes to show its answer to a mouse press, seen from outside the program:
//
//   frame_watch WINDOW_ID [--timeout SECONDS] [--steady MS]
//
// It waits until the window's picture has not changed for --steady milliseconds (default 500), prints
// "ready" and then watches: the press of the left button anywhere on the X server (XInput2 raw
// events, the moment the server hands the press to the window) starts the clock, and the first copy
// of the window's pixels (MIT-SHM, the whole window, the cursor left out) that differs from the
// picture before the press stops it. It prints
//
//   answer_ms A resolution_ms R polls N
//
// R is the longest copy-and-compare step after the press: the press and the change are each seen
// within one step of when they happened. Exit 1 when nothing changed within --timeout (default 3 s),
// 2 on bad arguments or a missing X extension.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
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
    WindowCopy(Display* dpy, Window win, int w, int h) : dpy_(dpy), win_(win) {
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
        if (!XShmGetImage(dpy_, win_, image_, 0, 0, AllPlanes)) return false;
        keep(out);
        return true;
    }
    // The last copy taken, into `out`.
    void keep(std::vector<char>& out) const { out.assign(image_->data, image_->data + bytes_); }
    bool sameAs(const std::vector<char>& before) {
        if (!XShmGetImage(dpy_, win_, image_, 0, 0, AllPlanes)) return false;
        return before.size() == bytes_ && std::memcmp(before.data(), image_->data, bytes_) == 0;
    }

private:
    Display* dpy_;
    Window win_;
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

// Waits for a still picture, says "ready", then times the answer to the next press (see the top).
int timePress(Display* dpy, Window win, int xiOpcode, double timeoutS, double steadyMs) {
    XWindowAttributes attrs{};
    XGetWindowAttributes(dpy, win, &attrs);
    WindowCopy copy(dpy, win, attrs.width, attrs.height);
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
            std::printf("answer_ms %.1f resolution_ms %.2f polls %ld\n", msBetween(pressedAt, now), longestStep, polls);
            return 0;
        }
    }
    std::fprintf(stderr, "frame_watch: %s\n", pressed ? "no change after the press" : "no press");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame_watch WINDOW_ID [--timeout SECONDS] [--steady MS]\n");
        return 2;
    }
    char* end = nullptr;
    Window win = static_cast<Window>(std::strtoul(argv[1], &end, 0));
    if (!end || *end || win == 0) {
        std::fprintf(stderr, "frame_watch: not a window id: %s\n", argv[1]);
        return 2;
    }
    double timeoutS = 3.0, steadyMs = 500.0;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--timeout") == 0)
            timeoutS = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--steady") == 0)
            steadyMs = std::atof(argv[i + 1]);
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
    int status = timePress(dpy, win, xiOpcode, timeoutS, steadyMs);
    XCloseDisplay(dpy);
    return status;
}
