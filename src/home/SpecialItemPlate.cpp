/*
 * Fills one row of the shop and carries out its purchase. ShowPlate turns itemID and salePoint,
 * which must be set beforehand, into texts, icon, price and button state, and passes sale items on
 * to CountDown for the time left. ByuButton checks the saved points and mode again, finds a place
 * for the item and only then spends the points, so a purchase that cannot be stored costs nothing.
 */
#include "home/SpecialItemPlate.h"

#include <algorithm>
#include <cstdio>

#include "data/ItemData.h"
#include "home/ADController.h"
#include "home/AdMoviewWindow.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "services/StoredTime.h"
#include "state/Bag.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/Points.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

namespace {
// These four kinds have figures to show, such as recovery or durability; the others get the plain
// item text.
bool ShowsDetailText(int kind) {
    return kind == ItemData::TYPE_HEALING || kind == ItemData::TYPE_FOOD || kind == ItemData::TYPE_WEAPON ||
           kind == ItemData::TYPE_ARMOR;
}
}  // namespace

std::string SpecialItemPlate::TimeLeftText(long long elapsed) {
    // A sale 125 seconds old leaves 3600 - 125 = 3475 seconds, shown as 57:55. Once the hour is
    // over the text stays at 00:00 instead of going negative.
    long long left = kSaleSeconds - elapsed;
    if (left < 0) left = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", left / 60, left % 60);
    return buf;
}

void SpecialItemPlate::ShowPlate() {
    const bool en = GlobalParam.langage == 1;
    if (text[0]) text[0]->SetText(ItemData::GetItemName(itemID, CurrentLang()));
    if (text[1]) {
        const int kind = ItemData::GetItemType(itemID);
        text[1]->SetText(ShowsDetailText(kind) ? ADController::ItemDetailText(setting, itemID)
                                               : std::string(ItemData::GetItemText(itemID, CurrentLang())));
    }
    ShowSprite(itemID);
    if (saleLabel) saleLabel->SetText(std::to_string(salePoint) + "pt");
    bool enabled = Keys::SpecialPoints.Get() >= salePoint;
    // In survival mode only item 40 stays on sale, and the reason replaces the price. ByuButton
    // repeats this rule, so change both together.
    if (Keys::SuvevleMode.Get() == 1 && itemID != 40) {
        enabled = false;
        if (saleLabel) saleLabel->SetText(en ? "Cannot get when in survival mode" : "サバイバルモード中は購入不可");
    }
    if (button) {
        button->SetEnabled(enabled);
        if (setting && setting->color.size() >= 2) {
            button->normalColor = setting->color[0];
            button->disabledColor = setting->color[1];
        }
    }
    // Items 40 and 41 have no end of sale, so their time label is hidden and CountDown is not
    // needed.
    if (!IsSaleItem()) {
        if (timeSaleLabel) timeSaleLabel->active = false;
    } else {
        if (timeSaleLabel) timeSaleLabel->active = true;
        CountDown();
    }
}

void SpecialItemPlate::ShowSprite(int id) {
    if (!iconSprite) return;
    iconSprite->spriteName = "item_" + std::to_string(id);
    // Icons are drawn at their table scale, like the crafting list's.
    const int pct = ItemData::GetItemColumn(id, ItemData::COL_ICON_SCALE);
    // A column value of 80 gives 0.8; zero or less counts as unscaled, and 150 is cut to 1.0.
    const float s = pct > 0 ? pct / 100.0f : 1.0f;
    iconSprite->scale = s > 1.0f ? 1.0f : s;
}

void SpecialItemPlate::CountDown() {
    if (!IsSaleItem() || !root) return;
    const long long e = StoredTime::SecondsSince(Keys::ItemSaleTime);
    // Every sale item measures its hour from the same saved start time. Hiding the root also
    // blocks the purchase, because ByuButton refuses a hidden plate.
    if (e >= kSaleSeconds) {
        root->active = false;
        return;
    }
    const bool en = GlobalParam.langage == 1;
    if (timeSaleLabel)
        timeSaleLabel->SetText(std::string(en ? "[ffdd88]Time Sell\n" : "[ffdd88]販売終了まで\n") + TimeLeftText(e));
}

void SpecialItemPlate::ByuButton() {
    if (GlobalParam.WindowOpenFlg) return;
    // The button's state may be older than the store: check what it promised again.
    if (Keys::SpecialPoints.Get() < salePoint) return;
    if (Keys::SuvevleMode.Get() == 1 && itemID != 40) return;
    if (root && !root->active) return;
    // Item 40 is credited as a ticket and needs no room in the bag or the box.
    if (itemID == 40) {
        Points::AddTickets(1);
    } else {
        // The item arrives with its full number of uses, worked out with the player's current
        // alchemy ability.
        const int uses = ItemData::GetMaxUseNum(itemID, AlchemyAbirty());
        auto& g = GlobalParam;
        bool stored = false;
        if (g.nowHaveItemNum < g.maxHaveItemNum) {
            for (int p = 0; p < g.maxHaveItemNum && p < 30; ++p) {
                if (Keys::HaveItem[p].Has()) continue;
                // The hub keeps the carried list in memory and saves it whole: it must hold
                // the purchase too, or the next save at home would drop it.
                Bag::PutKept(p, itemID, uses);
                stored = true;
                break;
            }
        }
        // With no room in the bag, the first empty box slot takes the item; a zero id marks a slot
        // as empty.
        if (!stored) {
            for (int q = 0; q < g.maxItemBoxNum && q < 20; ++q) {
                if (Keys::ItemBox_ItemID[q].Get() != 0) continue;
                ItemBox::PutKept(q, itemID, uses);
                Keys::ItemResipi[itemID].Set(1);
                stored = true;
                break;
            }
        }
        // Leaving here keeps both the points and the sale entry, so the player can make room and
        // try again.
        if (!stored) {
            ADController::ShowArrat(setting, AlertType::BagFull);
            return;
        }
    }
    Points::SpendSpecial(salePoint);
    if (IsSaleItem()) {
        // A bought sale item is struck from the saved offers. The loop stops at the first match,
        // so a second offer of the same item would remain.
        for (int j = 0; j < 3; ++j) {
            const auto sale = Keys::SaleItemID[j];
            if (sale.Get() == itemID) {
                sale.Set(0);
                break;
            }
        }
    }
    ADController::ShowArrat(setting, AlertType::Purchased, itemID);
}
