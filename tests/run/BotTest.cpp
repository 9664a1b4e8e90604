#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "RunFixture.h"

namespace {
// Checks what must hold after every frame of any run.
void CheckInvariants(int frame) {
    const auto& g = GlobalParam;
    ASSERT_GE(g.PlayerHP, 0) << "frame " << frame;
    ASSERT_LE(g.PlayerHP, g.PlayerMaxHP) << "frame " << frame;
    ASSERT_GE(g.PlayerHangryNum, 0) << "frame " << frame;
    ASSERT_LE(g.PlayerHangryNum, g.PlayerMaxHangryNum) << "frame " << frame;
    ASSERT_LE(g.maxHaveItemNum, 30);
    ASSERT_LE(g.maxItemBoxNum, 20);
    int carried = 0;
    for (int i = 0; i < g.maxHaveItemNum; ++i)
        if (g.itemData[i][1] != -1) ++carried;
    ASSERT_EQ(carried, g.nowHaveItemNum) << "frame " << frame;
    ASSERT_GE(g.mainWeaponID, -1);
    ASSERT_LT(g.mainWeaponID, 30);
    ASSERT_GE(g.mainArmerID, -1);
    ASSERT_LT(g.mainArmerID, 30);
    ASSERT_LE(g.nowRoomID, g.maxRoomID);
    ASSERT_GE(g.NowEventID, 0);
    ASSERT_LE(g.NowEventID, 4);
}
}  // namespace

// Plays many rooms in every area with a fixed seed: walking, searching objects, fighting,
// dying of hunger and starting over. Nothing may crash and the invariants must hold.
TEST_F(RunFixture, BotPlaysThousandsOfRoomsWithinTheRules) {
    StoreCharacter();
    int rooms = 0, runs = 0;
    for (int area = 0; area < 6; ++area) {
        Rand::Seed(1000 + area);
        Prefs::SetInt("Restart", 0);
        StartRun(area);
        int lastRoom = -1;
        std::set<std::string> tapped;  // objects already tapped in this room
        for (int frame = 0; frame < 60 * 60 * 24; ++frame) {
            Frame();
            CheckInvariants(frame);
            if (getenv("BOT_TRACE") && frame % 3600 == 0)
                printf("area %d t %d room %d step %d btn %d ev %d hp %d st %d\n", area, frame / 60, GlobalParam.nowRoomID,
                       static_cast<int>(GlobalParam.nowStep), GlobalParam.buttonActiveFlg, GlobalParam.NowEventID,
                       GlobalParam.PlayerHP, GlobalParam.PlayerHangryNum);
            if (HasFatalFailure()) return;
            if (GlobalParam.nowRoomID != lastRoom) {
                lastRoom = GlobalParam.nowRoomID;
                tapped.clear();
                ++rooms;
            }
            if (ui::Node* close = Target("result.close")) {
                ++runs;
                close->Click();
                lastRoom = -1;
                continue;
            }
            if (ui::Node* hint = Target("hint")) {
                hint->Click();
                continue;
            }
            if (!GlobalParam.buttonActiveFlg || GlobalParam.nowStep != STEP::PLAYERWAIT) continue;
            // Search the room's objects first, then act.
            bool searched = false;
            for (int k = 0; k < 5 && !searched; ++k) {
                std::string name = "obj" + std::to_string(k);
                if (tapped.count(name)) continue;
                if (ui::Node* obj = Target(name)) {
                    tapped.insert(name);
                    searched = obj->Click();
                }
            }
            if (searched) continue;
            for (const char* b : {"action0", "action1", "action3"})
                if (ui::Node* n = Target(b))
                    if (n->Click()) break;
        }
    }
    EXPECT_GT(rooms, 1000);
    EXPECT_GT(runs, 5);
}
