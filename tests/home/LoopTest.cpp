/*
 * Plays whole round trips between the hub and a run by tapping named targets and letting frames
 * pass. Each test fills the bag or box first, enters floor 0 through GoToFloor0, leaves the run by
 * death or by the ring, and then checks Prefs, GlobalParam and the next door dialog. Scene
 * switches take effect only through ApplyPending, so each fade is run out before it is called.
 */
#include "HubFixture.h"

#include "state/ItemState.h"

// Through the door into a run and back, as a player goes.
class LoopTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        StoreCharacter();
        for (int n = 1; n <= 4; ++n) Prefs::SetInt("Tyutoreal" + std::to_string(n), 1);
    }
    // The ASSERT in here ends only this helper when it fails; the calling test carries on.
    void GoToFloor0() {
        EnterQuietHome();
        Tap("door");
        Tap("floor0");
        Tap("yes");
        Run(3.2);
        SceneManager::ApplyPending();
        ASSERT_EQ(SceneManager::CurrentName(), "Main");
        Run(5);
    }
    // The limit is in seconds at 60 steps each, so 15 allows 900 frames. The target is looked for
    // before each step, so one already present costs no frame.
    static bool RunUntilTarget(const std::string& name, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (ui::FindTarget(SceneManager::Current()->Root(), name)) return true;
            Engine::Frame(Time::kFixedStep);
        }
        return false;
    }
};

TEST_F(LoopTest, DeathEmptiesTheBagAndTheResultLeadsHome) {
    Carry(0, 25, 1);
    Carry(1, 6, 1);
    Box(0, 11, 1);
    GoToFloor0();
    // Forces the death without a fight.
    GlobalParam.nextStep = STEP::GAMEOVER;
    ASSERT_TRUE(RunUntilTarget("result.continue", 15));
    Tap("result.continue");
    Run(3.2);
    SceneManager::ApplyPending();
    ASSERT_EQ(SceneManager::CurrentName(), "Home");
    Run(4);
    EXPECT_FALSE(Prefs::HasKey("HaveItem0"));
    EXPECT_FALSE(Prefs::HasKey("HaveItem1"));
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 0) << "the bag is lost with the death";
    EXPECT_EQ(Prefs::GetInt("ItemBox_ItemID0"), 11) << "the box survives";
    EXPECT_EQ(Prefs::GetInt("Restart"), 0);
    EXPECT_EQ(Prefs::GetInt("ReturnCanpe"), 0);
    Tap("door");
    EXPECT_TRUE(Visible("floors")) << "a new run, not a resumed one";
}

TEST_F(LoopTest, TheTransferRingBringsYouHomeAndTheDoorOffersTheRunAgain) {
    Carry(0, 41, 1);
    GoToFloor0();
    ASSERT_TRUE(RunUntilTarget("bag", 10));
    Tap("bag");
    Tap("cell0");
    Tap("page.main");
    Run(0.2);
    ASSERT_TRUE(Visible("dialog"));
    Tap("yes");
    Run(3.2);  // the ring leaves at once, through the scene-change fade
    SceneManager::ApplyPending();
    ASSERT_EQ(SceneManager::CurrentName(), "Home");
    Run(4);
    EXPECT_EQ(Prefs::GetInt("ReturnCanpe"), 1);
    EXPECT_FALSE(Prefs::HasKey("HaveItem0")) << "the ring is used up";
    Tap("door");
    EXPECT_EQ(LabelText("dialog.text"), "Restart your adventure from the Vaderez Evodiz 1F, progress level " +
                                            std::to_string(Prefs::GetInt("NowRoomID")) + "?");
    Tap("yes");
    Run(3.2);
    SceneManager::ApplyPending();
    EXPECT_EQ(SceneManager::CurrentName(), "Main");
    // Either sign of a resumed run will do: the load flag still set or the saved room already
    // current.
    EXPECT_TRUE(GlobalParam.LoadGameFlg || GlobalParam.nowRoomID == Prefs::GetInt("NowRoomID"));
}
