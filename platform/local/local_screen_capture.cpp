#include "platform/local/local_screen_capture.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/local/atomic_file.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

extern char** environ;

namespace vt {

std::string encodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return {};
    std::string out;
    auto append = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4)) return {};
    return out;
}

void LocalScreenCapture::capture(const std::string& name) {
    std::lock_guard lock(mutex_);
    pending_.push_back(name);
}

bool LocalScreenCapture::exists(const std::string& path) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void LocalScreenCapture::remove(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) log_.error("cannot delete " + path + ": " + ec.message());
}

std::vector<std::string> LocalScreenCapture::takePending() {
    std::lock_guard lock(mutex_);
    return std::exchange(pending_, {});
}

bool LocalScreenCapture::hasPending() const {
    std::lock_guard lock(mutex_);
    return !pending_.empty();
}

const std::filesystem::path& LocalScreenCapture::folderPath() const {
    std::lock_guard lock(folderMutex_);
    if (findFolder_) folder_ = std::exchange(findFolder_, nullptr)();
    return folder_;
}

bool LocalScreenCapture::write(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba) {
    const std::filesystem::path& folder = folderPath();
    std::filesystem::path file = folder / name;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        log_.error("cannot make the pictures folder " + folder.string() + ": " + ec.message());
        return false;
    }
    std::string png = encodePng(width, height, rgba);
    if (png.empty()) {
        log_.error("cannot encode the screenshot " + file.string());
        return false;
    }
    if (auto err = writeFileAtomically(file, png, 0644)) {
        log_.error("cannot write the screenshot " + file.string() + ": " + *err);
        return false;
    }
    log_.info("screenshot saved " + file.string());
    return true;
}

namespace {

// The first line xdg-user-dir prints, or empty when it cannot be run.
std::string runXdgUserDir() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    char prog[] = "xdg-user-dir";
    char arg[] = "PICTURES";
    char* argv[] = {prog, arg, nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, prog, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    if (err == 0) {
        char buf[512];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0 && out.size() < 4096) out.append(buf, static_cast<size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    }
    close(fds[0]);
    if (size_t nl = out.find('\n'); nl != std::string::npos) out.resize(nl);
    return out;
}

}  // namespace

std::filesystem::path userPicturesDir() {
    const char* home = std::getenv("HOME");
    std::string dir = runXdgUserDir();
    // xdg-user-dir answers the home folder itself when no pictures folder is set up.
    if (!dir.empty() && dir.front() == '/' && !(home && std::filesystem::path(dir) == std::filesystem::path(home)))
        return dir;
    if (home && *home) return std::filesystem::path(home) / "Pictures";
    return {};
}

}  // namespace vt
