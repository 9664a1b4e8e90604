/*
 * Checks the perk records kept in the store under ParkData0 to ParkData49, each a text of six ints
 * that are all closed by a colon, and the four EquipPark keys that name the slot worn in each
 * place. Most tests write the texts directly, call GetState and compare the parsed record, the
 * shared list haveParkDataList or the totals in GlobalParam.playerPower. The list and the totals
 * are rebuilt on request, so a test has to set up the store and the equipped slots before it asks
 * for them. The last tests cover prices and highest levels, which are worked out from counters in
 * the same store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Prefs.h"
#include "state/GlobalParam.h"
#include "state/ParkState.h"

namespace {

using Record = std::array<int, 6>;

class ParkStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::UseMemory();
        GlobalParam = GlobalParamState{};
        // The list is shared state outside GlobalParam, so resetting the record does not empty it.
        GetState::haveParkDataList.clear();
    }

    static void Store(int n, const std::string& text) { Prefs::SetString("ParkData" + std::to_string(n), text); }
    static void Equip(int e, int n) { Prefs::SetInt("EquipPark" + std::to_string(e), n); }
    // Writes -1, meaning nothing worn, to all four places, so that the result does not hang on
    // what an absent key reads as.
    static void UnequipAll() {
        for (int e = 0; e < 4; ++e) Equip(e, -1);
    }
};

TEST_F(ParkStateTest, StoredTextReadsBack) {
    struct Case {
        const char* text;
        Record expected;
    };
    const Record zeros = {0, 0, 0, 0, 0, 0};
    // A record is taken whole or not at all: there must be exactly six values with a colon after
    // the last one, and a single bad value turns all six to 0. Only an empty value between colons
    // is let through, as -1.
    const Case cases[] = {
        {"0:5:5:12:-1:0:", {0, 5, 5, 12, -1, 0}},
        {"2:17:17:53:9:-3:", {2, 17, 17, 53, 9, -3}},
        {"1::3:4:5:6:", {1, -1, 3, 4, 5, 6}},  // an empty value reads as -1
        {"1:2:3", zeros},
        {"1:2:3:4:5:6", zeros},  // no closing ':'
        {"1:2:3:4:5:6:7:", zeros},  // seven values
        {"", zeros},
        {"1:x:3:4:5:6:", zeros},  // not a number
        {"1:2:3:4:5:99999999999:", zeros},
    };
    for (const Case& c : cases) {
        Store(3, c.text);
        EXPECT_EQ(GetState::GetParkData(3), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(GetState::GetParkData(4), zeros) << "absent slot";
}

TEST_F(ParkStateTest, WritingStoresTheTextAndReturnsTheSlot) {
    const Record perk = {2, 17, 17, 53, 9, -3};
    EXPECT_EQ(GetState::SetGetItemData(perk, 5), 5);
    EXPECT_EQ(Prefs::GetString("ParkData5"), "2:17:17:53:9:-3:");
    EXPECT_EQ(GetState::GetParkData(5), perk);

    // -1 takes the first free slot, skipping taken ones.
    Store(0, "0:0:0:1:-1:0:");
    // Slots 0 and 5 are taken, so -1 picks slot 1, and the next free one is 2 and not 6.
    EXPECT_EQ(GetState::SetGetItemData({0, 5, 5, 12, -1, 0}, -1), 1);
    EXPECT_EQ(Prefs::GetString("ParkData1"), "0:5:5:12:-1:0:");
    EXPECT_EQ(GetState::GetParkIndex(), 2);
}

TEST_F(ParkStateTest, FullStoreHasNoFreeSlotAndRefusesAnotherPerk) {
    for (int n = 0; n < 50; ++n) Store(n, "0:0:0:1:-1:0:");
    EXPECT_EQ(GetState::GetParkIndex(), -1);
    // With slots 0 to 49 taken, the failed search returns -1. That must be passed on as the result
    // and not used to build a key name, and index 50 is refused for the same reason.
    EXPECT_EQ(GetState::SetGetItemData({1, 1, 1, 1, -1, 0}, -1), -1);
    EXPECT_FALSE(Prefs::HasKey("ParkData-1"));
    EXPECT_EQ(GetState::SetGetItemData({1, 1, 1, 1, -1, 0}, 50), -1);
    EXPECT_FALSE(Prefs::HasKey("ParkData50"));

    Prefs::DeleteKey("ParkData49");
    EXPECT_EQ(GetState::GetParkIndex(), 49);
}

TEST_F(ParkStateTest, UnequippedListSkipsEquippedAndFreeSlots) {
    Store(0, "0:4:4:12:-1:0:");
    Store(1, "3:0:0:40:9:-2:");
    Store(3, "1:9:9:10:2:-1:");
    Store(7, "2:17:17:53:9:-3:");
    Store(49, "1:13:13:-8:22:3:");
    UnequipAll();
    // Slots 7 and 1 are worn, which leaves 0, 3 and 49 of the five stored ones, listed in slot
    // order.
    Equip(0, 7);
    Equip(2, 1);
    // The old entry must vanish, which shows that the list is emptied before it is filled and not
    // added to.
    GetState::haveParkDataList.emplace_back(0, 0, 0, 0, 0, 0, 30);  // stale entry

    GetState::GetParkDataList();
    const auto& list = GetState::haveParkDataList;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].dataIndex, 0);
    EXPECT_EQ(list[1].dataIndex, 3);
    EXPECT_EQ(list[2].dataIndex, 49);
    // Slot 49 holds "1:13:13:-8:22:3:", and the fields take the six values in the order of the
    // text.
    const ParkDataList& p = list[2];
    EXPECT_EQ(p.rearty, 1);
    EXPECT_EQ(p.parkID, 13);
    EXPECT_EQ(p.buffID, 13);
    EXPECT_EQ(p.buffNum, -8);
    EXPECT_EQ(p.debuffID, 22);
    EXPECT_EQ(p.debuffNum, 3);
}

// The records are kept parsed between reads; every way the store can change under them must
// show in the next read, the free slot and the list.
TEST_F(ParkStateTest, ReadsFollowEveryChangeOfTheStore) {
    // A backend that accepts each batch and stores nothing, so that the whole store can be
    // exchanged with known contents and no file.
    class NoFile : public Prefs::Backend {
        bool Apply(const Prefs::Batch&, std::string&) override { return true; }
        std::string Describe() const override { return "test"; }
    };
    struct Case {
        const char* name;
        void (*change)();
        Record expected;
    };
    const Record zeros = {0, 0, 0, 0, 0, 0};
    // An int under the key gives a record of zeros, yet the key exists, so the slot still counts
    // as taken.
    const Case cases[] = {
        {"rewritten", [] { Store(0, "3:8:8:20:-1:0:"); }, {3, 8, 8, 20, -1, 0}},
        {"deleted", [] { Prefs::DeleteKey("ParkData0"); }, zeros},
        {"an int in its place", [] { Prefs::SetInt("ParkData0", 5); }, zeros},
        {"the store wiped", [] { Prefs::DeleteAll(); }, zeros},
        {"a new store", [] { Prefs::UseMemory(); }, zeros},
        {"another store",
         [] {
             Prefs::Value v;
             v.type = Prefs::Type::String;
             v.s = "1:2:2:7:-1:0:";
             Prefs::UseBackend(std::make_unique<NoFile>(), {{"ParkData0", v}});
         },
         {1, 2, 2, 7, -1, 0}},
    };
    for (const Case& c : cases) {
        Prefs::UseMemory();
        UnequipAll();
        Store(0, "2:17:17:53:9:-3:");
        // This read comes before the change on purpose: it makes the parsed copy that the later
        // reads must not return once the store has moved on.
        ASSERT_EQ(GetState::GetParkData(0), (Record{2, 17, 17, 53, 9, -3})) << c.name;
        ASSERT_EQ(GetState::GetParkIndex(), 1) << c.name;
        c.change();
        EXPECT_EQ(GetState::GetParkData(0), c.expected) << c.name;
        const bool held = Prefs::HasKey("ParkData0");
        // Whether a slot is free depends on the key being there and not on its text being
        // readable.
        EXPECT_EQ(GetState::GetParkIndex(), held ? 1 : 0) << c.name;
        // Repeated because a wipe or a new store removes the EquipPark keys too, and slot 0 must
        // not be left out of the list as worn.
        UnequipAll();
        GetState::GetParkDataList();
        ASSERT_EQ(GetState::haveParkDataList.size(), held ? 1u : 0u) << c.name;
        if (held) {
            EXPECT_EQ(GetState::haveParkDataList[0].buffNum, c.expected[3]) << c.name;
        }
    }
}

TEST_F(ParkStateTest, ComparersOrderByRarity) {
    std::vector<ParkDataList> list;
    // Rarity is the first argument and the rest are equal. Two entries share rarity 0, and
    // std::sort promises no order among equals, so only the two ends are looked at.
    for (int r : {2, 0, 3, 1, 0}) list.emplace_back(r, 0, 0, 0, -1, 0, 0);
    std::sort(list.begin(), list.end(), ParkDataList::CompareReartyAsc);
    EXPECT_EQ(list.front().rearty, 0);
    EXPECT_EQ(list.back().rearty, 3);
    std::sort(list.begin(), list.end(), ParkDataList::CompareReartyDesc);
    EXPECT_EQ(list.front().rearty, 3);
    EXPECT_EQ(list.back().rearty, 0);
}

TEST_F(ParkStateTest, EffectTotalsSumTheUnlockedSlots) {
    Store(4, "3:0:0:20:9:-3:");  // weapon damage +20, physical accuracy -3
    Store(2, "1:9:9:10:-1:0:");  // physical accuracy +10
    Store(8, "2:17:17:30:0:-2:");  // rage +30, weapon damage -2
    UnequipAll();
    Equip(0, 4);
    Equip(1, 2);
    Equip(2, 8);
    GlobalParam.playerPower[30] = 99;  // left from an earlier perk

    GlobalParam.maxParkNum = 2;
    // With two places open only slots 4 and 2 count: effect 0 gets 20 and effect 9 gets -3 + 10 =
    // 7. The 99 left in effect 30 must be gone, so the totals start again from zero.
    GetState::GetParkAbirtyData();
    EXPECT_EQ(GlobalParam.playerPower[0], 20);
    EXPECT_EQ(GlobalParam.playerPower[9], 7);
    EXPECT_EQ(GlobalParam.playerPower[17], 0) << "slot 2 is locked";
    EXPECT_EQ(GlobalParam.playerPower[30], 0);

    GlobalParam.maxParkNum = 4;
    // The third place now adds slot 8: effect 0 becomes 20 - 2 = 18 and effect 17 becomes 30.
    // Adding onto the earlier totals would have given 38 for effect 0.
    GetState::GetParkAbirtyData();
    EXPECT_EQ(GlobalParam.playerPower[0], 18);
    EXPECT_EQ(GlobalParam.playerPower[9], 7);
    EXPECT_EQ(GlobalParam.playerPower[17], 30);

    // A damaged record naming no real effect adds nothing and touches nothing else.
    Store(9, "1:99:99:5:-7:4:");
    Equip(3, 9);
    // Effect numbers 99 and -7 lie outside the table of totals and must be skipped before they are
    // used as an index.
    GetState::GetParkAbirtyData();
    EXPECT_EQ(GlobalParam.playerPower[0], 18);
    EXPECT_EQ(GlobalParam.playerPower[44], 0);
}

TEST_F(ParkStateTest, DrawPriceRisesAndCaps) {
    // The price is 50 plus 25 for each paid draw, up to 2500: 97 draws give 50 + 2425 = 2475, 98
    // reach the cap exactly, and 500 would give 12550 without it.
    const std::pair<int, int> cases[] = {{0, 50}, {1, 75}, {97, 2475}, {98, 2500}, {500, 2500}};
    for (const auto& c : cases) {
        Prefs::SetInt("GatyaBuyNum", c.first);
        EXPECT_EQ(GetState::GetGatyaPoint(), c.second) << c.first << " paid draws";
    }
}

TEST_F(ParkStateTest, PowerPricesAndMaximumLevels) {
    struct Price {
        int id, level, price;
    };
    // Upgrade 0 costs 25 times the next level, so level 29 gives 25 * 30 = 750. Upgrade 6 starts
    // at 100 and rises by 500 a level: 100, 600, 1100.
    const Price prices[] = {{0, 0, 25}, {0, 29, 750}, {5, 2, 600}, {6, 0, 100}, {6, 1, 600}, {6, 2, 1100}};
    for (const Price& p : prices) {
        Prefs::SetInt("PlayerPower" + std::to_string(p.id), p.level);
        EXPECT_EQ(GetState::GetPowerNeedPoint(p.id), p.price) << "upgrade " << p.id << " level " << p.level;
    }

    struct MaxLevel {
        int id, cleared, max;
    };
    // Clearing area 5 lifts the limit of upgrade 1 from 20 to 25. Upgrade 6 gives -1 whether the
    // area is cleared or not, so callers must not compare a level against it as an ordinary limit.
    const MaxLevel maxima[] = {{1, 0, 20}, {1, 1, 25}, {2, 1, 25}, {0, 1, 30}, {5, 1, 3}, {6, 0, -1}, {6, 1, -1}};
    for (const MaxLevel& m : maxima) {
        Prefs::SetInt("ClreaAreaID5", m.cleared);
        EXPECT_EQ(GetState::GetPowerMaxLevel(m.id), m.max) << "upgrade " << m.id << " cleared " << m.cleared;
    }
}

}  // namespace
