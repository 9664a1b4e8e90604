/*
 * Checks the alert window: the text, sound and flags each message sets when shown, and what
 * closing it triggers. ShowText takes the message number, and for some messages reads param, which
 * must be set first. Closing then acts according to the message last shown, from giving the
 * buttons back to reopening a shop or leaving an encounter. The tests load a fresh scene before
 * each message, so no state of an earlier alert leaks in.
 */
#include "ItemsFixture.h"

#include "data/ItemData.h"

namespace {
class AlertTest : public ItemsFixture {};

struct MessageCase {
    AlertType num;
    int lang;
    // An item id for Purchased and DismantleResult, where -1 means the dismantling failed; 0 in
    // the other rows.
    int param;
    const char* text;
    int sound;  // -1 none
};

TEST_F(AlertTest, MessagesWithTheirTextsAndSounds) {
    using A = AlertType;
    // Every message in both languages, as the window has always shown it.
    const MessageCase cases[] = {
        {A::TradeDone, 0, 0, "トレードが成立しました", 7},
        {A::TradeDone, 1, 0, "Trade completed.", 7},
        {A::PerkSlotsFull, 0, 0, "これ以上パークを持てません", 3},
        {A::PerkSlotsFull, 1, 0, "You cannot carry any more perks.", 3},
        {A::PerkAlreadyEquipped, 0, 0, "同じパークは装備できません", 3},
        {A::PerkAlreadyEquipped, 1, 0, "You cannot equip more than one of the same perk.", 3},
        {A::GrowPointsShort, 0, 0, "成長ポイントが足りません", 3},
        {A::GrowPointsShort, 1, 0, "Insufficient growth points.", 3},
        {A::RepairNeedsStamina, 0, 0, "修理するにはスタミナが5以上必要です", -1},
        {A::RepairNeedsStamina, 1, 0, "Repairing requires at least 5 stamina points.", -1},
        {A::TreatNeedsStamina, 0, 0, "傷の治療をするにはスタミナが [ffdd88]10[-] 必要です", 3},
        {A::TreatNeedsStamina, 1, 0, "Treating your injuries requires [ffdd88]10[-] stamina points.", 3},
        {A::CraftNeedsStamina, 0, 0, "装備を開発するにはスタミナが0必要です", -1},
        {A::CraftNeedsStamina, 1, 0, "Developing equipment requires 0 stamina points.", -1},
        {A::DismantleNeedsStamina, 0, 0, "装備を解体するにはスタミナが5必要です", -1},
        {A::DismantleNeedsStamina, 1, 0, "Dismantling equipment requires 5 stamina points.", -1},
        {A::ReturnNeedsStamina, 0, 0, "キャンプに帰還するにはスタミナが0必要です", 3},
        {A::ReturnNeedsStamina, 1, 0, "Returning to your hiding place requires 0 stamina points.", 3},
        {A::DismantleResult, 0, 33, "解体に成功した\n魔力の欠片を手に入れた", -1},
        {A::DismantleResult, 1, 33, "Dismantling succeeded.\nYou got a Magical Piece.", -1},
        {A::DismantleResult, 0, -1, "解体に失敗した…\nアイテムを失った", -1},
        {A::DismantleResult, 1, -1, "Dismantling failed...\nThe item was lost.", -1},
        {A::VideoFailed, 0, 0, "動画を正常に読み込めませんでした", 3},
        {A::VideoFailed, 1, 0, "Video could not be loaded correctly.", 3},
        {A::BagFull, 0, 0, "所持アイテムがいっぱいです", 3},
        {A::BagFull, 1, 0, "You cannot carry any more items.", 3},
        {A::Purchased, 0, 3, "[ffdd88]ポーション[-]を手に入れました", 46},
        {A::Purchased, 1, 3, "Got a [ffdd88]Potion[-]", 46},
        {static_cast<A>(13), 0, 0, "", -1},
        {static_cast<A>(13), 1, 0, "", -1},
        {static_cast<A>(14), 0, 0, "", -1},
        {static_cast<A>(14), 1, 0, "", -1},
        {A::VideoFailedAfterDeath, 0, 0, "動画を正常に読み込めませんでした", 3},
        {A::VideoFailedAfterDeath, 1, 0, "Video could not be loaded correctly.", 3},
        {A::CapRaised, 0, 0,
         "[ffdd88]ダメージ増加[-]と[ffdd88]LIFE増加[-]の\n能力強化上限が\n[ffdd88]20[-]から[ffdd88]25[-]に上がりました", 8},
        {A::CapRaised, 1, 0,
         "[ffdd88]\"Power of Destruction\"[-] and [ffdd88]\"Power of Life\"[-] cap has been increased from [ffdd88]20[-] to [ffdd88]25[-].",
         8},
        {A::TicketsAwarded, 0, 0, "パークガチャチケットをさらに3枚獲得しました!", 10},
        {A::TicketsAwarded, 1, 0, "3 more Perk Machine tickets were awarded!", 10},
        {A::SpecialPointsAwarded, 0, 0, "スペシャルポイントを100獲得しました!", 10},
        {A::SpecialPointsAwarded, 1, 0, "100 special points earned!", 10},
        {A::ItemsReturned, 0, 0, "失ったアイテムが戻りました！", 10},
        {A::ItemsReturned, 1, 0, "Lost items have been returned!", 10},
    };
    // Numbers 13 and 14 have no message of their own: the text is empty and no sound plays, yet
    // the window is still expected to open and set WindowOpenFlg.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(Num(c.num)) + (c.lang ? " en" : " ja"));
        // Set before the text is built, since ShowText picks the language.
        GlobalParam.langage = c.lang;
        Load();
        // Must come before ShowText, which puts the item's name into the text: 3 gives "Got a
        // Potion", with colour codes around the name.
        Alert()->param = c.param;
        Alert()->ShowText(c.num);
        EXPECT_EQ(Alert()->text->Text(), c.text);
        EXPECT_TRUE(Shown(Alert()->windowObj));
        EXPECT_TRUE(GlobalParam.WindowOpenFlg);
        EXPECT_EQ(GlobalParam.buttonActiveFlg, c.num != A::TradeDone) << "only the trade message takes the buttons away";
        // The whole event list is compared, so an extra sound fails as well as a missing one.
        // Sound 7 expects exactly {"se 7"}, and -1 expects an empty list.
        const std::vector<std::string> played = c.sound >= 0 ? std::vector<std::string>{"se " + std::to_string(c.sound)}
                                                             : std::vector<std::string>{};
        EXPECT_EQ(Sounds().events, played);
    }
}

TEST_F(AlertTest, ClosingTheTradeMessageEndsTheEncounter) {
    Load();
    // A nonzero event, so that its reset to 0 on closing can be seen.
    GlobalParam.NextEventID = 2;
    GlobalParam.nextStep = STEP::NONE;
    Alert()->ShowText(AlertType::TradeDone);
    EXPECT_EQ(Tap("alert.close"), "");
    EXPECT_FALSE(Shown(Alert()->windowObj));
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    EXPECT_FALSE(GlobalParam.buttonActiveFlg) << "no action until the room is entered anew";
    EXPECT_EQ(GlobalParam.NextEventID, 0);
    EXPECT_TRUE(Has(CurrentLogText(false), "After completing the trade, the explorer left the area."));
    // The step change is delayed, not immediate: still NONE after 2.4 seconds, set by 2.6. The two
    // runs bracket the moment without fixing the exact frame.
    Run(2.4);
    EXPECT_EQ(GlobalParam.nextStep, STEP::NONE);
    Run(0.2);
    EXPECT_EQ(GlobalParam.nextStep, STEP::NORMALSTASTS);
}

TEST_F(AlertTest, ClosingActionsByMessage) {
    // 8: the buttons come back.
    Load();
    // Cleared by hand so that closing has something to restore.
    GlobalParam.buttonActiveFlg = false;
    Alert()->ShowText(AlertType::ReturnNeedsStamina);
    Tap("alert.close");
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);

    // 15: the game-over panel hides while the alert shows, and comes back.
    Load();
    // The panel must be active beforehand, or its hiding and return could not be told apart from
    // never having been shown.
    Setting()->gameOverWindow->active = true;
    Alert()->ShowText(AlertType::VideoFailedAfterDeath);
    EXPECT_FALSE(Setting()->gameOverWindow->active);
    Tap("alert.close");
    EXPECT_TRUE(Setting()->gameOverWindow->active);

    // 12: the shop the purchase came from opens again.
    Load("Home");
    int reopened = 0;
    // A counter takes the place of the shop's own callback; it must be called exactly once. The
    // lambda holds a reference to the local, which outlives the taps below.
    Alert()->reopenShop = [&reopened] { ++reopened; };
    Alert()->param = 3;
    Alert()->ShowText(AlertType::Purchased);
    Tap("alert.close");
    EXPECT_EQ(reopened, 1);
    EXPECT_FALSE(Shown(Alert()->windowObj));

    // 16: also gives the input back from the hub's title.
    Load("Home");
    // Set by hand so that closing has to clear it along with WindowOpenFlg.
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
    // Queued before DoRecycle, which takes it as its draw. For the Iron Sword a draw of 60 falls
    // in the 50 to 79 band and yields item 33, so this is the success path.
    Rand::PushInt(60);
    // Called directly, which skips the yes/no question the page's button would ask first.
    Page()->DoRecycle();
    ASSERT_TRUE(Shown(Alert()->windowObj));
    Tap("alert.close");
    EXPECT_FALSE(Shown(Alert()->windowObj));
    EXPECT_FALSE(Shown(Page()->windowObj));
    EXPECT_TRUE(Shown(List()->windowObj));
    // Closing this alert has to close the item page too and rebuild the list in its repair mode,
    // so the changed slot is read again.
    EXPECT_EQ(List()->ListMode(), ItemListMode::Repair);
    EXPECT_TRUE(List()->gridObj->Children().empty()) << "the sword became a material, which is not repairable";
}
}  // namespace
