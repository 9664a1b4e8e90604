/*
 * Drives the run scene's EventTextControoler and checks the message log it writes, along with the
 * global state, delayed calls, sounds and scene nodes that go with a line. A test fills in
 * GlobalParam, calls a method on `text`, and where the effect comes later lets game time pass with
 * Run before it looks. GlobalParam outlives a single case, so the tables either rebuild the scene
 * with Restart between rows or set again what a row reads. The order is Restart, then Opponent,
 * then the row's own values, with scripted rolls last, because Opponent wipes the log, the rolls
 * and the sound record.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "app/TextCommands.h"
#include "data/EnemyData.h"
#include "data/ItemData.h"
#include "data/TextData.h"
#include "rules/PlayerStats.h"
#include "run/BattleFanction.h"
#include "run/EventButtonControoler.h"
#include "run/EventTextControoler.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"

// The message log on the real run scene, standing in room 0 of the first floor with the
// current opponent set by hand.
namespace {

// The opponent ids are row indexes into EnemyData::EnemyDatas, which is how Opponent uses them.
constexpr int kWererat = 1;  // attack phrase "は一斉に飛びかかった！"
constexpr int kSurvivor = 23;  // "探索者" / "Explorer", weapon "フレイル" / "Flail", chat character 0
constexpr int kNoLunge = 27;  // a survivor whose attack does not lunge
// Item ids are what itemData[slot][0] holds. They also index ItemData::ItemDatas, as the attack
// effect lookup in BlowEffectsAndSounds shows.
constexpr int kClub = 48;  // "棘棍棒" / "Club", physical
constexpr int kBookOfFire = 70;  // "ファイアの書" / "Book of Fire", magic book, sound 30
constexpr int kLeatherCloak = 90;  // "レザークローク" / "Leather Cloak"

class EventTextTest : public RunFixture {
protected:
    // EnterFirstArea has to come before the Find calls, because they search the current scene.
    // Opponent comes last, so whatever entering the area wrote to the log or played is gone when a
    // test starts.
    void SetUp() override {
        RunFixture::SetUp();
        EnterFirstArea();
        text = SceneManager::Current()->Find<EventTextControoler>();
        battle = SceneManager::Current()->Find<BattleFanction>();
        setting = SceneManager::Current()->Find<SettingManerger>();
        Opponent(kWererat);
    }
    // Gives a table row a fresh run. The loops skip it for their first row, which uses the scene
    // gtest has just set up. The three controller pointers are looked up again here, so a pointer
    // a test takes from the scene itself must be taken after this call, as BlowEffectsAndSounds
    // does with the picture.
    void Restart() {
        TearDown();
        SetUp();
    }
    // Puts an opponent with 100 of 100 HP in place without going through an encounter. humanFlg is
    // derived from the data table, so a survivor's id is enough to get a survivor's behaviour.
    void Opponent(int enemy) {
        GlobalParam.enemyID = enemy;
        GlobalParam.humanFlg = EnemyData::EnemyDatas[enemy][EnemyData::COL_HUMAN] == 1;
        GlobalParam.enemyMaxHP = GlobalParam.enemyHP = 100;
        // Switched off so that a later true can only come from the call under test.
        GlobalParam.buttonActiveFlg = false;
        ClearLog();
        Rand::ClearScripted();
        Sounds().events.clear();
    }
    // Equips `item` from carried slot 0; -1 leaves the player bare-handed.
    static void Wield(int item) {
        // mainWeaponID is a carried slot, not an item id. It is cleared first so that the early
        // return for -1 really leaves no weapon, whatever was wielded before.
        GlobalParam.mainWeaponID = -1;
        if (item == -1) return;
        GlobalParam.itemData[0][0] = item;
        GlobalParam.itemData[0][1] = 5;
        GlobalParam.mainWeaponID = 0;
    }
    // The label that ShowButtonSubText writes to. It goes through `setting` on each call, so it
    // follows the scene after a Restart.
    ui::Label* HintLabel() const { return setting->eventButtonControoler->buttonLabel[1]; }

    // These point into the scene and are not owned here; SetUp fills them in again for the scene
    // it enters.
    EventTextControoler* text = nullptr;
    BattleFanction* battle = nullptr;
    SettingManerger* setting = nullptr;
};

}  // namespace

// ---------------------------------------------------------------- room openings

TEST_F(EventTextTest, RoomOpeningsReplaceTheLog) {
    // `interval` goes to safeRoomNum and `room` to nowRoomID. With interval 5, rooms 0 and 10 read
    // as safe and room 3 as empty; with 0, room 0 is safe and room 5 is not; with -1, room 7 is
    // safe. `scoutingFollows` says whether the report on the next room is due after the opening.
    struct Case {
        int lang, ev, interval, room;
        int enemy;
        bool hostile;
        const char* log;
        int eventAfter;
        bool scoutingFollows;
    } cases[] = {
        {1, 0, 5, 0, kWererat, false, "This area seems safe.", 0, true},
        {0, 0, 5, 10, kWererat, false, "この辺りは安全そうだ", 0, true},
        {1, 0, 5, 3, kWererat, false, "There's no one in this area...", 0, true},
        {0, 0, 5, 3, kWererat, false, "この辺りには誰もいないようだ・・・", 0, true},
        {1, 0, 0, 0, kWererat, false, "This area seems safe.", 0, true},
        {1, 0, 0, 5, kWererat, false, "There's no one in this area...", 0, true},
        {1, 0, -1, 7, kWererat, false, "This area seems safe.", 0, true},
        {1, 3, 5, 3, kWererat, false, "A rat is feasting on a rotting corpse...", 0, true},
        {0, 3, 5, 3, kWererat, false, "ネズミが朽ちた屍を貪っている・・・", 0, true},
        {1, 2, 5, 3, kSurvivor, false, "You ran into an Explorer.", 2, false},
        {0, 2, 5, 3, kSurvivor, false, "探索者と出会った", 2, false},
        {0, 2, 5, 3, kSurvivor, true, "生存者はフレイルを構えている", 1, false},
        {1, 2, 5, 3, kSurvivor, true, "The explorer has a Flail at the ready.", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // Comparing addresses picks out the first row, since `cases` decays to a pointer to its
        // first element.
        if (&c != cases) Restart();
        Opponent(c.enemy);
        GlobalParam.langage = c.lang;
        GlobalParam.safeRoomNum = c.interval;
        GlobalParam.nowRoomID = c.room;
        GlobalParam.humanAttackFlg = c.hostile;
        GlobalParam.NowEventID = c.ev;
        // Old text is left in the log on purpose: the exact comparison below would fail if the
        // opening were appended to it.
        setting->eventTextControoler->messegeText->SetText("the previous room");
        text->ShowEventText(c.ev);
        EXPECT_EQ(Log(), c.log);
        // A hostile survivor turns event 2 into event 1, the one MonsterMeetings uses for a fight,
        // while a peaceful one stays at 2.
        EXPECT_EQ(GlobalParam.NowEventID, c.eventAfter);
        EXPECT_TRUE(GlobalParam.buttonActiveFlg);
        EXPECT_EQ(text->IsInvoking("ShowNextRoomText"), c.scoutingFollows);
        EXPECT_EQ(text->IsInvoking("ShowButtonSubText"), c.scoutingFollows);
        if (c.scoutingFollows) {
            // Level 0 means nothing is known of the next room, so the report is one fixed line and
            // doesn't depend on what lies ahead.
            GlobalParam.nextRoomCheckID = 0;
            // Long enough for both delayed calls to fire: the report joins the log on a new line
            // and the button hint appears.
            Run(0.65);
            EXPECT_EQ(Log(), std::string(c.log) + "\n" +
                                 (c.lang == 1 ? "I can't tell what's up ahead." : "この先の様子は分からない・・・"));
            EXPECT_TRUE(HintLabel()->active);
        }
    }
}

TEST_F(EventTextTest, MonsterMeetings) {
    // `scouted` goes to nextRoomCheckID: 0 for nothing known, 1 for a presence, 2 for the
    // identity. The draws sit on the edge of the ambush roll: 0 and 69 lead to an attack, 70 does
    // not.
    struct Case {
        const char* what;
        int lang, scouted;
        bool preempt;
        std::vector<int> draws;
        const char* log;
        bool buttons;
        bool ambush, preemptPending;
    } cases[] = {
        {"unscouted, ambush", 1, 0, false, {69}, "A Wererat attacks suddenly!", false, true, false},
        {"unscouted, ambush (ja)", 0, 0, false, {0}, "ワーラットに突然襲われた！", false, true, false},
        {"unscouted, no ambush", 1, 0, false, {70}, "You ran into a Wererat!", true, false, false},
        {"presence scouted", 0, 1, false, {}, "ワーラットと出会ってしまった！", true, false, false},
        {"identity scouted, the player strikes first", 1, 2, true, {}, "You ran into a Wererat!", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != cases) Restart();
        GlobalParam.langage = c.lang;
        GlobalParam.nextRoomCheckID = c.scouted;
        GlobalParam.playerAsuultAttackFlg = c.preempt;
        GlobalParam.NowEventID = 1;
        // Pushed after Restart, which would otherwise empty the queue through Opponent.
        for (int d : c.draws) Rand::PushInt(d);
        text->ShowEventText(1);
        // An empty queue proves that the ambush roll was really taken from the scripted number.
        EXPECT_EQ(Rand::PendingInts(), 0);
        EXPECT_EQ(Log(), c.log);
        // The buttons stay off while a blow from either side is due, so the player can't act
        // before it.
        EXPECT_EQ(GlobalParam.buttonActiveFlg, c.buttons);
        // No time passes in this test, so the blows are seen as pending calls and not by their
        // effect.
        EXPECT_EQ(battle->IsInvoking("DoEnemyAttack"), c.ambush);
        EXPECT_EQ(text->IsInvoking("PlayerAsuultAttack"), c.preemptPending);
        EXPECT_FALSE(text->IsInvoking("ShowNextRoomText"));
        EXPECT_EQ(setting->soundController->bgmType, Music::Encounter) << "battle music";
    }
}

TEST_F(EventTextTest, ScoutedMonsterIsStruckFirstOneSecondAfterArrival) {
    GlobalParam.nextRoomCheckID = 2;
    GlobalParam.playerAsuultAttackFlg = true;
    GlobalParam.NowEventID = 1;
    text->ShowEventText(1);
    // Queued after the meeting text and before the strike, so the strike is what takes them. The
    // expected HP below is 100 - 7 = 93.
    for (int d : {7, 999, 99, 99, 99}) Rand::PushInt(d);
    // 0.95 s and then 0.1 s more bracket the delay: nothing new at 0.95, the strike's text at
    // 1.05.
    Run(0.95);
    EXPECT_EQ(Log(), "You ran into a Wererat!");
    Run(0.1);
    EXPECT_EQ(Log(),
              "You ran into a Wererat!\n\nYou attacked first before the Wererat had the chance!\n\nYou attacked the Wererat!");
    Run(1.0);
    EXPECT_EQ(GlobalParam.enemyHP, 93) << "the first strike hits whatever the roll";
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
}

// ---------------------------------------------------------------- scouting

TEST_F(EventTextTest, ScoutingReportAndButtonHint) {
    // `check` is how much was scouted and `next` the event waiting ahead. The same rat (3) is just
    // "something" at level 1 and is named at level 2. Event 4 has no text, which gives an empty
    // report and leaves the hint as it was. Event 1 at level 2 is left to the next test, because
    // its line holds the name of the monster chosen.
    struct Case {
        int check, next;
        const char *jp, *en, *hintJp, *hintEn;
    } cases[] = {
        {0, 1, "この先の様子は分からない・・・", "I can't tell what's up ahead.", "この先の様子はわからない・・・",
         "I can't tell what's up ahead..."},
        {1, 0, "この先からは何の気配も感じない・・・", "I don't sense anything up ahead...", "気配を感じない",
         "I don't sense anything."},
        {1, 3, "この先から何かの気配を感じる・・・", "I sense something up ahead...", "何かの気配がする", "I sense something."},
        {2, 0, "この先からは何の気配も感じない・・・", "I don't sense anything up ahead...", "気配を感じない",
         "I don't sense anything."},
        {2, 2, "この先から人の息遣いが聞こえる・・・", "I hear someone breathing up ahead...", "人の気配がする",
         "I sense a person."},
        {2, 3, "この先からネズミの声が聞こえる・・・", "I hear a rat up ahead...", "ネズミの気配がする", "I sense a rat."},
        {2, 4, "", "", "unchanged", "unchanged"},
    };
    // No Restart is needed: the methods are called directly, and the loop sets the language,
    // level, event, log and hint they are checked with.
    for (const Case& c : cases) {
        for (int lang : {0, 1}) {
            SCOPED_TRACE(std::to_string(c.check) + "/" + std::to_string(c.next) + " lang " + std::to_string(lang));
            GlobalParam.langage = lang;
            GlobalParam.nextRoomCheckID = c.check;
            GlobalParam.NextEventID = c.next;
            ClearLog();
            text->ShowNextRoomText();
            // The report starts with a line break because it normally follows the room's opening,
            // so on an empty log the break comes first.
            EXPECT_EQ(Log(), std::string("\n") + (lang == 1 ? c.en : c.jp));
            // The marker text and the hidden label show two things apart: whether the hint was
            // rewritten and whether it was switched on. For event 4 the text stays but the label
            // still appears.
            HintLabel()->SetText("unchanged");
            HintLabel()->active = false;
            text->ShowButtonSubText();
            EXPECT_EQ(HintLabel()->Text(), lang == 1 ? c.hintEn : c.hintJp);
            EXPECT_TRUE(HintLabel()->active);
        }
    }
}

TEST_F(EventTextTest, ScoutedSurvivorAndMonsterAreChosenWhenReported) {
    GlobalParam.nextRoomCheckID = 2;
    GlobalParam.NextEventID = 2;
    text->ShowNextRoomText();
    EXPECT_EQ(GlobalParam.enemyType, 1);
    EXPECT_TRUE(GlobalParam.humanFlg);

    struct Case {
        // The room the player stands in; the report is about the one after it, so 29 looks into
        // room 30.
        int room;
        bool preempt;
    } cases[] = {{3, true}, {29, false}};  // room 30 is the first floor's boss room
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        GlobalParam.nowRoomID = c.room;
        GlobalParam.NextEventID = 1;
        // Cleared so that a true afterwards was set by this report and not left over from the row
        // before.
        GlobalParam.playerAsuultAttackFlg = false;
        ClearLog();
        text->ShowNextRoomText();
        EXPECT_EQ(GlobalParam.enemyType, 0);
        EXPECT_FALSE(GlobalParam.humanFlg);
        EXPECT_EQ(GlobalParam.playerAsuultAttackFlg, c.preempt) << "the boss is never struck first";
        // The boss has a fixed id. The other row doesn't pin one, so the expected lines read the
        // name back from enemyID after the call.
        if (!c.preempt) {
            EXPECT_EQ(GlobalParam.enemyID, 4);
        }
        EXPECT_EQ(Log(), "\nI sense " +
                             std::string(TextData::AOrAn(EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang()))) +
                             " [ff0000]" + std::string(EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang())) +
                             "[-] up ahead...");
        GlobalParam.langage = 0;
        ClearLog();
        // Reporting again may choose another monster, so the name is looked up afresh and not kept
        // from the English line.
        text->ShowNextRoomText();
        EXPECT_EQ(Log(), "\nこの先から[ff0000]" + std::string(EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang())) +
                             "[-]の気配がする・・・");
        // The next row starts with the English line again and nothing else resets the language.
        GlobalParam.langage = 1;
    }
}

TEST_F(EventTextTest, EatingTheRatRestoresStaminaUpToTheMaximum) {
    const int max = GlobalParam.PlayerMaxHangryNum;
    // Above 40, the starting values stay positive and 20 percent is at least 8, which is more than
    // the 5 missing in the second row, so that row does reach the cap.
    ASSERT_GT(max, 40);
    struct Case {
        // The perk is a percentage of the maximum. With a maximum of 100: 70 + 20 = 90, 95 + 20 is
        // held at 100, and without the perk 70 stays 70. The first row expects no cap, which holds
        // for a maximum up to 154.
        int perk, before, after;
    } cases[] = {{20, max - 30, max - 30 + max * 20 / 100}, {20, max - 5, max}, {0, max - 30, max - 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perk);
        if (&c != cases) Restart();
        GlobalParam.playerPower[42] = c.perk;
        GlobalParam.PlayerHangryNum = c.before;
        GlobalParam.safeRoomNum = 5;
        GlobalParam.nowRoomID = 3;
        GlobalParam.nextRoomCheckID = 0;
        text->ShowEventText(3);
        // By 0.35 s the meal has been told but the scouting report has not, so the log ends with
        // the rat.
        Run(0.35);
        EXPECT_EQ(GlobalParam.PlayerHangryNum, c.after);
        EXPECT_EQ(Log(), c.perk > 0
                             ? "A rat is feasting on a rotting corpse...\nYou focus intently on catching the rat, and devour it."
                             : "A rat is feasting on a rotting corpse...");
    }
}

// ---------------------------------------------------------------- survivor lines

TEST_F(EventTextTest, SurvivorSpeaksTheLineOfTheSituation) {
    using TextData::ChatKind;
    // The order is the mapping: position i is the chat kind expected for SurvivorLine value i.
    const ChatKind kinds[] = {ChatKind::Asuult, ChatKind::Dead,    ChatKind::HumanTreadOK,   ChatKind::HumanTreadNG,
                              ChatKind::Normal, ChatKind::Plezent, ChatKind::HumanWantTread, ChatKind::HumanAsuult};
    Opponent(kSurvivor);
    for (int lang : {0, 1}) {
        GlobalParam.langage = lang;
        for (int type = 0; type < 8; ++type) {
            SCOPED_TRACE(type);
            ClearLog();
            text->HumaChat(static_cast<SurvivorLine>(type));
            const std::string line = TextData::GetChatLine(kinds[type], 0, CurrentLang());
            // Without this an empty table entry would match an empty answer and the comparison
            // would prove nothing.
            ASSERT_FALSE(line.empty());
            EXPECT_EQ(Log(), "\n" + line);
        }
        ClearLog();
        text->HumaChat(static_cast<SurvivorLine>(8));
        EXPECT_EQ(Log(), "\n") << "an unknown situation is an empty line";
    }
}

// ---------------------------------------------------------------- blows

TEST_F(EventTextTest, BlowsAreToldInBothLanguages) {
    // The flags stand for remarks that the fight's calculation would have left for the text.
    // `crit` is handed to the side that strikes, and `recover` means a blow survived with 1 LIFE.
    struct Case {
        int lang;
        bool player;
        int weapon;  // -1 bare hand
        int damage;
        bool hit, crit, flinch, bleed, recover;
        const char* log;  // after the blow has been told
    } cases[] = {
        {0, true, -1, 7, true, false, false, false, false,
         "\n\nあなたはワーラットに殴りかかった！\nワーラットに[ffffaa]7[-]のダメージを与えた！"},
        {0, true, kClub, 7, false, false, false, false, false,
         "\n\nあなたは棘棍棒で攻撃した！\nしかしその攻撃は外れてしまった！"},
        {0, true, kBookOfFire, 12, true, true, true, false, false,
         "\n\nあなたはファイアの書を詠唱した！\n[ffdd33]クリティカル!![-]\nワーラットに[ffffaa]12[-]のダメージを与えた！"
         "\n[ffdd33]ワーラットは怯んで攻撃ができない！[-]"},
        {1, true, kClub, 7, true, false, false, false, false,
         "\n\nYou attacked with a Club!\nYou hit the Wererat for [ffffaa]7[-] damage!"},
        {1, true, kBookOfFire, 7, false, false, false, false, false,
         "\n\nYou used a Book of Fire to cast a spell!\nBut the attack missed!"},
        {0, false, -1, 20, true, false, false, false, false,
         "\n\nワーラットは一斉に飛びかかった！\nあなたは[ffffaa]20[-]のダメージを受けた！"},
        {0, false, -1, 20, false, false, false, false, false,
         "\n\nワーラットは一斉に飛びかかった！\nあなたはかろうじてその攻撃をかわした！"},
        {0, false, -1, 20, true, true, false, true, true,
         "\n\nワーラットは一斉に飛びかかった！\n[ff0000]クリティカル!![-]\nあなたは[ffffaa]20[-]のダメージを受けた！"
         "\n[ff0000]出血した！[-]\n遠のく意識をなんとか繋ぎ止めた！"},
        {1, false, -1, 20, false, false, false, false, false,
         "\n\nYou have been attacked by a Wererat!\nYou just barely dodged the attack!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        if (&c != cases) Restart();
        GlobalParam.langage = c.lang;
        Wield(c.weapon);
        GlobalParam.playerCritexicalFlg = c.player && c.crit;
        GlobalParam.enemyCritexicalFlg = !c.player && c.crit;
        GlobalParam.stanTextFlg = c.flinch;
        GlobalParam.bloodTextFlg = c.bleed;
        GlobalParam.deadRecoverTextFlg = c.recover;
        // Read after Restart, so it is the LIFE this row's blow starts from.
        const int life = GlobalParam.PlayerHP;
        // The arguments are who strikes (true for the player), the damage, whether it hits, and
        // whether it kills.
        text->DoAttackText(c.player, c.damage, c.hit, false);
        Run(0.55);
        EXPECT_EQ(Log(), c.log);
        if (c.hit && c.player) {
            EXPECT_EQ(GlobalParam.enemyHP, 100 - c.damage);
        }
        if (c.hit && !c.player) {
            // Recovery overrides the subtraction: LIFE ends at exactly 1 and not at `life` - 20.
            EXPECT_EQ(GlobalParam.PlayerHP, c.recover ? 1 : life - c.damage);
        }
        // Checked on misses too. A flag left standing would add its remark to the next blow.
        EXPECT_FALSE(GlobalParam.playerCritexicalFlg || GlobalParam.enemyCritexicalFlg || GlobalParam.stanTextFlg ||
                     GlobalParam.bloodTextFlg || GlobalParam.deadRecoverTextFlg)
            << "each remark is told once";
    }
}

TEST_F(EventTextTest, BlowEffectsAndSounds) {
    // `played` and `silent` are sound numbers that must and must not be heard. Silent lists the
    // sound of the opposite outcome, so a hit that also played the miss sound would fail.
    struct Case {
        const char* what;
        bool player;
        int weapon, enemy;
        bool hit, crit;
        std::vector<int> played, silent;
        bool lunge;
    } cases[] = {
        {"bare-handed hit", true, -1, kWererat, true, false, {26}, {25, 21}, false},
        {"bare-handed miss", true, -1, kWererat, false, false, {25}, {26}, false},
        {"book hit, critical", true, kBookOfFire, kWererat, true, true, {30, 21}, {25}, false},
        {"opponent hit", false, -1, kWererat, true, false, {35}, {20}, true},
        {"opponent miss", false, -1, kWererat, false, false, {20}, {35}, true},
        {"opponent without a lunge", false, -1, kNoLunge, false, false, {20}, {35}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != cases) Restart();
        Opponent(c.enemy);
        Wield(c.weapon);
        GlobalParam.playerCritexicalFlg = c.crit;
        ui::Node* pic = setting->characterTexture;
        // Measured before the blow, as the reference for both the lunge and the return from it.
        const float restScale = pic->scale;
        text->DoAttackText(c.player, 5, c.hit, false);
        // The look has to fall in the middle of the movement: by 0.2 s later the picture is back
        // at rest and a lunge could no longer be seen.
        Run(c.player ? 0.47 : 0.4);
        EXPECT_EQ(pic->scale > restScale, c.lunge);
        ui::Node* root = &SceneManager::Current()->Root();
        if (c.player) {
            // A bare hand takes its effect from row 0 of the item table. The effect is expected on
            // a miss as well, while attackEff8 goes with a critical hit alone.
            const int eff = ItemData::ItemDatas[c.weapon == -1 ? 0 : c.weapon][ItemData::COL_ATTACK_EFFECT];
            EXPECT_NE(root->Find("attackEff" + std::to_string(eff)), nullptr);
            EXPECT_EQ(root->Find("attackEff8") != nullptr, c.crit);
        }
        Run(0.2);
        for (int se : c.played) EXPECT_TRUE(Played(se)) << se;
        for (int se : c.silent) EXPECT_FALSE(Played(se)) << se;
        EXPECT_EQ(pic->scale, restScale) << "the lunge settles";
    }
}

// LIFE is stored by the end of the frame of the blow that changed it, unless the blow kills:
// the store keeps the last LIFE the player had standing.
TEST_F(EventTextTest, HitIsStoredUnlessItKills) {
    // Of 50 LIFE, a blow of 10 stores 40. The player's own blow leaves 50. A blow of 60 brings
    // LIFE to 0 but the store stays at 50.
    struct Case {
        bool player;
        int life, damage;
        int stored;
    } cases[] = {{false, 50, 10, 40}, {true, 50, 10, 50}, {false, 50, 60, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        GlobalParam.PlayerHP = c.life;
        // One frame stores the starting LIFE, so the value found after a killing blow is known to
        // be this row's 50.
        Frame();
        text->DoAttackText(c.player, c.damage, true, false);
        Run(0.55);
        EXPECT_EQ(GlobalParam.PlayerHP, c.player ? c.life : std::max(0, c.life - c.damage));
        EXPECT_EQ(Prefs::GetInt("PlayerHP"), c.stored);
        // The rows share one scene, so a step requested by one blow must not carry over into the
        // next.
        GlobalParam.nextStep = STEP::NONE;
    }
}

TEST_F(EventTextTest, FallOfTheOpponent) {
    struct Case {
        int lang, enemy;
        const char* fall;
    } cases[] = {
        {1, kWererat, "\n\nThe Wererat is dead."},
        {0, kWererat, "\n\nワーラットは動かなくなった！"},
        {1, kSurvivor, "\n\nThe Explorer is dead."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fall);
        if (&c != cases) Restart();
        Opponent(c.enemy);
        GlobalParam.langage = c.lang;
        GlobalParam.enemyHP = 5;
        // 9 damage against 5 HP, with the last argument announcing the kill; that argument is what
        // brings the fall text.
        text->DoAttackText(true, 9, true, true);
        // The two waits bracket the fall at about one second after the blow.
        Run(0.95);
        EXPECT_EQ(Log().find("dead"), std::string::npos);
        Run(0.1);
        const std::string log = Log();
        const std::string hitEnd = c.lang == 1 ? "[-] damage!" : "[-]のダメージを与えた！";
        ASSERT_NE(log.find(hitEnd), std::string::npos) << log;
        // Cutting the log after the hit line leaves the dying words and the fall, so the test
        // doesn't depend on how the attack itself was worded. The assertion above matters here:
        // adding to npos would wrap round to a wrong position.
        const std::string afterHit = log.substr(log.find(hitEnd) + hitEnd.size());
        // A survivor has last words; a monster contributes an empty string, so its fall follows
        // the hit directly.
        const std::string dying = c.enemy == kSurvivor
                                      ? "\n" + std::string(TextData::GetEnemyChatLine(TextData::ChatKind::Dead,
                                                                                      GlobalParam.enemyID, CurrentLang()))
                                      : "";
        EXPECT_EQ(afterHit, dying + c.fall) << "the dying line comes before the fall";
        EXPECT_TRUE(Played(36));
        ui::Node* exp = SceneManager::Current()->Root().Find("exp");
        ASSERT_NE(exp, nullptr);
        EXPECT_TRUE(exp->active);
        EXPECT_EQ(static_cast<ui::Label*>(exp)->Text(), "EXP +" + std::to_string(GetState::GetEXP()));
        EXPECT_FALSE(SceneManager::Current()->Root().Find("enemyLifeBar")->active);
        GlobalParam.nextStep = STEP::NONE;
    }
}

// The kill argument is true here as well, but the striker is the opponent. 1.5 s is well past the
// moment a fallen opponent would be announced, so the missing line and sound are not just late.
TEST_F(EventTextTest, OpponentsKillingBlowIsNotToldAsAFall) {
    GlobalParam.PlayerHP = 10;
    text->DoAttackText(false, 20, true, true);
    Run(1.5);
    EXPECT_EQ(Log(), "\n\nYou have been attacked by a Wererat!\nYou received [ffffaa]20[-] damage!");
    EXPECT_FALSE(Played(36));
}

// ---------------------------------------------------------------- single lines

TEST_F(EventTextTest, SingleLines) {
    // Lambdas without captures convert to plain function pointers, which is why the controller is
    // passed in and `setup` works through GlobalParam alone.
    struct Case {
        int lang;
        void (*setup)();
        void (*op)(EventTextControoler&);
        bool recovers;  // the bleeding marker goes
        const char* line;
    } cases[] = {
        {1, [] { Wield(kClub); }, [](EventTextControoler& t) { t.WeaponBreakText(); }, false, "\n\n[ff0000]The Club[-] broke!"},
        {0, [] { Wield(kClub); }, [](EventTextControoler& t) { t.WeaponBreakText(); }, false,
         "\n\n[ff0000]棘棍棒[-]は壊れてしまった！"},
        {1, [] { Wield(kBookOfFire); }, [](EventTextControoler& t) { t.WeaponBreakText(); }, false,
         "\n\n[ff0000]The Book of Fire[-] disappeared!"},
        {0, [] { Wield(kBookOfFire); }, [](EventTextControoler& t) { t.WeaponBreakText(); }, false,
         "\n\n[ff0000]ファイアの書[-]は消滅した！"},
        {1, [] { GlobalParam.itemData[1][0] = kLeatherCloak, GlobalParam.mainArmerID = 1; },
         [](EventTextControoler& t) { t.ArmarBreakText(); }, false, "\n\n[ff0000]The Leather Cloak[-] broke!"},
        {0, [] { GlobalParam.itemData[1][0] = kLeatherCloak, GlobalParam.mainArmerID = 1; },
         [](EventTextControoler& t) { t.ArmarBreakText(); }, false, "\n\n[ff0000]レザークローク[-]は壊れてしまった！"},
        {1, [] {}, [](EventTextControoler& t) { t.ItemDropText(); }, false, "\n\nThe Wererat dropped something!"},
        {0, [] {}, [](EventTextControoler& t) { t.ItemDropText(); }, false, "\n\nワーラットは何かを落とした！"},
        {1, [] {}, [](EventTextControoler& t) { t.BloodRecoverText(); }, true, "\n\nThe bleeding stopped."},
        {0, [] {}, [](EventTextControoler& t) { t.BloodRecoverText(); }, true, "\n\n出血が止まった"},
        {1, [] { GlobalParam.enemyID = kSurvivor; }, [](EventTextControoler& t) { t.NoTreadText(); }, false,
         "\n\nHowever,\nyou didn't have any items the explorer wanted."},
        {0, [] { GlobalParam.enemyID = kSurvivor; }, [](EventTextControoler& t) { t.NoTreadText(); }, false,
         "\n\nしかし\nあなたは探索者が欲しがるアイテムを持っていなかった"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The rows share one scene and the last two switch to the survivor, so the opponent is put
        // back before `setup` may change it.
        GlobalParam.enemyID = kWererat;
        GlobalParam.langage = c.lang;
        c.setup();
        ClearLog();
        // Switched on in advance, so a line that stops the bleeding must hide it and the others
        // must leave it alone.
        setting->bloodLabel->active = true;
        c.op(*text);
        EXPECT_EQ(Log(), c.line);
        EXPECT_EQ(setting->bloodLabel->active, !c.recovers) << "the marker goes with the bleeding";
    }
    for (int lang : {0, 1}) {
        GlobalParam.langage = lang;
        // The log is not cleared first: the exact match shows that moving on replaces what was
        // there, including the line from the language before.
        text->MoveText();
        EXPECT_EQ(Log(), lang == 1 ? "You carefully continued forward..." : "あなたは慎重に先へ進んだ・・・");
    }
}
