/*
 * Drives throwing an item away and taking it up again in a run's first area, through text
 * commands. The tests put items into the bag with Give, tap through the windows, then compare the
 * bag slots in GlobalParam with the loose objects that Loose finds in the scene tree.
 */
#include "../run/RunFixture.h"

#include <sstream>

#include "items/ItemDetealWindow.h"
#include "items/ItemWindow.h"
#include "run/ItemObj.h"
#include "state/SettingManerger.h"

namespace {
constexpr int kIronSword = 50, kPotion = 3, kCopper = 25;

class RunSceneItemsTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        EnterFirstArea();
    }
    static SettingManerger* Setting() { return SceneManager::Current()->Find<SettingManerger>(); }
    static void Give(int slot, int id, int uses) {
        if (GlobalParam.itemData[slot][1] < 0) ++GlobalParam.nowHaveItemNum;
        GlobalParam.itemData[slot][0] = id;
        GlobalParam.itemData[slot][1] = uses;
    }
    // The loose room objects holding `id`.
    static std::vector<ItemObj*> Loose(int id) {
        std::vector<ItemObj*> out;
        std::vector<ui::Node*> stack{&SceneManager::Current()->Root()};
        // Walks the whole tree with an explicit stack, last child first, so callers should not
        // rely on the order. The pointers are borrowed from the scene.
        while (!stack.empty()) {
            ui::Node* n = stack.back();
            stack.pop_back();
            if (auto* o = dynamic_cast<ItemObj*>(n); o && o->noChoiceItemIDFlg && o->itemID == id) out.push_back(o);
            for (auto& c : n->Children()) stack.push_back(c.get());
        }
        return out;
    }
};

TEST_F(RunSceneItemsTest, AThrownItemLiesInTheRoomAndCanBeTakenAgain) {
    Give(0, kIronSword, 6);
    EXPECT_EQ(Cmd("tap bag"), "");
    EXPECT_EQ(Cmd("tap cell0"), "");
    EXPECT_EQ(Cmd("tap page.throw"), "");
    Cmd("tap list.close");
    EXPECT_EQ(GlobalParam.itemData[0][1], -1);
    auto loose = Loose(kIronSword);
    ASSERT_EQ(loose.size(), 1u);
    // The object carries the six uses over, and slot 0 gets them back below.
    EXPECT_EQ(loose[0]->itemUseNum, 6);
    Run(1);
    ASSERT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_EQ(Cmd("tap " + loose[0]->name), "");
    Run(0.5);
    EXPECT_EQ(Cmd("tap page.main"), "");
    EXPECT_EQ(GlobalParam.itemData[0][0], kIronSword);
    EXPECT_EQ(GlobalParam.itemData[0][1], 6);
    // Searches anew instead of reading loose[0], which may be gone once the item is taken.
    EXPECT_TRUE(Loose(kIronSword).empty());
}

TEST_F(RunSceneItemsTest, GivingUpAnItemForAFoundOneDropsItIntoTheRoom) {
    // Every slot is taken, so the potion can come in only in exchange for an ingot.
    for (int i = 0; i < GlobalParam.maxHaveItemNum; ++i) Give(i, kCopper, 1);
    ItemObj* found = nullptr;
    {
        // A found potion, as a search would leave it.
        GameControoler* gc = Game();
        ASSERT_NE(gc->tmpRoomObj, nullptr);
        found = DropItemIntoRoom(*gc->tmpRoomObj, kPotion, 1, Setting());
    }
    EXPECT_EQ(Cmd("tap " + found->name), "");
    Run(0.5);
    // With a full bag this tap leads to the discard prompt; the same button after cell3 makes the
    // swap.
    EXPECT_EQ(Cmd("tap page.main"), "");
    ASSERT_TRUE(Has(Cmd("screen"), "Choose an item to discard."));
    EXPECT_EQ(Cmd("tap cell3"), "");
    EXPECT_EQ(Cmd("tap page.main"), "");
    EXPECT_EQ(GlobalParam.itemData[3][0], kPotion);
    // One out and one in: slot 3 turns from copper to potion and the count stays at the limit.
    EXPECT_EQ(GlobalParam.nowHaveItemNum, GlobalParam.maxHaveItemNum);
    EXPECT_EQ(Loose(kCopper).size(), 1u) << "the given-up ingot lies in the room";
    EXPECT_TRUE(Loose(kPotion).empty());
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
}
}  // namespace
