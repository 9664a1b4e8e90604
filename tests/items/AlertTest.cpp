#include "ItemsFixture.h"

#include "data/ItemData.h"

namespace {
class AlertTest : public ItemsFixture {};

struct MessageCase {
    int num;
    int lang;
    int param;
    const char* text;
    int sound;  // -1 none
};

TEST_F(AlertTest, MessagesWithTheirTextsAndSounds) {
    const MessageCase cases[] = {
        {0, 1, 0, "Trade completed.", 7},
        {0, 0, 0, "トレードが成立しました", 7},
        {3, 1, 0, "Insufficient growth points.", 3},
        {4, 1, 0, "Repairing requires at least 5 stamina points.", -1},
        {4, 0, 0, "修理するにはスタミナが5以上必要です", -1},
        {5, 1, 0, "Treating your injuries requires [ffdd88]10[-] stamina points.", 3},
        {6, 1, 0, "Developing equipment requires 0 stamina points.", -1},
        {7, 1, 0, "Dismantling equipment requires 5 stamina points.", -1},
        {7, 0, 0, "装備を解体するにはスタミナが5必要です", -1},
        {8, 1, 0, "Returning to your hiding place requires 0 stamina points.", 3},
        {9, 1, 33, "Dismantling succeeded.\nYou got a Magical Piece.", -1},
        {9, 0, 33, "解体に成功した\n魔力の欠片を手に入れた", -1},
        {9, 1, -1, "Dismantling failed...\nThe item was lost.", -1},
        {9, 0, -1, "解体に失敗した…\nアイテムを失った", -1},
        {11, 1, 0, "You cannot carry any more items.", 3},
        {12, 1, 3, "Got a [ffdd88]Potion[-]", 46},
        {15, 1, 0, "Video could not be loaded correctly.", 3},
        {16, 1, 0, "[ffdd88]\"Power of Destruction\"[-] and [ffdd88]\"Power of Life\"[-] cap has been increased from [ffdd88]20[-] to [ffdd88]25[-].", 8},
        {19, 0, 0, "失ったアイテムが戻りました！", 10},
        {13, 1, 0, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.num) + (c.lang ? " en" : " ja"));
        GlobalParam.langage = c.lang;
        Load();
        Alert()->param = c.param;
        Alert()->ShowText(static_cast<AlertType>(c.num));
        EXPECT_EQ(Alert()->text->Text(), c.text);
        EXPECT_TRUE(Shown(Alert()->windowObj));
        EXPECT_TRUE(GlobalParam.WindowOpenFlg);
        EXPECT_EQ(GlobalParam.buttonActiveFlg, c.num != 0) << "only the trade message takes the buttons away";
        if (c.sound >= 0) {
            EXPECT_TRUE(Played(c.sound));
        } else {
            EXPECT_TRUE(Sounds().events.empty());
        }
    }
}

TEST_F(AlertTest, ClosingTheTradeMessageEndsTheEncounter) {
    Load();
    GlobalParam.NextEventID = 2;
    GlobalParam.nextStep = STEP::NONE;
    Alert()->ShowText(AlertType::TradeDone);
    EXPECT_EQ(Tap("alert.close"), "");
    EXPECT_FALSE(Shown(Alert()->windowObj));
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    EXPECT_FALSE(GlobalParam.buttonActiveFlg) << "no action until the room is entered anew";
    EXPECT_EQ(GlobalParam.NextEventID, 0);
    EXPECT_TRUE(Has(CurrentLogText(false), "After completing the trade, the explorer left the area."));
    Run(2.4);
    EXPECT_EQ(GlobalParam.nextStep, STEP::NONE);
    Run(0.2);
    EXPECT_EQ(GlobalParam.nextStep, STEP::NORMALSTASTS);
}

TEST_F(AlertTest, ClosingActionsByMessage) {
    // 8: the buttons come back.
    Load();
    GlobalParam.buttonActiveFlg = false;
    Alert()->ShowText(AlertType::ReturnNeedsStamina);
    Tap("alert.close");
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);

    // 15: the game-over panel hides while the alert shows, and comes back.
    Load();
    Setting()->gameOverWindow->active = true;
    Alert()->ShowText(AlertType::VideoFailedAfterDeath);
    EXPECT_FALSE(Setting()->gameOverWindow->active);
    Tap("alert.close");
    EXPECT_TRUE(Setting()->gameOverWindow->active);

    // 16: also gives the input back from the hub's title.
    Load("Home");
    GlobalParam.yesNoWindowShowFlg = true;
    Alert()->ShowText(AlertType::CapRaised);
    Tap("alert.close");
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
}

TEST_F(AlertTest, DismantleResultReturnsToTheRepairList) {
    Load("Home");
    Give(0, 50, 3);
    List()->OpenItemRecycleWindow();
    List()->windowObj->active = true;
    Tap("cell0");
    Rand::PushInt(60);
    Page()->DoRecycle();
    ASSERT_TRUE(Shown(Alert()->windowObj));
    Tap("alert.close");
    EXPECT_FALSE(Shown(Alert()->windowObj));
    EXPECT_FALSE(Shown(Page()->windowObj));
    EXPECT_TRUE(Shown(List()->windowObj));
    EXPECT_EQ(List()->ListMode(), ItemListMode::Repair);
    EXPECT_TRUE(List()->gridObj->Children().empty()) << "the sword became a material, which is not repairable";
}
}  // namespace
