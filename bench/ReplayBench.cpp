// Replaying is the benchmark of headless play: --verify of a long recorded history (many runs of
// the whole loop, the safe house between them), and the seeded loop bot that records such plays,
// with and without a recording being written. Rooms per second are counters; none of this is a
// test.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/App.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "frontends/text/LoopBot.h"
#include "frontends/text/TextFrontend.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/Leaderboard.h"
#include "platform/Recording.h"

namespace {
namespace fs = std::filesystem;

const char* kPrepare =
    "setpref ClreaAreaID1 int 1\nsetpref ClreaAreaID2 int 1\nsetpref ClreaAreaID3 int 1\n"
    "setpref ClreaAreaID4 int 1\nsetpref GrowPoints int 20000\nsetpref ParkGatyaTcikets int 6\n";

void Reset() {
    Engine::Reset();
    Recording::Reset();
    Recording::Playback::Stop();
    Ads::Reset();
    Leaderboard::Reset();
}

// One session of the bot on a memory store (recorded to `record` unless empty); its room count.
int64_t PlayBot(int64_t rooms, uint64_t seed, const std::string& record) {
    Reset();
    std::vector<std::string> args = {"--memory", "--script",           "-", "--lang", "en", "--seed", std::to_string(seed),
                                     "--clock",  "2026-12-22T10:00:00"};
    if (!record.empty()) args.insert(args.end(), {"--record", record});
    Options o;
    std::string error;
    if (!ParseOptions(args, o, error) || !SetUpApp(o, error)) return 0;
    std::istringstream in(kPrepare);
    std::ostringstream out;
    RunScript(in, out);
    const LoopBot::Stats st = LoopBot::Play(rooms, seed, static_cast<double>(rooms) * 120);
    ShutDownApp(error);
    return st.rooms;
}

// The long history: 10,000 rooms, made once per process.
const std::string& LongRecording(int64_t& rooms) {
    static std::string path;
    static int64_t played = 0;
    if (path.empty()) {
        path = (fs::temp_directory_path() / ("vaderez_bench_history_" + std::to_string(getpid()) + ".vzr")).string();
        played = PlayBot(10000, 77, path);
    }
    rooms = played;
    return path;
}

void BM_ReplayVerify(benchmark::State& state) {
    int64_t rooms = 0;
    const std::string& path = LongRecording(rooms);
    int64_t total = 0, checkpoints = 0, frames = 0;
    for (auto _ : state) {
        Reset();
        Options o;
        std::string error;
        ParseOptions({"--replay", path, "--verify"}, o, error);
        Replay r;
        if (!r.Load(o, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::ostringstream out, err;
        if (r.Verify(out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        total += rooms;
        checkpoints = r.checkpoints;
        frames = r.frames;
    }
    state.counters["rooms/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
    state.counters["rooms"] = static_cast<double>(rooms);
    state.counters["checkpoints"] = static_cast<double>(checkpoints);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}
BENCHMARK(BM_ReplayVerify)->Unit(benchmark::kMillisecond);

// Arg: 1 while a recording is written.
void BM_LoopBotRooms(benchmark::State& state) {
    const std::string record = state.range(0) ? "/dev/null" : "";
    int64_t total = 0;
    for (auto _ : state) total += PlayBot(2000, 78, record);
    state.counters["rooms/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoopBotRooms)->ArgName("recording")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace
