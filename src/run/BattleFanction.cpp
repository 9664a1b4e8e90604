/*
 * Chooses and loads the opponent of a room, then plays each exchange as a chain of named delayed
 * steps. DoAttack starts with one side; the first blow sets endTurnFlg and schedules the other
 * side, and a blow that finds the flag already set schedules BottonFlgOn, which returns the
 * buttons. A strike only rolls the outcome, wears the equipment and sets flags, and passes the
 * damage to the message log. A fall on either side ends the chain by requesting the next step
 * instead of scheduling one.
 */
#include "run/BattleFanction.h"

#include "data/GameData.h"
#include "data/ItemData.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "rules/Chances.h"
#include "rules/Drops.h"
#include "run/EventButtonControoler.h"
#include "run/EventTextControoler.h"
#include "run/UIView.h"
#include "state/Bag.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

namespace {
constexpr int kSlots = 30;

int Effect(int id) { return GlobalParam.playerPower[id]; }

// The item in an equipment slot, or -1 when the slot holds nothing that can wear.
int EquippedItem(int slot) {
    // The slot is checked before it indexes itemData. Bare fists never wear, and a use count of 0
    // still passes because only negative counts are refused.
    if (slot < 0 || slot >= kSlots) return -1;
    const int item = GlobalParam.itemData[slot][0];
    if (!ItemData::IsValidItemID(item) || item == ItemData::FIST_ITEM_ID) return -1;
    if (GlobalParam.itemData[slot][1] < 0) return -1;
    return item;
}
}  // namespace

// ---------------------------------------------------------------- the opponent

void BattleFanction::GetEnemyID(bool BossFlg) {
    GlobalParamState& g = GlobalParam;
    // The order is the priority: boss, then survivor, then a restored opponent, then a fresh draw.
    if (BossFlg) {
        g.enemyID = GameData::AreaData[g.areaID][2];
    } else if (g.enemyType != 0) {
        InstanceSuviverEncountList();
        g.enemyID = SuviverChoice();
    } else if (g.loadEnemyIDFlg && g.enemyID != -1) {
        // A restored opponent is used once; with the flag cleared, the next call draws again.
        g.loadEnemyIDFlg = false;
    } else {
        g.enemyID = GetState::GetEnemyID();
        // Only a drawn monster is written to the store; bosses and survivors are not.
        Keys::EnemyID.Set(g.enemyID);
    }
    // Every list has an entry by construction; an id outside the table would index past it.
    if (g.enemyID < 0 || g.enemyID >= EnemyData::ENEMY_NUM) g.enemyID = 0;

    const int* row = EnemyData::EnemyDatas[g.enemyID];
    g.humanFlg = row[EnemyData::COL_HUMAN] == 1;
    int hp = row[EnemyData::COL_LIFE];
    if (g.humanFlg) {
        // Survivors grow in steps of five rooms. In survival mode room 52 gives 10 * 0.4 + 1 = 5,
        // so 30 LIFE becomes 150. Otherwise, deepest room 50 with an area value of 10 gives 2 + 1
        // = 3, so 30 becomes 90.
        float f;
        if (Keys::SuvevleMode.Get() == 1) {
            const int room = g.nowRoomID < 260 ? g.nowRoomID : 260;
            f = static_cast<float>(room / 5) * 0.4f + 1.0f;
        } else {
            f = static_cast<float>(g.maxRoomID / 5) * 0.2f + static_cast<float>(GameData::AreaData[g.areaID][5]) / 10.0f;
        }
        hp = static_cast<int>(static_cast<float>(hp) * f);
    }
    g.enemyMaxHP = hp;
    g.enemyHP = hp;
    if (setting && setting->uIView) {
        setting->uIView->tmpEnemyHP = static_cast<float>(hp);
        setting->uIView->EnemyHPCounter();
    }
}

// Must run before SuviverChoice, which relies on both the list and maxEncountPar, the sum of its
// weights.
void BattleFanction::InstanceSuviverEncountList() {
    suviverDataList.clear();
    maxEncountPar = 0;
    for (int i = 0; i < EnemyData::SUVIVER_ENCOUNT_NUM; ++i) {
        const int* row = EnemyData::SuviverEncountDatas[i];
        // Stopping at the first row that is not yet open relies on the table being sorted by start
        // room.
        if (row[EnemyData::SUV_START_ROOM] > GlobalParam.nowRoomID) break;
        // Later rows gain weight faster with the room number: in room 10, row 0 keeps its base
        // while row 3 gets 30 on top. The floor of 1 keeps every opened row drawable.
        int w = row[EnemyData::SUV_BASE_PAR] + i * GlobalParam.nowRoomID;
        if (w < 1) w = 1;
        suviverDataList.emplace_back(row[EnemyData::SUV_ENEMY_ID], w, i);
        maxEncountPar += w;
    }
}

int BattleFanction::SuviverChoice() {
    const int r = Rand::Range(0, maxEncountPar);
    int sum = 0;
    for (const EnemyDataList& e : suviverDataList) {
        sum += e.par;
        // The strict comparison gives an entry as many draws as its weight: with weights 2 and 3,
        // draws 0 and 1 pick the first and 2 to 4 the second.
        if (r < sum) return e.ID;
    }
    return -1;
}

// ---------------------------------------------------------------- exchanges

void BattleFanction::DoAttack(int enemyID, int targetPos) {
    // Cleared so that the side struck first still gets its reply. The target is kept for the
    // player's later strikes in the same exchange, which run from timers without arguments.
    endTurnFlg = false;
    tmpEnemyID = enemyID;
    tmpTargetPos = targetPos;
    if (GlobalParam.AttackPlayerFlg)
        DoPlayerAttack();
    else
        DoEnemyAttack();
}

// One turn of the player: a strike, then either a follow-up, the opponent's reply or the return of
// the buttons.
void BattleFanction::DoPlayerAttack() {
    GlobalParam.AttackPlayerFlg = true;
    // When the opponent falls nothing more is scheduled; the BATTLEWIN step takes over.
    if (PlayerAttack()) return;
    // The follow-up is rolled after a hit or a miss, at 2 percent plus perk total 43. It leaves
    // endTurnFlg alone, so a reply still owed comes after the extra strike, and that strike can
    // roll another follow-up.
    if (Rand::Range(0, 100) < Effect(43) + 2) {
        Invoke("ComboAttack", 1.0f, [this] { ComboAttack(); });
        return;
    }
    if (endTurnFlg) {
        Invoke("BottonFlgOn", 1.0f, [this] { BottonFlgOn(); });
    } else {
        endTurnFlg = true;
        Invoke("DoEnemyAttack", 1.0f, [this] { DoEnemyAttack(); });
    }
}

bool BattleFanction::PlayerAttack() {
    GlobalParamState& g = GlobalParam;
    const int damage = GetState::GetAttackDamageNum(g.enemyID, tmpTargetPos);
    const float chance = GetState::GetAttackPar(g.enemyID, tmpTargetPos);
    const int r = Rand::Range(0, 100);
    // The member hideAttackFlg forces the hit whatever the chance, and is used up by it, so a
    // follow-up strike has to roll normally.
    const bool hit = chance > static_cast<float>(r) || hideAttackFlg;
    bool fell = false;
    if (hit) {
        hideAttackFlg = false;
        // enemyHP is not reduced here; the check looks ahead to the damage that the log applies
        // later.
        if (g.enemyHP - damage <= 0) {
            endTurnFlg = true;
            g.nextStep = STEP::BATTLEWIN;
            fell = true;
        } else if (Rand::Range(0, 100) < Effect(37) + 2) {
            endTurnFlg = true;
            g.stanTextFlg = true;
        }
    }
    const int weapon = EquippedItem(g.mainWeaponID);
    if (weapon != -1) {
        // A physical weapon wears only when it hits; any other weapon is used up by a miss as
        // well.
        const bool book = ItemData::ItemDatas[weapon][ItemData::COL_PHYSICAL_FLG] != 1;
        if (hit || book) {
            // Only a flag is set here. The item stays equipped until DoItemBreak removes it, after
            // the blow has been told.
            if (Bag::Wear(g.mainWeaponID)) g.weponBreakFlg = true;
        }
    }
    if (setting && setting->eventTextControoler) setting->eventTextControoler->DoAttackText(true, damage, hit, fell);
    return fell;
}

void BattleFanction::ComboAttack() {
    if (setting && setting->eventTextControoler)
        setting->eventTextControoler->AddText(GlobalParam.langage == 1 ? "\n[ffcc00]You continued the attack![-]"
                                                                       : "\n[ffcc00]あなたはさらに攻撃を続けた！[-]");
    Invoke("DoPlayerAttack", 1.0f, [this] { DoPlayerAttack(); });
}

// One blow of the opponent, either opening the exchange, answering the player or coming out of
// turn; endTurnFlg decides what follows.
void BattleFanction::DoEnemyAttack() {
    GlobalParamState& g = GlobalParam;
    EventTextControoler* log = setting ? setting->eventTextControoler : nullptr;
    int damage = GetState::GetEnemyAttackDamageNum();
    const float chance = GetState::GetEnemyAttackPar();
    const int a = Rand::Range(0, 100);
    const bool hit = chance > static_cast<float>(a);
    if (hit) {
        const int armour = EquippedItem(g.mainArmerID);
        if (armour != -1) {
            // Armour takes its effect off the damage but at least 1 gets through: 12 against 15
            // still deals 1. It wears only on a hit.
            damage -= ItemData::ItemDatas[armour][ItemData::COL_EFFECT_NUM];
            if (damage < 1) damage = 1;
            if (Bag::Wear(g.mainArmerID)) g.armerBreakFlg = true;
        }
        // One draw serves both cases below, which exclude each other: surviving a fatal blow, or
        // starting to bleed from a lesser one.
        const int r = Rand::Range(0, 100);
        if (g.PlayerHP - damage <= 0) {
            // With perk total 41 at 20, draws 0 to 19 survive the fatal blow and the exchange goes
            // on. Otherwise the chain ends here with no return of the buttons.
            if (r >= Effect(41)) {
                endTurnFlg = true;
                g.nextStep = STEP::GAMEOVER;
                if (log) log->DoAttackText(false, damage, true, true);
                return;
            }
            g.deadRecoverTextFlg = true;
        } else if (r < EnemyData::EnemyDatas[g.enemyID][EnemyData::COL_BLEED] + Effect(22) && !g.bloodStateFlg) {
            g.bloodStateFlg = true;
            g.bloodTextFlg = true;
        }
    } else if (Rand::Range(0, 100) < Effect(36)) {
        Invoke("DoCounterAttack", 1.0f, [this] { DoCounterAttack(); });
        if (log) log->DoAttackText(false, damage, false, false);
        return;
    }
    if (endTurnFlg) {
        Invoke("BottonFlgOn", 1.0f, [this] { BottonFlgOn(); });
    } else {
        endTurnFlg = true;
        Invoke("DoPlayerAttack", 1.0f, [this] { DoPlayerAttack(); });
    }
    if (log) log->DoAttackText(false, damage, hit, false);
}

void BattleFanction::DoCounterAttack() {
    if (setting && setting->eventTextControoler)
        setting->eventTextControoler->AddText(GlobalParam.langage == 1
                                                  ? "\n[ffcc00]You immediately prepared for a counterattack![-]"
                                                  : "\n[ffcc00]あなたはとっさに反撃を試みた！[-]");
    // Calls PlayerAttack directly and not DoPlayerAttack, so a counter never rolls a follow-up. If
    // the opponent opened the exchange, the player's regular turn still comes after it, unless the
    // counter made the opponent flinch.
    if (PlayerAttack()) return;
    if (endTurnFlg) {
        Invoke("BottonFlgOn", 1.0f, [this] { BottonFlgOn(); });
    } else {
        endTurnFlg = true;
        Invoke("DoPlayerAttack", 1.0f, [this] { DoPlayerAttack(); });
    }
}

// ---------------------------------------------------------------- out of turn

bool BattleFanction::TurnStaged() const {
    // These strings must match the names given to Invoke; a new step that leads to the return of
    // the buttons has to be added. CallChat is left out because it only speaks a line.
    for (const char* n : {"DoEnemyAttack", "DoPlayerAttack", "ComboAttack", "DoCounterAttack", "BottonFlgOn"})
        if (IsInvoking(n)) return true;
    return false;
}

void BattleFanction::EnemyFastAttack(int enemyID) {
    tmpEnemyID = enemyID;
    // Set in advance, so the blow counts as the second half of an exchange and no regular player
    // turn follows.
    endTurnFlg = true;
    Invoke("DoEnemyAttack", 1.5f, [this] { DoEnemyAttack(); });
}

void BattleFanction::EnemyFastAttack() { EnemyFastAttack(GlobalParam.enemyID); }

void BattleFanction::PlayerFastAttack(int enemyID, int attackPos) {
    tmpEnemyID = enemyID;
    endTurnFlg = true;
    // These fields must be set before DoPlayerAttack, which strikes at once. The forced hit covers
    // this first strike only, while endTurnFlg keeps the opponent from replying.
    hideAttackFlg = true;
    tmpTargetPos = attackPos;
    DoPlayerAttack();
    if (GlobalParam.humanFlg) {
        Invoke("CallChat", 1.0f, [this] { CallChat(); });
        if (setting && setting->uIView) setting->uIView->ShowEnemyLifeBar(true);
    }
}

void BattleFanction::PlayerAssultAttack() {
    const std::string name = EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang());
    // The line is added before the strike because PlayerFastAttack reports its blow to the log
    // immediately.
    if (setting && setting->eventTextControoler)
        setting->eventTextControoler->AddText(GlobalParam.langage == 1
                                                  ? "\nYou attacked first before the " + name + " had the chance!"
                                                  : "\nあなたは" + name + "が身構えるより早く攻撃をした！");
    PlayerFastAttack(GlobalParam.enemyID, 1);
}

// A survivor felled by the surprise strike has already said its dying line; it does not
// protest the attack afterwards.
void BattleFanction::CallChat() {
    if (GlobalParam.enemyHP <= 0) return;
    if (setting && setting->eventTextControoler) setting->eventTextControoler->HumaChat(SurvivorLine::Attacked);
}

void BattleFanction::BottonFlgOn() {
    // This is the flag in GlobalParam, separate from the member of the same name that PlayerAttack
    // clears; it lasts until the exchange is over.
    GlobalParam.hideAttackFlg = false;
    ModalOf(setting).SetActionsHeld(false);
    if (setting && setting->eventButtonControoler) setting->eventButtonControoler->ShowEventUI(GlobalParam.NowEventID);
}

// ---------------------------------------------------------------- breaking

// The stored equipment is cleared with the slot: the carried items are autosaved right after a
// hit, and a resumed run must not find its equipment pointing at a slot that is now free.
void BattleFanction::DoItemBreak() {
    GlobalParamState& g = GlobalParam;
    EventTextControoler* log = setting ? setting->eventTextControoler : nullptr;
    // Both items can run out in one exchange, so each flag is handled separately. Clearing it with
    // the removal keeps a later call from breaking the next item equipped.
    if (g.weponBreakFlg) {
        if (log) log->WeaponBreakText();
        Bag::BreakWeapon();
        g.weponBreakFlg = false;
    }
    if (g.armerBreakFlg) {
        if (log) log->ArmarBreakText();
        Bag::BreakArmour();
        g.armerBreakFlg = false;
    }
}
