/*
 * Carries a searchable room object from its item draw, through taps, to its searched state.
 * InitObj settles the kind and the item, Click and ClickObj choose what a tap does from objType
 * and itemID, and GetItemAction swaps the sprite and plays the sound. The value of itemID steers
 * this flow, so it has to be set before GetItemAction or RefreshDescription reads it.
 * DropItemIntoRoom makes loose objects whose item is already known, and Advance lets them fall
 * into place.
 */
#include "run/ItemObj.h"

#include <iterator>
#include <string_view>

#include "data/GameData.h"
#include "data/ItemData.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "rules/Chances.h"
#include "rules/Drops.h"
#include "run/BattleFanction.h"
#include "run/EventButtonControoler.h"
#include "run/EventTextControoler.h"
#include "services/SoundController.h"
#include "run/UIView.h"
#include "run/YesNoButtonControoler.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

namespace {
struct ObjName {
    std::string_view sprite;  // compared by length first
    const char* en;
    const char* jp;
};
// Looked up with baseSprite, not spriteName, so an object keeps its name after "_open" or
// "_broken" is added to the sprite shown. A sprite without a row is shown under its raw sprite
// name.
const ObjName kNames[] = {
    {"obj_pot", "a clay pot", "素焼きの壺"},
    {"obj_vase", "a cracked vase", "ひびの入った花瓶"},
    {"obj_urn", "a funeral urn", "骨壺"},
    {"obj_jar", "a glass jar", "ガラス瓶"},
    {"obj_barrel", "a barrel", "樽"},
    {"obj_crate", "a wooden crate", "木箱"},
    {"obj_bones", "a heap of bones", "骨の山"},
    {"obj_drawer", "a chest of drawers", "引き出し"},
    {"obj_cupboard", "a cupboard", "戸棚"},
    {"obj_sack", "a sack", "麻袋"},
    {"obj_coffin", "a coffin", "棺"},
    {"obj_wardrobe", "a wardrobe", "衣装棚"},
    {"obj_cabinet", "a cabinet", "飾り棚"},
    {"obj_trunk", "a trunk", "長持"},
    {"obj_bookcase", "a bookcase", "本棚"},
    {"obj_chest", "a chest", "宝箱"},
    {"obj_itembox", "the item box", "アイテムボックス"},
};
}  // namespace

ItemObj::ItemObj(std::string n, std::string base, ObjKind type, SettingManerger* s)
    : ui::Sprite(std::move(n)), objType(type), baseSprite(std::move(base)), setting(s) {
    spriteName = baseSprite;
    tappable = true;
    RefreshDescription();
}

std::string ItemObj::DisplayName() const {
    if (objType == ObjKind::Loose) return ItemData::GetItemName(itemID, CurrentLang());
    // -2 means not looked up yet and -1 means looked up without a match, so an unlisted sprite
    // does not scan the table on each call. Comparing namedSprite_ repeats the search if
    // baseSprite has been changed since.
    if (nameRow_ == -2 || namedSprite_ != baseSprite) {
        nameRow_ = -1;
        for (int r = 0; r < static_cast<int>(std::size(kNames)); ++r)
            if (baseSprite == kNames[r].sprite) {
                nameRow_ = r;
                break;
            }
        namedSprite_ = baseSprite;
    }
    if (nameRow_ < 0) return baseSprite;
    const ObjName& k = kNames[nameRow_];
    return GlobalParam.langage == 1 ? k.en : k.jp;
}

// Only ever turns tappable off, so giving a searched object a new item does not make it tappable
// again by itself.
void ItemObj::RefreshDescription() {
    // A searched object is never selected again.
    if (itemID == -1) tappable = false;
    description = DisplayName();
    if (objType != ObjKind::Loose && itemID == -1) description += GlobalParam.langage == 1 ? " (searched)" : "（調べ済み）";
}

// The chest roll comes before the draw because it sets the rank the draw uses: a roll under 50
// makes a plain Opens object of rank 0, the rest stay locked at rank 1.
void ItemObj::InitObj() {
    if (noChoiceItemIDFlg) return;
    if (objType == ObjKind::LockedChest) {
        dropItemRank = 1;
        if (GetState::GetRandNum(100) < 50) {
            dropItemRank = 0;
            objType = ObjKind::Opens;
        }
    }
    itemID = GetState::ChoiceDropItemID(dropItemRank);
    if (itemID > 0) {
        const int full = ItemData::ItemDatas[itemID][ItemData::COL_USE_NUM];
        const int type = ItemData::ItemDatas[itemID][ItemData::COL_ITEM_TYPE];
        if (type == ItemData::TYPE_WEAPON || type == ItemData::TYPE_ARMOR) {
            // Weapons and armour are found partly worn. With full = 15 the lower bound is 7; with
            // full = 1 it is 0, which the next line lifts to 1 so that a found item has at least
            // one use.
            itemUseNum = Rand::Range(full / 2, full);
            if (itemUseNum < 1) itemUseNum = 1;
        } else {
            itemUseNum = full;
        }
    } else {
        // A negative draw must become 0 here, since -1 would mark the object as searched before
        // the player touched it.
        itemID = 0;
    }
    RefreshDescription();
}

bool ItemObj::RespondsNow() const {
    // Taps reach objects through the HUD's gate, as the run's room-object selection does.
    return GlobalParam.NowEventID == 0 && GlobalParam.buttonActiveFlg && !GlobalParam.yesNoWindowShowFlg &&
           !GlobalParam.WindowOpenFlg && itemID != -1;
}

// ClickObj tests neither WindowOpenFlg nor a searched itemID, so those two cases are stopped here
// by RespondsNow.
bool ItemObj::Click() {
    if (!RespondsNow()) return false;
    ClickObj();
    return true;
}

void ItemObj::ClickObj() {
    if (!GlobalParam.buttonActiveFlg || GlobalParam.yesNoWindowShowFlg || GlobalParam.NowEventID != 0) return;
    UIView* hud = setting ? setting->uIView : nullptr;
    if (hud) hud->HideSecondHintMarker();
    // The found-item page may take a dropped item and destroy this object: it is the last step.
    auto showItem = [&] {
        if (hud) hud->OpenItemDetealWindow(itemID, ItemPage::Found, this, -1);
    };
    switch (objType) {
        case ObjKind::ItemBox:
            // While key 2 is stored and key 3 is not, the tap shows the hint in place of the item
            // box dialog.
            if (!Keys::Tyutoreal[3].Has() && Keys::Tyutoreal[2].Has() && hud) {
                hud->ShowItemBoxHint();
            } else if (hud) {
                hud->Invoke("OpenYesNoWindow", 0.1f, [hud] { hud->OpenYesNoWindow(DialogType::ItemBox); });
            }
            break;
        case ObjKind::LockedChest:
            // A chest that holds an item asks about the lock first and shows the item once
            // pikkincgSuccessFlg is set. An empty one opens at once without asking.
            if (itemID > 0 && !pikkincgSuccessFlg) {
                if (hud) hud->Invoke("OpenYesNoWindow", 0.1f, [this] { OpenYesNoWindow(); });
            } else if (itemID > 0) {
                showItem();
            } else {
                itemID = -1;
                GetItemAction();
            }
            break;
        default:
            if (itemID > 0) {
                showItem();
            } else if (itemID == 0) {
                // Set before GetItemAction, whose closing RefreshDescription reads it to add the
                // searched mark and stop further taps.
                itemID = -1;
                GetItemAction();
            }
            break;
    }
}

// Shatters does not go through EmiitOff, so its tapping ends only when RefreshDescription sees -1.
// The opening and breaking kinds lose it here whatever itemID holds. Other kinds keep their
// sprite.
void ItemObj::GetItemAction() {
    SoundController* sound = setting ? setting->soundController : nullptr;
    switch (objType) {
        case ObjKind::Shatters:
            spriteName = baseSprite + "_broken";
            if (sound) sound->SoundPlay(Sfx::Shatter);
            break;
        case ObjKind::Opens:
        case ObjKind::LockedChest:
        case ObjKind::OpensLarge:
            EmiitOff();
            spriteName = baseSprite + "_open";
            if (sound) sound->SoundPlay(Sfx::OpenLid);
            break;
        case ObjKind::Breaks:
            EmiitOff();
            spriteName = baseSprite + "_broken";
            if (sound) sound->SoundPlay(Sfx::Break);
            break;
        default: break;
    }
    RefreshDescription();
}

// The flag makes ClickObj skip the lock question for this chest from now on.
void ItemObj::OpenPiccikngBox() {
    pikkincgSuccessFlg = true;
    if (setting && setting->uIView && itemID > 0) setting->uIView->OpenItemDetealWindow(itemID, ItemPage::Found, this, -1);
    GetItemAction();
}

void ItemObj::EmiitOff() {
    if (glow) glow->active = false;
    tappable = false;
}

void ItemObj::OpenYesNoWindow() {
    if (!setting || !setting->uIView) return;
    if (objType == ObjKind::LockedChest) {
        // The chest is handed over before the dialog opens, so the dialog's answer can be tied to
        // this object.
        if (setting->yesNoButtonControoler) setting->yesNoButtonControoler->tmpItemObj = this;
        setting->uIView->OpenYesNoWindow(DialogType::LockedChest);
    }
    if (objType == ObjKind::ItemBox) setting->uIView->OpenYesNoWindow(DialogType::ItemBox);
}

namespace {
constexpr float kDropHeight = 70.0f;
constexpr float kDropSeconds = 0.3f;
}  // namespace

void ItemObj::Advance(float dt) {
    ui::Sprite::Advance(dt);
    // The fall moves by steps rather than to a fixed end, so a later placement still holds.
    if (fallLeft <= 0) return;
    // Constant speed, capped at what is left, so the steps add up to exactly 70 at any frame rate.
    // A long frame of 0.5 s would give about 117 and is cut to the remainder.
    float step = kDropHeight * dt / kDropSeconds;
    if (step > fallLeft) step = fallLeft;
    pos.y += step;
    fallLeft -= step;
}

// Takes the first free "objN" name, so a number freed by a removed object is used again. The
// caller's room owns the new child; the returned pointer is only a reference to it.
ItemObj* DropItemIntoRoom(ui::Node& room, int itemID, int useNum, SettingManerger* setting) {
    int n = 0;
    while (room.Find("obj" + std::to_string(n))) ++n;
    auto* obj = room.AddChild<ItemObj>("obj" + std::to_string(n), "item_" + std::to_string(itemID), ObjKind::Loose, setting);
    obj->itemID = itemID;
    obj->itemUseNum = useNum;
    // Without this flag a later InitObj would draw a random item over the one placed here.
    obj->noChoiceItemIDFlg = true;
    obj->size = {110, 110};
    // The number also picks one of three columns, at x = 245, 375 or 505; obj4 gives 4 % 3 - 1 = 0
    // and lands at 375.
    obj->pos = {375 + static_cast<float>((n % 3) - 1) * 130, 520};
    obj->depth = 20;
    // The constructor made its description while itemID was still 0, so it is made again now that
    // the item is known.
    obj->description = obj->DisplayName();
    // A short drop to the floor; the tween only marks the tree as animating meanwhile.
    obj->pos.y -= kDropHeight;
    // Must match the lift on the line above: the object starts at y = 450 and Advance brings it
    // down to 520.
    obj->fallLeft = kDropHeight;
    obj->AddTween(ui::TweenKind::Alpha, {1, 1}, {1, 1}, kDropSeconds)->PlayForward();
    return obj;
}
