/*
 * Checks how the carried rows and the box rows of GlobalParam travel to and from the key store
 * behind Prefs. A carried row is stored as one text of the form "id:uses:", a box row as two
 * separate ints, and storing an item also sets its ItemResipi key to 1. The usual path is to fill
 * rows in memory, save, change the store or the grid, load again and compare both sides. The rows
 * have to be reset before an item can be taken, because a row counts as free by its uses being -1
 * and not by being zero. The last tests cover the saving that Prefs::Commit sets off by itself,
 * which writes only what changed and stops once the stored bag was deleted or the store replaced.
 */
#include "state/ItemState.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Prefs.h"
#include "state/GlobalParam.h"
#include "state/SaveData.h"

namespace {

class ItemStateTest : public ::testing::Test {
protected:
    // Each test gets its own empty memory store, so no keys survive from the test before. The
    // capacities stay below the size of the grids, 20 carried rows in use out of 30, which lets
    // tests tell the rows in use from those above them.
    void SetUp() override {
        Prefs::UseMemory();
        GlobalParam = GlobalParamState{};
        GetState::GameDataReset();  // every carried row (-1, -1), every box row (0, 0)
        GlobalParam.maxHaveItemNum = 20;
        GlobalParam.maxItemBoxNum = 10;
    }

    static std::string Have(int n) { return "HaveItem" + std::to_string(n); }
    // Returns nullopt for an absent key, so that a test can tell a deleted row from one stored
    // with text that does not parse.
    static std::optional<std::string> Stored(int n) {
        if (!Prefs::HasKey(Have(n))) return std::nullopt;
        return Prefs::GetString(Have(n));
    }
    static void Row(int n, int id, int uses) {
        GlobalParam.itemData[n][0] = id;
        GlobalParam.itemData[n][1] = uses;
    }
    static void ExpectRow(int n, int id, int uses) {
        EXPECT_EQ(GlobalParam.itemData[n][0], id) << "row " << n;
        EXPECT_EQ(GlobalParam.itemData[n][1], uses) << "row " << n;
    }
};

TEST_F(ItemStateTest, StoredSlotRoundTripsAndMarksTheRecipe) {
    struct Case {
        int id, uses, slot;
        const char* text;
    };
    const Case cases[] = {
        {7, 1, 0, "7:1:"},
        {12, 0, 5, "12:0:"},  // broken weapon: 0 uses is still an item
        {116, 250, 29, "116:250:"},
    };
    // Each case uses its own slot and id. Id 12 with 0 uses must come back as (12, 0): running out
    // of uses does not make a stored row empty, only -1 uses does.
    for (const Case& c : cases) {
        GetState::SetItemData(c.id, c.uses, c.slot);
        EXPECT_EQ(Stored(c.slot), std::optional<std::string>(c.text));
        EXPECT_EQ(Prefs::GetInt("ItemResipi" + std::to_string(c.id)), 1);
        const std::array<int, 2> back = GetState::GetItemData(c.slot);
        EXPECT_EQ(back[0], c.id) << c.text;
        EXPECT_EQ(back[1], c.uses) << c.text;
    }
}

TEST_F(ItemStateTest, StoredTextParsing) {
    struct Case {
        std::optional<std::string> text;
        int id, uses;
    };
    // A text is accepted when the colons cut it into exactly three parts and the first two are
    // plain ints: "7:1:" gives "7", "1" and an empty tail. Anything else reads as (0, 0) as a
    // whole, so a good id is not kept beside a bad second part. Note that (0, 0) differs from the
    // free row (-1, -1).
    const Case cases[] = {
        {std::string("7:1:"), 7, 1},   {std::string("-3:-1:"), -3, -1},
        {std::string(":5:"), -1, 5},  // empty number reads -1
        {std::string("7::"), 7, -1},   {std::string("7:1:tail"), 7, 1},  // third part is not read
        {std::string("7:1"), 0, 0},  // two parts
        {std::string("7:1:2:"), 0, 0},  // four parts
        {std::string(""), 0, 0},       {std::string("x:1:"), 0, 0},  // not a number
        {std::string(" 7:1:"), 0, 0},  {std::string("99999999999:1:"), 0, 0},  // out of int range
        {std::nullopt, 0, 0},  // absent key
    };
    for (const Case& c : cases) {
        // The key is removed first because the absent case writes nothing; without this it would
        // read the text of the case before it.
        Prefs::DeleteKey(Have(4));
        if (c.text) Prefs::SetString(Have(4), *c.text);
        const std::array<int, 2> got = GetState::GetItemData(4);
        EXPECT_EQ(got[0], c.id) << (c.text ? *c.text : "<absent>");
        EXPECT_EQ(got[1], c.uses) << (c.text ? *c.text : "<absent>");
    }
}

TEST_F(ItemStateTest, MalformedStoredSlotLoadsAsBareHandAndCountsAsOccupied) {
    Prefs::SetString(Have(0), "7:1:");
    Prefs::SetString(Have(1), "7:1");
    Prefs::SetString(Have(3), "");
    Row(2, 9, 9);  // no key: becomes empty

    // Loading treats the two kinds of missing data differently: a row without a key becomes the
    // free row (-1, -1), while a key with unreadable text becomes (0, 0).
    GetState::LoadhaveItemData();

    ExpectRow(0, 7, 1);
    ExpectRow(1, 0, 0);
    ExpectRow(2, -1, -1);
    ExpectRow(3, 0, 0);
    // Rows 0, 1 and 3 are counted. Row 1 holds no real item, but its uses are 0 and not -1, so it
    // takes up a place in the bag.
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 3);
}

TEST_F(ItemStateTest, RemovedItemKeepsItsIdButSavesAndLoadsAsEmpty) {
    GetState::GetItem(7, 1);
    GetState::GetItem(15, 40);
    GetState::SaveHaveItems();
    ASSERT_EQ(Stored(0), std::optional<std::string>("7:1:"));

    // Only the uses drop to -1; the id stays 7 in memory. Code that looks at the id alone would
    // still see an item here.
    Row(0, 7, -1);  // used up
    EXPECT_EQ(GlobalParam.itemData[0][0], 7);
    // Saving has to delete the key of a freed row and not just skip it, or the "7:1:" written by
    // the first save would bring the item back at the next load.
    GetState::SaveHaveItems();
    EXPECT_FALSE(Prefs::HasKey(Have(0)));
    EXPECT_EQ(Stored(1), std::optional<std::string>("15:40:"));

    GetState::LoadhaveItemData();
    // The lingering id 7 is gone after the load, since the row is rebuilt from an absent key.
    ExpectRow(0, -1, -1);
    ExpectRow(1, 15, 40);
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 1);
}

TEST_F(ItemStateTest, SavingCarriedItemsCoversEveryRowAndSkipsNonItems) {
    Prefs::SetString(Have(26), "3:1:");  // stale key of a row that is now free
    // Rows 2 and 3 have ordinary uses, 5 and 4, so it is their ids 0 and -1 that keep them out of
    // the store.
    Row(2, 0, 5);  // the bare hand is never stored
    Row(3, -1, 4);
    Row(25, 8, 2);  // beyond the capacity in use, still stored

    // The save walks the whole grid and not just the 20 rows in use. That is why row 25 is written
    // and the old key of row 26 is removed.
    GetState::SaveHaveItems();

    EXPECT_FALSE(Prefs::HasKey(Have(2)));
    EXPECT_FALSE(Prefs::HasKey(Have(3)));
    EXPECT_EQ(Stored(25), std::optional<std::string>("8:2:"));
    EXPECT_FALSE(Prefs::HasKey(Have(26)));
    // A skipped row must not mark a recipe either, so id 0 leaves no key behind.
    EXPECT_FALSE(Prefs::HasKey("ItemResipi0"));
}

TEST_F(ItemStateTest, TakingAnItemFillsTheFirstFreeRow) {
    Row(0, 4, 1);
    Row(1, 9, -1);  // freed slot with a lingering id
    Row(2, 5, 1);
    GlobalParam.nowHaveItemNum = 2;

    // Row 1 is chosen by its uses of -1 although its id still reads 9, and both values are
    // overwritten. Rows 0 to 2 are then taken, so the next item lands in row 3 and the count goes
    // 2, 3, 4.
    GetState::GetItem(11, 1);
    ExpectRow(1, 11, 1);
    GetState::GetItem(12, 30);
    ExpectRow(3, 12, 30);
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 4);
}

TEST_F(ItemStateTest, TakingAnItemWithNoFreeRowChangesNothing) {
    // Before the first reset every row is (0, 0), which is occupied.
    GlobalParam = GlobalParamState{};
    // All rows have 0 uses here, so the search for -1 finds none; the item is dropped and the
    // count must not rise.
    GetState::GetItem(7, 1);
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 0);
    for (int i = 0; i < 30; ++i) ExpectRow(i, 0, 0);
}

TEST_F(ItemStateTest, RaisingTheCapacityExposesRowsForTheNextLoad) {
    // Stores ids 100 to 121 in slots 0 to 21, two more than the capacity of 20, so the first load
    // leaves slots 20 and 21 in the store only.
    for (int i = 0; i < 22; ++i) GetState::SetItemData(100 + i, 1, i);
    GetState::LoadhaveItemData();
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 20);
    ExpectRow(19, 119, 1);
    ExpectRow(20, -1, -1);  // above the capacity: left as the reset made it
    Row(23, 5, 5);  // stale memory in a row without a key

    GlobalParam.maxHaveItemNum = 25;
    // The second load reads rows 0 to 24. It picks up ids 120 and 121, which were still stored,
    // and clears row 23, whose (5, 5) has no key behind it. The count is made anew as 22 and not
    // added to the earlier 20.
    GetState::LoadhaveItemData();
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 22);
    ExpectRow(20, 120, 1);
    ExpectRow(21, 121, 1);
    ExpectRow(22, -1, -1);
    ExpectRow(23, -1, -1);
    ExpectRow(24, -1, -1);
}

TEST_F(ItemStateTest, DeletingCarriedItemsKeepsTheGridAndUnequips) {
    GetState::GetItem(7, 1);
    GetState::GetItem(15, 40);
    GetState::SaveHaveItems();
    Prefs::SetInt("MainWeaponID", 1);
    Prefs::SetInt("MainArmerID", 0);

    // Works on the store alone: the row keys go and both equipped slots are stored as -1, while
    // the rows in memory and their count stay as they were.
    GetState::DellethaveItemData();

    EXPECT_FALSE(Prefs::HasKey(Have(0)));
    EXPECT_FALSE(Prefs::HasKey(Have(1)));
    EXPECT_EQ(Prefs::GetInt("MainWeaponID"), -1);
    EXPECT_EQ(Prefs::GetInt("MainArmerID"), -1);
    ExpectRow(0, 7, 1);
    ExpectRow(1, 15, 40);
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 2);
}

TEST_F(ItemStateTest, ItemBoxRoundTripsWithinItsCapacity) {
    GlobalParam.itemBoxData[0][0] = 40;
    GlobalParam.itemBoxData[0][1] = 2;
    GlobalParam.itemBoxData[3][0] = 0;  // the bare hand cannot be boxed: an empty slot
    GlobalParam.itemBoxData[3][1] = 9;
    GlobalParam.itemBoxData[9][0] = 12;
    GlobalParam.itemBoxData[9][1] = 0;
    GlobalParam.itemBoxData[10][0] = 50;  // beyond the capacity in use
    GlobalParam.itemBoxData[10][1] = 1;

    // Unlike the carried rows, an empty box row is stored as id 0 and uses 0 and not by a missing
    // key. Row 3 has id 0, so its 9 uses are stored as 0. Only rows 0 to 9 are written, since the
    // capacity is 10.
    GetState::SaveItemBoxData();

    EXPECT_EQ(Prefs::GetInt("ItemBox_ItemID0"), 40);
    EXPECT_EQ(Prefs::GetInt("ItemBox_ItemUseNum0"), 2);
    ASSERT_TRUE(Prefs::HasKey("ItemBox_ItemID3"));
    EXPECT_EQ(Prefs::GetInt("ItemBox_ItemID3"), 0);
    EXPECT_EQ(Prefs::GetInt("ItemBox_ItemUseNum3"), 0);
    EXPECT_EQ(Prefs::GetInt("ItemBox_ItemID9"), 12);
    EXPECT_FALSE(Prefs::HasKey("ItemBox_ItemID10"));
    EXPECT_EQ(Prefs::GetInt("ItemResipi40"), 1);
    EXPECT_EQ(Prefs::GetInt("ItemResipi12"), 1);
    EXPECT_FALSE(Prefs::HasKey("ItemResipi0"));

    // Slot 5 was saved as an empty row, so its id is 0; the load must ignore the 7 and give 0
    // uses.
    Prefs::SetInt("ItemBox_ItemUseNum5", 7);  // uses without an item: still empty
    // The value -5 occurs nowhere in the store, so a row that still holds it after the load was
    // not read.
    for (auto& row : GlobalParam.itemBoxData) row[0] = row[1] = -5;
    GetState::LoadItemBoxData();

    EXPECT_EQ(GlobalParam.itemBoxData[0][0], 40);
    EXPECT_EQ(GlobalParam.itemBoxData[0][1], 2);
    EXPECT_EQ(GlobalParam.itemBoxData[3][0], 0);
    EXPECT_EQ(GlobalParam.itemBoxData[3][1], 0);
    EXPECT_EQ(GlobalParam.itemBoxData[5][1], 0);
    EXPECT_EQ(GlobalParam.itemBoxData[9][0], 12);
    EXPECT_EQ(GlobalParam.itemBoxData[9][1], 0);
    EXPECT_EQ(GlobalParam.itemBoxData[10][0], -5);  // not read
}

// Saving again skips the rows it wrote unchanged; a key someone else wrote or deleted since then
// (or a wider box) must be written again all the same.
TEST_F(ItemStateTest, SavingAgainRestoresKeysChangedSinceTheLastSave) {
    struct Case {
        const char* name;
        std::function<void()> meddle;
        const char* key;
        std::optional<Prefs::Value> expected;
    };
    // Builds the stored form of a text value; the type has to be set, because the comparison below
    // covers the whole Prefs::Value and not just its text.
    auto text = [](const char* s) {
        Prefs::Value v;
        v.type = Prefs::Type::String;
        v.s = s;
        return std::optional<Prefs::Value>(v);
    };
    // Leaves the type alone, since a newly made Value already stands for an int.
    auto number = [](int i) {
        Prefs::Value v;
        v.i = i;
        return std::optional<Prefs::Value>(v);
    };
    // The first save writes carried row 2 as "7:3:" and box row 1 as id 40 with 4 uses. Each case
    // then disturbs one thing, and the expected value is what the second save must leave under the
    // key. Widening the box from 10 to 12 brings rows 10 and 11 into use; they were never written,
    // so row 11 must now appear as 0.
    const Case cases[] = {
        {"carried row overwritten", [] { Prefs::SetString("HaveItem2", "9:9:"); }, "HaveItem2", text("7:3:")},
        {"carried row deleted", [] { Prefs::DeleteKey("HaveItem2"); }, "HaveItem2", text("7:3:")},
        {"empty carried row written", [] { Prefs::SetString("HaveItem4", "5:1:"); }, "HaveItem4", std::nullopt},
        {"carried recipe deleted", [] { Prefs::DeleteKey("ItemResipi7"); }, "ItemResipi7", number(1)},
        {"box row overwritten", [] { Prefs::SetInt("ItemBox_ItemUseNum1", 8); }, "ItemBox_ItemUseNum1", number(4)},
        {"empty box row deleted", [] { Prefs::DeleteKey("ItemBox_ItemID6"); }, "ItemBox_ItemID6", number(0)},
        {"box recipe deleted", [] { Prefs::DeleteKey("ItemResipi40"); }, "ItemResipi40", number(1)},
        {"box widened", [] { GlobalParam.maxItemBoxNum = 12; }, "ItemBox_ItemID11", number(0)},
        {"store wiped", [] { Prefs::DeleteAll(); }, "HaveItem2", text("7:3:")},
    };
    for (const Case& c : cases) {
        // Run by hand for each case: the loop is one single test, and both the store and the
        // widened box capacity would otherwise carry over into the next case.
        SetUp();
        Row(2, 7, 3);
        GlobalParam.itemBoxData[1][0] = 40;
        GlobalParam.itemBoxData[1][1] = 4;
        GetState::SaveHaveItems();
        GetState::SaveItemBoxData();
        c.meddle();
        // The rows in memory have not changed since the first save, so a save that compared only
        // against what it wrote last time would skip them and leave the disturbed key as it is.
        GetState::SaveHaveItems();
        GetState::SaveItemBoxData();
        EXPECT_EQ(Prefs::Get(c.key), c.expected) << c.name;
    }
}

TEST_F(ItemStateTest, CapacitiesBeyondTheGridsAreNotRead) {
    // Both capacities are larger than their grids, so each loop over rows must stop at the grid's
    // end and not at 40. Row 29 is the last carried row and has to be loaded still, while no box
    // key with index 20 may appear.
    GlobalParam.maxHaveItemNum = 40;
    GlobalParam.maxItemBoxNum = 40;
    GetState::SetItemData(7, 1, 29);
    GetState::LoadhaveItemData();
    GetState::SaveItemBoxData();
    GetState::LoadItemBoxData();
    GetState::DellethaveItemData();
    ExpectRow(29, 7, 1);
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 1);
    EXPECT_FALSE(Prefs::HasKey("ItemBox_ItemID20"));
}

}  // namespace

// Every commit stores what the player keeps when it changed since it was stored or loaded, and
// nothing while the store does not hold it on purpose (a death, a wiped or replaced store).
TEST_F(ItemStateTest, WhatIsKeptIsStoredByTheCommitAfterItChanged) {
    // A case changes the state after a finished save, lists the keys to look at afterwards, and
    // says whether the automatic save had anything to write.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::pair<const char*, std::string>> stored;  // key, value ("" = absent)
        bool writes;  // anything at all was written besides the change itself
    };
    // The starting point is row 3 stored as "1:2:", LIFE 90 and stamina 80. While LIFE is 0
    // neither LIFE, stamina nor bleeding is stored, so the earlier 90 and 80 stay. Where the
    // stored bag was deleted, the store wiped or another store put in, row 5 is filled in memory
    // and must still not reach the store.
    const Case cases[] = {
        {"nothing changed", [] {}, {{"HaveItem3", "1:2:"}}, false},
        {"another key written", [] { Prefs::SetInt("GrowPoints", 12); }, {{"HaveItem3", "1:2:"}}, false},
        {"a carried row taken", [] { Row(4, 2, 1); }, {{"HaveItem4", "2:1:"}, {"ItemResipi2", "1"}}, true},
        {"a carried row freed", [] { Row(3, 1, -1); }, {{"HaveItem3", ""}}, true},
        {"a box row filled",
         [] { GlobalParam.itemBoxData[2][0] = 7, GlobalParam.itemBoxData[2][1] = 3; },
         {{"ItemBox_ItemID2", "7"}, {"ItemBox_ItemUseNum2", "3"}},
         true},
        {"a slot equipped", [] { GlobalParam.mainWeaponID = 3; }, {{"MainWeaponID", "3"}, {"MainArmerID", "-1"}}, true},
        {"LIFE and stamina changed",
         [] { GlobalParam.PlayerHP = 40, GlobalParam.PlayerHangryNum = 30; },
         {{"PlayerHP", "40"}, {"PlayerHangryNum", "30"}},
         true},
        {"LIFE at 0",
         [] { GlobalParam.PlayerHP = 0, GlobalParam.PlayerHangryNum = 10; },
         {{"PlayerHP", "90"}, {"PlayerHangryNum", "80"}},
         false},
        {"bleeding started",
         [] { GlobalParam.bloodStateFlg = true, GlobalParam.bloodRecoverPar = 15; },
         {{"BloodStateFlg", "1"}, {"BloodRecoverPar", "15"}},
         true},
        {"bleeding at LIFE 0", [] { GlobalParam.bloodStateFlg = true, GlobalParam.PlayerHP = 0; }, {{"BloodStateFlg", "0"}}, false},
        {"bleeding after the run ended in a death",
         [] {
             // Once the result of a run is saved, bleeding that starts later stays out of the
             // store although LIFE is still 90.
             GetState::SaveResultData();
             GlobalParam.bloodStateFlg = true;
         },
         {{"BloodStateFlg", "0"}},
         false},
        {"the stored bag deleted at a death",
         [] {
             // Deleting the stored bag also stops the automatic saving of rows and equipped slots.
             // Otherwise the next commit would write back the items the death has just taken away.
             GetState::DellethaveItemData();
             Row(5, 2, 1);
             GlobalParam.mainWeaponID = 3;
         },
         {{"HaveItem3", ""}, {"HaveItem5", ""}, {"MainWeaponID", "-1"}},
         false},
        {"the store wiped", [] { Prefs::DeleteAll(), Row(5, 2, 1); }, {{"HaveItem3", ""}, {"HaveItem5", ""}}, false},
        {"another store", [] { Prefs::UseMemory(), Row(5, 2, 1); }, {{"HaveItem3", ""}, {"HaveItem5", ""}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::UseMemory();
        GlobalParam.PlayerHP = 90;
        GlobalParam.PlayerHangryNum = 80;
        GlobalParam.mainWeaponID = GlobalParam.mainArmerID = -1;
        GetState::GameDataReset();
        Row(3, 1, 2);
        GlobalParam.itemBoxData[1][0] = 5;
        GlobalParam.itemBoxData[1][1] = 1;
        // The full save and the commit leave the store level with memory and nothing pending, so
        // whatever is pending later comes from the case itself.
        GetState::SaveState(SaveScope::WithoutRoom);
        Prefs::Commit();
        c.change();
        // Some cases write to Prefs themselves. Pending changes then say nothing about what
        // SaveItemsIfChanged did, so the check on writes is left out and only the stored values
        // are compared.
        const bool changedByHand = Prefs::HasPendingChanges();
        GetState::SaveItemsIfChanged();
        if (!changedByHand) {
            EXPECT_EQ(Prefs::HasPendingChanges(), c.writes);
        }
        for (const auto& [key, value] : c.stored) {
            const std::optional<Prefs::Value> v = Prefs::Get(key);
            // Brings both kinds of value to text for the comparison: an absent key becomes "", a
            // string stays as it is, and an int such as 40 becomes "40".
            const std::string got = !v ? "" : v->type == Prefs::Type::String ? v->s : std::to_string(v->i);
            EXPECT_EQ(got, value) << key;
        }
        Prefs::Commit();
    }
}

// A loaded bag is stored once in the form a save writes it, then only when it changes; a load
// after a wipe holds the store again.
TEST_F(ItemStateTest, ALoadIsStoredOnceThenOnlyOnChange) {
    Prefs::SetString(Have(2), "4:1:");
    GetState::LoadhaveItemData();
    GetState::LoadItemBoxData();
    // The commit itself stores the loaded bag. The key for row 2 was set by hand, so its recipe
    // mark and the zeros of the free box rows are still lacking and get written now.
    Prefs::Commit();
    EXPECT_EQ(Prefs::GetInt("ItemResipi4"), 1);
    EXPECT_TRUE(Prefs::HasKey("ItemBox_ItemID0")) << "a free box row is stored as 0";
    // Nothing changed since that commit, so this call must find no work; a load that kept counting
    // as a change would cause a write at every commit.
    GetState::SaveItemsIfChanged();
    EXPECT_FALSE(Prefs::HasPendingChanges());
    Prefs::DeleteAll();
    Prefs::SetString(Have(0), "9:1:");
    // The wipe stopped the automatic saving and this load starts it again. The next commit can
    // therefore store row 1, which was changed in memory only, while slot 2 stays absent because
    // its key went with the wipe.
    GetState::LoadhaveItemData();
    Row(1, 2, 1);
    Prefs::Commit();
    EXPECT_EQ(Stored(0), std::optional<std::string>("9:1:"));
    EXPECT_EQ(Stored(1), std::optional<std::string>("2:1:"));
    EXPECT_EQ(Stored(2), std::nullopt);
}
