// The desktop opens a web address through xdg-open; what the opener and the browser print is
// theirs, never the game's: it must not reach the game's standard output or error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/Device.h"

namespace fs = std::filesystem;

namespace {
std::string Slurp(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
}  // namespace

TEST(UrlOpener, TheOpenersOutputStaysOutOfTheGames) {
    const fs::path dir = fs::temp_directory_path() / ("vaderez-opener-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path marker = dir / "opened";
    // A stand-in opener that complains on both streams, as a desktop without a browser does,
    // then notes what it was asked to open.
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\necho 'www-browser: not found'\necho 'xdg-open: no method available' >&2\n"
               << "printf '%s' \"$1\" > '" << marker.string() << ".tmp' && mv '" << marker.string() << ".tmp' '"
               << marker.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);

    // The game's own streams go to a file for the length of the call.
    const fs::path captured = dir / "captured";
    const int sink = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(sink, 0);
    fflush(stdout);
    fflush(stderr);
    const int savedOut = ::dup(1), savedErr = ::dup(2);
    ::dup2(sink, 1);
    ::dup2(sink, 2);
    const bool started = Device::SystemOpenURL("https://example.org/privacy");
    // Waits for the opener to finish (an event, not a time: the bound only keeps a broken
    // opener from hanging the suite).
    for (int i = 0; i < 1000 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fflush(stdout);
    fflush(stderr);
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    ::close(savedOut);
    ::close(savedErr);
    ::close(sink);
    setenv("PATH", savedPath.c_str(), 1);

    EXPECT_TRUE(started);
    EXPECT_EQ(Slurp(marker), "https://example.org/privacy") << "the address reaches the opener as one argument";
    EXPECT_EQ(Slurp(captured), "") << "the opener's complaints reached the game's terminal";
    fs::remove_all(dir);
}
