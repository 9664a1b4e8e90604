#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <string>

#include "RunFixture.h"
#include "platform/Ads.h"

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
// opening the bag, using, equipping and throwing items, answering dialogs at random, dying and
// starting over. Nothing may crash, the invariants must hold, and the game never sits for more
// than a minute of game time without something a tap can reach.
TEST_F(RunFixture, BotPlaysThousandsOfRoomsWithinTheRules) {
    StoreCharacter();
    Ads::UseScripted();
    std::mt19937 pick(99);  // the bot's own choices; the game's draws stay seeded
    auto chance = [&](int percent) { return static_cast<int>(pick() % 100) < percent; };
    TextCommands cmd(std::cout);
    int rooms = 0, runs = 0, windowTaps = 0;
    for (int area = 0; area < 6; ++area) {
        Rand::Seed(1000 + area);
        Prefs::SetInt("Restart", 0);
        StartRun(area);
        int lastRoom = -1;
        int lastReachable = 0;
        std::set<std::string> tapped;  // objects already tapped in this room
        for (int frame = 0; frame < 60 * 60 * 24; ++frame) {
            Frame();
            // A finished run leads to the safe house; this bot plays runs, so it goes again.
            if (SceneManager::CurrentName() == "Home") {
                Prefs::SetInt("Restart", 0);
                Prefs::SetInt("ReturnCanpe", 0);
                StartRun(area);
                SceneManager::ApplyPending();
                continue;
            }
            CheckInvariants(frame);
            if (HasFatalFailure()) return;
            if (getenv("BOT_TRACE") && frame % 3600 == 0)
                printf("area %d t %d room %d step %d btn %d ev %d hp %d st %d\n", area, frame / 60, GlobalParam.nowRoomID,
                       static_cast<int>(GlobalParam.nowStep), GlobalParam.buttonActiveFlg, GlobalParam.NowEventID,
                       GlobalParam.PlayerHP, GlobalParam.PlayerHangryNum);
            if (getenv("BOT_TRACE") && frame % 3600 == 0) cmd.Run("screen");
            if (frame % 30 == 0) {
                bool reachable = false;
                for (auto& t : cmd.ListTargets())
                    if (t.first != "bag" && t.first != "help") reachable = true;
                if (reachable) lastReachable = frame;
                ASSERT_LE(frame - lastReachable, 60 * 60)
                    << "area " << area << ": nothing to tap for a minute at t " << frame / 60 << " room "
                    << GlobalParam.nowRoomID << " step " << static_cast<int>(GlobalParam.nowStep) << " btn "
                    << GlobalParam.buttonActiveFlg << " win " << GlobalParam.WindowOpenFlg << " dlg "
                    << GlobalParam.yesNoWindowShowFlg;
            }
            if (GlobalParam.nowRoomID != lastRoom) {
                lastRoom = GlobalParam.nowRoomID;
                tapped.clear();
                ++rooms;
            }
            if (frame % 10 != 0) continue;  // a player needs a moment between taps
            if (ui::Node* go = Target("result.continue")) {
                if (ui::Node* back = Target("result.itemBack"); back && chance(50)) {
                    back->Click();
                    Ads::Scripted::Complete();
                    continue;
                }
                ++runs;
                go->Click();
                lastRoom = -1;
                continue;
            }
            if (ui::Node* hint = Target("hint")) {
                hint->Click();
                continue;
            }
            auto tapAny = [&](std::initializer_list<const char*> names) {
                std::vector<ui::Node*> open;
                for (const char* n : names)
                    if (ui::Node* t = Target(n))
                        if (t->Kind() != ui::NodeKind::Button || static_cast<ui::Button*>(t)->isEnabled) open.push_back(t);
                if (open.empty()) return false;
                ++windowTaps;
                open[pick() % open.size()]->Click();
                return true;
            };
            if (tapAny({"alert.close"})) continue;
            if (tapAny({"page.main", "page.second", "page.throw", "page.close"})) continue;
            if (Target("list.close")) {
                if (chance(35) || !tapAny({"cell0", "cell1", "cell2", "cell3", "cell4", "cell5", "cell6", "cell7"}))
                    tapAny({"list.close"});
                continue;
            }
            if (tapAny({"yes", "no", "dialog.close"})) continue;
            if (!GlobalParam.buttonActiveFlg || GlobalParam.nowStep != STEP::PLAYERWAIT) continue;
            if (chance(8) && tapAny({"bag"})) continue;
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
    EXPECT_GT(windowTaps, 100) << "the bot must have played the windows";
}
