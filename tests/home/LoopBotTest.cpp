#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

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

// Taps one target, preferring those a player who wants to progress would choose.
int Weight(const std::string& scene, const std::string& name) {
    static const std::map<std::string, int> home = {
        {"door", 30}, {"floor0", 8}, {"floor1", 12}, {"floor2", 12}, {"floor3", 12}, {"floor4", 12}, {"floor5", 6},
        {"alchemy", 12}, {"perkMachine", 10}, {"character", 6}, {"upgrades", 6}, {"bed", 3}, {"treat", 3},
        {"yes", 30}, {"no", 6}, {"recipe0", 10}, {"recipe1", 6}, {"recipe.make", 25}, {"tab0", 2}, {"tab2", 2},
        {"tab3", 3}, {"onlyMakeable", 2}, {"gatya.close", 30}, {"perk0", 8}, {"perk.mode", 2}, {"perk.sort", 2},
        {"slot0", 6}, {"slot1", 3}, {"ok", 10}, {"bag", 2}, {"repair", 2}, {"itemBox", 3}};
    static const std::map<std::string, int> run = {
        {"action0", 40}, {"action1", 15}, {"action2", 2}, {"action3", 6}, {"yes", 20}, {"no", 8},
        {"result.continue", 40}, {"hint", 40}, {"bag", 2}, {"list.close", 20}, {"page.close", 20}};
    const auto& table = scene == "Home" ? home : run;
    if (name.rfind("obj", 0) == 0) return 12;
    if (name == "alert.close" || name == "tutorial.ok" || name == "tutorial.hint" || name == "bonus.close") return 50;
    if (name.find(".close") != std::string::npos) return 4;
    auto it = table.find(name);
    return it == table.end() ? 1 : it->second;
}
}  // namespace

// Plays the whole loop with a seed: the safe house, a floor, the run, its result, home again,
// crafting, drawing and equipping perks and buying upgrades whenever the bot happens to, for an
// hour of game time. Nothing may crash, the store stays well formed, and the game never leaves
// the player for a minute without something to tap.
TEST_F(HubFixture, BotPlaysTheWholeLoop) {
    StoreCharacter();
    Prefs::SetInt("GrowPoints", 300);
    Prefs::SetInt("ParkGatyaTcikets", 2);
    Ads::UseScripted();
    // BOT_SEED explores other games by hand; the test itself always plays the same one.
    if (getenv("BOT_SEED")) Rand::Seed(static_cast<uint64_t>(atoi(getenv("BOT_SEED"))) * 7919);
    std::mt19937 pick(getenv("BOT_SEED") ? atoi(getenv("BOT_SEED")) : 2026);
    TextCommands cmd(std::cout);
    ASSERT_TRUE(SceneManager::LoadScene("Home"));
    SceneManager::ApplyPending();
    int runs = 0, homes = 0, lastReachable = 0;
    std::string lastScene = "Home";
    std::map<std::string, int> taps;
    for (int frame = 0; frame < 60 * 60 * 60; ++frame) {
        Engine::Frame(Time::kFixedStep);
        const std::string scene = SceneManager::CurrentName();
        if (scene != lastScene) {
            if (scene == "Main") ++runs;
            if (scene == "Home") ++homes;
            lastScene = scene;
        }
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
        for (auto& t : targets) total += Weight(scene, t.first);
        int r = static_cast<int>(pick() % static_cast<unsigned>(total));
        for (auto& t : targets) {
            r -= Weight(scene, t.first);
            if (r >= 0) continue;
            ++taps[t.first];
            Input::TapNamed(t.first);
            break;
        }
        if (Ads::RewardedReady()) Ads::Scripted::Complete();
    }
    if (getenv("BOT_TRACE")) {
        printf("runs %d homes %d\n", runs, homes);
        for (auto& t : taps) printf("  %s %d\n", t.first.c_str(), t.second);
    }
    EXPECT_GT(runs, 3) << "the loop went into the castle";
    EXPECT_GT(homes, 3) << "and came back";
    EXPECT_GT(taps["recipe.make"] + taps["gatya.close"], 0) << "it crafted or drew";
}
