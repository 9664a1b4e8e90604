/*
 * Plays the run's windows the way a user of the text front-end does: Cmd() taps a target or
 * presses a key, Screen() gives the page as text, and the tests compare both with GlobalParam and
 * Prefs. An accepted command returns an empty string, a refused one an error that says why, so a
 * bare EXPECT_EQ(Cmd(...), "") is itself a check that the target can be reached. Tests first call
 * EmptyRoom(), then arrange objects with Object() and belongings with Carry(), because loading the
 * scene sets up the room anew. Delayed results need Run() before they can be seen. Adverts are
 * scripted, so a test decides how a video ends.
 */
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "RunFixture.h"
#include "data/ItemData.h"
#include "platform/Ads.h"
#include "platform/Device.h"
#include "run/BattleFanction.h"
#include "run/EventButtonControoler.h"
#include "run/ItemObj.h"
#include "run/ResultWindow.h"
#include "run/UIView.h"
#include "run/YesNoButtonControoler.h"
#include "state/SettingManerger.h"

namespace {
// Item ids as they stand in column 0 of itemData and in the first field of a saved HaveItem
// string: a key with one use is stored as "22:1:".
constexpr int kMasterKey = 22;
constexpr int kTransferRing = 41;
}  // namespace

// A run in an empty room, driven through the text front-end's commands.
class RunWindowsTest : public RunFixture {
protected:
    // Several tests call this again inside a loop to start each case afresh, with no TearDown()
    // between, so it has to work when repeated. StoreCharacter() comes after the base SetUp(),
    // which prepares the store it writes to.
    void SetUp() override {
        RunFixture::SetUp();
        Ads::Reset();
        Ads::UseScripted();
        StoreCharacter();
        SkipTutorials();
    }
    // Undoes the scripted adverts before the base class takes down the rest, so that they do not
    // reach another test.
    void TearDown() override {
        Ads::Reset();
        RunFixture::TearDown();
    }
    // Clears the event because room objects ignore taps while someone is there. The ASSERT only
    // returns from this helper; the calling test goes on after a failure.
    void EmptyRoom() {
        StartRun(0);
        ASSERT_TRUE(RunUntilPlayerCanAct());
        GlobalParam.NowEventID = 0;
    }
    // Looked up on each call, because SetUp() and EmptyRoom() load a new scene and a pointer kept
    // from the old one would no longer fit.
    SettingManerger* Setting() { return SceneManager::Current()->Find<SettingManerger>(); }
    // A room object of the current room turned into what the test needs.
    ItemObj* Object(int kind, int itemID, int uses = 1) {
        // Takes the first object the room has and returns null when it has none. The room's own
        // draw decides what was there, so kind, content and uses are all overwritten.
        ItemObj* obj = nullptr;
        for (ItemObj* o : Objects())
            if (!obj) obj = o;
        if (!obj) return nullptr;
        // The kinds used by these tests are 2 for an object that is searched at once, 3 for the
        // item box and 5 for a chest.
        obj->objType = static_cast<ObjKind>(kind);
        obj->itemID = itemID;
        obj->itemUseNum = uses;
        // The object may have been drawn as one that takes no taps, so this is set as well.
        obj->tappable = true;
        return obj;
    }
    // Tries the names obj0 to obj7. The cast drops names that are missing or belong to another
    // type of node, and without a room the list is empty.
    std::vector<ItemObj*> Objects() {
        std::vector<ItemObj*> out;
        ui::Node* room = Game()->tmpRoomObj;
        for (int k = 0; room && k < 8; ++k)
            if (auto* o = dynamic_cast<ItemObj*>(room->Find("obj" + std::to_string(k)))) out.push_back(o);
        return out;
    }
    // A negative use count marks an empty slot, so the test has to come before the writes: filling
    // an empty slot raises the number of carried items, replacing an item does not.
    static void Carry(int slot, int id, int uses) {
        if (GlobalParam.itemData[slot][1] < 0) GlobalParam.nowHaveItemNum += 1;
        GlobalParam.itemData[slot][0] = id;
        GlobalParam.itemData[slot][1] = uses;
    }
};

// The step depends on the distance left: 1 below 10, 5 from 10, 50 at 100 to 250, 500 at 5000 and
// 5000 from 10000. From 0 to 12 the distance 12 gives a step of 5, then 7 gives steps of 1. At the
// target the value stays.
TEST_F(RunWindowsTest, CounterStepsByTheSizeOfTheDifference) {
    struct Case {
        float from;
        int to;
        std::vector<float> steps;  // values shown frame by frame
    };
    const Case cases[] = {
        // Four steps of 50, nine of 5 (10 away is not below 10), then five of 1.
        {250, 0, {200, 150, 100, 50, 45, 40, 35, 30, 25, 20, 15, 10, 5, 4, 3, 2, 1, 0}},
        {257, 0, {207, 157, 107, 57, 52, 47, 42, 37, 32, 27, 22, 17, 12, 7, 6, 5, 4, 3, 2, 1, 0}},
        {0, 12, {5, 6, 7, 8, 9, 10, 11, 12}},
        {0, 20000, {5000, 10000, 15000, 15500}},  // 10000 away is not below 10000
        {-3, -10, {-4, -5, -6, -7, -8, -9, -10}},
        {7, 7, {7}},
    };
    for (const auto& c : cases) {
        float v = c.from;
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        for (float expected : c.steps) {
            // The result is fed back in, so one wrong step shifts the values after it. Comparing
            // floats exactly works because whole numbers of this size have no rounding.
            v = UIView::CounterStep(v, c.to);
            EXPECT_EQ(v, expected);
        }
    }
}

TEST_F(RunWindowsTest, TheEnemyCounterCountsOneStepAFrameAndReadsLife) {
    EmptyRoom();
    UIView* hud = Setting()->uIView;
    hud->ShowEnemyLifeBar(true);
    GlobalParam.enemyMaxHP = 300;
    // tmpEnemyHP is the number shown, which follows enemyHP. The distance is 250, so one frame
    // takes 50 off and shows 250.
    hud->tmpEnemyHP = 300;
    GlobalParam.enemyHP = 50;
    Frame();
    EXPECT_EQ(hud->tmpEnemyHP, 250);
    EXPECT_TRUE(Has(Screen(), "enemyLife: LIFE : 250\n"));
    // The text is made digit by digit: a single digit and the sign print as a number does.
    struct Case {
        float from;
        int target;
        const char* text;
    };
    // One frame each: 1 to 0 and -3 to -4 are steps of 1, while -45 is 55 away from -100 and goes
    // down by 5 to -50.
    const Case more[] = {{1, 0, "LIFE : 0\n"}, {-3, -7, "LIFE : -4\n"}, {-45, -100, "LIFE : -50\n"}};
    for (const Case& c : more) {
        hud->tmpEnemyHP = c.from;
        GlobalParam.enemyHP = c.target;
        Frame();
        EXPECT_TRUE(Has(Screen(), std::string("enemyLife: ") + c.text)) << c.target;
    }
}

// The mark over the log goes on from its last count while the log only grows; a log that grew
// must get the mark the same text gets when shown at once.
TEST_F(RunWindowsTest, TheLogMarkOfAGrownLogIsTheMarkOfItsWholeText) {
    EmptyRoom();
    UIView* hud = Setting()->uIView;
    ui::Label* log = hud->logLabel;
    ASSERT_TRUE(log && hud->logMoreMark);
    // The mark is worked out when a frame runs, so setting the text alone would leave the old
    // state.
    auto show = [&](const std::string& text) {
        log->SetText(text);
        Frame();
    };
    // Shows the empty text first, so that the count starts over and the whole text is measured at
    // once.
    auto marked = [&](const std::string& text) {
        show("");
        show(text);
        return hud->logMoreMark->active;
    };
    // Shows the text in two stages, so that the second count can go on from the first. The first
    // stage must not be marked, or the result would say nothing about the added part.
    auto grown = [&](const std::string& first, const std::string& then) {
        show("");
        show(first);
        EXPECT_FALSE(hud->logMoreMark->active) << "the first text must leave room";
        show(then);
        return hud->logMoreMark->active;
    };
    // The fewest line breaks that run a text past the top.
    auto firstOver = [&](const std::string& head) {
        // Adds line breaks one at a time until the mark appears. The cases below use the result
        // minus one as a length, so the head alone must still leave room.
        int n = 0;
        while (!marked(head + std::string(n, '\n'))) ++n;
        return n;
    };
    // 38 narrow characters and a colour tag fill less than one line; read as text, the tag's
    // eight characters wrap it.
    const std::string tagged = std::string(38, 'a') + "[ffffff]";
    // In the first two cases the opening text lacks the closing bracket, so its last seven
    // characters count as text until the bracket arrives. One line less than over must then give
    // no mark, which catches a count that kept the false wrap; over itself must give one.
    const int over = firstOver(tagged);
    const int breaks = firstOver("");
    struct Case {
        const char* name;
        std::string first, then;
        bool expected;
    };
    // The third case adds breaks - 1 line breaks to one already there, which makes breaks in all.
    // The fourth text does not begin with the one before it, so its count cannot go on from the
    // old one.
    const Case cases[] = {
        {"the tag closed by the added text", tagged.substr(0, tagged.size() - 1), tagged + std::string(over - 1, '\n'), false},
        {"the tag then a line more", tagged.substr(0, tagged.size() - 1), tagged + std::string(over, '\n'), true},
        {"lines added", "a\n", "a\n" + std::string(breaks - 1, '\n'), true},
        {"a longer text in its place", "a", std::string(breaks, '\n'), true},
    };
    for (const Case& c : cases) EXPECT_EQ(grown(c.first, c.then), c.expected) << c.name;
}

// The first tap only opens the item's page; the item is taken by page.main. Only then does the
// number of carried items rise and the object's itemID become -1, the value of a searched object.
TEST_F(RunWindowsTest, AFoundItemIsShownThenTaken) {
    EmptyRoom();
    ItemObj* obj = Object(2, kTransferRing);
    ASSERT_NE(obj, nullptr);
    const int before = GlobalParam.nowHaveItemNum;
    EXPECT_EQ(Cmd("tap " + obj->name), "");
    const std::string page = Screen();
    EXPECT_TRUE(Has(page, "page.name: Transfer Ring\n")) << page;
    EXPECT_FALSE(Has(page, "[action0]")) << "the page hides what lies behind it";
    EXPECT_EQ(Cmd("tap action0"), "error: action0 is behind itemPage\n");
    EXPECT_EQ(Cmd("tap page.main"), "");
    EXPECT_EQ(GlobalParam.nowHaveItemNum, before + 1);
    EXPECT_EQ(obj->itemID, -1);
    EXPECT_FALSE(Has(Screen(), "<" + obj->name + ">")) << "a searched object is never offered again";
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
}

TEST_F(RunWindowsTest, ChestsWithoutItemsOpenAtOnceOthersAskForTheLock) {
    EmptyRoom();
    // Item id 0 is a chest with nothing in it that has not been opened yet; opening turns it into
    // -1. The wait gives a lock dialog, which comes up with a delay, the time to appear.
    ItemObj* chest = Object(5, 0);
    EXPECT_EQ(Cmd("tap " + chest->name), "");
    Run(0.2);
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg) << "an empty chest asks for no pick";
    EXPECT_EQ(chest->itemID, -1);
}

TEST_F(RunWindowsTest, AMasterKeyOpensTheChestAndTheFirstKeyIsUsedUp) {
    EmptyRoom();
    // Two keys in slots 1 and 4 show which one is spent: the lower slot is emptied and the other
    // keeps its key. No pick roll is queued, since a key does not depend on one.
    Carry(1, kMasterKey, 1);
    Carry(4, kMasterKey, 1);
    ItemObj* chest = Object(5, kTransferRing);
    EXPECT_EQ(Cmd("tap " + chest->name), "");
    Run(0.2);
    std::string s = Screen();
    EXPECT_TRUE(Has(s, "dialog.text: The treasure chest is locked!\n")) << s;
    EXPECT_TRUE(Has(s, "[yes] Use a master key to open it\n")) << s;
    EXPECT_TRUE(Has(s, "[no] Do nothing\n")) << s;
    EXPECT_EQ(Cmd("tap yes"), "");
    EXPECT_EQ(GlobalParam.itemData[1][1], -1) << "the first key is used up";
    EXPECT_EQ(GlobalParam.itemData[4][0], kMasterKey);
    // The press comes again in the middle of the picking, before the outcome is logged. It is
    // accepted without an error and must not upset the opening that is under way.
    Run(1.0);
    EXPECT_EQ(Cmd("tap yes"), "") << "a second press while picking does nothing";
    Run(2.2);
    EXPECT_TRUE(LogHas("You successfully unlocked it!"));
    s = Screen();
    EXPECT_TRUE(Has(s, "page.name: Transfer Ring\n")) << s;
    EXPECT_EQ(Cmd("tap page.main"), "");
    EXPECT_EQ(chest->itemID, -1);
}

TEST_F(RunWindowsTest, AFailedPickLosesTheContentForGood) {
    EmptyRoom();
    ItemObj* chest = Object(5, kTransferRing);
    Cmd("tap " + chest->name);
    Run(0.2);
    // Queued right before the tap, so that no frame before it can use up the draw. 99 makes the
    // pick fail; the outcome is logged about two seconds later.
    Push({99});  // the pick roll
    EXPECT_EQ(Cmd("tap yes"), "");
    Run(2.1);
    EXPECT_TRUE(LogHas("You failed to unlock it!\nThe lock broke!"));
    EXPECT_EQ(chest->itemID, -1);
    EXPECT_FALSE(Has(Screen(), "<" + chest->name + ">"));
    // Failure opens no item page that would hand the input back on closing, so the buttons must
    // already be free.
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
}

// The outcome continues the lock-pick entry as a blow's damage line continues the blow: no
// empty line before it, in either language.
TEST_F(RunWindowsTest, ThePickOutcomeFollowsTheLogWithoutAnEmptyLine) {
    struct Case {
        int langage;
        int roll;  // the pick roll: 0 succeeds, 99 fails
        const char* outcome;
    };
    const Case cases[] = {
        {1, 0, "You successfully unlocked it!"},
        {1, 99, "You failed to unlock it!\nThe lock broke!"},
        {0, 0, "鍵の解除に成功した！"},
        {0, 99, "鍵の解除に失敗した！\n鍵は壊れてしまった！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        // Clears the run state of the case before but leaves the stored character in Prefs. The
        // language is set before EmptyRoom(), so the scene is built with it.
        GlobalParam = GlobalParamState{};
        GlobalParam.langage = c.langage;
        EmptyRoom();
        ItemObj* chest = Object(5, kTransferRing);
        ASSERT_NE(chest, nullptr);
        Cmd("tap " + chest->name);
        Run(0.2);
        // Taken after the lock dialog is up and before the answer, so the comparison below allows
        // exactly one line break and the outcome, and nothing else, to be added.
        const std::string before = Log();
        Push({c.roll});
        EXPECT_EQ(Cmd("tap yes"), "");
        Run(2.1);
        EXPECT_EQ(Log(), before + "\n" + c.outcome);
    }
}

TEST_F(RunWindowsTest, DoingNothingAtTheLockClosesTheDialog) {
    EmptyRoom();
    ItemObj* chest = Object(5, kTransferRing);
    Cmd("tap " + chest->name);
    Run(0.2);
    EXPECT_EQ(Cmd("tap no"), "");
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    // Unlike a failed pick, declining leaves the content in the chest, so it can be tried again.
    EXPECT_EQ(chest->itemID, kTransferRing);
}

TEST_F(RunWindowsTest, TradesAreAcceptedOrDeclined) {
    for (bool accept : {true, false}) {
        SetUp();
        EmptyRoom();
        // Item 5 with three uses goes into slot 2 and is also the equipped weapon: mainWeaponID
        // holds a slot number, not an item id, and -1 stands for no weapon.
        Carry(2, 5, 3);
        GlobalParam.mainWeaponID = 2;
        auto* dialog = Setting()->yesNoButtonControoler;
        // Sets up by hand what a survivor's offer consists of: the slot the player gives from and
        // the item he gets. Both have to be set before the dialog opens.
        dialog->playerTreadItemIndex = 2;
        dialog->TreadItemID = kTransferRing;
        GlobalParam.buttonActiveFlg = true;
        Setting()->uIView->OpenYesNoWindow(DialogType::Trade);
        const std::string s = Screen();
        EXPECT_TRUE(Has(s, "[yes] Trade\n")) << s;
        EXPECT_TRUE(Has(s, "[no] Don't trade\n")) << s;
        EXPECT_EQ(Cmd(accept ? "tap yes" : "tap no"), "");
        SCOPED_TRACE(accept ? "accepted" : "declined");
        if (accept) {
            EXPECT_EQ(GlobalParam.itemData[2][0], kTransferRing);
            // The slot now holds another item, so a weapon number still pointing at it would make
            // the ring the weapon.
            EXPECT_EQ(GlobalParam.mainWeaponID, -1) << "the traded weapon is no longer equipped";
            EXPECT_TRUE(Has(Screen(), "Trade completed.")) << Screen();
        } else {
            EXPECT_EQ(GlobalParam.itemData[2][0], 5);
            EXPECT_EQ(GlobalParam.mainWeaponID, 2);
            EXPECT_TRUE(GlobalParam.buttonActiveFlg);
            EXPECT_TRUE(Played(2));
        }
        EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    }
}

TEST_F(RunWindowsTest, TheTransferRingSavesTheRunAndLeavesForTheSafeHouse) {
    EmptyRoom();
    Carry(2, kTransferRing, 1);
    GlobalParam.WindowOpenFlg = false;
    GlobalParam.buttonActiveFlg = true;
    // The first call opens the dialog, the second gives it the kind of question and slot 2, the
    // slot the ring is then taken from.
    Setting()->uIView->OpenYesNoWindow(DialogType::TransferRing);
    Setting()->yesNoButtonControoler->ShowYesNoWindow(DialogType::TransferRing, 2, 0);
    EXPECT_TRUE(Has(Screen(), "dialog.text: Use a Transfer Ring to return to your hiding place?\n"));
    EXPECT_EQ(Cmd("tap yes"), "");
    EXPECT_EQ(GlobalParam.itemData[2][1], -1) << "the ring is used up";
    // ReturnCanpe marks a run that waits behind the safe house's door, while Restart stays 0.
    EXPECT_EQ(Prefs::GetInt("ReturnCanpe"), 1);
    EXPECT_EQ(Prefs::GetInt("Restart"), 0);
    // The ring has to be gone before the run is saved, or the resumed run would hold it again.
    EXPECT_EQ(Prefs::GetString("HaveItem2"), "") << "the saved run no longer holds the ring";
    Run(3.2);
    // The safe house, where the door offers the saved run again.
    EXPECT_EQ(SceneManager::CurrentName(), "Home");
    EXPECT_EQ(Prefs::GetInt("ReturnCanpe"), 1);
}

// Declining the ring chosen from the bag leaves the room playable: the dimming panel of the
// closed bag once stayed up over the buttons with nothing left to close.
TEST_F(RunWindowsTest, DecliningTheRingFromTheBagHandsTheRoomBack) {
    EmptyRoom();
    // Slot 0 is shown as cell0, so the taps below open the bag, the ring's page and then its
    // question.
    Carry(0, kTransferRing, 1);
    ASSERT_EQ(Cmd("tap bag"), "");
    ASSERT_EQ(Cmd("tap cell0"), "");
    ASSERT_EQ(Cmd("tap page.main"), "");
    ASSERT_EQ(Cmd("tap no"), "");
    Run(0.5);
    // An empty answer shows that nothing lies over the button; a panel left up would give an error
    // saying what it is behind.
    EXPECT_EQ(Cmd("tap action0"), "");
    EXPECT_EQ(GlobalParam.itemData[0][0], kTransferRing);
}

TEST_F(RunWindowsTest, DeclingTheRingKeepsIt) {
    EmptyRoom();
    Carry(2, kTransferRing, 1);
    // Opens the question without going through the bag, so only the dialog's own answer is tested
    // here.
    Setting()->uIView->OpenYesNoWindow(DialogType::TransferRing);
    Setting()->yesNoButtonControoler->ShowYesNoWindow(DialogType::TransferRing, 2, 0);
    EXPECT_EQ(Cmd("tap no"), "");
    EXPECT_EQ(GlobalParam.itemData[2][0], kTransferRing);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
}

// A death with the item return offered by the age of its last use.
TEST_F(RunWindowsTest, TheItemReturnIsOfferedTwentyOneMinutesAfterItsLastUse) {
    // The clock stands at 10:30, so a last use at 10:10 is 20 minutes old and too recent, and one
    // at 10:09 is 21 minutes old and lets the button appear.
    for (int minutes : {20, 21}) {
        SetUp();
        // Has to follow SetUp(), which fixes the clock at 10:00.
        ASSERT_TRUE(Device::FixClock("2026-12-22T10:30:00"));
        Prefs::SetString("GameOverAdButtonTime", minutes == 20 ? "2026/12/22 10:10:00" : "2026/12/22 10:09:00");
        EmptyRoom();
        Carry(1, 5, 3);
        Carry(3, kMasterKey, 1);
        // The equipped weapon is the one in slot 1. It comes back with the items, but MainWeaponID
        // stays -1.
        GlobalParam.mainWeaponID = 1;
        GlobalParam.PlayerHP = 0;
        // Setting LIFE to 0 and requesting the step skips the fight; the panel is up within the
        // six seconds that follow.
        GlobalParam.nextStep = STEP::GAMEOVER;  // as the killing blow asks
        Run(6.0);
        const std::string s = Screen();
        SCOPED_TRACE(std::to_string(minutes) + " minutes");
        EXPECT_TRUE(Has(s, "GAME OVER")) << s;
        EXPECT_TRUE(Has(s, "result.progress: Progress level : ")) << s;
        EXPECT_EQ(Has(s, "[result.itemBack]"), minutes == 21) << s;
        EXPECT_FALSE(Has(s, "[action0]")) << "nothing of the run shows through the result";
        if (minutes == 21) {
            EXPECT_EQ(Prefs::GetString("HaveItem1"), "") << "the death took the carried items";
            EXPECT_EQ(Cmd("tap result.itemBack"), "");
            EXPECT_EQ(Cmd("tap result.continue"), "error: result.continue is disabled\n") << "waits for the video";
            // The refused continue must not have begun the change of scene, or the reward would
            // come too late.
            EXPECT_EQ(SceneManager::Current()->Root().Find("sceneFade")->active, false);
            Ads::Scripted::Complete();
            // Saved as id and uses: 5 with three uses in slot 1 and the key with one use in slot
            // 3, the slots they had before.
            EXPECT_EQ(Prefs::GetString("HaveItem1"), "5:3:");
            EXPECT_EQ(Prefs::GetString("HaveItem3"), "22:1:");
            EXPECT_EQ(Prefs::GetInt("MainWeaponID"), -1) << "nothing is equipped";
            EXPECT_FALSE(Has(Screen(), "[result.itemBack]"));
            Run(3.0);
            // The first 13 characters are the date and the hour, so the check does not depend on
            // the minutes.
            EXPECT_EQ(Prefs::GetString("GameOverAdButtonTime").substr(0, 13), "2026/12/22 10");
        }
    }
}

TEST_F(RunWindowsTest, AClosedVideoGivesNothingBackButLeavesTheWayOn) {
    // No time of last use is stored in this test, and the item return is offered all the same.
    EmptyRoom();
    Carry(1, 5, 3);
    GlobalParam.PlayerHP = 0;
    GlobalParam.nextStep = STEP::GAMEOVER;  // as the killing blow asks
    Run(6.0);
    EXPECT_EQ(Cmd("tap result.itemBack"), "");
    Ads::Scripted::CloseEarly();
    EXPECT_EQ(Prefs::GetString("HaveItem1"), "");
    // The flag that a window is open must be down again after the video, and the continue button
    // must answer.
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    EXPECT_EQ(Cmd("tap result.continue"), "");
    Run(3.2);
    EXPECT_EQ(SceneManager::CurrentName(), "Home");
}

// A video that cannot be shown after a death: its notice stands in for the game-over panel,
// which comes back with the way on when the notice closes.
TEST_F(RunWindowsTest, AFailedItemReturnVideoHidesThePanelUntilItsNoticeCloses) {
    EmptyRoom();
    Carry(1, 5, 3);
    GlobalParam.PlayerHP = 0;
    GlobalParam.nextStep = STEP::GAMEOVER;  // as the killing blow asks
    Run(6.0);
    ASSERT_NE(Setting()->gameOverWindow, nullptr);
    EXPECT_TRUE(Setting()->gameOverWindow->active);
    // Has to be set before the tap, since the tap asks for the video at once.
    Ads::Scripted::FailNext();
    EXPECT_EQ(Cmd("tap result.itemBack"), "");
    const std::string s = Screen();
    EXPECT_TRUE(Has(s, "Video could not be loaded correctly.")) << s;
    EXPECT_FALSE(Setting()->gameOverWindow->active);
    EXPECT_EQ(Cmd("tap alert.close"), "");
    EXPECT_TRUE(Setting()->gameOverWindow->active);
    EXPECT_EQ(Prefs::GetString("HaveItem1"), "");
    // The next try plays to the end: its notice shows over the panel.
    EXPECT_EQ(Cmd("tap result.itemBack"), "");
    Ads::Scripted::Complete();
    EXPECT_TRUE(Has(Screen(), "Lost items have been returned!")) << Screen();
    // The notice lies over the panel, so it has to be closed before result.continue can be
    // reached.
    EXPECT_EQ(Cmd("tap alert.close"), "");
    EXPECT_EQ(Prefs::GetString("HaveItem1"), "5:3:");
    EXPECT_EQ(Cmd("tap result.continue"), "");
}

TEST_F(RunWindowsTest, SurvivalResultsKeepTheRecord) {
    struct Case {
        int score, room;
        const char* line;
        int scoreAfter;
    };
    // A stored record of 4 is beaten by room 9 and replaced. A record of 12 stands, and the result
    // names it instead of the room reached.
    const Case cases[] = {{4, 9, "result.record: New Record\n", 9}, {12, 9, "result.record: Best Progress Level : 12\n", 12}};
    for (const auto& c : cases) {
        SetUp();
        // Written after SetUp() and before the scene loads, so the result compares with this
        // record.
        Prefs::SetInt("Score", c.score);
        EmptyRoom();
        GlobalParam.nowRoomID = c.room;
        GlobalParam.maxRoomID = c.room;
        GlobalParam.sabaibalModeFlg = true;
        Setting()->uIView->ShowResult(true);
        const std::string s = Screen();
        EXPECT_TRUE(Has(s, c.line)) << s;
        EXPECT_TRUE(Has(s, "Survival mode")) << s;
        EXPECT_FALSE(Has(s, "[result.itemBack]")) << "a survival result never offers the item return";
        EXPECT_EQ(Prefs::GetInt("Score"), c.scoreAfter);
    }
}

TEST_F(RunWindowsTest, AFullScreenAdvertFollowsEveryFourthResultWhenReady) {
    EmptyRoom();
    ResultWindow* w = Setting()->resultWindow;
    // The fourth call shows the advert and sets the count back to 0, so the fifth starts again at
    // 1.
    const int expected[] = {1, 2, 3, 0, 1};
    for (int k = 0; k < 5; ++k) {
        w->InterStatiol();
        EXPECT_EQ(Prefs::GetInt("ADCount"), expected[k]) << k;
    }
    EXPECT_EQ(Ads::Scripted::InterstitialsShown(), 1);
    // Never ready: the count stops once an advert is due (it must stay a valid stored value on a
    // build that never shows one) and the advert follows the first result after one is ready.
    Ads::UseLocal();
    for (int k = 0; k < 40; ++k) w->InterStatiol();
    EXPECT_EQ(Prefs::GetInt("ADCount"), 4);
    Ads::UseScripted();
    // The count of 4 outlives the change of advert source, so the next result shows the second
    // advert at once and resets it.
    Ads::Scripted::SetReady(true);
    w->InterStatiol();
    EXPECT_EQ(Prefs::GetInt("ADCount"), 0);
    EXPECT_EQ(Ads::Scripted::InterstitialsShown(), 2);
}

TEST_F(RunWindowsTest, TheResultReadsItsLines) {
    for (int lang : {0, 1}) {
        SetUp();
        // Set between SetUp() and EmptyRoom(), so that the scene is built in this language.
        GlobalParam.langage = lang;
        EmptyRoom();
        GlobalParam.maxRoomID = 14;
        GlobalParam.tmpGrowPoints = 23;
        Setting()->resultWindow->ShowResult(false);
        auto* progress = static_cast<ui::Label*>(SceneManager::Current()->Root().Find("result.progress"));
        auto* grow = static_cast<ui::Label*>(SceneManager::Current()->Root().Find("result.growPoints"));
        // Text() gives the label with its markup, so the colour tags around the 23 are part of
        // what is compared.
        EXPECT_EQ(progress->Text(), lang ? "Progress level : 14" : "進行度:14");
        EXPECT_EQ(grow->Text(), lang ? "Acquired [ffcc00]23[-] growth points." : "成長ポイントを\n[ffcc00]23[-]\n獲得した");
    }
}

TEST_F(RunWindowsTest, LevelUpAndClearBannersShowForTheirTimeAndHide) {
    EmptyRoom();
    UIView* hud = Setting()->uIView;
    // The banner names the level to come, 3, one above the current level. The growth line is not
    // there at first and shows after 1.1 s.
    GlobalParam.playerLevel = 2;
    hud->ShowLeveLUpEff(11);
    EXPECT_TRUE(Has(Screen(), "levelUp: LEVEL UP / Lv.3\n"));
    EXPECT_FALSE(Has(Screen(), "levelUpGrow"));
    Run(1.1);
    EXPECT_TRUE(Has(Screen(), "levelUpGrow: Growth points +11\n"));
    Run(2.0);
    // The search is for a part of the text, so it would also find levelUpGrow: both banners must
    // be gone, 3.1 s after the start.
    EXPECT_FALSE(Has(Screen(), "levelUp"));
    hud->ShowGameClerEff();
    EXPECT_TRUE(Has(Screen(), "clear: CLEAR\n"));
    Run(2.1);
    EXPECT_FALSE(Has(Screen(), "clear: CLEAR"));
}

TEST_F(RunWindowsTest, TheBleedingMarkerSpeaksTheLanguage) {
    for (int lang : {0, 1}) {
        SetUp();
        GlobalParam.langage = lang;
        EmptyRoom();
        // PlainText() leaves out the markup, so only the word itself is compared.
        auto* blood = static_cast<ui::Label*>(Setting()->bloodLabel);
        EXPECT_EQ(blood->PlainText(), lang ? "Bleeding" : "出血");
    }
}

// Room 5's hint tapped while an ambush's blow is still to come: the blow hands the buttons
// back, the hint must not, or two turns run at once and the run sticks.
TEST_F(RunWindowsTest, TheTutorialTapLeavesAStagedBlowToHandTheInputBack) {
    EmptyRoom();
    Prefs::SetInt("Tyutoreal4", 0);
    GlobalParam.nowRoomID = 5;
    GlobalParam.maxRoomID = 5;
    // The input is held as it is during an ambush, and EnemyFastAttack() then stages the blow that
    // will free it. The hint is switched on by hand because the room was not entered by walking.
    GlobalParam.buttonActiveFlg = false;
    Game()->tyutorealObj[0]->active = true;
    Setting()->battleFanction->EnemyFastAttack(1);
    EXPECT_EQ(Cmd("tap hint"), "");
    EXPECT_FALSE(GlobalParam.buttonActiveFlg) << "the blow is still staged";
    // The tap still counts as having seen the hint, even though it leaves the buttons held.
    EXPECT_EQ(Prefs::GetInt("Tyutoreal4"), 1);
    // Without a staged blow the tap hands the buttons back at once.
    SetUp();
    EmptyRoom();
    Prefs::SetInt("Tyutoreal4", 0);
    GlobalParam.nowRoomID = 5;
    GlobalParam.buttonActiveFlg = false;
    Game()->tyutorealObj[0]->active = true;
    EXPECT_EQ(Cmd("tap hint"), "");
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
}

TEST_F(RunWindowsTest, AnEmptiedLifeEndsTheRunEvenWhenAStepFollows) {
    EmptyRoom();
    // Walks to room 1 first, because turning back from room 0 is refused. The half second gets the
    // walk under way before RunUntilPlayerCanAct(), which looks at the state before it runs a
    // frame.
    EXPECT_EQ(Cmd("tap action0"), "");
    Run(0.5);
    ASSERT_TRUE(RunUntilPlayerCanAct());
    ASSERT_EQ(GlobalParam.nowRoomID, 1);
    // Whoever the seed put in room 1 is removed, and the buttons are rebuilt for an empty room so
    // that action2 is the way back.
    GlobalParam.NowEventID = 0;
    Setting()->eventButtonControoler->ShowEventUI(0);
    // With no stamina left the cost of the step comes out of LIFE, and 1 is too little to survive
    // it. The death must win over the step to the next room.
    GlobalParam.PlayerHangryNum = 0;
    GlobalParam.PlayerHP = 1;
    EXPECT_EQ(Cmd("tap action2"), "");  // turning back costs stamina, here LIFE
    Run(8.0);
    EXPECT_EQ(GlobalParam.nowStep, STEP::GAMEOVER);
    EXPECT_NE(Prefs::GetInt("Restart"), 1) << "no resumable run at 0 LIFE";
    EXPECT_TRUE(Has(Screen(), "GAME OVER"));
}

TEST_F(RunWindowsTest, TheItemBoxMenuStaysOpenUntilClosed) {
    EmptyRoom();
    ItemObj* box = Object(3, 0);
    // Marks the item box hint as seen, so the tap leads straight to the menu.
    Prefs::SetInt("Tyutoreal3", 1);
    EXPECT_EQ(Cmd("tap " + box->name), "");
    Run(0.2);
    std::string s = Screen();
    EXPECT_TRUE(Has(s, "[yes] Put the item away\n")) << s;
    EXPECT_TRUE(Has(s, "[dialog.close]")) << s;
    // In this dialog "no" means taking out, not declining, so it opens the list over the menu.
    // Closing the list goes back to the menu, and only Esc or its own close button ends it.
    EXPECT_EQ(Cmd("tap no"), "");
    EXPECT_FALSE(Played(2)) << "taking out makes no closing sound";
    EXPECT_TRUE(Has(Screen(), "[list.close]")) << Screen();
    EXPECT_EQ(Cmd("tap list.close"), "");
    s = Screen();
    EXPECT_TRUE(Has(s, "[yes] Put the item away\n")) << "the menu is still there: " << s;
    EXPECT_EQ(Cmd("key escape"), "") << "Esc closes the menu";
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_TRUE(Has(Screen(), "[action0]"));
}

TEST_F(RunWindowsTest, TapsThatCannotActSayWhy) {
    EmptyRoom();
    struct Case {
        std::string line, out;
    };
    // A long name is cut to 40 characters with dots, unprintable bytes are written as \xNN, and
    // spaces around a command are ignored. The refused taps change nothing, so the Screen() taken
    // here still matches when the last case runs.
    const Case cases[] = {
        {"tap nothing", "error: no such target nothing\n"},
        {"tap " + std::string(3000, 'x'), "error: no such target " + std::string(40, 'x') + "...\n"},
        {"tap bad\xff\x01name", "error: no such target bad\\xff\\x01name\n"},
        {"   screen   ", Screen()},
    };
    for (const auto& c : cases) EXPECT_EQ(Cmd(c.line), c.out) << c.line.substr(0, 30);
    // With the item list open, buttons that exist but are covered give a different error from
    // unknown names.
    Setting()->uIView->OpenItemWindowButton(false);
    EXPECT_EQ(Cmd("tap action0"), "error: action0 is behind itemList\n");
    EXPECT_EQ(Cmd("tap bag"), "error: bag is behind itemList\n");
}

TEST_F(RunWindowsTest, RoomObjectsDrawTheirKindAndContentAtStart) {
    struct Case {
        int kind, draw;
        int kindAfter, rankAfter;
    };
    // While a run is resumed the item draw gives nothing, so only the chest's own draw is taken.
    const Case cases[] = {{5, 49, 2, 0}, {5, 50, 5, 1}, {1, 0, 1, 0}};
    GlobalParam.LoadGameFlg = true;
    for (const auto& c : cases) {
        ItemObj obj("obj0", "obj_chest", static_cast<ObjKind>(c.kind), nullptr);
        // Queued only for the chest; an empty queue after InitObj() shows that the draw was used.
        if (c.kind == 5) Rand::PushInt(c.draw);
        obj.InitObj();
        EXPECT_EQ(Num(obj.objType), c.kindAfter) << c.draw;
        EXPECT_EQ(obj.dropItemRank, c.rankAfter) << c.draw;
        EXPECT_EQ(obj.itemID, 0) << "a resumed room holds no items";
        EXPECT_EQ(Rand::PendingInts(), 0);
    }
    // From here on the item draw is live. It goes through up to 2999 seeds until 40 weapons or
    // armours have turned up, because a single seed may give none.
    GlobalParam.LoadGameFlg = false;
    int weapons = 0;
    for (uint64_t seed = 1; seed < 3000 && weapons < 40; ++seed) {
        Rand::Seed(seed);
        ItemObj obj("obj0", "obj_crate", ObjKind::Shatters, nullptr);
        obj.dropItemRank = 2;
        obj.InitObj();
        if (obj.itemID <= 0) continue;
        const int type = ItemData::ItemDatas[obj.itemID][ItemData::COL_ITEM_TYPE];
        const int full = ItemData::ItemDatas[obj.itemID][ItemData::COL_USE_NUM];
        if (type == ItemData::TYPE_WEAPON || type == ItemData::TYPE_ARMOR) {
            ++weapons;
            // Weapons and armour are found worn, with at least half of their uses but not all: 10
            // uses give 5 to 9. The two max() calls keep the range open for small counts, so an
            // item with one use still has 1. Other items come with their full count.
            EXPECT_GE(obj.itemUseNum, std::max(1, full / 2)) << obj.itemID;
            EXPECT_LT(obj.itemUseNum, std::max(2, full)) << obj.itemID;
        } else {
            EXPECT_EQ(obj.itemUseNum, full) << obj.itemID;
        }
    }
    // Without this the loop could pass without having met a single weapon or armour.
    EXPECT_GT(weapons, 0);
}

TEST_F(RunWindowsTest, TheItemBoxHintShowsOnceThenTheMenuOpens) {
    EmptyRoom();
    // SetUp() marks all hints as seen, so this one is brought back after the room is ready.
    Prefs::DeleteKey("Tyutoreal3");
    Prefs::SetInt("Tyutoreal2", 1);
    ItemObj* box = Object(3, 0);
    EXPECT_EQ(Cmd("tap " + box->name), "");
    std::string s = Screen();
    EXPECT_TRUE(Has(s, "<hint>")) << s;
    EXPECT_EQ(Cmd("tap hint"), "") << "the hint holds taps for 0.2 s but reports none";
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg) << "ignored while the hint's own flag is up";
    // Passes the 0.2 s for which the hint holds taps; the next tap then closes it, stores it as
    // seen and opens the menu.
    Run(0.25);
    EXPECT_EQ(Cmd("tap hint"), "");
    EXPECT_TRUE(Has(Screen(), "dialog.text: You found an item box.\n"));
    EXPECT_EQ(Prefs::GetInt("Tyutoreal3"), 1);
    Cmd("tap dialog.close");
    EXPECT_EQ(Cmd("tap " + box->name), "");
    Run(0.2);
    s = Screen();
    EXPECT_FALSE(Has(s, "<hint>")) << "only once: " << s;
    EXPECT_TRUE(Has(s, "dialog.text: You found an item box.\n")) << s;
}

TEST_F(RunWindowsTest, TheTransferRingIsUsedFromTheBag) {
    EmptyRoom();
    Carry(0, kTransferRing, 1);
    EXPECT_EQ(Cmd("key i"), "");
    EXPECT_EQ(Cmd("tap cell0"), "");
    std::string s = Screen();
    ASSERT_TRUE(Has(s, "[page.main]")) << s;
    EXPECT_EQ(Cmd("tap page.main"), "");
    s = Screen();
    EXPECT_TRUE(Has(s, "dialog.text: Use a Transfer Ring to return to your hiding place?\n")) << s;
    // Enter answers the question with yes, so this takes the same way as a tap on the button: the
    // ring is used up and the run is stored for the door.
    EXPECT_EQ(Cmd("key enter"), "");
    EXPECT_EQ(Prefs::GetInt("ReturnCanpe"), 1);
    EXPECT_EQ(GlobalParam.itemData[0][1], -1);
    Run(3.2);
    EXPECT_EQ(SceneManager::CurrentName(), "Home");
    EXPECT_EQ(Prefs::GetInt("ReturnCanpe"), 1) << "the run is resumable from the door";
}

TEST_F(RunWindowsTest, TheItemBoxMenuPutsAwayAndTakesOut) {
    EmptyRoom();
    Carry(0, 5, 3);
    // 0 is slot 0, where the weapon lies, and not a sign for no weapon.
    GlobalParam.mainWeaponID = 0;
    ItemObj* box = Object(3, 0);
    Cmd("tap " + box->name);
    Run(0.2);
    // Puts the item away: yes opens the list of carried items, cell0 picks the first and page.main
    // confirms. The list stays open for the next item.
    for (const char* line : {"tap yes", "tap cell0", "tap page.main"}) EXPECT_EQ(Cmd(line), "") << line;
    EXPECT_EQ(GlobalParam.itemBoxData[0][0], 5);
    EXPECT_EQ(GlobalParam.itemData[0][1], -1);
    EXPECT_EQ(GlobalParam.mainWeaponID, -1) << "what goes into the box is no longer equipped";
    EXPECT_TRUE(Has(Screen(), "list.instruction: ")) << "back to the list of the menu";
    EXPECT_FALSE(Has(Screen(), "dialog.text")) << "the list hides the menu under it";
    // Closes the list, chooses taking out with no, picks the item again and returns to the menu.
    // The item lands in slot 0, the first free one.
    for (const char* line : {"tap list.close", "tap no", "tap cell0", "tap page.main", "tap list.close"})
        EXPECT_EQ(Cmd(line), "") << line;
    EXPECT_EQ(GlobalParam.itemData[0][0], 5) << "taken out again";
    EXPECT_EQ(GlobalParam.itemBoxData[0][0], 0);
    EXPECT_TRUE(Has(Screen(), "dialog.text: You found an item box.\n"));
    EXPECT_EQ(Cmd("tap dialog.close"), "");
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
}

// Going home with no stamina left: the run is left once; when the resumed run then costs the
// last LIFE, the player dies there, no button is left to press, and no run at 0 LIFE is stored.
TEST_F(RunWindowsTest, ReturningWithoutStaminaNeverStoresARunAtZeroLife) {
    EmptyRoom();
    // Sets what a safe room would offer and rebuilds the buttons, since the flag alone does not
    // add action3 to the ones already built.
    GlobalParam.backToCampButtonShowFlg = true;
    Setting()->eventButtonControoler->ShowEventUI(0);
    GlobalParam.PlayerHangryNum = 0;
    // Stamina is 0, so the next walk would be paid from these 3 LIFE.
    GlobalParam.PlayerHP = 3;
    EXPECT_EQ(Cmd("tap action3"), "");
    EXPECT_EQ(Cmd("tap action3"), "error: no such target action3\n") << "left once";
    Run(3.5);
    EXPECT_EQ(SceneManager::CurrentName(), "Home") << "left for the safe house";
    // Both checks are conditional: if a game over comes up in these eight seconds, it must have no
    // button and no stored run; if a run is still stored at the end, its LIFE must be above 0.
    for (int i = 0; i < 8 * 60; ++i) {
        Frame();
        if (GlobalParam.nowStep == STEP::GAMEOVER) {
            EXPECT_EQ(Target("action3"), nullptr) << "no button during the game over";
            EXPECT_FALSE(Prefs::GetInt("Restart") == 1 || Prefs::GetInt("ReturnCanpe") == 1);
        }
    }
    if (Prefs::GetInt("Restart") == 1 || Prefs::GetInt("ReturnCanpe") == 1) {
        EXPECT_GT(Prefs::GetInt("PlayerHP"), 0);
    }
}

TEST_F(RunWindowsTest, RoomObjectsIgnoreTapsWhileSomeoneIsThereOrTheInputIsHeld) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"a monster in the room", [] { GlobalParam.NowEventID = 1; }},
        {"a survivor in the room", [] { GlobalParam.NowEventID = 2; }},
        {"the buttons held", [] { GlobalParam.buttonActiveFlg = false; }},
        {"a question up", [] { GlobalParam.yesNoWindowShowFlg = true; }},
    };
    for (const auto& c : cases) {
        SetUp();
        EmptyRoom();
        ItemObj* obj = Object(2, kTransferRing);
        // Has to come after EmptyRoom(), which waits until the player can act and clears the
        // event, and so would undo the state set here.
        c.arrange();
        EXPECT_EQ(Cmd("tap " + obj->name), "error: " + obj->name + " does not respond now\n") << c.what;
        // The refused tap must also leave the object as it was, so that it can be searched once
        // the cause is gone.
        EXPECT_EQ(obj->itemID, kTransferRing) << c.what;
        EXPECT_FALSE(GlobalParam.WindowOpenFlg) << c.what;
    }
}

// While the room changes the HUD's openers refuse: a tap says so and `screen` marks them busy,
// so a bot never taps them; once the next room waits for the player they answer again.
TEST_F(RunWindowsTest, TheBagAndHelpSayTheyCannotOpenDuringAMove) {
    EmptyRoom();
    ASSERT_EQ(Cmd("tap action0"), "");
    Run(0.3);
    ASSERT_FALSE(GlobalParam.buttonActiveFlg) << "moving on";
    const std::string screen = Screen();
    EXPECT_TRUE(Has(screen, "[bag] bag (busy)")) << screen;
    EXPECT_EQ(Cmd("tap bag"), "error: bag does not respond now\n");
    ui::Node* help = Target("help");
    ASSERT_NE(help, nullptr);
    // Help is only compared when its button is enabled; the bag is checked in either case.
    if (static_cast<ui::Button*>(help)->isEnabled) {
        EXPECT_TRUE(Has(screen, "[help] ? (busy)")) << screen;
        EXPECT_EQ(Cmd("tap help"), "error: help does not respond now\n");
    }
    // The list of targets leaves out busy ones as well, so a caller that picks from it does not
    // get a refused tap.
    for (const auto& t : TextCommands(std::cout).ListTargets())
        EXPECT_TRUE(t.first != "bag" && t.first != "help") << t.first;
    ASSERT_TRUE(RunUntilPlayerCanAct());
    EXPECT_FALSE(Has(Screen(), "(busy)")) << Screen();
    EXPECT_EQ(Cmd("tap bag"), "");
}

// A death while a window is open (a blow landing with the bag or a page up): the game-over panel
// covers that window, so it closes with the run and the panel's way out answers.
TEST_F(RunWindowsTest, TheGameOverPanelClosesTheWindowsItCovers) {
    struct Case {
        const char* what;
        std::vector<std::string> taps;
    };
    const Case cases[] = {
        {"the bag", {"tap bag"}},
        {"an item page", {"tap bag", "tap cell0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        EmptyRoom();
        // Puts an item in slot 0, so that cell0 has a page to open in the second case.
        Carry(0, kTransferRing, 1);
        for (const std::string& t : c.taps) ASSERT_EQ(Cmd(t), "");
        // The death is requested while the window is still open. After it, WindowOpenFlg must be
        // down, since the covered window can no longer be closed by hand.
        GlobalParam.PlayerHP = 0;
        GlobalParam.nextStep = STEP::GAMEOVER;
        Run(8);
        ASSERT_TRUE(Target("result.continue")) << Screen();
        EXPECT_FALSE(GlobalParam.WindowOpenFlg);
        EXPECT_EQ(Cmd("tap result.continue"), "");
        // Reaching the safe house shows that the continue button not only answered but led out of
        // the run.
        Run(3.5);
        EXPECT_EQ(SceneManager::CurrentName(), "Home");
    }
}
