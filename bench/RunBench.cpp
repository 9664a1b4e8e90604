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
        // 60 s in steps of a quarter second; walk on whenever the room allows it.
        for (int step = 0; step < 240; ++step) {
            cmd.Run("wait 0.25");
            if (GlobalParam.buttonActiveFlg && GlobalParam.nowStep == STEP::PLAYERWAIT) {
                for (const char* b : {"tap action0", "tap action1", "tap action3"})
                    if (cmd.Run(b) == TextCommands::Result::Ok) break;
            }
            if (step % 20 == 0) cmd.Run("screen");
        }
        rooms += GlobalParam.maxRoomID;
        sink.str("");
    }
    state.counters["rooms/minute"] = benchmark::Counter(static_cast<double>(rooms) / state.iterations());
    state.counters["frames"] = 3600;
}
BENCHMARK(BM_RunSceneOneMinute)->Unit(benchmark::kMillisecond);
}  // namespace
