#include "XvfbDisplay.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace vellmark::testing {
namespace {

struct Server {
    pid_t pid = -1;
    bool ok = false;
    std::string why;

    Server() {
        int fds[2];
        if (pipe(fds) != 0) {
            why = "no pipe for Xvfb";
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        // Large enough for a portrait phone screen at full size.
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1280x2048x24", "-nolisten", "tcp",
                                         "-noreset"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
        const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            pid = -1;
            why = "Xvfb is not installed (scripts/install-deps installs it)";
            return;
        }
        // The server writes its display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            why = "Xvfb did not start";
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        // Mesa's software renderer: the same pixels on every machine.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        // Drawn on the test's own thread: no renderer threads are left running
        // when the leak check stops the process at exit.
        setenv("LP_NUM_THREADS", "0", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ok = true;
    }
    ~Server() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

}  // namespace

bool XvfbDisplay::Ensure(std::string& why) {
    static Server server;
    why = server.why;
    return server.ok;
}

}  // namespace vellmark::testing
