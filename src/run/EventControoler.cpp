/*
 * Keeps a short queue of room events in GlobalParam: on entry DoEvent moves NextEventID into
 * NowEventID, lets GetNextEvent fill the following one, then prepares the opponent or a save for
 * the room just entered. ShowEnemySprite draws whatever enemyID holds, so the enemy has to be
 * chosen before it runs. The trade methods work apart from this queue: one draws a row of wanted
 * items, the other matches that row against the carried slots and passes the find to the dialog.
 */
#include "run/EventControoler.h"

#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/ItemDropData.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/SpriteAtlas.h"
#include "platform/ui/Widgets.h"
#include "run/GameControoler.h"
#include "run/BattleFanction.h"
#include "run/EventButtonControoler.h"
#include "run/EventTextControoler.h"
#include "services/SoundController.h"
#include "run/UIView.h"
#include "run/YesNoButtonControoler.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

void EventControoler::DoEvent() {
    if (GlobalParam.noGetNextEventFlg) {
        // The flag serves a single entry: the current event stays and nothing new is drawn, as
        // after a won fight.
        GlobalParam.noGetNextEventFlg = false;
    } else {
        GlobalParam.NowEventID = GlobalParam.NextEventID;
        GetNextEvent();
        // Drawing a monster for the room ahead sets enemyType to 0, so the type is set again for
        // the room being entered. Without this a survivor met now could be chosen as type 0.
        if (GlobalParam.NowEventID == 1) GlobalParam.enemyType = 0;
        if (GlobalParam.NowEventID == 2) GlobalParam.enemyType = 1;
    }
    BattleFanction* battle = setting->battleFanction;
    switch (GlobalParam.NowEventID) {
        case 2:
            if (battle) battle->GetEnemyID(false);
            ShowEnemySprite(EnemyShow::Sensed);
            break;
        case 1:
            // At knowledge level 2 ShowNextRoomText has already chosen and named this monster;
            // choosing again could replace it.
            if (GlobalParam.nextRoomCheckID != 2 && battle)
                battle->GetEnemyID(GlobalParam.nowRoomID == GameData::BossRoom(GlobalParam.areaID));
            ShowEnemySprite(static_cast<EnemyShow>(GlobalParam.nextRoomCheckID));
            break;
        // The delay lets GameControoler reach BuildRoomObj first, so DoAutoSave stores the layout
        // number of the new room.
        case 0: Invoke("AutoSave", 0.1f, [this] { AutoSave(); }); break;
        default: break;
    }
}

void EventControoler::GetNextEvent() {
    const int next = GlobalParam.nowRoomID + 1;
    const int boss = GameData::BossRoom(GlobalParam.areaID);
    // A forced event goes before the boss and safe room rules and is used up here; -1 means none
    // is waiting.
    if (GlobalParam.backRoomByEventID != -1) {
        GlobalParam.NextEventID = GlobalParam.backRoomByEventID;
        GlobalParam.backRoomByEventID = -1;
    } else if (next == boss) {
        GlobalParam.NextEventID = 1;
    } else if (GameData::IsSafeRoom(next, GlobalParam.safeRoomNum)) {
        GlobalParam.NextEventID = 0;
    } else {
        const int b = Rand::Range(0, 100);
        const int rare = b >= 90 ? 3 : 2;
        if (Keys::SuvevleMode.Get() == 1) {
            // This mode uses a flat split: b = 5 gives nobody, 40 a monster, 75 a survivor and 95
            // a rat.
            if (b < 10) {
                GlobalParam.NextEventID = 0;
            } else if (b < 70) {
                GlobalParam.NextEventID = 1;
                GlobalParam.enemyType = 0;
            } else {
                GlobalParam.NextEventID = rare;
            }
        } else if (b < 15) {
            GlobalParam.NextEventID = 0;
        } else {
            // The monster share grows as the boss room nears.
            // Only a run standing past its boss room (no ordinary run does) would divide by zero.
            const int span = boss - GlobalParam.nowRoomID + 1;
            // The division is an integer one. With the boss at 30, room 0 gives 70 + 30 / 31 = 70
            // and room 28 gives 70 + 30 / 3 = 80, so b = 75 is a survivor in the first and a
            // monster in the second.
            const int t = span != 0 ? 70 + boss / span : 100;
            if (b < t) {
                GlobalParam.NextEventID = 1;
                GlobalParam.enemyType = 0;
            } else {
                GlobalParam.NextEventID = rare;
            }
        }
    }
    // Stands last so that it overrides the draw above: until this tutorial key is set, the room
    // after room 0 is empty.
    if (Keys::Tyutoreal[2].Get() == 0 && GlobalParam.nowRoomID == 0) GlobalParam.NextEventID = 0;
}

void EventControoler::ShowEnemySprite(EnemyShow showType) {
    ui::Sprite* pic = setting->characterTexture;
    if (!pic) return;
    const int* row = EnemyData::EnemyDatas[GlobalParam.enemyID];
    pic->active = true;
    pic->spriteName = "Chara_" + std::to_string(row[24]);
    ui::Vec2 atlas = SpriteAtlas::Size(pic->spriteName);
    // Column 12 is a percentage added to the atlas size: 50 turns a width of 101 into 151, the
    // cast dropping the half.
    const float k = 1.0f + static_cast<float>(row[12]) / 100.0f;
    pic->size = {static_cast<float>(static_cast<int>(atlas.x * k)), static_cast<float>(static_cast<int>(atlas.y * k))};
    pic->scale = 1.0f;
    // A survivor gets a life bar only when hostile.
    if (UIView* hud = setting->uIView) hud->ShowEnemyLifeBar(!GlobalParam.humanFlg || GlobalParam.humanAttackFlg);
    ui::Tween* fade = pic->GetTween(ui::TweenKind::Alpha);
    auto fadeIn = [&](float seconds) {
        if (!fade) return;
        fade->duration = seconds;
        fade->ResetToBeginning();
        fade->PlayForward();
    };
    switch (showType) {
        case EnemyShow::Known:
            fadeIn(0.5f);
            GlobalParam.AttackPlayerFlg = true;
            break;
        case EnemyShow::Sensed:
            fadeIn(0.5f);
            GlobalParam.AttackPlayerFlg = Rand::Range(0, 100) >= 50;
            break;
        case EnemyShow::Surprise:
            // Holds the picture at the size from which PlayEnemyEncountAnimation shrinks it 0.7
            // seconds later.
            pic->scale = 2.5f;
            Invoke("PlayEnemyEncountAnimation", 0.7f, [this] { PlayEnemyEncountAnimation(); });
            fadeIn(0.15f);
            if (UIView* hud = setting->uIView) hud->EnemyShakeFlg = true;
            GlobalParam.AttackPlayerFlg = false;
            if (setting->soundController) setting->soundController->SoundPlay(Sfx::Surprise);
            break;
        default: break;
    }
}

void EventControoler::HideEnemySprite(EnemyHide hideType) {
    ui::Sprite* pic = setting->characterTexture;
    // Other kinds leave the picture as it is; the life bar below goes in either case.
    if (pic && (hideType == EnemyHide::Fade || hideType == EnemyHide::SlowFade)) {
        if (ui::Tween* fade = pic->GetTween(ui::TweenKind::Alpha)) {
            fade->duration = hideType == EnemyHide::SlowFade ? 3.0f : 2.0f;
            fade->PlayBackward();
        }
    }
    if (setting->uIView) setting->uIView->ShowEnemyLifeBar(false);
}

void EventControoler::PlayEnemyEncountAnimation() {
    // The picture lunges in from close up and settles at its size.
    if (ui::Sprite* pic = setting->characterTexture)
        if (ui::Tween* t = pic->GetTween(ui::TweenKind::Scale)) {
            t->from = {1.0f, 1.0f};
            t->to = {2.5f, 2.5f};
            // Factor 1 is the large end, so playing backward runs from 2.5 down to 1.
            t->SetFactor(1.0f);
            t->PlayBackward();
        }
}

int EventControoler::GetToreadID() {
    const int a = Rand::Range(0, 100);
    int sum = 0;
    for (int s = 0; s < ItemData::ITEM_TREAD_NUM; ++s) {
        const int area = ItemData::ItemTreadData[s][ItemData::TREAD_COL_AREA];
        if (area != GlobalParam.areaID && area != -1) continue;
        // Weights add up over the rows of this area and the rows marked -1. With weights 30 and
        // 50, a = 40 passes the first row and takes the second; a = 90 takes none and gives -1.
        sum += ItemData::ItemTreadData[s][ItemData::TREAD_COL_PAR];
        if (a < sum) return s;
    }
    return -1;
}

void EventControoler::StartTread() {
    const int s = GetToreadID();
    int offered = -1, slot = -1;
    if (s >= 0) {
        for (int p = 0; p < ItemData::ITEM_TREAD_PAIR_NUM; ++p) {
            const int wanted = ItemData::ItemTreadData[s][p * 2];
            if (wanted == -1) continue;
            for (int j = 0; j < GlobalParam.maxHaveItemNum && j < 30; ++j) {
                if (GlobalParam.itemData[j][1] == -1) continue;
                if (GlobalParam.itemData[j][0] == wanted) {
                    offered = ItemData::ItemTreadData[s][p * 2 + 1];
                    slot = j;
                    // Leaves only the slot scan: the lowest slot counts for this pair, and a later
                    // pair that also matches replaces the find.
                    break;
                }
            }
        }
    }
    // Actions and the question hold are released before either outcome, since one lays out the
    // buttons again and the other opens a new window.
    ui::ModalStack& modal = ModalOf(setting);
    modal.SetActionsHeld(false);
    modal.LetGo(ui::Hold::Question);
    if (slot < 0) {
        if (setting->eventTextControoler) setting->eventTextControoler->NoTreadText();
        if (setting->eventButtonControoler) setting->eventButtonControoler->ShowEventUI(GlobalParam.NowEventID);
        return;
    }
    lastTreadSlot = slot;
    lastTreadItemID = offered;
    if (YesNoButtonControoler* dialog = setting->yesNoButtonControoler) {
        dialog->playerTreadItemIndex = slot;
        dialog->TreadItemID = offered;
    }
    if (setting->uIView) setting->uIView->OpenYesNoWindow(DialogType::Trade);
}

void EventControoler::AutoSave() {
    if (setting->gameControoler) setting->gameControoler->DoAutoSave();
}
