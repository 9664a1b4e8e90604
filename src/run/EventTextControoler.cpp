/*
 * Writes the run's log into one label, passes each text on to an optional listener, and changes
 * game state at the moment the matching line is told. ShowEventText opens a room, and for a quiet
 * room it schedules the scouting lines about the next one. A blow starts in DoAttackText, which
 * stores it in tmpPlayerFlg, tmpDamage and hitFlg and schedules the animation, the result and the
 * fall. Those later steps read the stored fields, so a new blow must not begin before the last one
 * has been told.
 */
#include "run/EventTextControoler.h"

#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/ItemData.h"
#include "data/TextData.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/ui/Widgets.h"
#include "rules/PlayerStats.h"
#include "run/BattleFanction.h"
#include "run/EventButtonControoler.h"
#include "run/EventControoler.h"
#include "run/UIView.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"

namespace {
constexpr int kSlots = 30;


// The item held in an equipment slot; the bare hand (item 0) when the slot holds nothing.
int SlotItem(int slot) {
    // A slot number outside the table and an invalid item number both end as the bare hand, so
    // callers can index ItemDatas with the result unchecked.
    if (slot < 0 || slot >= kSlots) return ItemData::FIST_ITEM_ID;
    const int item = GlobalParam.itemData[slot][0];
    return ItemData::IsValidItemID(item) ? item : ItemData::FIST_ITEM_ID;
}
int WeaponItem() { return SlotItem(GlobalParam.mainWeaponID); }
bool IsMagicBook(int item) {
    // The bare hand is ruled out first, whatever its own row says; a book is any other item whose
    // physical flag is not 1.
    return item != ItemData::FIST_ITEM_ID && ItemData::ItemDatas[item][ItemData::COL_PHYSICAL_FLG] != 1;
}
}  // namespace

// Empty until a front-end sets it. Tell tests it because calling an empty std::function throws.
std::function<void(const std::string&)> EventTextControoler::logListener;

namespace {
void Tell(const std::string& text) {
    if (EventTextControoler::logListener) EventTextControoler::logListener(text);
}
void SetLogText(ui::Label* log, const std::string& text) {
    log->SetText(text);
    Tell(text);
}
}  // namespace

void EventTextControoler::AddText(const std::string& str) {
    // Without a label the listener hears nothing either, so the two stay in step.
    if (!messegeText) return;
    // Joined in a kept buffer: the log grows by a line at every blow, and a joined temporary
    // would allocate for the whole log each time.
    static std::string joined;
    joined.assign(messegeText->Text());
    joined += '\n';
    joined += str;
    messegeText->SetText(joined);
    // The listener gets the new piece alone, without the joining line break.
    Tell(str);
}

// ---------------------------------------------------------------- room texts

void EventTextControoler::ShowEventText(int eventID) {
    if (!messegeText) return;
    GlobalParamState& g = GlobalParam;
    const std::string name = EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang());
    switch (eventID) {
        case 0: {
            const int n = g.safeRoomNum;
            // The order keeps 0 away from the modulo. With n = 0 only room 0 is safe, with -1
            // every room is, and with 5 rooms 0, 5 and 10 are while 7 is not.
            const bool safe = n == 0 ? g.nowRoomID == 0 : n == -1 ? true : g.nowRoomID % n == 0;
            SetLogText(messegeText, safe ? ByLangage("この辺りは安全そうだ", "This area seems safe.")
                                         : ByLangage("この辺りには誰もいないようだ・・・", "There's no one in this area..."));
            break;
        }
        case 1: {
            if (setting && setting->soundController) setting->soundController->CallBGMChange(Music::Encounter);
            const std::string met = IsEnglish() ? "You ran into " + TextData::WithA(name) + "!"
                                                : name + "と出会ってしまった！";
            // Any knowledge of this room beforehand rules out the sudden attack.
            if (g.nextRoomCheckID != 0) {
                SetLogText(messegeText, met);
                if (g.playerAsuultAttackFlg) {
                    // The return leaves the actions held, and ShowUI shows no buttons while the
                    // flag is set, so the player cannot act before the opening strike.
                    Invoke("PlayerAsuultAttack", 1.0f, [this] { PlayerAsuultAttack(); });
                    return;
                }
            } else if (Rand::Range(0, 100) < 70) {
                SetLogText(messegeText,
                           IsEnglish() ? TextData::WithA(name, true) + " attacks suddenly!" : name + "に突然襲われた！");
                if (setting && setting->battleFanction) setting->battleFanction->EnemyFastAttack(g.enemyID);
                return;
            } else {
                SetLogText(messegeText, met);
            }
            ModalOf(setting).SetActionsHeld(false);
            // Returning here skips the lines about the next room, which are only for rooms without
            // an opponent.
            return;
        }
        case 2:
            if (g.humanAttackFlg) {
                const std::string weapon = EnemyData::GetEnemyAttackItemName(GlobalParam.enemyID, CurrentLang());
                SetLogText(messegeText, IsEnglish() ? "The explorer has " + TextData::WithA(weapon) + " at the ready."
                                                    : "生存者は" + weapon + "を構えている");
                // A hostile survivor counts as a monster from here on. ShowUI runs 0.6 seconds
                // after this text and so asks for the buttons of event 1.
                g.NowEventID = 1;
            } else {
                SetLogText(messegeText, IsEnglish() ? "You ran into " + TextData::WithA(name) + "." : name + "と出会った");
            }
            ModalOf(setting).SetActionsHeld(false);
            return;
        case 3:
            // The rat needs no action of its own, so the room becomes an empty one once it is
            // told.
            g.NowEventID = 0;
            SetLogText(messegeText,
                       ByLangage("ネズミが朽ちた屍を貪っている・・・", "A rat is feasting on a rotting corpse..."));
            // At 0.3 seconds the catch is told before the line about the next room at 0.5.
            if (g.playerPower[42] > 0) Invoke("MausGetText", 0.3f, [this] { MausGetText(); });
            break;
        default: return;
    }
    if (g.NowEventID != 1) Invoke("ShowNextRoomText", 0.5f, [this] { ShowNextRoomText(); });
    Invoke("ShowButtonSubText", 0.6f, [this] { ShowButtonSubText(); });
    ModalOf(setting).SetActionsHeld(false);
}

void EventTextControoler::ShowNextRoomText() {
    GlobalParamState& g = GlobalParam;
    // c is how much is known of the room ahead: 0 nothing, 1 that something is there, 2 what it
    // is. e is the event drawn for it.
    const int c = g.nextRoomCheckID, e = g.NextEventID;
    std::string t;
    if (c == 0) {
        t = ByLangage("この先の様子は分からない・・・", "I can't tell what's up ahead.");
    } else if ((c == 1 || c == 2) && e == 0) {
        t = ByLangage("この先からは何の気配も感じない・・・", "I don't sense anything up ahead...");
    } else if (c == 1) {
        t = ByLangage("この先から何かの気配を感じる・・・", "I sense something up ahead...");
    } else if (c == 2 && e == 1) {
        // The monster ahead is chosen now, so the player can strike it first on arrival.
        g.enemyType = 0;
        // The boss is chosen through its own flag and is never open to a first strike. Since this
        // branch picks the enemy, a second call for the same room would pick again.
        const bool boss = g.nowRoomID + 1 == GameData::BossRoom(GlobalParam.areaID);
        if (setting && setting->battleFanction) setting->battleFanction->GetEnemyID(boss);
        if (!boss) g.playerAsuultAttackFlg = true;
        const std::string n = EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang());
        t = IsEnglish() ? "I sense " + std::string(TextData::AOrAn(n)) + " [ff0000]" + n + "[-] up ahead..."
                        : "この先から[ff0000]" + n + "[-]の気配がする・・・";
    } else if (c == 2 && e == 2) {
        // The type has to be set before the choice. DoEvent chooses a survivor once more on
        // arrival, and the line here names nobody.
        g.enemyType = 1;
        if (setting && setting->battleFanction) setting->battleFanction->GetEnemyID(false);
        t = ByLangage("この先から人の息遣いが聞こえる・・・", "I hear someone breathing up ahead...");
    } else if (c == 2 && e == 3) {
        t = ByLangage("この先からネズミの声が聞こえる・・・", "I hear a rat up ahead...");
    }
    // A pairing without a branch leaves t empty and adds only a blank line.
    AddText(t);
}

// Puts the same scouting result in short form under the second event button. It changes no game
// state, unlike ShowNextRoomText.
void EventTextControoler::ShowButtonSubText() {
    EventButtonControoler* b = setting ? setting->eventButtonControoler : nullptr;
    ui::Label* sub = b ? b->buttonLabel[1] : nullptr;
    if (!sub) return;
    sub->active = true;
    const int c = GlobalParam.nextRoomCheckID, e = GlobalParam.NextEventID;
    const char* t = nullptr;
    if (c == 0)
        t = ByLangage("この先の様子はわからない・・・", "I can't tell what's up ahead...");
    else if ((c == 1 || c == 2) && e == 0)
        t = ByLangage("気配を感じない", "I don't sense anything.");
    else if (c == 1)
        t = ByLangage("何かの気配がする", "I sense something.");
    else if (c == 2 && e == 1)
        t = ByLangage("敵の気配がする", "I sense an enemy.");
    else if (c == 2 && e == 2)
        t = ByLangage("人の気配がする", "I sense a person.");
    else if (c == 2 && e == 3)
        t = ByLangage("ネズミの気配がする", "I sense a rat.");
    // With no matching pairing the label keeps its former text.
    if (t) sub->SetText(t);
}

// Replaces the whole log, so the old room's lines are gone while the player walks.
void EventTextControoler::MoveText() {
    if (messegeText)
        SetLogText(messegeText, ByLangage("あなたは慎重に先へ進んだ・・・", "You carefully continued forward..."));
}

void EventTextControoler::NoTreadText() {
    AddText(IsEnglish() ? std::string("\n") + "However,\nyou didn't have any items the explorer wanted."
                        : std::string("\n") + "しかし\nあなたは" + EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang()) +
                              "が欲しがるアイテムを持っていなかった");
}

void EventTextControoler::MausGetText() {
    GlobalParamState& g = GlobalParam;
    // Multiplying first keeps the precision of the percentage: a maximum of 150 at 5 percent gives
    // 750 / 100 = 7. The next line caps the sum at the maximum.
    g.PlayerHangryNum += g.PlayerMaxHangryNum * g.playerPower[42] / 100;
    if (g.PlayerHangryNum > g.PlayerMaxHangryNum) g.PlayerHangryNum = g.PlayerMaxHangryNum;
    AddText(ByLangage("あなたはネズミを捕まえると夢中で貪った", "You focus intently on catching the rat, and devour it."));
}

void EventTextControoler::HumaChat(SurvivorLine type) {
    using TextData::ChatKind;
    using L = SurvivorLine;
    ChatKind kind;
    switch (type) {
        case L::Attacked: kind = ChatKind::Asuult; break;
        case L::Dies: kind = ChatKind::Dead; break;
        case L::TradeAccepted: kind = ChatKind::HumanTreadOK; break;
        case L::TradeRefused: kind = ChatKind::HumanTreadNG; break;
        case L::Talk: kind = ChatKind::Normal; break;
        case L::Present: kind = ChatKind::Plezent; break;
        case L::WantsTrade: kind = ChatKind::HumanWantTread; break;
        case L::TurnsHostile: kind = ChatKind::HumanAsuult; break;
        // An unlisted situation still adds an empty line to the log.
        default: AddText(""); return;
    }
    AddText(TextData::GetEnemyChatLine(kind, GlobalParam.enemyID, CurrentLang()));
}

// ---------------------------------------------------------------- blows

// Every blow schedules its steps by name: the names are made once (the longer ones would
// otherwise be allocated at each blow).
void EventTextControoler::DoAttackText(bool playerFlg, int damage, bool hitFlg_, bool deadFlg) {
    // Stored for the scheduled steps, which take no arguments.
    tmpPlayerFlg = playerFlg;
    tmpDamage = damage;
    hitFlg = hitFlg_;
    const std::string name = EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang());
    std::string line;
    if (playerFlg) {
        // The equipped item picks the wording: bare hand, ordinary weapon or spell book.
        const int item = WeaponItem();
        const std::string w = EnemyData::GetWeaponName(EquippedWeaponItem(), CurrentLang());
        if (item == ItemData::FIST_ITEM_ID)
            line = IsEnglish() ? "\nYou attacked the " + name + "!" : "\nあなたは" + name + "に殴りかかった！";
        else if (!IsMagicBook(item))
            line = IsEnglish() ? "\nYou attacked with " + TextData::WithA(w) + "!" : "\nあなたは" + w + "で攻撃した！";
        else
            line = IsEnglish() ? "\nYou used " + TextData::WithA(w) + " to cast a spell!" : "\nあなたは" + w + "を詠唱した！";
        static const std::string kPlayerAttack = "AnimationPlayerAttack";
        // Must come before the result at 0.5 seconds: the animation reads playerCritexicalFlg, and
        // HitDamageText clears it.
        Invoke(kPlayerAttack, 0.45f, [this] { AnimationPlayerAttack(); });
    } else {
        const std::string p = EnemyData::GetEnemyAttackText(GlobalParam.enemyID, CurrentLang());
        line = IsEnglish() ? "\n" + p + name + "!" : "\n" + name + p;
        static const std::string kEnemyAttack = "AnimationEnemyAttack";
        Invoke(kEnemyAttack, 0.365f, [this] { AnimationEnemyAttack(); });
    }
    AddText(line);
    if (!hitFlg) {
        // A miss schedules neither damage nor a fall, even if deadFlg is set.
        Invoke("AttackMissText", 0.5f, [this] { AttackMissText(); });
        return;
    }
    // HP drops only when this runs, so for half a second after the call the old value still
    // stands.
    Invoke("HitDamageText", 0.5f, [this] { HitDamageText(); });
    // Only the player's kills are told as a fall; the player's death ends in the game-over step.
    if (deadFlg && playerFlg) Invoke("DeadText", 1.0f, [this] { DeadText(); });
}

void EventTextControoler::HitDamageText() {
    GlobalParamState& g = GlobalParam;
    UIView* hud = setting ? setting->uIView : nullptr;
    const std::string name = EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang());
    const std::string dmg = std::to_string(tmpDamage);
    std::string text;
    if (tmpPlayerFlg) {
        // Damage is taken off here and stops at 0: 30 damage on 20 HP leaves 0, while the text
        // still says 30.
        g.enemyHP -= tmpDamage;
        if (g.enemyHP < 0) g.enemyHP = 0;
        std::string prefix;
        // These flags are raised for a single blow and cleared as they are told; one left set
        // would repeat its text at the next hit.
        if (g.playerCritexicalFlg) {
            g.playerCritexicalFlg = false;
            prefix = ByLangage("[ffdd33]クリティカル!![-]\n", "[ffdd33]CRITICAL!![-]\n");
            // Set before the shake starts, 2 for a critical hit and 1 for any other.
            g.criteicalShakeNum = 2;
        } else {
            g.criteicalShakeNum = 1;
        }
        if (hud) hud->StartEnemyShake();
        text = prefix + (IsEnglish() ? "You hit the " + name + " for [ffffaa]" + dmg + "[-] damage!"
                                     : name + "に[ffffaa]" + dmg + "[-]のダメージを与えた！");
        if (g.stanTextFlg) {
            g.stanTextFlg = false;
            text += IsEnglish() ? "\n[ffdd33]The " + name + " flinches and can't attack![-]"
                                : "\n[ffdd33]" + name + "は怯んで攻撃ができない！[-]";
        }
    } else {
        if (setting && setting->soundController) setting->soundController->SoundPlay(Sfx::Hurt);
        g.PlayerHP -= tmpDamage;
        if (g.PlayerHP < 0) g.PlayerHP = 0;
        g.criteicalShakeNum = 1;
        if (hud) {
            hud->StartEnemyShake();
            hud->StartCameraShake();
        }
        std::string prefix;
        if (g.enemyCritexicalFlg) {
            g.enemyCritexicalFlg = false;
            prefix = ByLangage("[ff0000]クリティカル!![-]\n", "[ff0000]CRITICAL!![-]\n");
        }
        text = prefix + (IsEnglish() ? "You received [ffffaa]" + dmg + "[-] damage!"
                                     : "あなたは[ffffaa]" + dmg + "[-]のダメージを受けた！");
        if (g.bloodTextFlg) {
            g.bloodTextFlg = false;
            text += ByLangage("\n[ff0000]出血した！[-]", "\n[ff0000]You're bleeding![-]");
            if (setting && setting->bloodLabel) setting->bloodLabel->active = true;
        }
        // Comes after the clamp and within the same call: 30 damage on 20 HP goes to 0 and then to
        // 1, so GameControoler::Update never sees the 0 and starts no game over.
        if (g.deadRecoverTextFlg) {
            g.deadRecoverTextFlg = false;
            text += ByLangage("\n遠のく意識をなんとか繋ぎ止めた！", "\nYou managed to regain your consciousness!");
            g.PlayerHP = 1;
        }
    }
    AddText(text);
    // Runs after the blow is in the log, so any line about a broken item stands below it.
    if (setting && setting->battleFanction) setting->battleFanction->DoItemBreak();
}

void EventTextControoler::AttackMissText() {
    AddText(tmpPlayerFlg ? ByLangage("しかしその攻撃は外れてしまった！", "But the attack missed!")
                         : ByLangage("あなたはかろうじてその攻撃をかわした！", "You just barely dodged the attack!"));
    // A missed blow goes through the same item check as a hit.
    if (setting && setting->battleFanction) setting->battleFanction->DoItemBreak();
}

void EventTextControoler::DeadText() {
    // HideEnemySprite also removes the life bar, so the fade and the bar go together.
    if (setting && setting->eventControoler) setting->eventControoler->HideEnemySprite(EnemyHide::Fade);
    if (setting && setting->soundController) setting->soundController->SoundPlay(Sfx::EnemyDies);
    // The survivor's last words go in before the line that tells the death.
    if (GlobalParam.humanFlg) HumaChat(SurvivorLine::Dies);
    const int exp = GetState::GetEXP();
    if (exp > 0 && setting && setting->uIView) setting->uIView->ShowEXPLavel(exp);
    const std::string name = EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang());
    AddText(IsEnglish() ? "\nThe " + name + " is dead." : "\n" + name + "は動かなくなった！");
}

void EventTextControoler::AnimationPlayerAttack() {
    const int item = WeaponItem();
    UIView* hud = setting ? setting->uIView : nullptr;
    SoundController* sound = setting ? setting->soundController : nullptr;
    // The swing shows on a miss too; only the sounds and the critical effect below depend on the
    // hit.
    if (hud) hud->ShowPlayerAttackEff(static_cast<AttackEffect>(ItemData::ItemDatas[item][ItemData::COL_ATTACK_EFFECT]));
    if (!hitFlg) {
        if (sound) sound->SoundPlay(Sfx::PlayerMiss);
        return;
    }
    const int se = ItemData::ItemDatas[item][ItemData::COL_SOUND_ID];
    // A negative number means the weapon has no sound.
    if (sound && se >= 0) sound->SoundPlay(static_cast<Sfx>(se));  // the weapon's own effect number
    // The critical effect and sound come on top of the weapon's own.
    if (GlobalParam.playerCritexicalFlg) {
        if (hud) hud->ShowPlayerAttackEff(AttackEffect::Critical);
        if (sound) sound->SoundPlay(Sfx::Critical);
    }
}

void EventTextControoler::AnimationEnemyAttack() {
    const int id = GlobalParam.enemyID;
    // The range test guards the table lookup. The lunge plays for hits and misses alike unless the
    // enemy's row turns it off.
    if (id >= 0 && id < EnemyData::ENEMY_NUM && EnemyData::EnemyDatas[id][EnemyData::COL_NO_LUNGE] != 1) PlayEnemyLunge();
    if (hitFlg) {
        if (setting && setting->uIView) setting->uIView->ShowEnemyAttackEff();
    } else if (setting && setting->soundController) {
        setting->soundController->SoundPlay(Sfx::EnemyMiss);
    }
}

// The picture's attack animation: a short swell towards the player and back.
void EventTextControoler::PlayEnemyLunge() {
    ui::Node* pic = setting ? setting->characterTexture : nullptr;
    // A second start during a lunge would take the swollen scale for the resting one and leave the
    // picture too large.
    if (!pic || IsLunging()) return;
    lungeBaseScale = pic->scale;
    lungeTime = 0;
    StartRoutine("EnemyAttack", 0.0f, [this] {
        // The picture is fetched again each tick, so the routine ends cleanly if it has gone.
        ui::Node* p = setting ? setting->characterTexture : nullptr;
        lungeTime += Time::deltaTime;
        const float t = lungeTime / kLungeSeconds;
        if (!p || t >= 1.0f) {
            // Writes back the exact resting scale, as the last tick rarely lands on it. The -1 set
            // next lets a new lunge start.
            if (p) p->scale = lungeBaseScale;
            lungeTime = -1;
            StopRoutine("EnemyAttack");
            return;
        }
        // Rises and falls in a triangle over 0.2 seconds: at 0.05 the scale is 1.06 times rest, at
        // 0.1 it peaks at 1.12, at 0.15 it is 1.06 again.
        const float swell = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
        p->scale = lungeBaseScale * (1.0f + 0.12f * swell);
    });
}

// ---------------------------------------------------------------- single lines

void EventTextControoler::WeaponBreakText() {
    // Reads the slot as it is now, so call this before the broken weapon is taken out, or the
    // wording falls back to the bare hand.
    const int item = WeaponItem();
    const std::string w = EnemyData::GetWeaponName(EquippedWeaponItem(), CurrentLang());
    if (IsMagicBook(item))
        AddText(IsEnglish() ? "\n" + std::string("[ff0000]The ") + w + "[-] disappeared!"
                            : "\n" + std::string("[ff0000]") + w + "[-]は消滅した！");
    else
        AddText(IsEnglish() ? "\n" + std::string("[ff0000]The ") + w + "[-] broke!"
                            : "\n" + std::string("[ff0000]") + w + "[-]は壊れてしまった！");
}

void EventTextControoler::ArmarBreakText() {
    // The armour must still be in its slot here too, or the line names item 0.
    const std::string a = ItemData::GetItemName(SlotItem(GlobalParam.mainArmerID), CurrentLang());
    AddText(IsEnglish() ? "\n" + std::string("[ff0000]The ") + a + "[-] broke!"
                        : "\n" + std::string("[ff0000]") + a + "[-]は壊れてしまった！");
}

void EventTextControoler::ItemDropText() {
    const std::string n = EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang());
    AddText(IsEnglish() ? "\n" + std::string("The ") + n + " dropped something!" : "\n" + n + "は何かを落とした！");
}

void EventTextControoler::BloodRecoverText() {
    AddText(ByLangage("\n出血が止まった", "\nThe bleeding stopped."));
    // Only the sign on screen goes here; ShowUI clears the bleeding state itself before calling.
    if (setting && setting->bloodLabel) setting->bloodLabel->active = false;
}

void EventTextControoler::PlayerAsuultAttack() {
    if (setting && setting->battleFanction) setting->battleFanction->PlayerAssultAttack();
}
