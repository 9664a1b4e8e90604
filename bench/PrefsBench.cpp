// Cost of the preference store's end-of-frame commit: a frame that changed N keys (a third
// each int, float and string), written to a SQLite save in /tmp, and the same with the
// in-memory store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Prefs.h"

namespace {

// Times rounds of writing a set of keys and then committing them, with setup and cleanup outside
// the timed loop. Both benchmarks build their key names once and pass a rising frame number to
// WriteFrame before each Prefs::Commit. The store is shared by the whole process, so a finished
// run puts the memory store back for whatever runs next.
std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int k = 0; k < n; ++k) keys.push_back("bench.key" + std::to_string(k));
    return keys;
}

void WriteFrame(const std::vector<std::string>& keys, int frame) {
    for (size_t k = 0; k < keys.size(); ++k) {
        // Frame and index both feed the value, so a key changes on each new frame: key 4, a float,
        // goes from 251 (1004 * 0.25) in frame 1 to 501 in frame 2.
        int v = frame * 1000 + static_cast<int>(k);
        switch (k % 3) {
            case 0: Prefs::SetInt(keys[k], v); break;
            case 1: Prefs::SetFloat(keys[k], static_cast<float>(v) * 0.25f); break;
            default: Prefs::SetString(keys[k], "value " + std::to_string(v)); break;
        }
    }
}

void BM_CommitSqlite(benchmark::State& state) {
    char tmpl[] = "/tmp/vaderez-bench-XXXXXX";
    if (!mkdtemp(tmpl)) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    std::string dir = tmpl;
    std::string error;
    if (!Prefs::Open(dir + "/save.db", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto keys = Keys(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        WriteFrame(keys, ++frame);
        Prefs::Commit();
    }
    // Looked at once after the loop, which keeps the error test out of the timed frames.
    if (!Prefs::LastError().empty()) state.SkipWithError(Prefs::LastError().c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The save is closed before its directory is deleted.
    Prefs::Close();
    Prefs::UseMemory();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CommitSqlite)->Arg(100)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CommitMemory(benchmark::State& state) {
    Prefs::UseMemory();
    auto keys = Keys(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        WriteFrame(keys, ++frame);
        Prefs::Commit();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Prefs::UseMemory();
}
BENCHMARK(BM_CommitMemory)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
