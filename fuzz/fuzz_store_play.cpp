// A whole store of any keys, types and values is checked, repaired when refused, then resumed
// and played for a few seconds with taps chosen by the input. The repaired store must pass the
// check, and nothing the check admits may crash or overflow.
#include <cstdlib>
#include <memory>

#include <sstream>

#include "FuzzGame.h"
#include "FuzzInput.h"
#include "app/TextCommands.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/ui/Widgets.h"
#include "rules/PlayerStats.h"
#include "scenes/Scenes.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"

namespace {
const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = SaveKeys::AllKeys();
    return keys;
}

std::map<std::string, Prefs::Value> Stored() {
    std::map<std::string, Prefs::Value> contents;
    for (const std::string& k : Keys())
        if (auto v = Prefs::Get(k)) contents[k] = *v;
    return contents;
}

// One stored key: which key, then a value of any type, or one of its edge values.
void StoreOne(FuzzInput& in) {
    const std::string& key = Keys()[(in.Byte() << 8 | in.Byte()) % Keys().size()];
    switch (in.Byte() % 5) {
        case 0: Prefs::SetInt(key, in.Int()); break;
        case 1: Prefs::SetInt(key, static_cast<int8_t>(in.Byte())); break;
        case 2: Prefs::SetFloat(key, in.Float()); break;
        case 3: Prefs::SetString(key, in.Text()); break;
        default: {
            const std::vector<Prefs::Value> edges = SaveKeys::EdgeValues(key);
            if (edges.empty()) break;
            const Prefs::Value& v = edges[in.Byte() % edges.size()];
            if (v.type == Prefs::Type::Int) Prefs::SetInt(key, v.i);
            if (v.type == Prefs::Type::Float) Prefs::SetFloat(key, v.f);
            if (v.type == Prefs::Type::String) Prefs::SetString(key, v.s);
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    FreshGame(in.Byte());
    const int records = in.Byte() % 48;
    for (int r = 0; r < records && !in.Empty(); ++r) StoreOne(in);

    std::vector<SaveKeys::Problem> problems = SaveKeys::Validate(Stored());
    if (!problems.empty()) {
        SaveKeys::Repair(problems, GetState::StoredVitalMaxima);
        if (!SaveKeys::Validate(Stored()).empty()) std::abort();  // a repair must leave a usable store
    }

    GlobalParam = GlobalParamState{};
    GlobalParam.langage = in.Byte() & 1;
    GlobalParam.areaID = Prefs::GetInt("AreaID");
    GlobalParam.LoadGameFlg = Prefs::GetInt("Restart") == 1 || (in.Byte() & 1);
    if (!SceneManager::LoadScene("Main")) return 0;
    std::ostringstream sink;
    TextCommands cmd(sink);
    // A few seconds of play; every fifth of a second the input may tap something.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        Engine::Frame(Time::kFixedStep);
        if (frame % 12 != 0 || in.Empty() || !SceneManager::Current()) continue;
        // Only what a real tap could reach, as the text front-end offers it.
        auto targets = cmd.ListTargets();
        if (!targets.empty()) cmd.Run("tap " + targets[in.Byte() % targets.size()].first);
    }
    SceneManager::Unload();
    return 0;
}
