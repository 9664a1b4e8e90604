/*
 * Runs each replay in a separate process and turns its answer into a VerifyResult. Verify takes a
 * worker slot and calls RunChild, which puts the history in a work file, forks, executes the
 * program and reads its output through a pipe until it ends or time runs out. In that process
 * VerifyChildMain does the replay and prints the JSON that RunChild parses. The count of busy
 * slots is shared between calling threads and changes only under the mutex.
 */
#include "server/Verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "platform/Prefs.h"
#include "state/SaveKeys.h"

namespace Server {

Verifier::Verifier(std::string program, VerifyLimits limits) : program_(std::move(program)), limits_(limits) {
    // With no workers the wait in Verify could never end.
    if (limits_.workers < 1) limits_.workers = 1;
}

VerifyResult Verifier::Verify(const std::string& history) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The lock is dropped before the replay starts, so replays overlap and the mutex covers
        // just the count.
        free_.wait(lock, [this] { return busy_ < limits_.workers; });
        ++busy_;
    }
    VerifyResult r = RunChild(history);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --busy_;
    }
    free_.notify_one();
    return r;
}

namespace {
// For trouble on the server's side, kept apart from Refused, which is about the history.
VerifyResult Failed(const std::string& why) {
    VerifyResult r;
    r.outcome = VerifyResult::Outcome::Failed;
    r.reason = why;
    return r;
}

// A write may take fewer bytes than asked, so the loop advances by what was taken. A result of
// zero counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}
}  // namespace

VerifyResult Verifier::RunChild(const std::string& history) {
    // The history goes to a file the child reads (the replay reads recordings from files),
    // unlinked at once: it goes with its last descriptor, even when this process is killed.
    char tmpl[] = "/tmp/vaderez-verify-XXXXXX";
    // Other threads fork too: without close-on-exec their children would inherit this descriptor.
    const int fd = mkostemp(tmpl, O_CLOEXEC);
    if (fd < 0) return Failed(std::string("cannot make a work file: ") + std::strerror(errno));
    ::unlink(tmpl);
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } closeFile{fd};
    if (!WriteAll(fd, history.data(), history.size()) || ::lseek(fd, 0, SEEK_SET) != 0)
        return Failed("cannot write the history (disk full?)");
    // The name is resolved by the process that opens it, so it means the child's descriptor 3, and
    // it works although the file has no name left.
    const std::string path = "/proc/self/fd/3";
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return Failed(std::string("pipe: ") + std::strerror(errno));
    // Everything the child needs is made before fork: after it, only calls safe in a child of a
    // threaded process (setrlimit, dup2, exec).
    const std::string flag = "--verify-child";
    char* argv[] = {const_cast<char*>(program_.c_str()), const_cast<char*>(flag.c_str()), const_cast<char*>(path.c_str()),
                    nullptr};
    // A replay writes no file; a data folder that does not exist makes sure of it.
    std::string home = "HOME=/nonexistent", xdg = "XDG_DATA_HOME=/nonexistent";
    // This replaces the whole environment: the child sees these two variables and nothing else of
    // the server's.
    char* envp[] = {const_cast<char*>(home.c_str()), const_cast<char*>(xdg.c_str()), nullptr};
    // Shifting by 20 turns megabytes into bytes: 1024 becomes 1073741824.
    rlimit mem{static_cast<rlim_t>(limits_.memoryMb) << 20, static_cast<rlim_t>(limits_.memoryMb) << 20};
    // At the soft bound the kernel sends SIGXCPU, and one second later, at the hard bound,
    // SIGKILL.
    rlimit cpu{static_cast<rlim_t>(limits_.seconds), static_cast<rlim_t>(limits_.seconds) + 1};
    rlimit core{0, 0};
    const pid_t pid = fork();
    if (pid < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return Failed(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
#ifndef __SANITIZE_ADDRESS__
        // (The address sanitizer reserves terabytes of address space: its builds go unbounded.)
        setrlimit(RLIMIT_AS, &mem);
#else
        (void)mem;
#endif
        setrlimit(RLIMIT_CPU, &cpu);
        setrlimit(RLIMIT_CORE, &core);
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 2);
        }
        // Done before descriptor 3 is filled, because the pipe's end could itself be number 3 and
        // would be overwritten.
        dup2(out[1], 1);
        // dup2 of 3 onto itself does nothing and would leave close-on-exec set, so the flag is
        // cleared by hand.
        if (fd == 3)
            fcntl(3, F_SETFD, 0);
        else
            dup2(fd, 3);  // the copy loses close-on-exec
        execve(program_.c_str(), argv, envp);
        // Reached only when execve fails. _exit skips the exit handlers and buffers copied from
        // the parent; 127 is recognised below.
        _exit(127);
    }
    ::close(out[1]);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits_.seconds);
    bool timedOut = false;
    for (;;) {
        // Computed anew each round, so interrupted calls and steady output cannot stretch the
        // deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        const int n = poll(&p, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        // Back to the top, where the deadline test decides whether time is really up.
        if (n == 0) continue;
        char buf[4096];
        const ssize_t got = ::read(out[0], buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        // Past 1 MiB the output is still read but dropped, so the child does not block on a full
        // pipe. The text can exceed the bound by at most 4095 bytes, one read begun just below it.
        if (text.size() < (1u << 20)) text.append(buf, static_cast<size_t>(got));
    }
    ::close(out[0]);
    // Must come before waitpid, which would otherwise wait on a child that is still running. The
    // pid cannot be reused until it is reaped.
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    VerifyResult r;
    r.outcome = VerifyResult::Outcome::Refused;
    if (timedOut || (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL))) {
        r.reason = "the replay took longer than " + std::to_string(limits_.seconds) + " s";
        return r;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        // No history can be blamed when the program did not start, so this is Failed and not
        // Refused.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return Failed("cannot run the replay (" + program_ + ")");
        // Out of memory shows as an abort or a bad_alloc before anything is printed.
        r.reason = WIFSIGNALED(status) ? "the replay was stopped (signal " + std::to_string(WTERMSIG(status)) +
                                             "; memory is bound to " + std::to_string(limits_.memoryMb) + " MB)"
                                       : "the replay ended without an answer";
        return r;
    }
    if (j.value("ok", false)) {
        r.outcome = VerifyResult::Outcome::Verified;
        r.score = j.value("score", 0);
        r.name = j.value("name", std::string());
    } else {
        r.reason = j.value("reason", std::string("refused"));
    }
    return r;
}

int VerifyChildMain(const std::string& path) {
    nlohmann::json j;
    try {
        Options opt;
        opt.replayPath = path;
        opt.memory = true;
        opt.verify = true;
        opt.mode = Options::Mode::Text;
        Replay replay;
        std::string error;
        if (!replay.Load(opt, error)) {
            j = {{"ok", false}, {"reason", error}};
        } else {
            std::ostringstream out, err;
            const int rc = replay.Verify(out, err);
            if (rc != 0) {
                std::string why = err.str();
                while (!why.empty() && why.back() == '\n') why.pop_back();
                // The parent passes this text on as the reason, so "vaderez: bad entry" is cut to
                // "bad entry".
                const std::string prefix = "vaderez: ";
                if (why.compare(0, prefix.size(), prefix) == 0) why.erase(0, prefix.size());
                // The child's work file means nothing to the player.
                for (size_t at; (at = why.find(path)) != std::string::npos;) why.replace(at, path.size(), "the history");
                j = {{"ok", false}, {"reason", why.empty() ? std::string("the replay failed") : why}};
            } else {
                // Read from the state the replay left behind, hence only after it succeeded.
                j = {{"ok", true}, {"score", Keys::Score.Get()}, {"name", Keys::PlayerName.Get()}};
            }
        }
    } catch (const std::exception& e) {
        j = {{"ok", false}, {"reason", std::string("the replay failed: ") + e.what()}};
    }
    // Invalid UTF-8 in a name or reason would make dump throw, outside the try block; it is
    // replaced instead. The flush is needed because _exit does not empty stream buffers.
    std::cout << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n" << std::flush;
    // The replay's state is not worth tearing down.
    _exit(0);
}

}  // namespace Server
