// Play through the headless path: the seeded bot's rooms per second in each area (a new and a
// strong character), the cost of a room deep in survival, and one simulated minute of script
// commands. Every figure is a counter; none of this is a test.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <sstream>
#include <string>

#include "app/TextCommands.h"
#include "frontends/text/SeededBot.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "scenes/Scenes.h"
#include "state/GlobalParam.h"

namespace {
// A character as creation leaves it, or one that has grown strong over many runs.
void StoreCharacter(bool strong) {
    Prefs::SetInt("PlayerDataInstance", 1);
    const int points = strong ? 90 : 30;
    for (int n = 2; n <= 7; ++n) Prefs::SetInt("PlayerBaseAbirtyPoints" + std::to_string(n), points);
    Prefs::SetInt("PlayerBaseAbirtyPoints1", strong ? 60 : 5);
    Prefs::SetInt("PlayerBaseAbirtyPoints8", strong ? 60 : 5);
    Prefs::SetInt("MainWeaponID", -1);
    Prefs::SetInt("MainArmerID", -1);
    for (int n = 0; n < 4; ++n) Prefs::SetInt("EquipPark" + std::to_string(n), -1);
    if (strong) Prefs::SetInt("PlayerLevel", 80);
    Prefs::SetInt("PlayerHP", strong ? 2000 : 110);
    Prefs::SetInt("PlayerHangryNum", 100);
    for (int n = 0; n <= 4; ++n) Prefs::SetInt("Tyutoreal" + std::to_string(n), 1);
}

void Fresh(uint64_t seed) {
    Engine::Reset();
    Prefs::UseMemory();
    Rand::ClearScripted();
    Rand::Seed(seed);
    GlobalParam = GlobalParamState{};
    GlobalParam.langage = 1;
    AudioSystem::Install(std::make_unique<SilentAudio>());
    Scenes::RegisterAll();
}

void StartRun(int area) {
    GlobalParam.areaID = area;
    SceneManager::LoadScene("Main");
}

// Args: area, strong (0/1), time jumps (0/1).
void BM_BotRooms(benchmark::State& state) {
    const int area = static_cast<int>(state.range(0));
    const bool strong = state.range(1) != 0;
    TextCommands::SetTimeJumps(state.range(2) != 0);
    int64_t rooms = 0, decisions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fresh(1000 + area);
        StoreCharacter(strong);
        StartRun(area);
        state.ResumeTiming();
        auto st = SeededBot::Play(500, 3600);
        rooms += st.rooms;
        decisions += st.decisions;
    }
    TextCommands::SetTimeJumps(true);
    state.counters["rooms/s"] = benchmark::Counter(static_cast<double>(rooms), benchmark::Counter::kIsRate);
    state.counters["decisions/room"] = rooms ? static_cast<double>(decisions) / rooms : 0;
}
BENCHMARK(BM_BotRooms)
    ->ArgNames({"area", "strong", "jumps"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}, {1}})
    ->Args({0, 0, 0})
    ->Args({5, 0, 0})
    ->Unit(benchmark::kMillisecond);

// The cost of a survival room at a depth: a strong character resumes a stored survival run at
// room `depth` and plays on until 100 rooms are done or it falls; only those rooms are timed.
void BM_SurvivalRoomCost(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    int64_t rooms = 0, runs = 0;
    double seconds = 0;
    for (auto _ : state) {
        Fresh(77 + static_cast<uint64_t>(runs));
        StoreCharacter(true);
        Prefs::SetInt("PlayerLevel", 3000);
        Prefs::SetInt("PlayerHP", 100000);
        // The bot never eats: the largest stomach, full (read back capped at its maximum) and
        // filled again below half, keeps it from starving within a few rooms.
        Prefs::SetInt("PlayerBaseAbirtyPoints3", 999);
        Prefs::SetInt("PlayerHangryNum", 1000000);
        Prefs::SetInt("SuvevleMode", 1);
        Prefs::SetInt("AreaID", 5);
        Prefs::SetInt("NowRoomID", depth);
        Prefs::SetInt("NextEventID", 0);
        GlobalParam.LoadGameFlg = depth > 0;
        StartRun(5);
        auto t0 = std::chrono::steady_clock::now();
        auto st = SeededBot::Play(100, 3600, [depth](const SeededBot::Stats&) {
            if (GlobalParam.PlayerHangryNum < GlobalParam.PlayerMaxHangryNum / 2)
                GlobalParam.PlayerHangryNum = GlobalParam.PlayerMaxHangryNum;
            return GlobalParam.nowRoomID >= depth && GlobalParam.PlayerHP > 0;
        });
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds += s;
        rooms += st.rooms;
        ++runs;
    }
    state.counters["us/room"] = rooms ? seconds * 1e6 / static_cast<double>(rooms) : 0;
    state.counters["rooms/run"] = static_cast<double>(rooms) / static_cast<double>(runs);
}
BENCHMARK(BM_SurvivalRoomCost)->ArgName("depth")->Arg(0)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// One simulated minute through the script commands, as a bot on the pipe plays: settle, read
// the screen, tap what the seeded bot would (rooms counts room changes, new runs included).
void BM_RunSceneOneMinute(benchmark::State& state) {
    std::ostringstream sink;
    int64_t rooms = 0, commands = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fresh(1);
        StoreCharacter(false);
        StartRun(0);
        TextCommands cmd(sink);
        state.ResumeTiming();
        int lastRoom = -1;
        bool searched[5] = {};
        while (Time::time < 60) {
            cmd.Run("settle");
            cmd.Run("screen");
            commands += 2;
            if (GlobalParam.nowRoomID != lastRoom) {
                if (lastRoom >= 0) ++rooms;
                lastRoom = GlobalParam.nowRoomID;
                for (bool& s : searched) s = false;
            }
            std::string pick;
            const auto targets = cmd.ListTargets();
            auto enabled = [&](const char* name) {
                for (auto& t : targets)
                    if (t.first == name && t.second.find("(disabled)") == std::string::npos) return true;
                return false;
            };
            // Windows first: only what is on top is listed.
            for (const char* w : {"result.continue", "hint", "alert.close", "video.close", "list.close", "page.main",
                                  "page.close", "dialog.close", "no"})
                if (enabled(w)) {
                    pick = w;
                    break;
                }
            for (auto& t : targets) {
                if (!pick.empty()) break;
                const std::string& n = t.first;
                if (n.rfind("obj", 0) == 0 && n.size() == 4 && !searched[n[3] - '0']) {
                    searched[n[3] - '0'] = true;
                    pick = n;
                    break;
                }
            }
            if (pick.empty())
                for (auto& t : cmd.ListTargets())
                    if (t.first == "action0" || t.first == "action1" || t.first == "action3") {
                        pick = t.first;
                        break;
                    }
            if (pick.empty()) {
                cmd.Run("wait 0.1");
            } else {
                cmd.Run("tap " + pick);
            }
            ++commands;
            sink.str("");
        }
    }
    state.counters["rooms/minute"] = benchmark::Counter(static_cast<double>(rooms) / state.iterations());
    state.counters["commands/minute"] = benchmark::Counter(static_cast<double>(commands) / state.iterations());
}
BENCHMARK(BM_RunSceneOneMinute)->Unit(benchmark::kMillisecond);
}  // namespace

namespace {
// Counts what the store hands to its backend: batches (frames with changes) and changed keys.
class CountingBackend : public Prefs::Backend {
public:
    bool Apply(const Prefs::Batch& batch, std::string&) override {
        ++batches;
        keys += static_cast<int64_t>(batch.changes.size());
        return true;
    }
    std::string Describe() const override { return "counting"; }
    int64_t batches = 0, keys = 0;
};

// The store's commit work while the seeded bot plays area 0: arg 0 counts the batches and keys
// written per room, arg 1 plays on a SQLite save in /tmp (one transaction per changed frame).
void BM_PlayCommits(benchmark::State& state) {
    const bool sqlite = state.range(0) == 1;
    char tmpl[] = "/tmp/vaderez-bench-XXXXXX";
    std::string dir;
    if (sqlite) {
        if (!mkdtemp(tmpl)) {
            state.SkipWithError("mkdtemp failed");
            return;
        }
        dir = tmpl;
    }
    int64_t rooms = 0, batches = 0, keys = 0, run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fresh(1000);
        CountingBackend* counter = nullptr;
        if (sqlite) {
            std::string error;
            if (!Prefs::Open(dir + "/save" + std::to_string(run++) + ".db", error)) {
                state.SkipWithError(error.c_str());
                break;
            }
        } else {
            auto b = std::make_unique<CountingBackend>();
            counter = b.get();
            Prefs::UseBackend(std::move(b), {});
        }
        StoreCharacter(false);
        StartRun(0);
        state.ResumeTiming();
        auto st = SeededBot::Play(200, 3600);
        rooms += st.rooms;
        if (counter) batches += counter->batches, keys += counter->keys;
        state.PauseTiming();
        Prefs::Close();
        Prefs::UseMemory();
        state.ResumeTiming();
    }
    state.counters["rooms/s"] = benchmark::Counter(static_cast<double>(rooms), benchmark::Counter::kIsRate);
    if (!sqlite && rooms) {
        state.counters["commits/room"] = static_cast<double>(batches) / static_cast<double>(rooms);
        state.counters["keys/room"] = static_cast<double>(keys) / static_cast<double>(rooms);
    }
    if (sqlite) std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlayCommits)->ArgName("sqlite")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}  // namespace
