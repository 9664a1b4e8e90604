// The owners of the player's things keep the count and the equipped slots true whatever moves,
// the points keep their caps, and the typed keys read and write what the table says.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/Prefs.h"
#include "state/Bag.h"
#include "state/GlobalParam.h"
#include "state/Points.h"
#include "state/SaveData.h"
#include "state/SaveKeys.h"

namespace {

class OwnersTest : public ::testing::Test {
protected:
    // Tests that loop over cases call this again themselves, so it has to rebuild the whole
    // starting state and not rely on a new fixture object.
    void SetUp() override {
        Prefs::UseMemory();
        GlobalParam = GlobalParamState{};
        GetState::GameDataReset();  // every carried row free, every box row empty
        GlobalParam.maxHaveItemNum = 20;
        GlobalParam.maxItemBoxNum = 10;
    }
    // Rows 0-2 carry a sword (worn), an armour (worn) and a potion; box row 0 holds an axe.
    static void Carry() {
        // Put raises the carried count for each row it fills, so the cases start from a count of
        // 3. SetEquipped takes the weapon row first and the armour row second.
        Bag::Put(0, 5, 12);
        Bag::Put(1, 60, 8);
        Bag::Put(2, 90, 1);
        Bag::SetEquipped(0, 1);
        ItemBox::Put(0, 7, 3);
    }
};

// Whatever takes an equipped row's item away takes it off; the other slot stays, and the count
// follows the rows taken and given back.
TEST_F(OwnersTest, TheEquippedSlotFollowsItsItemAndTheCountItsRows) {
    struct Case {
        const char* what;
        std::function<void()> op;
        int weapon, armour, count;
    };
    // The start is weapon 0, armour 1 and count 3. The count changes only when a row is filled or
    // freed: moving the sword to an empty box row gives 2, fetching the axe into a free row gives
    // 4, and a swap or a replacement leaves 3. A swap still takes the worn item off, because the
    // equipped slot is a row number and would otherwise point at the item that came in.
    const Case cases[] = {
        {"the worn sword is used up", [] { Bag::Free(0); }, -1, 1, 2},
        {"the worn armour is cleared away", [] { Bag::Clear(1); }, 0, -1, 2},
        {"the potion goes: nothing worn changes", [] { Bag::Free(2); }, 0, 1, 2},
        {"the worn sword becomes another item", [] { Bag::Replace(0, 6, 10); }, -1, 1, 3},
        {"a free row takes a traded item", [] { Bag::Replace(3, 6, 10); }, 0, 1, 4},
        {"the worn sword goes into an empty box row", [] { Bag::MoveToBox(0, 1); }, -1, 1, 2},
        {"the worn armour swaps with the box's axe", [] { Bag::MoveToBox(1, 0); }, 0, -1, 3},
        {"the axe comes out into a free row", [] { Bag::MoveFromBox(0, 0); }, 0, 1, 4},
        {"with the bag full, the axe swaps with the worn sword",
         [] {
             // With the capacity lowered to the 3 rows already taken there is no room for the axe,
             // so the same call that filled a free row in the case before now has to swap.
             GlobalParam.maxHaveItemNum = 3;
             Bag::MoveFromBox(0, 0);
         },
         -1, 1, 3},
        {"the worn sword breaks", [] { Bag::BreakWeapon(); }, -1, 1, 2},
        {"the worn armour breaks", [] { Bag::BreakArmour(); }, 0, -1, 2},
        {"the worn sword is taken off", [] { Bag::ToggleEquip(true, 0); }, -1, 1, 3},
        {"the potion row is worn as armour instead", [] { Bag::ToggleEquip(false, 2); }, 0, 2, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        Carry();
        c.op();
        EXPECT_EQ(Bag::Weapon(), c.weapon) << c.what;
        EXPECT_EQ(Bag::Armour(), c.armour) << c.what;
        EXPECT_EQ(GlobalParam.nowHaveItemNum, c.count) << c.what;
    }
}

TEST_F(OwnersTest, TheCountNeverGoesBelowZeroAndFreeRowsStayFree) {
    Bag::Put(4, 90, 1);
    // Row 4 is taken while the count says 0, so simply subtracting one would give -1.
    GlobalParam.nowHaveItemNum = 0;  // a count a damaged load left behind
    Bag::Free(4);
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 0);
    EXPECT_EQ(Bag::Uses(4), -1);
    EXPECT_EQ(Bag::Id(4), 90) << "a freed row's id lingers";
    // Row 4 is already free, and -1 and kRows lie outside the grid on either side; none of them
    // may lower the count or be used as an index.
    Bag::Free(4);
    Bag::Free(-1);
    Bag::Free(Bag::kRows);
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 0) << "freeing a free or missing row changes nothing";
    // Clearing goes further than freeing: Free leaves the id 90 in the row, Clear also sets it to
    // -1.
    Bag::Clear(4);
    EXPECT_EQ(Bag::Id(4), -1) << "a cleared row loses its id too";

    // Add returns the row it filled, or -1 if none is free. Row 4 was cleared above, so the rows
    // are handed out from 0 upwards without a gap and the count ends at kRows.
    for (int i = 0; i < Bag::kRows; ++i) EXPECT_EQ(Bag::Add(90, 1), i);
    EXPECT_EQ(Bag::Add(90, 1), -1) << "no row left";
    EXPECT_EQ(GlobalParam.nowHaveItemNum, Bag::kRows);
}

// A worn item at 0 uses wears to -1 (its row then reads as free) and still counts out once.
TEST_F(OwnersTest, EquipmentWornOutBreaksAndIsStoredTakenOff) {
    Bag::Put(3, 5, 1);
    Bag::Put(4, 5, 0);
    Bag::SetEquipped(3, -1);
    // Stores the slot as well, so that the -1 read back below shows BreakWeapon updating the key
    // and not just the value in memory.
    Keys::MainWeaponID.Set(3);
    // Wear takes one use and returns true when the item is worn out: here 1 drops to 0.
    EXPECT_TRUE(Bag::Wear(3));
    Bag::BreakWeapon();
    EXPECT_EQ(Bag::Weapon(), -1);
    EXPECT_EQ(Keys::MainWeaponID.Get(), -1);
    EXPECT_FALSE(Bag::Holds(3));
    // Two items were put in and one broke; the one in row 4 is left.
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 1);

    Bag::SetEquipped(4, -1);
    // Starting from 0 uses, wearing gives -1, which is also the mark of a free row. BreakWeapon
    // must still take this item off the count, from 1 to 0, although its row already looks free.
    EXPECT_TRUE(Bag::Wear(4));
    EXPECT_EQ(Bag::Uses(4), -1);
    Bag::BreakWeapon();
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 0);
}

TEST_F(OwnersTest, AStaleEquippedSlotIsTakenOffInMemoryAndInTheStore) {
    struct Case {
        const char* what;
        int slot;
        bool kept;
    };
    // A worn row is kept only while it has uses left. Row 5 still holds an item but at 0 uses, so
    // it is taken off just like a free row; -1 means nothing is worn and stays as it is.
    const Case cases[] = {
        {"a row that holds a sword", 0, true},      {"a row used up to 0", 5, false}, {"a free row", 6, false},
        {"a row past the grid", Bag::kRows, false}, {"nothing worn", -1, true},
    };
    for (const Case& c : cases) {
        SetUp();
        Bag::Put(0, 5, 12);
        Bag::Put(5, 5, 0);
        // The same row goes in as weapon and as armour, and row 0 is kept for both, so what
        // decides is the state of the row and not the kind of item in it.
        Bag::SetEquipped(c.slot, c.slot);
        Keys::MainWeaponID.Set(c.slot);
        Keys::MainArmerID.Set(c.slot);
        Bag::DropStaleEquipment();
        const int expected = c.kept ? c.slot : -1;
        EXPECT_EQ(Bag::Weapon(), expected) << c.what;
        EXPECT_EQ(Bag::Armour(), expected) << c.what;
        EXPECT_EQ(Keys::MainWeaponID.Get(), expected) << c.what;
        EXPECT_EQ(Keys::MainArmerID.Get(), expected) << c.what;
    }
}

TEST_F(OwnersTest, KeptPutsStoreTheRowAtOnce) {
    // No save is called here: the row text, the recipe mark and the count must all be in place as
    // soon as PutKept returns.
    Bag::PutKept(2, 5, 12);
    EXPECT_EQ(Keys::HaveItem[2].Get(), "5:12:");
    EXPECT_EQ(Keys::ItemResipi[5].Get(), 1);
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 1);
    ItemBox::PutKept(3, 7, 4);
    EXPECT_EQ(Keys::ItemBox_ItemID[3].Get(), 7);
    EXPECT_EQ(Keys::ItemBox_ItemUseNum[3].Get(), 4);
    EXPECT_EQ(ItemBox::FirstEmpty(), 0);
    // Fills rows 0 to 2 in front of the taken row 3, so the first empty row becomes 4. With the
    // capacity then cut to 4, rows 0 to 3 are all taken and there is nothing to offer.
    for (int i = 0; i < 3; ++i) ItemBox::Put(i, 7, 1);
    EXPECT_EQ(ItemBox::FirstEmpty(), 4);
    GlobalParam.maxItemBoxNum = 4;
    EXPECT_EQ(ItemBox::FirstEmpty(), -1) << "rows past the capacity are not offered";
}

TEST_F(OwnersTest, PointsSaturateAtTheirCaps) {
    struct Case {
        const char* what;
        std::function<void()> op;
        std::function<int()> read;
        int expected;
    };
    const Case cases[] = {
        {"grow points stop at INT_MAX",
         [] {
             // Only 5 of the 100 points fit. The limit has to be applied before the sum is formed,
             // since adding first would overflow a signed int.
             Keys::GrowPoints.Set(INT_MAX - 5);
             Points::AddGrow(100);
         },
         Points::Grow, INT_MAX},
        {"grow points are spent",
         [] {
             Keys::GrowPoints.Set(300);
             Points::SpendGrow(120);
         },
         Points::Grow, 180},
        {"special points stop at INT_MAX",
         [] {
             Keys::SpecialPoints.Set(INT_MAX - 1);
             Points::AddSpecial(30);
         },
         Points::Special, INT_MAX},
        {"special points are spent",
         [] {
             Points::SetSpecial(50);
             Points::SpendSpecial(20);
         },
         Points::Special, 30},
        {"tickets stop at the count cap",
         [] {
             // Tickets have a lower cap than the int range: one of the three added fits and the
             // other two are lost.
             Keys::ParkGatyaTcikets.Set(SaveKeys::kMaxCount - 1);
             Points::AddTickets(3);
         },
         Points::Tickets, SaveKeys::kMaxCount},
        {"a ticket is spent",
         [] {
             Points::AddTickets(2);
             Points::SpendTicket();
         },
         Points::Tickets, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        c.op();
        EXPECT_EQ(c.read(), c.expected) << c.what;
        // A value past its cap would be written without complaint here but turned down when the
        // store is next opened, so the stored result is run through the same table.
        EXPECT_TRUE(SaveKeys::Validate(Prefs::All()).empty()) << c.what << ": the store stays one the open check admits";
    }
}

// The accessors name the table's keys and read an absent key, or one of another type, as its
// default; the open check refuses what the table refuses and keeps the problems it found.
TEST_F(OwnersTest, TypedKeysAndTheOpenCheck) {
    EXPECT_EQ(Keys::HaveItem[7].Name(), "HaveItem7");
    EXPECT_EQ(Keys::PlayerHP.Name(), "PlayerHP");
    EXPECT_EQ(Keys::PlayerHP.Get(), 0);
    EXPECT_EQ(Keys::PlayerHP.Get(42), 42) << "a call site's own default";
    Prefs::SetString("PlayerHP", "7");
    EXPECT_EQ(Keys::PlayerHP.Get(), 0) << "text where an int belongs reads as the default";
    EXPECT_EQ(Keys::BGMVol.Get(), 0.0f);
    // Writes through the typed key and reads through plain Prefs, which shows that both use the
    // same name and the same type.
    Keys::BGMVol.Set(90.0f);
    EXPECT_EQ(Prefs::GetFloat("BGMVol"), 90.0f);
    Keys::ParkData[3].Set("0:0:0:1:-1:0:");
    EXPECT_TRUE(Keys::ParkData[3].Has());
    Keys::ParkData[3].Delete();
    EXPECT_FALSE(Prefs::HasKey("ParkData3"));

    std::vector<SaveKeys::Problem> kept;
    Prefs::OpenOptions open;
    // The check keeps pointers to open and kept, so both must outlive it, and what is added to
    // open later still counts.
    const Prefs::OpenCheck check = SaveKeys::OpenCheck(&open, &kept);
    std::string why;
    // A newly made Value is the int 0, which the table allows for AreaID, while the -2 used below
    // is refused.
    EXPECT_TRUE(check({{"AreaID", Prefs::Value{}}}, why)) << why;
    EXPECT_TRUE(kept.empty());
    Prefs::Value bad;
    bad.i = -2;
    EXPECT_FALSE(check({{"AreaID", bad}}, why));
    EXPECT_NE(why.find("\"AreaID\""), std::string::npos) << why;
    ASSERT_EQ(kept.size(), 1u);
    // Added after the check was made, and the next call passes no keys at all, so the refusal can
    // come only from this damaged row, read at the time of the call.
    open.damagedRows.push_back({"PlayerHP", "an integer wider than 32 bits"});
    EXPECT_FALSE(check({}, why)) << "damaged rows handed to Prefs::Open are checked too";
    EXPECT_NE(why.find("\"PlayerHP\""), std::string::npos) << why;
    EXPECT_FALSE(SaveKeys::OpenCheck()({{"AreaID", bad}}, why)) << "without options, the same table";
}

}  // namespace
