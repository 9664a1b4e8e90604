#include <iostream>
#include <sstream>
#include <string>

#include "RunFixture.h"
#include "platform/Ads.h"
#include "platform/Device.h"
#include "run/BattleFanction.h"
#include "run/ItemObj.h"
#include "run/ResultWindow.h"
#include "run/UIView.h"
#include "run/YesNoButtonControoler.h"
#include "state/SettingManerger.h"

namespace {
constexpr int kMasterKey = 22;
constexpr int kTransferRing = 41;
}  // namespace

// A run in an empty room, driven through the text front-end's commands.
class RunWindowsTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        Ads::Reset();
        Ads::UseScripted();
        StoreCharacter();
        SkipTutorials();
    }
    void TearDown() override {
        Ads::Reset();
        Device::UseSystemClock();
        RunFixture::TearDown();
    }
    void EmptyRoom() {
        StartRun(0);
        ASSERT_TRUE(RunUntilPlayerCanAct());
        GlobalParam.NowEventID = 0;
    }
    std::string Do(const std::string& line) {
        std::ostringstream out;
        TextCommands cmd(out);
        cmd.Run(line);
        return out.str();
    }
    std::string Screen() { return Do("screen"); }
    static bool Has(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }
    SettingManerger* Setting() { return SceneManager::Current()->Find<SettingManerger>(); }
    // A room object of the current room turned into what the test needs.
    ItemObj* Object(int kind, int itemID, int uses = 1) {
        ItemObj* obj = nullptr;
        for (ItemObj* o : Objects())
            if (!obj) obj = o;
        if (!obj) return nullptr;
        obj->objType = kind;
        obj->itemID = itemID;
        obj->itemUseNum = uses;
        obj->tappable = true;
        return obj;
    }
    std::vector<ItemObj*> Objects() {
        std::vector<ItemObj*> out;
        ui::Node* room = Game()->tmpRoomObj;
        for (int k = 0; room && k < 8; ++k)
            if (auto* o = dynamic_cast<ItemObj*>(room->Find("obj" + std::to_string(k)))) out.push_back(o);
        return out;
    }
    static void Carry(int slot, int id, int uses) {
        if (GlobalParam.itemData[slot][1] < 0) GlobalParam.nowHaveItemNum += 1;
        GlobalParam.itemData[slot][0] = id;
        GlobalParam.itemData[slot][1] = uses;
    }
};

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
    hud->tmpEnemyHP = 300;
    GlobalParam.enemyHP = 50;
    Frame();
    EXPECT_EQ(hud->tmpEnemyHP, 250);
    EXPECT_TRUE(Has(Screen(), "enemyLife: LIFE : 250\n"));
}

TEST_F(RunWindowsTest, AFoundItemIsShownThenTaken) {
    EmptyRoom();
    ItemObj* obj = Object(2, kTransferRing);
    ASSERT_NE(obj, nullptr);
    const int before = GlobalParam.nowHaveItemNum;
    EXPECT_EQ(Do("tap " + obj->name), "");
    const std::string page = Screen();
    EXPECT_TRUE(Has(page, "page.name: Transfer Ring\n")) << page;
    EXPECT_FALSE(Has(page, "[action0]")) << "the page hides what lies behind it";
    EXPECT_EQ(Do("tap action0"), "error: action0 is behind itemPage\n");
    EXPECT_EQ(Do("tap page.main"), "");
    EXPECT_EQ(GlobalParam.nowHaveItemNum, before + 1);
    EXPECT_EQ(obj->itemID, -1);
    EXPECT_FALSE(Has(Screen(), "<" + obj->name + ">")) << "a searched object is never offered again";
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
}

TEST_F(RunWindowsTest, ChestsWithoutItemsOpenAtOnceOthersAskForTheLock) {
    EmptyRoom();
    ItemObj* chest = Object(5, 0);
    EXPECT_EQ(Do("tap " + chest->name), "");
    Run(0.2);
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg) << "an empty chest asks for no pick";
    EXPECT_EQ(chest->itemID, -1);
}

TEST_F(RunWindowsTest, AMasterKeyOpensTheChestAndTheFirstKeyIsUsedUp) {
    EmptyRoom();
    Carry(1, kMasterKey, 1);
    Carry(4, kMasterKey, 1);
    ItemObj* chest = Object(5, kTransferRing);
    EXPECT_EQ(Do("tap " + chest->name), "");
    Run(0.2);
    std::string s = Screen();
    EXPECT_TRUE(Has(s, "dialog.text: The treasure chest is locked!\n")) << s;
    EXPECT_TRUE(Has(s, "[yes] Use a master key to open it\n")) << s;
    EXPECT_TRUE(Has(s, "[no] Do nothing\n")) << s;
    EXPECT_EQ(Do("tap yes"), "");
    EXPECT_EQ(GlobalParam.itemData[1][1], -1) << "the first key is used up";
    EXPECT_EQ(GlobalParam.itemData[4][0], kMasterKey);
    Run(1.0);
    EXPECT_EQ(Do("tap yes"), "") << "a second press while picking does nothing";
    Run(2.2);
    EXPECT_TRUE(LogHas("You successfully unlocked it!"));
    s = Screen();
    EXPECT_TRUE(Has(s, "page.name: Transfer Ring\n")) << s;
    EXPECT_EQ(Do("tap page.main"), "");
    EXPECT_EQ(chest->itemID, -1);
}

TEST_F(RunWindowsTest, AFailedPickLosesTheContentForGood) {
    EmptyRoom();
    ItemObj* chest = Object(5, kTransferRing);
    Do("tap " + chest->name);
    Run(0.2);
    Push({99});  // the pick roll
    EXPECT_EQ(Do("tap yes"), "");
    Run(2.1);
    EXPECT_TRUE(LogHas("You failed to unlock it!\nThe lock broke!"));
    EXPECT_EQ(chest->itemID, -1);
    EXPECT_FALSE(Has(Screen(), "<" + chest->name + ">"));
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
}

TEST_F(RunWindowsTest, DoingNothingAtTheLockClosesTheDialog) {
    EmptyRoom();
    ItemObj* chest = Object(5, kTransferRing);
    Do("tap " + chest->name);
    Run(0.2);
    EXPECT_EQ(Do("tap no"), "");
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_EQ(chest->itemID, kTransferRing);
}
