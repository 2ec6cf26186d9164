// The page can start no other program (a browser for a link, a screen grabber), and the web
// toolchain's C library declares posix_spawnp without defining it. Here it fails as a system without
// the call would, and the callers' own error paths report it.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}
