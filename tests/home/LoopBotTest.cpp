#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include "../support/LoopBot.h"
#include "HubFixture.h"

#include "data/ItemData.h"
#include "platform/Ads.h"
#include "state/ItemState.h"
#include "state/ParkState.h"

namespace {
bool ParsesAsNumbers(const std::string& s, int parts) {
    int n = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != ':') continue;
        const std::string part = s.substr(start, i - start);
        if (part.empty()) return false;
        size_t k = part[0] == '-' ? 1 : 0;
        if (k == part.size()) return false;
        for (; k < part.size(); ++k)
            if (part[k] < '0' || part[k] > '9') return false;
        ++n;
        start = i + 1;
    }
    return n == parts && start == s.size();
}

// What must hold in the store and the state after any frame of the whole loop.
void CheckInvariants(const std::string& where) {
    const auto& g = GlobalParam;
    ASSERT_GE(Prefs::GetInt("GrowPoints"), 0) << where;
    ASSERT_GE(Prefs::GetInt("ParkGatyaTcikets"), 0) << where;
    ASSERT_GE(g.PlayerHP, 0) << where;
    ASSERT_GE(g.PlayerHangryNum, 0) << where;
    int perks = 0;
    for (int n = 0; n < 60; ++n) {
        const std::string key = "ParkData" + std::to_string(n);
        if (!Prefs::HasKey(key)) continue;
        ASSERT_LT(n, GetState::PARK_STORE_NUM) << where << ": perk stored past the store";
        ASSERT_TRUE(ParsesAsNumbers(Prefs::GetString(key), 6)) << where << " " << key << " = " << Prefs::GetString(key);
        ++perks;
    }
    ASSERT_LE(perks, GetState::PARK_STORE_NUM) << where;
    for (int e = 0; e < GetState::PARK_EQUIP_NUM; ++e) {
        const std::string key = "EquipPark" + std::to_string(e);
        if (!Prefs::HasKey(key)) continue;
        const int slot = Prefs::GetInt(key);
        if (slot == -1) continue;
        ASSERT_TRUE(Prefs::HasKey("ParkData" + std::to_string(slot))) << where << ": " << key << " points at nothing";
        for (int f = 0; f < e; ++f)
            ASSERT_NE(Prefs::GetInt("EquipPark" + std::to_string(f), -1), slot) << where << ": one perk in two slots";
    }
    for (int p = 0; p < 30; ++p) {
        const std::string key = "HaveItem" + std::to_string(p);
        if (Prefs::HasKey(key)) {
            ASSERT_TRUE(ParsesAsNumbers(Prefs::GetString(key), 2)) << where << " " << key;
        }
    }
    for (int q = 0; q < 20; ++q) {
        const int id = Prefs::GetInt("ItemBox_ItemID" + std::to_string(q));
        ASSERT_TRUE(id == 0 || ItemData::IsValidItemID(id)) << where << " box " << q << " holds " << id;
    }
    for (const char* key : {"MainWeaponID", "MainArmerID"}) {
        const int slot = Prefs::GetInt(key, -1);
        ASSERT_GE(slot, -1) << where;
        ASSERT_LT(slot, 30) << where;
    }
    int carried = 0;
    for (int i = 0; i < g.maxHaveItemNum; ++i)
        if (g.itemData[i][1] != -1) ++carried;
    ASSERT_EQ(carried, g.nowHaveItemNum) << where;
    ASSERT_LE(g.nowHaveItemNum, g.maxHaveItemNum) << where;
}

}  // namespace

// Plays the whole loop with a seed: the safe house, a floor, the run, its result, home again,
// crafting, drawing and equipping perks and buying upgrades whenever the bot happens to, with
// the sound on and off. One player taps every eighth frame, whatever the game is doing; the
// other plays as a script does, settling after each tap (with the sound off, nothing but the
// game's own work keeps frames coming). Nothing may crash, the store stays well formed, and the
// game never leaves the player without an answer: something to tap within a minute, and a tap
// that changes what is shown.
class LoopBotTest : public HubFixture, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(LoopBotTest, BotPlaysTheWholeLoop) {
    const bool settles = std::get<0>(GetParam());
    const bool sound = std::get<1>(GetParam());
    StoreCharacter();
    Prefs::SetInt("GrowPoints", 300);
    Prefs::SetInt("ParkGatyaTcikets", 2);
    Prefs::SetString("Sound", sound ? "On" : "Off");
    Ads::UseScripted();
    // BOT_SEED explores other games by hand; the test itself always plays the same one.
    const char* seed = getenv("BOT_SEED");
    if (seed) Rand::Seed(static_cast<uint64_t>(atoi(seed)) * 7919);
    const uint32_t pickSeed = seed ? static_cast<uint32_t>(atoi(seed)) : 2026;
    ASSERT_TRUE(SceneManager::LoadScene("Home"));
    SceneManager::ApplyPending();
    int runs = 0, homes = 0;
    std::string lastScene = "Home";
    std::map<std::string, int> taps;
    auto noteScene = [&](const std::string& scene) {
        if (scene == lastScene) return;
        if (scene == "Main") ++runs;
        if (scene == "Home") ++homes;
        lastScene = scene;
    };
    if (settles) {
        loopbot::Options options;
        options.seed = pickSeed;
        std::string lastScreen;
        int64_t lastFrame = -1;
        double lastReachable = 0;
        int unanswered = 0;
        loopbot::Play(6000, options, [&](const loopbot::Decision& d) {
            noteScene(d.scene);
            CheckInvariants(d.scene + " decision " + std::to_string(d.index));
            if (HasFatalFailure()) return false;
            if (!d.targets.empty()) lastReachable = Time::time;
            EXPECT_LE(Time::time - lastReachable, 60.0)
                << "nothing to tap for a minute in " << d.scene << " at t " << Time::time;
            std::string screen = Screen();
            unanswered = screen == lastScreen && Time::frameCount == lastFrame ? unanswered + 1 : 0;
            // Listed targets respond (a refusing one reads busy and is left out), but a tap may
            // change nothing drawn; hundreds in a row mean nothing answers.
            EXPECT_LT(unanswered, 200) << "taps go unanswered in " << d.scene << ":\n" << screen;
            lastScreen = std::move(screen);
            lastFrame = Time::frameCount;
            for (auto& t : d.targets) ++taps[t.first];
            return !HasFailure();
        });
    } else {
        std::mt19937 pick(pickSeed);
        TextCommands cmd(std::cout);
        Device::SetURLOpener([](const std::string&) { return true; });
        int lastReachable = 0;
        for (int frame = 0; frame < 60 * 60 * 60; ++frame) {
            Engine::Frame(Time::kFixedStep);
            const std::string scene = SceneManager::CurrentName();
            noteScene(scene);
            if (frame % 30 == 0) {
                CheckInvariants(scene + " frame " + std::to_string(frame));
                if (HasFatalFailure()) return;
            }
            if (frame % 8 != 0) continue;
            const auto targets = cmd.ListTargets();
            if (!targets.empty()) lastReachable = frame;
            ASSERT_LE(frame - lastReachable, 60 * 60) << "nothing to tap for a minute in " << scene << " at t " << frame / 60;
            if (targets.empty()) continue;
            int total = 0;
            for (auto& t : targets) total += loopbot::Weight(scene, t.first);
            int r = static_cast<int>(pick() % static_cast<unsigned>(total));
            for (auto& t : targets) {
                r -= loopbot::Weight(scene, t.first);
                if (r >= 0) continue;
                ++taps[t.first];
                Input::TapNamed(t.first);
                break;
            }
            if (Ads::RewardedReady()) Ads::Scripted::Complete();
        }
        Device::SetURLOpener(nullptr);
    }
    if (getenv("BOT_TRACE")) {
        printf("runs %d homes %d\n", runs, homes);
        for (auto& t : taps) printf("  %s %d\n", t.first.c_str(), t.second);
    }
    EXPECT_GT(runs, 3) << "the loop went into the castle";
    EXPECT_GT(homes, 3) << "and came back";
    EXPECT_GT(taps["recipe.make"] + taps["gatya.close"], 0) << "it crafted or drew";
}

INSTANTIATE_TEST_SUITE_P(FramesAndSettles, LoopBotTest, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "Settling" : "EveryEighthFrame") +
                                    (std::get<1>(info.param) ? "SoundOn" : "SoundOff");
                         });
