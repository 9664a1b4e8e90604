#pragma once
// Runs the real program on a script, as a player's next start would: what it printed (both
// streams). For suites that must see what survives the process (a quit, a restart).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

inline std::string RunGame(const std::string& args, const std::string& script) {
    static int serial = 0;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("vaderez-run-" + std::to_string(::getpid()) +
                                                                                 "-" + std::to_string(++serial) + ".vzs");
    {
        std::ofstream out(file);
        out << script;
    }
    const std::string cmd = std::string(VADEREZ_BINARY) + " " + args + " --script '" + file.string() + "' 2>&1";
    std::string output;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
        pclose(p);
    }
    std::filesystem::remove(file);
    return output;
}
