/*
 * Builds the shop's plates, keeps its time sale and animates the special point figure. OpenWindow
 * clears the old plates, adds the two fixed entries and then lets CheckSaleItem either restore the
 * stored sale or roll a new one through GetSaleItemID. The sale lives in saved keys, so it
 * outlasts closing the shop. The points shown are a separate running figure that Update moves
 * towards the saved total, one step per call, while the window is visible.
 */
#include "home/AdMoviewWindow.h"

#include <cstdlib>

#include "data/ItemData.h"
#include "data/ItemDropData.h"
#include "home/RewardAdButton.h"
#include "items/ArratWindow.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/ui/Widgets.h"
#include "services/StoredTime.h"
#include "state/GlobalParam.h"
#include "state/Points.h"
#include "state/SafeMath.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

namespace {
// A sale row may be offered once its area is open: -1 always, 0 the first floor (always open),
// g >= 1 once "ClreaAreaID" + g is 1; -2 never.
bool GroupOpen(int group) {
    if (group == -1 || group == 0) return true;
    // Stops -2 and other negative groups here, so a negative number is never used as an index into
    // ClreaAreaID.
    if (group < 0) return false;
    return Keys::ClreaAreaID[group].Get() == 1;
}
// The price a stored sale slot may hold: its item's row in one of the sale lists (never a row
// that is not for sale). -1 when the item has none, so a damaged slot never sells at a made-up
// price.
int SalePrice(int itemID) {
    // The item list is searched before the weapon list, and the first row for sale decides the
    // price.
    for (int r = 0; r < ItemData::SALE_ITEM_NUM; ++r)
        if (ItemData::SaleItemData[r][ItemData::SALE_COL_ITEM_ID] == itemID &&
            ItemData::SaleItemData[r][ItemData::SALE_COL_AREA] != -2)
            return ItemData::SaleItemData[r][ItemData::SALE_COL_POINT];
    for (int r = 0; r < ItemData::SALE_WEAPON_NUM; ++r)
        if (ItemData::SaleWeaponData[r][ItemData::SALE_COL_ITEM_ID] == itemID &&
            ItemData::SaleWeaponData[r][ItemData::SALE_COL_AREA] != -2)
            return ItemData::SaleWeaponData[r][ItemData::SALE_COL_POINT];
    return -1;
}
}  // namespace

void AdMoviewWindow::Start() {
    // Closing the purchase alert brings the shop back, so the sold item disappears. The alert
    // may be built after the shop: wire it once every builder has run.
    if (setting && setting->arratWindow) setting->arratWindow->reopenShop = [this] { OpenWindow(); };
}

void AdMoviewWindow::Update(float) {
    if (window && window->ActiveInHierarchy()) Counter();
}

bool AdMoviewWindow::Busy() const {
    // Stays true until the displayed figure has caught up with the saved points, so a visible shop
    // counts as busy while the number is still moving.
    return window && window->ActiveInHierarchy() && tmpSPPoint != Keys::SpecialPoints.Get();
}

void AdMoviewWindow::OpenWindow() {
    // Plate positions are worked out from this count, so it must return to 0 before the first
    // InstancePlate or the new list would start lower down.
    instanceCount = 0;
    // Shows the running figure, not the saved total; Counter closes the gap afterwards.
    ShowPoints();
    DellListPlate();
    InstancePlate(kTicketItem, kTicketPoint);
    InstancePlate(kReturnItem, kReturnPoint);
    CheckSaleItem();
    if (setting && setting->rewardAdButton) setting->rewardAdButton->Refresh();
    // The sale plates count down once a second while the shop is open.
    StartRoutine(
        "SaleCountDown", 1.0f,
        [this] {
            // The routine ends itself on its first tick after the window is hidden, so closing the
            // shop needs no separate stop call.
            if (!window || !window->ActiveInHierarchy()) {
                StopRoutine("SaleCountDown");
                return;
            }
            for (auto& p : plates_) p->CountDown();
            if (setting && setting->rewardAdButton) setting->rewardAdButton->Refresh();
        },
        true);
}

void AdMoviewWindow::DellListPlate() {
    // A plate holds only a plain pointer to its nodes, so they are destroyed first; clearing the
    // vector alone would leave them on screen with a button whose handler points at a deleted
    // plate.
    for (auto& p : plates_)
        if (p->root) p->root->Destroy();
    plates_.clear();
}

void AdMoviewWindow::InstancePlate(int itemID, int salePoint) {
    if (!gridObj) return;
    auto plate = std::make_unique<SpecialItemPlate>();
    // The plate lives on the heap, so this pointer stays valid when the owner moves into plates_
    // and when that vector grows. The button's handler relies on it.
    SpecialItemPlate* p = plate.get();
    p->itemID = itemID;
    p->salePoint = salePoint;
    p->setting = setting;
    p->shop = this;
    const std::string name = "shop.plate" + std::to_string(instanceCount);
    const float x0 = StartPlate ? StartPlate->pos.x : 0.0f;
    const float y0 = StartPlate ? StartPlate->pos.y : 0.0f;
    auto* root = gridObj->AddChild<ui::Sprite>(name + ".frame");
    root->spriteName = "ui_plate";
    // With the default margin and unit, one step is 0.285 * 560 = 159.6 pixels, so the third plate
    // (count 2) sits 319.2 below the first. The size on the next line takes 10 off the step to
    // leave a gap.
    root->pos = {x0, y0 + margin * unit * static_cast<float>(instanceCount)};
    root->size = {660, margin * unit - 10};
    p->root = root;
    auto* icon = root->AddChild<ui::Sprite>(name + ".icon");
    icon->pos = {-260, 0};
    icon->size = {110, 110};
    p->iconSprite = icon;
    auto label = [root](const std::string& n, float x, float y, float w, float h, float size) {
        auto* l = root->AddChild<ui::Label>(n);
        l->pos = {x, y};
        l->size = {w, h};
        l->fontSize = size;
        l->color = ui::Color::Rgb(0xe8dcc0);
        return l;
    };
    p->text[0] = label(name + ".name", -20, -44, 360, 36, 28);
    p->text[1] = label(name + ".text", -25, 14, 350, 80, 24);
    p->text[1]->lineSpacing = 1.1f;
    p->text[1]->color = ui::Color::Rgb(0xc8bca0);
    p->timeSaleLabel = label(name + ".time", 232, -38, 150, 48, 24);
    p->timeSaleLabel->lineSpacing = 1.0f;
    p->timeSaleLabel->align = ui::Align::Center;
    auto* button = root->AddChild<ui::Button>(name);
    button->pos = {240, 25};
    button->size = {150, 72};
    button->description = "buy";
    button->caption = button->AddChild<ui::Label>("caption");
    button->caption->size = {140, 24};
    button->caption->pos = {0, -12};
    button->caption->lineSpacing = 1.0f;
    button->caption->fontSize = 24;
    button->caption->align = ui::Align::Center;
    button->caption->SetText(GlobalParam.langage == 1 ? "Get" : "交換");
    button->subCaption = button->AddChild<ui::Label>(name + ".price");
    button->subCaption->size = {140, 24};
    button->subCaption->pos = {0, 13};
    button->subCaption->lineSpacing = 1.0f;
    button->subCaption->fontSize = 24;
    button->subCaption->align = ui::Align::Center;
    button->subCaption->color = ui::Color::Rgb(0xffdd88);
    p->saleLabel = button->subCaption;
    p->button = button;
    button->onClick = [p] { p->ByuButton(); };
    ++instanceCount;
    plates_.push_back(std::move(plate));
    // Comes last, once the label, icon and button pointers are all set for the plate to fill.
    p->ShowPlate();
}

void AdMoviewWindow::CheckSaleItem() {
    const long long e = StoredTime::SecondsSince(Keys::ItemSaleTime);
    // Without a stored start time there is no sale to restore, whatever the elapsed seconds say.
    // While the sale runs the stored slots are final: even if none gives a plate, nothing is
    // rolled until the time is up.
    if (Keys::ItemSaleTime.Has() && e < SpecialItemPlate::kSaleSeconds) {
        for (int j = 0; j < 3; ++j) {
            const int id = Keys::SaleItemID[j].Get();
            const int price = Keys::SaleItemPoint[j].Get();
            // A stored slot is input: only a sale item at its listed price makes a plate.
            if (id != 0 && price > 0 && SalePrice(id) == price) InstancePlate(id, price);
        }
        return;
    }
    GetSaleItemID();
}

void AdMoviewWindow::GetSaleItemID() {
    StoredTime::StoreNow(Keys::ItemSaleTime);
    // All three slots are emptied first, because a roll below may be skipped and would otherwise
    // leave the last sale's item in its slot. An ID of 0 marks an empty slot, so the old price
    // need not be cleared.
    for (int j = 0; j < 3; ++j) Keys::SaleItemID[j].Set(0);
    for (int j = 0; j < 3; ++j) {
        const int r = Rand::Range(0, 100);
        const int* row;
        // About one roll in ten draws from the weapon list, the rest from the item list. Rolls are
        // independent, so the same row can come up twice.
        if (r < 10)
            row = ItemData::SaleWeaponData[Rand::Range(0, ItemData::SALE_WEAPON_NUM)];
        else
            row = ItemData::SaleItemData[Rand::Range(0, ItemData::SALE_ITEM_NUM)];
        // A row whose area is closed, or that is marked -2, is not rolled again: its slot stays 0
        // and the sale has one plate fewer.
        if (!GroupOpen(row[ItemData::SALE_COL_AREA])) continue;
        InstancePlate(row[ItemData::SALE_COL_ITEM_ID], row[ItemData::SALE_COL_POINT]);
        Keys::SaleItemID[j].Set(row[ItemData::SALE_COL_ITEM_ID]);
        Keys::SaleItemPoint[j].Set(row[ItemData::SALE_COL_POINT]);
    }
}

void AdMoviewWindow::Counter() {
    const int target = Keys::SpecialPoints.Get();
    if (target == tmpSPPoint) return;
    const int diff = target - tmpSPPoint;
    // Large gaps close by 5 and gaps under 10 by 1, so the figure lands exactly on the target
    // without overshooting. From 0 to 100 that is 19 steps of 5 up to 95, then 5 steps of 1.
    const int step = (diff < 10 && diff > -10) ? 1 : 5;
    tmpSPPoint += diff > 0 ? step : -step;
    ShowPoints();
}

// Leaves tmpSPPoint alone, so a visible shop counts up to the new total instead of jumping to it.
void AdMoviewWindow::GetReword() { Points::AddSpecial(kRewardPoints); }

void AdMoviewWindow::ShowPoints() {
    if (SPLabel) SPLabel->SetText(std::to_string(tmpSPPoint) + " SP");
}
