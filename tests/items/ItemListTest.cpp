/*
 * Checks the bag and box lists: what each way of opening them shows, how cells are built from the
 * slots, and how items move between the two stores. The tests write slots in GlobalParam through
 * Give and Box, open a list, and then inspect its cells or the screen text. A row of itemData or
 * itemBoxData is the item id followed by its uses left. Cells, equipment and the pick indexes
 * refer to slots by number, so a move has to keep those numbers valid.
 */
#include "ItemsFixture.h"

#include "data/ItemData.h"

namespace {
constexpr int kPotion = 3, kIronSword = 50, kBookOfFire = 70, kLeatherCloak = 90, kCopper = 25;

class ItemListTest : public ItemsFixture {};

// Each way of opening a list: its instruction line (and colour), its window and its cells.
struct ModeCase {
    const char* what;
    int lang;
    // Lambdas without captures convert to this plain function pointer, so each row can carry its
    // own opening call.
    void (*open)(ItemWindow&);
    const char* instruction;  // "" when the line is hidden
    bool alertColour;
    // Selects the box's label and grid instead of the bag's.
    bool box;
    // One cell per slot, filled or not: 20 for the bag, 10 for the box.
    int cells;
};

TEST_F(ItemListTest, EachModeShowsItsInstructionLineAndOneCellPerSlot) {
    const ModeCase cases[] = {
        {"browse", 1, [](ItemWindow& w) { w.OpenItemWindow(ItemListMode::Bag); }, "", false, false, 20},
        {"into box", 1, [](ItemWindow& w) { w.OpenItemWindow(ItemListMode::PutAway); },
         "Choose the item to add to the item box.", false, false, 20},
        {"into box, bag full", 1, [](ItemWindow& w) { w.OpenItemWindow(ItemListMode::BagFullPutAway); },
         "You cannot carry any more items.\nChoose an item to add to the item box instead.", false, false, 20},
        {"give up", 1, [](ItemWindow& w) { w.OpenItemChangeWindow(kPotion, 1); },
         "You cannot carry any more items.\nChoose an item to discard.", true, false, 20},
        {"take out", 1, [](ItemWindow& w) { w.OpenItemBoxWindow(BoxListMode::TakeOut); },
         "Choose an item to remove from the item box.", false, true, 10},
        {"box full", 1, [](ItemWindow& w) { w.OpenItemBoxWindow(BoxListMode::BoxFull); },
         "The item box is full. Choose an item to remove from the item box instead.", false, true, 10},
        {"give up (ja)", 0, [](ItemWindow& w) { w.OpenItemChangeWindow(kPotion, 1); },
         "これ以上アイテムを持てません\n捨てるアイテムを選んでください", true, false, 20},
        {"box full (ja)", 0, [](ItemWindow& w) { w.OpenItemBoxWindow(BoxListMode::BoxFull); },
         "アイテムBOXがいっぱいです\n代わりにアイテムBOXから\n取り出すアイテムを選んでください", false, true, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalParam.langage = c.lang;
        Load();
        // The bag and the box are filled at different slots, so the position of the one enabled
        // cell reveals which store the list was read from.
        Give(2, kPotion, 1);
        Box(3, kCopper, 1);
        ItemWindow& w = *List();
        c.open(w);
        ui::Label* line = c.box ? w.boxItemWindowLavel : w.itemWindowLavel;
        ui::Grid* grid = c.box ? w.boxGridObj : w.gridObj;
        EXPECT_EQ(line->active, *c.instruction != 0);
        if (*c.instruction) {
            EXPECT_EQ(line->Text(), c.instruction);
        }
        // Only the lists that ask for an item to discard use the alert colour.
        const ui::Color want = c.alertColour ? Setting()->arrartColor : Setting()->color[0];
        EXPECT_EQ(line->color.r, want.r);
        EXPECT_EQ(line->color.g, want.g);
        // An ASSERT, because the loop below indexes the children up to this count.
        ASSERT_EQ(static_cast<int>(grid->Children().size()), c.cells);
        for (int i = 0; i < c.cells; ++i) {
            auto* cell = static_cast<itemIcon*>(grid->Children()[i].get());
            EXPECT_EQ(cell->name, "cell" + std::to_string(i));
            EXPECT_EQ(cell->isEnabled, i == (c.box ? 3 : 2)) << "cell " << i;
        }
        // Showing a list changes no empty slot (item 0, the bare hand, is a weapon that never wears).
        EXPECT_EQ(GlobalParam.itemBoxData[0][0], 0);
        EXPECT_EQ(GlobalParam.itemBoxData[0][1], 0);
        // The two stores mark emptiness differently: uses of -1 in the bag, item 0 with 0 uses in
        // the box.
        EXPECT_EQ(GlobalParam.itemData[0][1], -1);
    }
}

// The maximum is the base times 1.5 here: sword 10 to 15, cloak 8 to 12. The cloak is given 30
// uses and must come out as 12/12, while the sword's 14 is under its limit and stays.
TEST_F(ItemListTest, CellsShowNameUsesWithTheAlchemyBonusAndTheEquippedMarker) {
    Load();
    GlobalParam.playerParameta[5] = 50;  // Alchemy: max uses x 1.5
    Give(0, kIronSword, 14);  // sword: 10 uses, max 15
    Give(1, kLeatherCloak, 30);  // cloak: 8 uses, max 12, held above it
    Give(2, kPotion, 1);
    Give(3, kIronSword, 3);
    // Holds the carried slot, not the item id, so the second sword in slot 3 gets no "Equip"
    // marker.
    GlobalParam.mainWeaponID = 0;
    GlobalParam.mainArmerID = 2;  // a potion in the armour slot is not armour
    Hud()->OpenItemWindowButton(false);
    const std::string screen = Screen();
    EXPECT_TRUE(Has(screen, "[cell0] Iron Sword / 14/15  Equip\n")) << screen;
    EXPECT_TRUE(Has(screen, "[cell1] Leather Cloak / 12/12\n")) << screen;
    EXPECT_TRUE(Has(screen, "[cell2] Potion\n")) << screen;
    EXPECT_TRUE(Has(screen, "[cell3] Iron Sword / 3/15\n")) << screen;
    EXPECT_TRUE(Has(screen, "[cell4] empty (disabled)")) << screen;
    EXPECT_TRUE(Has(screen, "[list.close] Close")) << screen;
    EXPECT_EQ(GlobalParam.itemData[1][1], 12) << "uses above the maximum are lowered in the slot";

    // The picture: the 130-pixel rule, then the item's own scale.
    auto* cell = static_cast<itemIcon*>(List()->gridObj->Children()[0].get());
    EXPECT_EQ(cell->icon->spriteName, "item_50");
    // The longer side lies between 129 and 130, so the picture is fitted to the limit and not
    // merely kept below it.
    EXPECT_LE(std::max(cell->icon->size.x, cell->icon->size.y), 130.0f);
    EXPECT_GE(std::max(cell->icon->size.x, cell->icon->size.y), 129.0f);
}

// Slots 4 and 9 qualify and become cells 0 and 1. The book is a weapon but not a physical one, and
// the potion is neither weapon nor armour.
TEST_F(ItemListTest, RepairListPacksPhysicalWeaponsAndArmourOnly) {
    Load("Home");
    Give(1, kBookOfFire, 3);
    Give(4, kIronSword, 5);
    Give(6, kPotion, 1);
    Give(9, kLeatherCloak, 2);
    List()->OpenItemRecycleWindow();
    auto& cells = List()->gridObj->Children();
    ASSERT_EQ(cells.size(), 2u);
    // In a packed list the cell number no longer equals the slot, so itemDataIndex has to carry
    // the slot for whatever acts on the tap.
    EXPECT_EQ(static_cast<itemIcon*>(cells[0].get())->itemDataIndex, 4);
    EXPECT_EQ(static_cast<itemIcon*>(cells[1].get())->itemDataIndex, 9);
    EXPECT_EQ(cells[1]->name, "cell1");
    // The title speaks the player's language (the fixture plays in English).
    EXPECT_EQ(List()->windowTitleLabel->Text(), "Items you can repair or dismantle");
    EXPECT_FALSE(List()->itemWindowLavel->active);
}

TEST_F(ItemListTest, EmptyCellsRefuseTapsAndSayWhy) {
    Load();
    Give(0, kPotion, 1);
    Hud()->OpenItemWindowButton(false);
    EXPECT_EQ(Tap("cell5"), "error: cell5 is disabled\n");
    EXPECT_TRUE(Shown(List()->windowObj));
}

// The two moves between the bag and the box, with the equipment indexes kept valid.
struct MoveCase {
    const char* what;
    bool in;  // InItemBox, else OutItemBox
    bool bagFull;
    int boxItem;  // what box slot 0 holds before (0 nothing)
    int equipped;  // carried slot 0 equipped as weapon (1) or not (0)
    // Item id and uses. Not compared when an item is taken out with room in the bag; that case
    // checks slot 1 instead.
    int bagAfter[2];  // carried slot 0 after
    int boxAfter[2];  // box slot 0 after
    // Change in nowHaveItemNum: -1 for putting in, +1 for taking out, 0 for an exchange.
    int countDelta;
    int weaponAfter;
};

TEST_F(ItemListTest, InAndOutOfTheBoxExchangeWhenFullAndUnequip) {
    const MoveCase cases[] = {
        {"put into a free box slot", true, false, 0, 1, {kIronSword, -1}, {kIronSword, 7}, -1, -1},
        {"put into an occupied box slot swaps", true, false, kCopper, 1, {kCopper, 1}, {kIronSword, 7}, 0, -1},
        {"take out with room in the bag", false, false, kCopper, 0, {kIronSword, 7}, {0, 0}, +1, -1},
        {"take out with a full bag swaps", false, true, kCopper, 1, {kCopper, 1}, {kIronSword, 7}, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        GlobalParam.nowHaveItemNum = 0;
        // Each store is cleared with its own empty mark, -1 for the bag and 0 for the box.
        for (auto& row : GlobalParam.itemData) row[0] = row[1] = -1;
        for (auto& row : GlobalParam.itemBoxData) row[0] = row[1] = 0;
        Give(0, kIronSword, 7);
        // Runs after Give, so the sword keeps slot 0 and potions take the free slots.
        if (c.bagFull) FillBag(kPotion);
        if (c.boxItem) Box(0, c.boxItem, 1);
        GlobalParam.mainWeaponID = c.equipped ? 0 : -1;
        // These two indexes name the pair of slots that InItemBox and OutItemBox work on.
        GlobalParam.pickItemIndex = 0;
        GlobalParam.pickItemBoxIndex = 0;
        // Read after the setup, so the difference below measures the move alone.
        const int before = GlobalParam.nowHaveItemNum;
        if (c.in)
            List()->InItemBox();
        else
            List()->OutItemBox();
        if (c.in || c.bagFull) {
            EXPECT_EQ(GlobalParam.itemData[0][0], c.bagAfter[0]);
            EXPECT_EQ(GlobalParam.itemData[0][1], c.bagAfter[1]);
        } else {
            // The taken item goes to the first free carried slot.
            EXPECT_EQ(GlobalParam.itemData[1][0], kCopper);
            EXPECT_EQ(GlobalParam.itemData[1][1], 1);
        }
        EXPECT_EQ(GlobalParam.itemBoxData[0][0], c.boxAfter[0]);
        EXPECT_EQ(GlobalParam.itemBoxData[0][1], c.boxAfter[1]);
        EXPECT_EQ(GlobalParam.nowHaveItemNum - before, c.countDelta);
        // A weapon that leaves its slot must be unequipped; otherwise index 0 would point at the
        // copper that came in its place. In the case with room nothing was equipped, so -1 simply
        // stays.
        EXPECT_EQ(GlobalParam.mainWeaponID, c.weaponAfter);
    }
}

TEST_F(ItemListTest, FirstFreeBoxSlotOrNone) {
    Load();
    Box(0, kCopper, 1);
    Box(2, kCopper, 1);
    List()->CheckItemBoxBlunk();
    // Slots 0 and 2 are taken, so the first gap is 1.
    EXPECT_EQ(GlobalParam.pickItemBoxIndex, 1);
    // Fills the slots 0 to maxItemBoxNum - 1. The slot emptied next is free but out of range, so a
    // search that ran too far would return it instead of -1.
    for (int i = 0; i < GlobalParam.maxItemBoxNum; ++i) Box(i, kCopper, 1);
    Box(GlobalParam.maxItemBoxNum, 0, 0);  // beyond the capacity in use: not offered
    List()->CheckItemBoxBlunk();
    EXPECT_EQ(GlobalParam.pickItemBoxIndex, -1);
}
}  // namespace
