// The values that callers read from the game record and hand to the fixed tables.
#include <gtest/gtest.h>

#include "data/ItemData.h"
#include "state/GlobalParam.h"

namespace {

class CurrentValuesTest : public ::testing::Test {
protected:
    // GlobalParam is one record shared by the whole test program, so it is put back to its initial
    // state on both sides of each test; values left behind would leak into whatever test runs
    // next.
    void SetUp() override { GlobalParam = GlobalParamState{}; }
    void TearDown() override { GlobalParam = GlobalParamState{}; }
};

TEST_F(CurrentValuesTest, LanguageIsEnglishOnlyForOne) {
    const struct {
        int langage;
        data::Lang lang;
    } cases[] = {{0, data::Lang::Jp}, {1, data::Lang::En}, {2, data::Lang::Jp}, {-1, data::Lang::Jp}};
    // Only the exact value 1 selects English: 2 and -1 are nonzero and still give Japanese, so a
    // plain truth test on langage would fail here.
    for (const auto& c : cases) {
        GlobalParam.langage = c.langage;
        EXPECT_EQ(CurrentLang(), c.lang) << c.langage;
    }
}

TEST_F(CurrentValuesTest, EquippedWeaponIsTheItemOfItsSlot) {
    GlobalParam.itemData[3][0] = 50;  // Iron Sword
    GlobalParam.itemData[3][1] = 10;
    GlobalParam.itemData[4][0] = -1;  // an empty slot
    const struct {
        int mainWeaponID;
        int item;
    } cases[] = {{-1, -1}, {3, 50}, {4, -1}, {30, -1}};
    // Slot -1 and slot 30, which lies past the last row, must both give -1 without the grid being
    // indexed.
    for (const auto& c : cases) {
        GlobalParam.mainWeaponID = c.mainWeaponID;
        EXPECT_EQ(EquippedWeaponItem(), c.item) << "slot " << c.mainWeaponID;
    }
}

TEST_F(CurrentValuesTest, MaxUsesReadTheCharactersAlchemyAbility) {
    GlobalParam.playerParameta[5] = 45;
    EXPECT_EQ(ItemData::GetMaxUseNum(59, AlchemyAbirty()), 15 + 6);  // 15 * 45 / 100 = 6.75
    GlobalParam.playerParameta[4] = 100;  // neighbouring slots do not count
    GlobalParam.playerParameta[6] = 100;
    // Reading slot 4 or 6 by mistake would give 15 + 15 * 100 / 100 = 30.
    EXPECT_EQ(ItemData::GetMaxUseNum(59, AlchemyAbirty()), 21);
}

}  // namespace
