// Raw bytes given to the SQLite backend as a save file: it must refuse or open them without
// crashing, and a refused file must be left byte for byte as it was, with nothing beside it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Prefs.h"
#include "state/SaveKeys.h"

namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const std::string dir = [] {
        // /dev/shm keeps the fsyncs of a fresh save cheap.
        std::string base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
        std::string d = base + "/vaderez-fuzz-" + std::to_string(::getpid());
        fs::create_directories(d);
        return d;
    }();
    const std::string path = dir + "/save.db";
    for (const char* side : {"", "-wal", "-shm", "-journal"}) ::unlink((path + side).c_str());
    {
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::string before(reinterpret_cast<const char*>(data), size);
    Prefs::OpenOptions options;
    options.check = [&options](const std::map<std::string, Prefs::Value>& contents, std::string& why) {
        auto problems = SaveKeys::Validate(contents, options.damagedRows);
        why = SaveKeys::Describe(problems);
        return problems.empty();
    };
    std::string error;
    if (Prefs::Open(path, error, options)) {
        Prefs::SetInt("PlayerLevel", 3);
        Prefs::Commit();
        Prefs::Close();
        return 0;
    }
    if (ReadAll(path) != before) {
        std::fprintf(stderr, "a refused save was changed: %s\n", error.c_str());
        std::abort();
    }
    for (const char* side : {"-wal", "-shm", "-journal"})
        if (fs::exists(path + side)) {
            std::fprintf(stderr, "a refused save left %s beside it: %s\n", side, error.c_str());
            std::abort();
        }
    return 0;
}
