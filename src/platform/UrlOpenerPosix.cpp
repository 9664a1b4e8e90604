#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "platform/Device.h"

extern char** environ;

namespace Device {

bool SystemOpenURL(const std::string& url) {
    // xdg-open gets the address as one argument; no shell ever sees it. It and the browser it
    // starts talk to the desktop, not to the player: their input and output are /dev/null, so
    // none of their complaints land in the game's terminal or log.
    posix_spawn_file_actions_t io;
    if (posix_spawn_file_actions_init(&io) != 0) return false;
    bool ok = posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0) == 0 &&
              posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0) == 0 &&
              posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0) == 0;
    pid_t pid;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    ok = ok && posix_spawnp(&pid, "xdg-open", &io, nullptr, const_cast<char* const*>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&io);
    if (!ok) return false;
    // Reap the opener when it ends, so that no zombie is left behind for the life of the game.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace Device
