// Stores that pass the save check but sit at the edges of every range (highest levels,
// deepest rooms, fullest counters, strongest and weakest perks) are resumed and played by a
// bot. Under the sanitizer build any overflow or out-of-range conversion stops the test.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "RunFixture.h"
#include "rules/PlayerStats.h"
#include "state/SaveKeys.h"

namespace {

std::map<std::string, Prefs::Value> Snapshot() {
    std::map<std::string, Prefs::Value> out;
    for (const std::string& k : SaveKeys::AllKeys())
        if (auto v = Prefs::Get(k)) out[k] = *v;
    return out;
}

void Store(const std::string& key, const Prefs::Value& v) {
    if (v.type == Prefs::Type::Int) Prefs::SetInt(key, v.i);
    if (v.type == Prefs::Type::Float) Prefs::SetFloat(key, v.f);
    if (v.type == Prefs::Type::String) Prefs::SetString(key, v.s);
}

}  // namespace

TEST_F(RunFixture, BotPlaysStoresAtTheEdgesOfEveryRange) {
    const std::vector<std::string> keys = SaveKeys::AllKeys();
    int rooms = 0;
    for (int store = 0; store < 16; ++store) {
        SCOPED_TRACE("store " + std::to_string(store));
        Engine::Reset();
        Prefs::UseMemory();
        GlobalParam = GlobalParamState{};
        GlobalParam.langage = store & 1;
        StoreCharacter();
        Rand::Seed(500 + store);
        // Even stores take the highest edge of every key, odd ones a random edge of half the keys.
        for (const std::string& key : keys) {
            const std::vector<Prefs::Value> edges = SaveKeys::EdgeValues(key);
            if (edges.empty()) continue;
            if (store % 2 == 0)
                Store(key, edges.back());
            else if (Rand::Range(0, 2) == 0)
                Store(key, edges[static_cast<size_t>(Rand::Range(0, static_cast<int>(edges.size())))]);
        }
        Prefs::SetInt("AreaID", store % 6);
        // Edges of single keys can still clash (two equip slots on one perk, a room past the boss).
        SaveKeys::Repair(SaveKeys::Validate(Snapshot()), GetState::StoredVitalMaxima);
        ASSERT_TRUE(SaveKeys::Validate(Snapshot()).empty());

        GlobalParam.LoadGameFlg = Prefs::GetInt("Restart") == 1 || store % 3 == 0;
        // The play draws from its own seed: a key added to the table does not change the runs.
        Rand::Seed(500 + store);
        StartRun(Prefs::GetInt("AreaID"));
        std::set<std::string> tapped;
        int lastRoom = -1;
        for (int frame = 0; frame < 60 * 90; ++frame) {
            Frame();
            if (HasFatalFailure()) return;
            ASSERT_GE(GlobalParam.PlayerHP, 0) << "frame " << frame;
            ASSERT_LE(GlobalParam.PlayerHP, GlobalParam.PlayerMaxHP) << "frame " << frame;
            ASSERT_GE(GlobalParam.PlayerHangryNum, 0) << "frame " << frame;
            if (GlobalParam.nowRoomID != lastRoom) {
                lastRoom = GlobalParam.nowRoomID;
                tapped.clear();
                ++rooms;
            }
            // Whatever window is on top is answered first: take a found item, else close it.
            for (const char* modal : {"result.continue", "hint", "alert.close", "video.close", "page.main", "page.close",
                                      "list.close", "dialog.close", "yes"})
                if (ui::Node* n = Target(modal); n && n->Click()) break;
            if (!GlobalParam.buttonActiveFlg || GlobalParam.nowStep != STEP::PLAYERWAIT) continue;
            bool searched = false;
            for (int k = 0; k < 5 && !searched; ++k) {
                const std::string name = "obj" + std::to_string(k);
                if (tapped.count(name)) continue;
                if (ui::Node* obj = Target(name)) {
                    tapped.insert(name);
                    searched = obj->Click();
                }
            }
            if (searched) continue;
            for (const char* b : {"action0", "action1", "action2", "action3"})
                if (ui::Node* n = Target(b))
                    if (Rand::Range(0, 3) == 0 && n->Click()) break;
        }
        // What the game wrote back is still a store it accepts.
        const auto problems = SaveKeys::Validate(Snapshot());
        EXPECT_TRUE(problems.empty()) << SaveKeys::Describe(problems);
        if (getenv("BOT_TRACE"))
            printf("store %d area %d room %d step %d btn %d hp %d/%d rooms %d\n", store, GlobalParam.areaID,
                   GlobalParam.nowRoomID, static_cast<int>(GlobalParam.nowStep), GlobalParam.buttonActiveFlg,
                   GlobalParam.PlayerHP, GlobalParam.PlayerMaxHP, rooms);
        SceneManager::Unload();
    }
    EXPECT_GT(rooms, 30);  // the stores were played, not just opened (extreme ones die fast)
}
