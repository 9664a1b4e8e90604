/*
 * Checks drawing, equipping, sorting and discarding perks through the hub's windows. Prefs holds
 * the perks, points, tickets and equip slots, so each test writes its starting state there before
 * EnterQuietHome and reads the outcome back from there. GetState::haveParkDataList is the sorted
 * view behind the perk window: a tap on "perkN" picks a position in that list, while the equip
 * slots store the perk's dataIndex.
 */
#include "HubFixture.h"

#include "home/ParkWindow.h"
#include "state/ParkState.h"

namespace {
// Writes a perk record straight into a storage slot. StorePerk(0, 1, 17) stores "1:17:17:5:-1:0:"
// under ParkData0; the kind is written twice.
void StorePerk(int slot, int rarity, int kind) {
    Prefs::SetString("ParkData" + std::to_string(slot),
                     std::to_string(rarity) + ":" + std::to_string(kind) + ":" + std::to_string(kind) + ":5:-1:0:");
}
}  // namespace

class PerkTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        StoreCharacter();
    }
    static std::string DialogText() { return LabelText("dialog.text"); }
    // The rarity shown on the plate at the top of the list.
    static std::string TopRarity() {
        // Looks for the plate whose posIndex is 0 instead of taking the first in the vector, as a
        // plate's place in the vector does not tell its row.
        for (auto& p : SceneManager::Current()->Find<ParkWindow>()->plates)
            if (p->posIndex == 0) return p->text[3]->PlainText();
        return "<none>";
    }
};

TEST_F(PerkTest, PaidDrawsCostFiftyThenSeventyFiveAndFollowEachOther) {
    Prefs::SetInt("GrowPoints", 200);
    EnterQuietHome();
    Tap("perkMachine");
    EXPECT_EQ(DialogText(), "Use 50 growth points for an item from the Perk Machine?\n\nGrowth points : 200");
    Tap("yes");
    EXPECT_TRUE(Visible("parkGatyaWindow"));
    EXPECT_EQ(Prefs::GetInt("GrowPoints"), 150);
    EXPECT_EQ(Prefs::GetInt("GatyaBuyNum"), 1);
    // The draw is random, so the expected label and sound are derived from the record it stored:
    // rarity 3 plays sound 8, the others sound 7.
    const auto drawn = GetState::GetParkData(0);
    EXPECT_EQ(LabelText("gatya.rarity"), Hub()->reartyText[drawn[0]]);
    EXPECT_EQ(SoundCount(drawn[0] == 3 ? 8 : 7), 1);
    // Closing the result offers the next draw at once, at the raised price.
    Tap("gatya.close");
    EXPECT_FALSE(Visible("parkGatyaWindow"));
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    EXPECT_EQ(DialogText(), "Use 75 growth points for an item from the Perk Machine?\n\nGrowth points : 150");
    Tap("yes");
    // 200 - 50 = 150 after the first draw, then 150 - 75 = 75.
    EXPECT_EQ(Prefs::GetInt("GrowPoints"), 75);
    EXPECT_TRUE(Prefs::HasKey("ParkData1"));
    Tap("gatya.close");
    Tap("no");
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_TRUE(Pressable("perkMachine"));
}

TEST_F(PerkTest, ATicketDrawLeavesThePriceAndHidesTheLastTicketsBadge) {
    Prefs::SetInt("GrowPoints", 10);
    Prefs::SetInt("ParkGatyaTcikets", 1);
    EnterQuietHome();
    ASSERT_TRUE(Visible("ticketBadge"));
    Tap("perkMachine");
    EXPECT_EQ(DialogText(), "Use a Perk Machine ticket to get a perk item?\n\nPerk Machine ticket : 1");
    Tap("yes");
    EXPECT_EQ(Prefs::GetInt("ParkGatyaTcikets"), 0);
    EXPECT_EQ(Prefs::GetInt("GrowPoints"), 10);
    EXPECT_EQ(Prefs::GetInt("GatyaBuyNum"), 0);
    // The price follows paid draws only: a ticket leaves GatyaBuyNum at 0, so the next draw still
    // costs 50.
    EXPECT_EQ(GetState::GetGatyaPoint(), 50);
    EXPECT_FALSE(Visible("ticketBadge"));
    // The next one would cost grow points the player lacks: the dialog says so and stays.
    Tap("gatya.close");
    // 10 points against a price of 50: refused, with nothing stored and nothing deducted.
    Tap("yes");
    EXPECT_TRUE(Visible("alert"));
    EXPECT_FALSE(Prefs::HasKey("ParkData1"));
    EXPECT_EQ(Prefs::GetInt("GrowPoints"), 10);
    Tap("alert.close");
    EXPECT_TRUE(Visible("dialog"));
}

TEST_F(PerkTest, TheFiftiethPerkFillsTheStoreAndNoFurtherDrawIsOffered) {
    // Fills slots 0 to 48, leaving 49 as the only free one; n % 40 keeps the kinds within 0 to 39.
    for (int n = 0; n < 49; ++n) StorePerk(n, 0, n % 40);
    Prefs::SetInt("GrowPoints", 5000);
    EnterQuietHome();
    Tap("perkMachine");
    Tap("yes");
    EXPECT_TRUE(Prefs::HasKey("ParkData49"));
    Tap("gatya.close");
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg) << "no slot left: no new question";
    EXPECT_FALSE(Visible("dialog"));
    Tap("perkMachine");
    EXPECT_TRUE(Visible("alert")) << "the store is full";
    // 5000 - 50: one draw was paid for, and the refused tap cost nothing.
    EXPECT_EQ(Prefs::GetInt("GrowPoints"), 4950);
}

TEST_F(PerkTest, OnePerkOfAKindAcrossTheEquipSlots) {
    Prefs::SetInt("PlayerPower5", 1);  // two slots
    StorePerk(0, 1, 17);
    StorePerk(1, 2, 17);
    StorePerk(2, 0, 5);
    Prefs::SetInt("EquipPark0", 0);
    EnterQuietHome();
    Tap("character");
    ASSERT_TRUE(Visible("unitDetealWindow"));
    EXPECT_TRUE(Visible("slot1"));
    EXPECT_FALSE(Visible("slot2")) << "locked slots stay hidden";
    Tap("slot1");
    ASSERT_TRUE(Visible("parkWindow"));
    EXPECT_FALSE(Visible("unitDetealWindow"));
    // The list holds the two unequipped perks, lowest rarity first.
    ASSERT_EQ(GetState::haveParkDataList.size(), 2u);
    // Perk 2 has rarity 0 and perk 1 has rarity 2, so the list order is 2, 1. Perk 0 is left out
    // because slot 0 wears it.
    EXPECT_EQ(GetState::haveParkDataList[0].dataIndex, 2);
    Tap("perk1");  // the other kind-17 perk
    EXPECT_TRUE(Visible("alert"));
    // -1 marks an empty equip slot.
    EXPECT_EQ(Prefs::GetInt("EquipPark1"), -1);
    Tap("alert.close");
    Tap("perk0");
    EXPECT_EQ(Prefs::GetInt("EquipPark1"), 2);
    EXPECT_FALSE(Visible("parkWindow"));
    EXPECT_TRUE(Visible("unitDetealWindow")) << "back to the detail it came from";
    // Replacing the kind-17 perk of slot 0 by the other one is no duplicate.
    Tap("slot0");
    // Perks 0 and 2 are equipped by now, so the list holds only perk 1, and its first row is
    // dataIndex 1.
    Tap("perk0");
    EXPECT_EQ(Prefs::GetInt("EquipPark0"), 1);
    Tap("unit.close");
    EXPECT_FALSE(Visible("windowPlate"));
}

TEST_F(PerkTest, DiscardingAnEpicGivesAHundredAndRebuildsTheList) {
    StorePerk(0, 3, 8);
    StorePerk(1, 0, 9);
    Prefs::SetInt("GrowPoints", 7);
    EnterQuietHome();
    Tap("character");
    Tap("slot0");
    // Switches the rows from equipping to discarding; without it the tap on perk0 would equip the
    // perk.
    Tap("perk.mode");
    Tap("perk.sort");  // highest first
    EXPECT_EQ(TopRarity(), "EPIC");
    Tap("perk0");
    EXPECT_EQ(Prefs::GetInt("GrowPoints"), 107);
    EXPECT_FALSE(Prefs::HasKey("ParkData0"));
    ASSERT_EQ(GetState::haveParkDataList.size(), 1u);
    // The remaining perk keeps its storage number; slots are not renumbered after a discard.
    EXPECT_EQ(GetState::haveParkDataList[0].dataIndex, 1);
    EXPECT_EQ(SoundCount(41), 1);
    EXPECT_TRUE(Visible("parkWindow")) << "discarding keeps the list open";
}

TEST_F(PerkTest, SortingTwelvePerksShowsTheHighestRarityFirst) {
    // Rarities cycle through 0, 1, 2, 3, giving three perks of each.
    for (int n = 0; n < 12; ++n) StorePerk(n, n % 4, n);
    EnterQuietHome();
    Tap("character");
    Tap("slot0");
    EXPECT_TRUE(Shows("[perk.sort] Rarity : Low"));
    EXPECT_EQ(GetState::haveParkDataList.front().rearty, 0);
    Tap("perk.sort");
    EXPECT_TRUE(Shows("[perk.sort] Rarity : High"));
    EXPECT_EQ(Prefs::GetInt("sortNum"), 1);
    EXPECT_EQ(GetState::haveParkDataList.front().rearty, 3);
    EXPECT_EQ(TopRarity(), "EPIC");
    // Seven plates serve all twelve perks, so plates and list entries do not match one to one.
    EXPECT_EQ(SceneManager::Current()->Find<ParkWindow>()->plates.size(), 7u);
}

TEST_F(PerkTest, SwitchingModesKeepsTheSlotTheWindowWasOpenedFor) {
    // A value of 2 opens slots 0 to 2, one more than the value itself.
    Prefs::SetInt("PlayerPower5", 2);
    StorePerk(0, 0, 3);
    StorePerk(1, 0, 4);
    EnterQuietHome();
    Tap("character");
    Tap("slot2");
    Tap("perk.mode");
    // Discarding a perk of rarity 0 pays 10 points.
    EXPECT_TRUE(Shows("[perk0] 10 / growth points"));
    Tap("perk.mode");
    EXPECT_TRUE(Shows("[perk0] Equip"));
    Tap("perk1");
    EXPECT_EQ(Prefs::GetInt("EquipPark2"), 1);
    // The equipped plate takes it off again.
    Tap("slot2");
    Tap("perk.equipped");
    EXPECT_EQ(Prefs::GetInt("EquipPark2"), -1);
}
