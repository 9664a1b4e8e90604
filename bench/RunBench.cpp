// One simulated minute of the run scene driven through the text front-end's commands, as a
// script or a bot would play it.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "frontends/text/TextCommands.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "state/GlobalParam.h"

namespace {
void StartRun() {
    Engine::Reset();
    Prefs::UseMemory();
    Rand::Seed(1);
    GlobalParam = GlobalParamState{};
    GlobalParam.langage = 1;
    for (int n = 0; n <= 4; ++n) Prefs::SetInt("Tyutoreal" + std::to_string(n), 1);
    AudioSystem::Install(std::make_unique<RecordingAudio>());
    Scenes::RegisterAll();
    SceneManager::LoadScene("Main");
}

void BM_RunSceneOneMinute(benchmark::State& state) {
    std::ostringstream sink;
    int64_t rooms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartRun();
        TextCommands cmd(sink);
        state.ResumeTiming();
        // 60 s in steps of a quarter second; walk on whenever the room allows it, answer what
        // asks (a hint, an alert, a found item, a question, the result). A tap that cannot act
        // reports an error, so the next choice is tried.
        int lastRoom = GlobalParam.nowRoomID;
        for (int step = 0; step < 240; ++step) {
            cmd.Run("wait 0.25");
            for (const char* b : {"tap hint", "tap alert.close", "tap page.main", "tap page.close", "tap result.continue",
                                  "tap no", "tap action0", "tap action1", "tap action3"})
                if (cmd.Run(b) == TextCommands::Result::Ok) break;
            if (GlobalParam.nowRoomID != lastRoom) {
                if (GlobalParam.nowRoomID > lastRoom) ++rooms;
                lastRoom = GlobalParam.nowRoomID;
            }
            if (step % 20 == 0) cmd.Run("screen");
        }
        sink.str("");
    }
    // Rooms entered forward per simulated minute.
    state.counters["rooms/minute"] = benchmark::Counter(static_cast<double>(rooms) / state.iterations());
    state.counters["frames"] = 3600;
}
BENCHMARK(BM_RunSceneOneMinute)->Unit(benchmark::kMillisecond);
}  // namespace
