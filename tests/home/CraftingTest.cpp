#include "data/TextData.h"
#include "HubFixture.h"

#include "data/ItemData.h"
#include "data/ItemDropData.h"
#include "home/DeveropConrooler.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"

namespace {
DeveropConrooler* Dev() { return SceneManager::Current()->Find<DeveropConrooler>(); }

// The first recipe row whose materials are exactly `a`, `b` (the rest -1).
int RecipeOf(int a, int b) {
    for (int r = 0; r < ItemData::DEVEROP_ITEM_NUM; ++r) {
        const int* m = ItemData::DeveropItemDatas[r] + ItemData::DEVEROP_COL_MATERIAL;
        if (m[0] == a && m[1] == b && (b == -1 || m[2] == -1)) return r;
    }
    return -1;
}
int Product(int row) { return ItemData::DeveropItemDatas[row][ItemData::DEVEROP_COL_PRODUCT]; }
}  // namespace

class CraftingTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        StoreCharacter();
    }
    // Fills carried slots from..19 with bread, so that only the slots before `from` stay free.
    static void FillBag(int from) {
        for (int p = from; p < 20; ++p) Carry(p, 11, 1);
    }
    static void OpenRecipe(int row) {
        Tap("alchemy");
        Dev()->OpenNeewMaterialsWindow(row, Dev()->CheckBuildItem(row));
    }
    static void Transmute() {
        Tap("recipe.make");
        Run(1.1);
    }
};

TEST_F(CraftingTest, TwoOfOneMaterialOneCarriedOneBoxed) {
    const int row = RecipeOf(25, 25);
    ASSERT_GE(row, 0);
    Carry(7, 25, 1);
    FillBag(8);
    Box(4, 25, 1);
    EnterQuietHome();
    OpenRecipe(row);
    EXPECT_TRUE(Pressable("recipe.make"));
    EXPECT_EQ(LabelText("material0.state"), "found");
    EXPECT_EQ(LabelText("material1.state"), "found");
    EXPECT_EQ(LabelText("material2"), "-");
    EXPECT_EQ(LabelText("recipe.question"), std::string("Use materials to transmute ") +
                                                TextData::WithA(ItemData::GetItemName(Product(row), CurrentLang())) + "?");
    Transmute();
    EXPECT_EQ(Prefs::GetInt("ItemBox_ItemID4"), 0) << "both distinct slots are used up";
    EXPECT_EQ(GetState::GetItemData(0)[0], Product(row)) << "the product goes to the first free carried slot";
    EXPECT_FALSE(Prefs::HasKey("HaveItem7"));
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 13);
    EXPECT_FALSE(Visible("developDeteal"));
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    EXPECT_TRUE(Visible("developWindow"));
}

TEST_F(CraftingTest, AFullBagSendsTheProductToTheBoxSlotJustEmptied) {
    const int row = RecipeOf(25, 25);
    FillBag(0);
    Box(0, 11, 1);
    Box(1, 11, 1);
    Box(2, 25, 1);
    Box(6, 25, 1);
    EnterQuietHome();
    OpenRecipe(row);
    Transmute();
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 20);
    EXPECT_EQ(Prefs::GetInt("ItemBox_ItemID2"), Product(row));
    EXPECT_EQ(Prefs::GetInt("ItemBox_ItemUseNum2"), ItemData::GetMaxUseNum(Product(row), AlchemyAbirty()));
    EXPECT_EQ(GlobalParam.itemBoxData[2][0], Product(row));
    EXPECT_EQ(Prefs::GetInt("ItemBox_ItemID6"), 0);
}

// The material rows are kept as last read from the store: every change of a carried row or a
// box row must show in the next check.
TEST_F(CraftingTest, TheMaterialCheckFollowsEveryChangeOfTheRows) {
    const int row = RecipeOf(25, 25);
    ASSERT_GE(row, 0);
    struct Case {
        const char* name;
        bool both;  // start with one carried and one boxed, else with the carried one only
        void (*change)();
        bool expected;
    };
    const Case cases[] = {
        {"the carried one gone", true, [] { Prefs::DeleteKey("HaveItem7"); }, false},
        {"the carried one now bread", true, [] { Carry(7, 11, 1); }, false},
        {"the boxed one gone", true, [] { Box(4, 0, 0); }, false},
        {"the store wiped", true, [] { Prefs::DeleteAll(); }, false},
        {"a second one carried", false, [] { Carry(9, 25, 1); }, true},
        {"a second one boxed", false, [] { Box(5, 25, 1); }, true},
    };
    EnterQuietHome();
    for (const Case& c : cases) {
        Carry(7, 25, 1);
        Prefs::DeleteKey("HaveItem9");
        Box(4, c.both ? 25 : 0, c.both ? 1 : 0);
        Box(5, 0, 0);
        ASSERT_EQ(Dev()->CheckBuildItem(row), c.both) << c.name;
        c.change();
        EXPECT_EQ(Dev()->CheckBuildItem(row), c.expected) << c.name;
    }
}

TEST_F(CraftingTest, OneOfTwoNeededIsNotEnough) {
    const int row = RecipeOf(25, 25);
    Carry(0, 25, 1);
    EnterQuietHome();
    OpenRecipe(row);
    EXPECT_EQ(LabelText("material0.state"), "found");
    EXPECT_EQ(LabelText("material1.state"), "missing");
    EXPECT_TRUE(Shows("[recipe.make] Transmute (disabled)"));
    EXPECT_EQ(LabelText("recipe.question").rfind("Insufficient materials to transmute ", 0), 0u);
    Tap("recipe.close");
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    EXPECT_TRUE(Prefs::HasKey("HaveItem0"));
}

// No shipped recipe takes equipment, but an equipment slot index must never outlive the item
// it pointed at: a slot marked as the weapon that crafting uses up is taken off.
TEST_F(CraftingTest, ACarriedMaterialIsUsedBeforeTheBoxEvenWhenMarkedEquipped) {
    const int row = RecipeOf(25, -1);
    ASSERT_GE(row, 0);
    Carry(2, 25, 1);
    Box(0, 25, 1);
    Prefs::SetInt("MainWeaponID", 2);
    EnterQuietHome();
    ASSERT_EQ(GlobalParam.mainWeaponID, 2);
    OpenRecipe(row);
    Transmute();
    EXPECT_EQ(GlobalParam.mainWeaponID, -1);
    EXPECT_EQ(Prefs::GetInt("MainWeaponID"), -1);
    EXPECT_EQ(Prefs::GetInt("ItemBox_ItemID0"), 25) << "the box copy stays";
    EXPECT_EQ(GetState::GetItemData(0)[0], Product(row));
}

struct UsesCase {
    int alchemy;
    int baseUses;
    int expected;
};

class CraftedUsesTest : public CraftingTest, public ::testing::WithParamInterface<UsesCase> {};

TEST_P(CraftedUsesTest, DurabilityGrowsWithAlchemy) {
    const UsesCase& c = GetParam();
    int row = -1;
    for (int r = 0; r < ItemData::DEVEROP_ITEM_NUM && row < 0; ++r) {
        const int* m = ItemData::DeveropItemDatas[r] + ItemData::DEVEROP_COL_MATERIAL;
        if (row < 0 && ItemData::GetItemColumn(Product(r), ItemData::COL_USE_NUM) == c.baseUses && m[0] != -1) row = r;
    }
    ASSERT_GE(row, 0) << "a recipe with base uses " << c.baseUses;
    Prefs::SetInt("PlayerBaseAbirtyPoints5", c.alchemy);
    for (int k = 0; k < 5; ++k)
        if (ItemData::DeveropItemDatas[row][2 + k] != -1) Carry(5 + k, ItemData::DeveropItemDatas[row][2 + k], 1);
    EnterQuietHome();
    OpenRecipe(row);
    Transmute();
    EXPECT_EQ(GetState::GetItemData(0)[0], Product(row));
    EXPECT_EQ(GetState::GetItemData(0)[1], c.expected);
}

INSTANTIATE_TEST_SUITE_P(Alchemy, CraftedUsesTest,
                         ::testing::Values(UsesCase{50, 10, 15}, UsesCase{50, 1, 1}, UsesCase{30, 10, 13}, UsesCase{99, 1, 1}));

TEST_F(CraftingTest, TabsFilterAndTheLastTabUsed) {
    Carry(0, 25, 1);
    EnterQuietHome();
    Tap("alchemy");
    // The first opening shows the physical weapons, the tab itself not pressable.
    EXPECT_TRUE(Shows("[tab1] Weapons (disabled)"));
    EXPECT_EQ(static_cast<int>(GetState::developItemDataList.size()), 25);
    Tap("tab3");
    EXPECT_EQ(static_cast<int>(GetState::developItemDataList.size()), 15);
    Tap("tab0");
    const size_t all = GetState::developItemDataList.size();
    Tap("onlyMakeable");
    EXPECT_EQ(Prefs::GetInt("DevelopOnlyFlg"), 1);
    EXPECT_TRUE(Visible("onlyMakeable.tick"));
    EXPECT_LT(GetState::developItemDataList.size(), all);
    for (const auto& e : GetState::developItemDataList) EXPECT_TRUE(Dev()->CheckBuildItem(e.dataIndex));
    Tap("develop.close");
    Tap("alchemy");
    EXPECT_TRUE(Shows("[tab0] Magic (disabled)")) << "reopens on the tab used last";
    EXPECT_TRUE(Visible("onlyMakeable.tick"));
}

TEST_F(CraftingTest, SevenPlatesServeAListOfAnyLength) {
    EnterQuietHome();
    Tap("alchemy");
    ASSERT_EQ(Dev()->plates.size(), 7u);
    const auto& list = GetState::developItemDataList;
    auto firstShown = [] { return LabelText("recipe.name"); };
    EXPECT_EQ(firstShown(), ItemData::GetItemName(list[0].itemID, CurrentLang()));
    EXPECT_TRUE(Pressable("recipe0"));
    // Scrolling to the end of 25 recipes keeps seven plates and shows the last ones, named
    // from the top of the view.
    for (int i = 0; i < 8; ++i) Tap("recipe.down");
    Run(0.2);
    EXPECT_EQ(Dev()->plates.size(), 7u);
    const std::string s = Screen();
    EXPECT_NE(s.find(ItemData::GetItemName(list.back().itemID, CurrentLang())), std::string::npos) << s;
    EXPECT_EQ(s.find(std::string("recipe.name: ") + ItemData::GetItemName(list[0].itemID, CurrentLang()) + "\n"),
              std::string::npos);
    ASSERT_TRUE(Pressable("recipe0"));
    // The top visible plate is the one that opens.
    Tap("recipe0");
    const int top = Dev()->developID;
    Tap("recipe.close");
    for (int i = 0; i < 8; ++i) Tap("recipe.up");
    Tap("recipe0");
    EXPECT_EQ(Dev()->developID, list[0].dataIndex);
    EXPECT_NE(top, Dev()->developID);
}

// The plate relayout repeats while the list is open, but it only refreshes what is shown: a
// driver that settles must not sit out its limit waiting for it.
TEST_F(CraftingTest, SettlingWithTheListOpenReturnsOnceTheGameWaits) {
    EnterQuietHome();
    Tap("alchemy");
    const double before = Time::time;
    EXPECT_EQ(Cmd("settle 20"), "");
    EXPECT_TRUE(TextCommands::WaitsForPlayer());
    EXPECT_LT(Time::time - before, 1.0);
    EXPECT_TRUE(Pressable("recipe0"));
}
