/*
 * Checks the page that shows one item and acts on it: using, equipping, throwing, taking,
 * exchanging, repairing and dismantling. The page's buttonType records how it was opened and
 * decides the captions and what the main button does. The tests set up slots in GlobalParam, open
 * the page through the list or directly, press a button, and check the slots, the equipped
 * indexes, the item count and which window is shown afterwards. Random outcomes are fixed by
 * queuing a draw with Rand::PushInt before the action.
 */
#include "ItemsFixture.h"

#include "data/ItemData.h"
#include "data/ItemDropData.h"
#include "run/ItemObj.h"
#include "state/HomeHub.h"

namespace {
// These ids also index the ItemData tables, such as ItemNameEn.
constexpr int kPotion = 3, kWater = 6, kHemostatic = 20, kGoldCoin = 21, kMasterKey = 22, kWeaponTool = 23, kArmorTool = 24,
              kCopper = 25, kTicket = 40, kRing = 41, kIronSword = 50, kBookOfFire = 70, kLeatherCloak = 90;

class ItemPageTest : public ItemsFixture {
protected:
    // Opens carried slot `slot` as the bag would: list, then the cell.
    void OpenCarried(int slot) {
        Hud()->OpenItemWindowButton(false);
        // Tap returns an empty string on success and an error text otherwise. A failed ASSERT here
        // leaves only this helper, not the test that called it.
        ASSERT_EQ(Tap("cell" + std::to_string(slot)), "");
        ASSERT_EQ(Page()->buttonType, ItemPage::Carried);
    }
    // A found item lying in the scene as a room object would.
    ItemObj* Found(int id, int uses, bool loose) {
        // The object is added to the scene's tree and the caller gets a plain pointer to it. A
        // loose object is itself the item, while the other kind is a container that stays behind
        // once emptied.
        auto* obj = SceneManager::Current()->Root().AddChild<ItemObj>("obj0", "obj_crate",
                                                                      loose ? ObjKind::Loose : ObjKind::Shatters, Setting());
        obj->itemID = id;
        obj->itemUseNum = uses;
        obj->noChoiceItemIDFlg = loose;
        return obj;
    }
};

// Using each kind of item from the bag: what it changes and whether the slot is used up.
struct UseCase {
    const char* what;
    int item;
    // Only a value above 0 fills and equips slot 1.
    int equip;  // carried slot 1 holds this, equipped (-1 none)
    int equipUses;
    // Refused tools stay visible but disabled. Items that cannot be used at all have the button
    // hidden, and isEnabled is still true there.
    bool enabled;  // main button enabled
    bool shown;  // main button shown
    // Both start from LIFE 100 and stamina 50.
    int hpAfter, staminaAfter;
    bool consumed;
    // Compared only when something is equipped.
    int equipUsesAfter;
};

// The potion restores 60 x 1.5 = 90, so 100 becomes 190; water restores 2 x 2 = 4, so 50 becomes
// 54. A tool adds 5 + 2 = 7 uses: the sword goes from 2 to 9, the cloak from 1 to 8. From 9 the
// sword would reach 16 and stops at 15, its base of 10 raised by half through Alchemy.
TEST_F(ItemPageTest, UsingEachKindOfItem) {
    // LIFE 100/200, stamina 50/100; perks: +50 % healing, +100 % food, repair +2.
    const UseCase cases[] = {
        {"potion heals with the perk bonus", kPotion, -1, 0, true, true, 190, 50, true, 0},
        {"water restores stamina with the perk bonus", kWater, -1, 0, true, true, 100, 54, true, 0},
        {"hemostatic", kHemostatic, -1, 0, true, true, 100, 50, true, 0},
        {"weapon tool on a sword, capped with Alchemy", kWeaponTool, kIronSword, 9, true, true, 100, 50, true, 15},
        {"weapon tool on a sword", kWeaponTool, kIronSword, 2, true, true, 100, 50, true, 9},
        {"weapon tool refused with a magic book", kWeaponTool, kBookOfFire, 1, false, true, 100, 50, false, 1},
        {"weapon tool refused with nothing equipped", kWeaponTool, -1, 0, false, true, 100, 50, false, 0},
        {"armour tool on a cloak", kArmorTool, kLeatherCloak, 1, true, true, 100, 50, true, 8},
        {"armour tool refused without armour", kArmorTool, -1, 0, false, true, 100, 50, false, 0},
        {"master key cannot be used", kMasterKey, -1, 0, true, false, 100, 50, false, 0},
        {"gold coin cannot be used", kGoldCoin, -1, 0, true, false, 100, 50, false, 0},
        {"material cannot be used", kCopper, -1, 0, true, false, 100, 50, false, 0},
        {"a perk ticket in the bag offers no button that does nothing", kTicket, -1, 0, true, false, 100, 50, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        // playerPower holds the perk bonuses: index 5 is healing in percent, 4 food in percent, 2
        // extra repair uses. The Alchemy value sits in a different array, playerParameta, also at
        // index 5.
        GlobalParam.playerPower[5] = 50;
        GlobalParam.playerPower[4] = 100;
        GlobalParam.playerPower[2] = 2;
        GlobalParam.playerParameta[5] = 50;
        // Set in every row so that the hemostatic has bleeding to stop; only that row checks the
        // flag.
        GlobalParam.bloodStateFlg = true;
        GlobalParam.nowHaveItemNum = 0;
        for (auto& row : GlobalParam.itemData) row[0] = row[1] = -1;
        GlobalParam.mainWeaponID = GlobalParam.mainArmerID = -1;
        Give(0, c.item, 1);
        if (c.equip > 0) {
            // The conditional below picks which of the two equipment indexes receives slot 1,
            // depending on the item's type.
            Give(1, c.equip, c.equipUses);
            (ItemData::GetItemType(c.equip) == ItemData::TYPE_ARMOR ? GlobalParam.mainArmerID : GlobalParam.mainWeaponID) = 1;
        }
        GlobalParam.PlayerHP = 100;
        GlobalParam.PlayerHangryNum = 50;
        OpenCarried(0);
        EXPECT_EQ(Page()->button->active, c.shown);
        EXPECT_EQ(Page()->button->isEnabled, c.enabled);
        // Called directly instead of through Tap, so the method has to refuse by itself in the
        // rows where the button is hidden or disabled.
        Page()->Button();
        EXPECT_EQ(GlobalParam.PlayerHP, c.hpAfter);
        EXPECT_EQ(GlobalParam.PlayerHangryNum, c.staminaAfter);
        // Compares two truth values, so an item wrongly kept fails just like one wrongly used up.
        EXPECT_EQ(GlobalParam.itemData[0][1] == -1, c.consumed);
        // The used item counts unless consumed, plus the equipped one. A tool used on a sword
        // leaves 0 + 1 = 1.
        EXPECT_EQ(GlobalParam.nowHaveItemNum, (c.consumed ? 0 : 1) + (c.equip > 0 ? 1 : 0));
        if (c.equip > 0) {
            EXPECT_EQ(GlobalParam.itemData[1][1], c.equipUsesAfter);
        }
        if (c.item == kHemostatic) {
            EXPECT_FALSE(GlobalParam.bloodStateFlg);
        }
        if (c.consumed) {
            // Back to the bag, nothing stuck.
            EXPECT_TRUE(Shown(List()->windowObj));
            EXPECT_FALSE(Shown(Page()->windowObj));
        }
    }
}

// Full life is no reason to refuse: the potion is spent, and LIFE stays at its maximum instead of
// rising by 60.
TEST_F(ItemPageTest, HealingAtFullLifeUsesTheItemUp) {
    Load();
    GlobalParam.PlayerHP = GlobalParam.PlayerMaxHP;
    Give(0, kPotion, 1);
    OpenCarried(0);
    EXPECT_EQ(Tap("page.main"), "");
    EXPECT_EQ(GlobalParam.PlayerHP, GlobalParam.PlayerMaxHP);
    EXPECT_EQ(GlobalParam.itemData[0][1], -1);
}

TEST_F(ItemPageTest, EquipTogglesAndThrowingTheEquippedItemUnequipsIt) {
    Load();
    Give(0, kIronSword, 5);
    Give(1, kLeatherCloak, 5);
    OpenCarried(0);
    EXPECT_TRUE(Has(Screen(), "[page.main] Equip"));
    Tap("page.main");
    // The index is the carried slot, 0, not the sword's item id.
    EXPECT_EQ(GlobalParam.mainWeaponID, 0);
    EXPECT_TRUE(Played(4));
    // The tap works because equipping has returned to the list, whose cells can be tapped again.
    Tap("cell0");
    EXPECT_TRUE(Has(Screen(), "[page.main] Remove"));
    Tap("page.main");
    EXPECT_EQ(GlobalParam.mainWeaponID, -1) << "equipping the equipped weapon again unequips it";

    Tap("cell1");
    Tap("page.main");
    EXPECT_EQ(GlobalParam.mainArmerID, 1);
    Tap("cell1");
    EXPECT_EQ(Tap("page.throw"), "");
    // The index has to be cleared when the cloak leaves slot 1, or it would go on naming an
    // emptied slot.
    EXPECT_EQ(GlobalParam.mainArmerID, -1);
    EXPECT_EQ(GlobalParam.itemData[1][1], -1);
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 1);
    EXPECT_TRUE(Shown(List()->windowObj));
    ui::Node* room = SceneManager::Current()->Root().Find("room");
    // Checked with ASSERT because the next line takes the first child.
    ASSERT_EQ(room->Children().size(), 1u);
    // Gives a null pointer if the child is some other node type, hence the ASSERT before it is
    // used.
    auto* thrown = dynamic_cast<ItemObj*>(room->Children()[0].get());
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->itemID, kLeatherCloak);
    // The thrown object keeps the item's remaining uses, so picking it up again does not refresh
    // it.
    EXPECT_EQ(thrown->itemUseNum, 5);
    EXPECT_TRUE(thrown->noChoiceItemIDFlg);
}

TEST_F(ItemPageTest, NoThrowingWhereNothingCanLand) {
    Load("Home");
    // Without a room node there is no parent for the thrown object.
    Page()->homeRoom = nullptr;
    Give(0, kIronSword, 5);
    OpenCarried(0);
    EXPECT_FALSE(Has(Screen(), "page.throw"));
    // The hidden button and the method's own refusal are separate protections; this call tests the
    // second, which must leave the sword's 5 uses alone.
    Page()->ThrowButton();
    EXPECT_EQ(GlobalParam.itemData[0][1], 5);
}

TEST_F(ItemPageTest, EquippingAtHomeStoresTheSlot) {
    Load("Home");
    Give(3, kIronSword, 5);
    OpenCarried(3);
    Tap("page.main");
    // The default of -7 is neither a slot nor the unequipped mark -1, so a key that was never
    // written cannot pass for a stored value.
    EXPECT_EQ(Prefs::GetInt("MainWeaponID", -7), 3);
}

TEST_F(ItemPageTest, PageShowsNameFiguresAndDescription) {
    Load();
    GlobalParam.playerParameta[5] = 50;
    Give(0, kLeatherCloak, 4);
    Give(1, kPotion, 1);
    GlobalParam.playerPower[5] = 10;
    OpenCarried(0);
    // 4/12 is the slot's uses over the base 8 raised by half through Alchemy. The description
    // follows the figures after an empty line.
    EXPECT_EQ(Page()->itemNameLabel->Text(), "Leather Cloak");
    EXPECT_EQ(Page()->itemTextLabel->Text(), std::string("Damage reduction : [ffdd88]10[-]\nDurability : [ffdd88]4/12[-]\n\n") +
                                                 ItemData::ItemTextEn[kLeatherCloak]);
    // 60 x 1.1 = 66 with the healing bonus of 10 percent.
    EXPECT_EQ(Page()->ShowItemText(kPotion, false, false), "LIFE Recovery : [ffdd88]66[-]");
    // Changed without loading again: ShowItemText reads the language at each call.
    GlobalParam.langage = 0;
    EXPECT_EQ(Page()->ShowItemText(kPotion, false, true), "LIFE回復量:[ffdd88]66[-]\n");
    // A material has no figures, so even with both arguments true the text is empty, without a
    // stray line break.
    EXPECT_EQ(Page()->ShowItemText(kCopper, true, true), "");
    // This call names an item and not a slot, so the durability is shown full: 15/15, from a base
    // of 10.
    const std::string sword = Page()->ShowItemText(kIronSword, false, false);
    // Position 0 means the text starts with the power line; its value is left open.
    EXPECT_EQ(sword.find("威力:[ffdd88]"), 0u) << sword;
    EXPECT_TRUE(Has(sword, "基本命中率:[ffdd88]100%[-]\n耐久力:[ffdd88]15/15[-]")) << sword;
}

TEST_F(ItemPageTest, TransferRingAsksToGoHomeOnlyInARun) {
    Load("Home");
    Give(0, kRing, 1);
    OpenCarried(0);
    EXPECT_FALSE(Page()->button->isEnabled);
    // Bypasses the disabled button to show that the method raises no question at home either.
    Page()->UseButtonDo(false);
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);

    Load("Main");
    Give(0, kRing, 1);
    OpenCarried(0);
    ASSERT_TRUE(Page()->button->isEnabled);
    Tap("page.main");
    EXPECT_TRUE(GlobalParam.yesNoWindowShowFlg);
    // The page gives way to the question: its window flag is cleared and the buttons are released
    // before the player has answered.
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_FALSE(Shown(Page()->windowObj));
    EXPECT_EQ(GlobalParam.itemData[0][1], 1) << "the ring is used up only when the player says yes";
}

TEST_F(ItemPageTest, FoundItemIsTakenOrUsedAtOnce) {
    Load();
    ItemObj* crate = Found(kPotion, 1, false);
    // Takes the item id, the page kind, the object holding the item and its uses.
    Hud()->OpenItemDetealWindow(kPotion, ItemPage::Found, crate, 1);
    const std::string screen = Screen();
    EXPECT_TRUE(Has(screen, "[page.main] Take")) << screen;
    EXPECT_TRUE(Has(screen, "[page.second] Use immediately")) << screen;
    EXPECT_FALSE(Has(screen, "page.throw")) << screen;
    Tap("page.second");
    // 100 + 60, with no healing bonus set.
    EXPECT_EQ(GlobalParam.PlayerHP, 160);
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 0) << "used straight from the object";
    // -1 marks the object as emptied. The crate itself stays in the scene, so the pointer can
    // still be read.
    EXPECT_EQ(crate->itemID, -1);

    ItemObj* loose = Found(kIronSword, 4, true);
    Hud()->OpenItemDetealWindow(kIronSword, ItemPage::Found, loose, 4);
    // A sword cannot be used on the spot, so the second button is hidden.
    EXPECT_FALSE(Page()->nowUseButton->active);
    Tap("page.main");
    EXPECT_EQ(GlobalParam.itemData[0][0], kIronSword);
    // The uses come over from the object, 4 here, not from the item's base.
    EXPECT_EQ(GlobalParam.itemData[0][1], 4);
    EXPECT_EQ(SceneManager::Current()->Root().Find("obj0"), crate) << "the loose item is gone once taken";
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
}

// A ticket goes to the counter in Prefs and not into a slot. A full bag is therefore no obstacle:
// the count stays 20 and no give-up list opens.
TEST_F(ItemPageTest, PerkTicketIsTakenWithAFullBag) {
    Load();
    FillBag(kCopper);
    ItemObj* chest = Found(kTicket, 1, false);
    Hud()->OpenItemDetealWindow(kTicket, ItemPage::Found, chest, 1);
    Tap("page.main");
    EXPECT_EQ(Prefs::GetInt("ParkGatyaTcikets"), 1);
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 20);
    EXPECT_FALSE(Shown(List()->windowObj));
    EXPECT_EQ(chest->itemID, -1);
}

TEST_F(ItemPageTest, FullBagGivesUpAnItemForTheFoundOne) {
    Load();
    FillBag(kCopper);
    Give(4, kIronSword, 6);
    GlobalParam.itemData[4][0] = kIronSword;
    // The item about to be discarded is the equipped one, so the exchange also has to unequip it.
    GlobalParam.mainWeaponID = 4;
    ItemObj* crate = Found(kPotion, 1, false);
    Hud()->OpenItemDetealWindow(kPotion, ItemPage::Found, crate, 1);
    Tap("page.main");
    ASSERT_TRUE(Shown(List()->windowObj));
    EXPECT_EQ(List()->getItemID, kPotion);
    EXPECT_TRUE(Has(Screen(), "Choose an item to discard."));
    EXPECT_EQ(crate->itemID, kPotion) << "the found item stays in its object meanwhile";

    // Looking at an item and backing out returns to the give-up list.
    Tap("cell4");
    ASSERT_EQ(Page()->buttonType, ItemPage::GiveUp);
    EXPECT_TRUE(Has(Screen(), "[page.main] Discard"));
    // In the give-up flow closing the page does not end the exchange. WindowOpenFlg must stay set,
    // because the list is open again underneath.
    Tap("page.close");
    EXPECT_TRUE(Shown(List()->windowObj));
    EXPECT_TRUE(GlobalParam.WindowOpenFlg);

    Tap("cell4");
    Tap("page.main");
    EXPECT_EQ(GlobalParam.itemData[4][0], kPotion) << "the found item takes the freed slot";
    // One item out and one in, so the count does not move.
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 20);
    // If the index stayed at 4, it would name the potion that now lies in that slot.
    EXPECT_EQ(GlobalParam.mainWeaponID, -1);
    EXPECT_EQ(crate->itemID, -1);
    EXPECT_FALSE(Shown(List()->windowObj));
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
}

// Each page's buttons in both languages: the main caption and whether it acts, the second
// button and the throw-away button.
TEST_F(ItemPageTest, EachPageShowsItsButtonsInBothLanguages) {
    struct Case {
        ItemPage page;
        int lang;
        // The sword's base is 10 uses: with 4 it can be repaired, with 10 the repair button is
        // disabled.
        int item, uses;
        const char* main;
        bool enabled;
        const char* second;  // nullptr: hidden
        bool canThrow;
    };
    const Case cases[] = {
        {ItemPage::Found, 1, kPotion, 1, "Take", true, "Use immediately", false},
        {ItemPage::Found, 0, kPotion, 1, "取る", true, "すぐに使う", false},
        {ItemPage::Found, 1, kIronSword, 4, "Take", true, nullptr, false},
        {ItemPage::Carried, 1, kIronSword, 4, "Equip", true, nullptr, true},
        {ItemPage::Carried, 0, kIronSword, 4, "装備", true, nullptr, true},
        {ItemPage::GiveUp, 1, kIronSword, 4, "Discard", true, nullptr, false},
        {ItemPage::GiveUp, 0, kIronSword, 4, "捨てる", true, nullptr, false},
        {ItemPage::PutAway, 1, kIronSword, 4, "Put inside the item box", true, nullptr, false},
        {ItemPage::PutAway, 0, kIronSword, 4, "アイテムBOXに入れる", true, nullptr, false},
        {ItemPage::BoxFullSwap, 1, kIronSword, 4, "Switch with this item", true, nullptr, false},
        {ItemPage::BoxFullSwap, 0, kIronSword, 4, "このアイテムと入れ替える", true, nullptr, false},
        {ItemPage::TakeOut, 1, kIronSword, 4, "Take out of the item box", true, nullptr, false},
        {ItemPage::TakeOut, 0, kIronSword, 4, "アイテムBOXから出す", true, nullptr, false},
        {ItemPage::BagFullSwap, 1, kIronSword, 4, "Switch with this item", true, nullptr, false},
        {ItemPage::BagFullSwap, 0, kIronSword, 4, "このアイテムと入れ替える", true, nullptr, false},
        {ItemPage::Repair, 1, kIronSword, 4, "Repair", true, "Dismantle", false},
        {ItemPage::Repair, 0, kIronSword, 4, "修理する", true, "解体する", false},
        {ItemPage::Repair, 1, kIronSword, 10, "Repair", false, "Dismantle", false},  // at its base uses
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(Num(c.page)) + (c.lang ? " en " : " ja ") + c.main);
        GlobalParam.langage = c.lang;
        Load();
        // The same item goes into slot 0 of the bag and of the box, so each page finds it at index
        // 0 whichever store it reads.
        Give(0, c.item, c.uses);
        Box(0, c.item, c.uses);
        ItemDetealWindow* page = Page();
        // Found, Carried, GiveUp and Repair have opening methods of their own. The four box pages
        // share ShowItemBoxDeteal and are told apart by the page value passed in, so the default
        // branch covers them.
        switch (c.page) {
            case ItemPage::Found: page->ShowGetItemDeteal(c.item, Found(c.item, c.uses, false), c.uses); break;
            case ItemPage::Carried: page->ShowItemDeteal(0, c.uses); break;
            case ItemPage::GiveUp: page->ShowThrowItemDeteal(0); break;
            case ItemPage::Repair: page->ShowItemRecycleDeteal(0, c.uses); break;
            default: page->ShowItemBoxDeteal(0, c.page, c.uses); break;
        }
        EXPECT_EQ(page->buttonType, c.page);
        EXPECT_TRUE(page->button->active);
        EXPECT_EQ(page->buttonText->Text(), c.main);
        EXPECT_EQ(page->button->isEnabled, c.enabled);
        EXPECT_EQ(page->nowUseButton->active, c.second != nullptr);
        // The text is compared only when a caption is expected, because a null pointer must not be
        // turned into a string.
        if (c.second) {
            EXPECT_EQ(page->nowUseButtonText->Text(), c.second);
        }
        EXPECT_EQ(page->throwButtonObj->active, c.canThrow);
    }
}

// The item box flows: put in (box full → exchange), take out (bag full → exchange).
TEST_F(ItemPageTest, BoxExchangesBothWaysWhenFull) {
    Load();
    // Lowered to two so that the two items below already fill the box.
    GlobalParam.maxItemBoxNum = 2;
    Give(0, kIronSword, 6);
    GlobalParam.mainWeaponID = 0;
    Box(0, kCopper, 1);
    Box(1, kWater, 1);
    GlobalParam.yesNoWindowShowFlg = true;  // the item box question stays open underneath
    Hud()->OpenItemWindow(-1, ItemListMode::PutAway);
    Tap("cell0");
    ASSERT_EQ(Page()->buttonType, ItemPage::PutAway);
    Tap("page.main");
    ASSERT_TRUE(Shown(List()->boxWindowObj)) << "box full: choose what comes out instead";
    EXPECT_TRUE(Has(Screen(), "The item box is full."));
    Tap("cell1");
    ASSERT_EQ(Page()->buttonType, ItemPage::BoxFullSwap);
    Tap("page.main");
    // The sword takes the slot that the chosen water leaves, box slot 1, and the water goes to the
    // sword's old carried slot 0. An exchange needs no free slot on either side.
    EXPECT_EQ(GlobalParam.itemBoxData[1][0], kIronSword);
    EXPECT_EQ(GlobalParam.itemData[0][0], kWater);
    EXPECT_EQ(GlobalParam.mainWeaponID, -1) << "equipment that goes into the box is unequipped";
    EXPECT_TRUE(Shown(List()->windowObj));
    // After the exchange the player is back in the list the flow started from, not in the box
    // list.
    EXPECT_EQ(List()->ListMode(), ItemListMode::PutAway);
    Tap("list.close");

    // Take out with a full bag: choose what goes in instead.
    FillBag(kCopper);
    Hud()->OpenItemBoxWindow(BoxListMode::TakeOut);
    // Both flags are put into the state of an open window by hand, so the checks at the end can
    // see closing reset them.
    GlobalParam.WindowOpenFlg = true;
    GlobalParam.buttonActiveFlg = false;
    Tap("cell1");
    ASSERT_EQ(Page()->buttonType, ItemPage::TakeOut);
    Tap("page.main");
    ASSERT_TRUE(Shown(List()->windowObj));
    EXPECT_EQ(List()->ListMode(), ItemListMode::BagFullPutAway);
    Tap("cell0");
    ASSERT_EQ(Page()->buttonType, ItemPage::BagFullSwap);
    Tap("page.main");
    // The second exchange undoes the first: the sword returns to carried slot 0 and the water to
    // box slot 1.
    EXPECT_EQ(GlobalParam.itemData[0][0], kIronSword);
    EXPECT_EQ(GlobalParam.itemBoxData[1][0], kWater);
    EXPECT_EQ(GlobalParam.nowHaveItemNum, 20);
    // This flow began in the box list, so it also ends there.
    EXPECT_TRUE(Shown(List()->boxWindowObj));
    Tap("list.close");
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
}

// Ties the yield table to the item table in both directions: each item that can be dismantled has
// a row within range, and each other item gets -1. An item added to one table alone makes this
// fail with its id.
TEST_F(ItemPageTest, EveryDismantlableItemHasAYieldRow) {
    for (int id = 0; id < ItemData::ITEM_NUM; ++id) {
        const int t = ItemData::GetItemType(id);
        // Item 0 is the bare hand, which counts as a weapon, so it is excluded by id.
        const bool can = id > 0 &&
                         ((t == ItemData::TYPE_WEAPON && ItemData::GetItemColumn(id, ItemData::COL_PHYSICAL_FLG) == 1) ||
                          t == ItemData::TYPE_ARMOR);
        const int row = RecycleRowOf(id);
        if (can)
            EXPECT_TRUE(row >= 0 && row < ItemData::ITEM_RECYCLE_NUM) << id;
        else
            EXPECT_EQ(row, -1) << id;
    }
}

struct RecycleCase {
    int item;
    int draw;
    // The item received, or -1 when the dismantling fails.
    int result;
};

// The draws sit on the edges of the bands. For the sword 49 still fails, 50 to 79 give item 33, 80
// gives 34 and 95 gives 35. Item 55 fails up to 54, gives 38 from 55 to 94 and 41 at 95.
TEST_F(ItemPageTest, DismantlingDrawsFromTheItemsRow) {
    const RecycleCase cases[] = {
        {kIronSword, 49, -1}, {kIronSword, 50, 33}, {kIronSword, 79, 33}, {kIronSword, 80, 34}, {kIronSword, 95, 35},
        {55, 54, -1},         {55, 55, 38},         {55, 94, 38},         {55, 95, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " draw " + std::to_string(c.draw));
        Load("Home");
        GlobalParam.nowHaveItemNum = 0;
        for (auto& row : GlobalParam.itemData) row[0] = row[1] = -1;
        Give(2, c.item, 3);
        // Equipped in each row, since the slot loses its weapon on success and on failure alike.
        GlobalParam.mainWeaponID = 2;
        GlobalParam.PlayerHangryNum = 50;
        Page()->ShowItemRecycleDeteal(2, 3);
        // Must be queued before DoRecycle, which takes it as its draw.
        Rand::PushInt(c.draw);
        Page()->DoRecycle();
        EXPECT_EQ(GlobalParam.mainWeaponID, -1);
        // Only the fact that stamina is spent is checked, not the amount.
        EXPECT_LT(GlobalParam.PlayerHangryNum, 50);
        // A failure empties the slot, lowers the count and removes the saved key. A success turns
        // the same slot into the material with one use and saves it, for example as "33:1:", so no
        // free slot is needed.
        if (c.result == -1) {
            EXPECT_EQ(GlobalParam.itemData[2][1], -1);
            EXPECT_EQ(GlobalParam.nowHaveItemNum, 0);
            EXPECT_FALSE(Prefs::HasKey("HaveItem2"));
            EXPECT_EQ(Alert()->text->Text(), "Dismantling failed...\nThe item was lost.");
        } else {
            EXPECT_EQ(GlobalParam.itemData[2][0], c.result);
            EXPECT_EQ(GlobalParam.itemData[2][1], 1);
            EXPECT_EQ(Prefs::GetString("HaveItem2"), std::to_string(c.result) + ":1:");
            EXPECT_EQ(Alert()->text->Text(),
                      std::string("Dismantling succeeded.\nYou got a ") + ItemData::ItemNameEn[c.result] + ".");
        }
        EXPECT_TRUE(Shown(Alert()->windowObj));
    }
}

TEST_F(ItemPageTest, TheDismantleQuestionIsAnsweredOverTheRepairPage) {
    Load("Home");
    Give(0, kIronSword, 3);
    List()->OpenItemRecycleWindow();
    List()->windowObj->active = true;
    Tap("cell0");
    EXPECT_EQ(Tap("page.second"), "");
    EXPECT_TRUE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_TRUE(Has(Screen(), "dialog.text: Dismantle the Iron Sword?")) << Screen();
    // While the question is open the page beneath takes no taps. The error text names the dialog
    // as what covers it.
    EXPECT_EQ(Tap("page.close"), "error: page.close is behind dialog\n") << Screen();
    // Queued before the answer, because saying yes runs the dismantling at once.
    Rand::PushInt(0);
    EXPECT_EQ(Tap("yes"), "");
    EXPECT_EQ(GlobalParam.itemData[0][1], -1) << "a draw of 0 loses the sword";
    EXPECT_TRUE(Shown(Alert()->windowObj));
    Run(0.1);
    // Shortly after the question is gone the page's window is back at its own depth.
    EXPECT_EQ(Page()->windowObj->depth, Page()->windowDepth);
}

// A repair here adds 5 + 1 = 6 uses, so the sword goes from 2 to 8. The second one would give 14
// but stops at the base of 10, not at the 15 that Alchemy allows a tool to reach.
TEST_F(ItemPageTest, HomeRepairRaisesUsesToTheBaseOnlyAndNeedsStamina) {
    Load("Home");
    GlobalParam.playerParameta[5] = 50;
    GlobalParam.playerPower[2] = 1;
    Give(0, kIronSword, 2);
    Give(1, kLeatherCloak, 11);  // above its base 8 after a tool repair with Alchemy
    List()->OpenItemRecycleWindow();
    List()->windowObj->active = true;
    Tap("cell0");
    ASSERT_EQ(Page()->buttonType, ItemPage::Repair);
    // Read in the player's language, as every other page (an English player once got the
    // Japanese name and captions here).
    EXPECT_EQ(Page()->itemNameLabel->Text(), ItemData::ItemNameEn[kIronSword]);
    EXPECT_TRUE(Has(Screen(), "[page.main] Repair"));
    EXPECT_TRUE(Has(Screen(), "[page.second] Dismantle"));
    Tap("page.main");
    EXPECT_EQ(GlobalParam.itemData[0][1], 8);
    Tap("page.main");
    EXPECT_EQ(GlobalParam.itemData[0][1], 10);
    EXPECT_FALSE(Page()->button->isEnabled) << "at its base uses the repair is done";
    EXPECT_TRUE(Played(37));

    // The limit works downwards too: pressing the button with 11 uses on a base of 8 leaves 8.
    Page()->ShowItemRecycleDeteal(1, 11);
    Page()->Button();
    EXPECT_EQ(GlobalParam.itemData[1][1], 8);

    GlobalParam.PlayerHangryNum = 0;
    Page()->ShowItemRecycleDeteal(0, 1);
    // The sword was repaired to 10 above, so its slot is lowered to match the 1 passed to the
    // page. With uses below the base, lack of stamina is the only reason left to refuse.
    GlobalParam.itemData[0][1] = 1;
    // Without stamina the repair changes nothing and raises the alert instead.
    Page()->Button();
    EXPECT_EQ(GlobalParam.itemData[0][1], 1);
    EXPECT_TRUE(Shown(Alert()->windowObj));
    EXPECT_EQ(Alert()->type, AlertType::RepairNeedsStamina);
}
}  // namespace
