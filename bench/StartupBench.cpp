// Start-up of the program for a 10-line script: wall time from spawn to exit and the peak
// resident memory of the child, as a script or a bot on the pipe pays it for every run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

// Writes one script into a temporary directory, then in each iteration spawns the binary on it,
// with stdout and stderr sent to /dev/null, and waits for it to exit. The clock is read around the
// spawn and the wait, and the result is reported by hand as manual time. A failed spawn or a
// nonzero exit ends the loop with an error, and the cleanup below still runs.
extern char** environ;

namespace {
void BM_ScriptStartup(benchmark::State& state) {
    char dir[] = "/tmp/vaderez-startup-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::string script = std::string(dir) + "/ten.vzs";
    {
        // The inner scope closes the stream, so the script is flushed to the file before a child
        // reads it.
        std::ofstream f(script);
        f << "# ten lines\nscene\nsetpref Tyutoreal1 int 1\nwait 0.5\nstate nowRoomID\npref Tyutoreal1\n"
             "screen\nlog\nstate nowStep\nquit\n";
    }
    const char* devnull = "/dev/null";
    double peakKiB = 0;
    for (auto _ : state) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, devnull, O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, devnull, O_WRONLY, 0);
        const char* chosen = getenv("VADEREZ_BENCH_BINARY");  // another build to compare with
        std::string bin = chosen && *chosen ? chosen : VADEREZ_BINARY;
        const char* argv[] = {bin.c_str(), "--script", script.c_str(), "--memory", "--scene", "Main",
                              "--seed",    "1",        "--lang",       "en",       nullptr};
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid;
        if (posix_spawn(&pid, bin.c_str(), &fa, nullptr, const_cast<char* const*>(argv), environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        struct rusage ru {};
        // Reaps this child and fills in its own usage, so each iteration's peak is measured
        // separately.
        wait4(pid, &status, 0, &ru);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        posix_spawn_file_actions_destroy(&fa);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the script failed");
            break;
        }
        peakKiB = std::max(peakKiB, static_cast<double>(ru.ru_maxrss));
    }
    // Linux gives ru_maxrss in KiB, so 20480 becomes 20 MiB.
    state.counters["peak_MiB"] = peakKiB / 1024.0;
    // The script goes first because rmdir only removes an empty directory.
    unlink(script.c_str());
    rmdir(dir);
}
BENCHMARK(BM_ScriptStartup)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace
