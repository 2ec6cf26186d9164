#include "app/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace vt {

namespace {

volatile std::sig_atomic_t g_signal = 0;
int g_pipe[2] = {-1, -1};

std::mutex g_mutex;
std::condition_variable g_done;
std::function<void()> g_hook;  // under g_mutex
bool g_stopping = false;       // under g_mutex: a signal came and the hook ran
bool g_shutdownDone = false;   // under g_mutex

void onSignal(int signal) {
    const int saved = errno;  // a handler must leave errno as it found it
    if (g_signal == 0) g_signal = signal;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void watcher() {
    char byte = 0;
    for (;;) {
        ssize_t n = ::read(g_pipe[0], &byte, 1);
        if (n == 1) break;
        if (n < 0 && errno == EINTR) continue;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(StopSignals::kStopSeconds));
    std::unique_lock lock(g_mutex);
    g_stopping = true;
    if (g_hook) g_hook();
    if (g_done.wait_until(lock, deadline, [] { return g_shutdownDone; })) return;
    std::fprintf(stderr, "voxtangle: stopped by signal %d; the shutdown did not end in time, so the process ends here\n",
                 static_cast<int>(g_signal));
    std::fflush(stderr);
    ::_exit(1);
}

}  // namespace

void StopSignals::watch() {
    static bool watching = false;
    if (watching) return;
    watching = true;
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) return;
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);  // a storm of signals never blocks the handler
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    try {
        std::thread(watcher).detach();
    } catch (const std::system_error&) {
        // Without the watcher a signal still ends the headless loop (it reads the flag); only the
        // hooks and the time limit are lost.
    }
}

int StopSignals::received() { return g_signal; }

const volatile std::sig_atomic_t* StopSignals::flag() { return &g_signal; }

void StopSignals::setOnStop(std::function<void()> hook) {
    std::lock_guard lock(g_mutex);
    g_hook = std::move(hook);
    if (g_stopping && g_hook) g_hook();
}

void StopSignals::shutdownDone() {
    {
        std::lock_guard lock(g_mutex);
        g_shutdownDone = true;
    }
    g_done.notify_all();
}

}  // namespace vt
