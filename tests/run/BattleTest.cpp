/*
 * Plays out single blows and whole exchanges on a live run scene and checks the log, LIFE,
 * equipment wear, sounds and the step that comes next. A blow is settled at once, taking its
 * random draws in a fixed order, but LIFE changes only when the hit is told half a second later.
 * The next step then waits as a named delayed call, about one second after the blow. Tests
 * therefore push draws before the blow starts and advance time to points just before and just
 * after each event. A changed order or number of draws shifts the meaning of all the scripted
 * values behind it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "app/TextCommands.h"
#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/ItemData.h"
#include "data/TextData.h"
#include "rules/Chances.h"
#include "run/BattleFanction.h"
#include "run/EventTextControoler.h"
#include "run/UIView.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"

// The exchange of blows on the real run scene: a run is started in room 0 of the first floor,
// a fight against a wererat is set up by hand, and every draw of the blows is scripted.
namespace {

constexpr int kWererat = 1;  // LIFE 70, damage 15-25, bleed 10, every target
constexpr int kSurvivor = 23;
constexpr int kClub = 48;  // physical weapon, sound 26
constexpr int kBookOfFire = 70;  // magic book, sound 30
constexpr int kLeatherCloak = 90;  // armour, takes 10 off a blow
constexpr int kIronArmor = 93;  // armour, takes 24 off a blow
// Indices into itemData, whose column 0 holds the item and column 1 the uses left. The main weapon
// and armour IDs in GlobalParam are such slot indices, not item numbers.
constexpr int kWeaponSlot = 0, kArmourSlot = 1;
constexpr int kNoCrit = 999;  // a critical roll that never succeeds

// Names of the delayed calls that carry an exchange forward. Pending() sees only these, so a step
// added to the sequence must be listed here or a check for an empty result would miss it.
const char* const kSteps[] = {"DoPlayerAttack", "DoEnemyAttack", "ComboAttack", "DoCounterAttack", "BottonFlgOn"};

// Keeps pointers into the current scene and starts each test with a wererat fight. Perks, draws
// and equipment belong after Fight or Restart, as both reset at least part of that state.
class BattleTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        // The scene must be entered before the lookups below, because both components live in it.
        EnterFirstArea();
        battle = SceneManager::Current()->Find<BattleFanction>();
        text = SceneManager::Current()->Find<EventTextControoler>();
        // A fatal failure in SetUp makes gtest skip the test body, so tests use the pointers
        // without checking them again.
        ASSERT_NE(battle, nullptr);
        ASSERT_NE(text, nullptr);
        Fight(kWererat);
    }

    // A fresh run scene, so that nothing of the previous case is still pending.
    void Restart() {
        // Mirrors what gtest does between two tests. SetUp also looks up both pointers again,
        // since the old ones refer to the scene that was left.
        TearDown();
        SetUp();
    }

    // A fight in progress against `enemy`, no equipment, no perks, the buttons taken.
    void Fight(int enemy, int life = 70) {
        GlobalParamState& g = GlobalParam;
        g.enemyID = enemy;
        // Taken from the enemy table, so that the flag always agrees with the chosen opponent and
        // survivors are treated as such.
        g.humanFlg = EnemyData::EnemyDatas[enemy][EnemyData::COL_HUMAN] == 1;
        g.NowEventID = 1;
        g.enemyMaxHP = g.enemyHP = life;
        g.PlayerHP = g.PlayerMaxHP;
        // Starting with the buttons taken gives meaning to later checks that the exchange hands
        // them back.
        g.buttonActiveFlg = false;
        g.bloodStateFlg = false;
        // Clears perk totals too, so a test that needs a perk has to set it after this call.
        std::fill(std::begin(g.playerPower), std::end(g.playerPower), 0);
        ClearLog();
        Rand::ClearScripted();
        Sounds().events.clear();
    }
    static void Equip(int slot, int item, int uses) {
        GlobalParam.itemData[slot][0] = item;
        GlobalParam.itemData[slot][1] = uses;
        // Counts the item as carried, so that a break has something to subtract. Equipping the
        // same slot twice would count it twice.
        GlobalParam.nowHaveItemNum += 1;
        const bool armour = ItemData::ItemDatas[item][ItemData::COL_ITEM_TYPE] == ItemData::TYPE_ARMOR;
        (armour ? GlobalParam.mainArmerID : GlobalParam.mainWeaponID) = slot;
        Prefs::SetInt(armour ? "MainArmerID" : "MainWeaponID", slot);
    }
    // The one step of the sequence that is pending ("" for none).
    std::string Pending() const {
        std::string found;
        // Joins all pending names instead of stopping at the first, so two steps scheduled at once
        // fail the comparison rather than hiding one another.
        for (const char* s : kSteps)
            if (battle->IsInvoking(s)) found += found.empty() ? s : std::string(" + ") + s;
        return found;
    }

    // Both are owned by the scene and are stale once it is unloaded.
    BattleFanction* battle = nullptr;
    EventTextControoler* text = nullptr;
};

}  // namespace

// ---------------------------------------------------------------- the player's blow

TEST_F(BattleTest, PlayerBlowOutcomes) {
    // Draws of a player strike: damage, critical roll, hit roll, then on a hit that does not
    // kill the flinch roll, then (unless it killed) the follow-up roll.
    struct Case {
        const char* what;
        int life, weapon, uses;  // weapon -1: bare hand
        // Low rolls succeed. In the first row 7 is the damage, kNoCrit rules out a critical, 0
        // hits, and the two 99s refuse the flinch and the follow-up. A miss has no flinch roll and
        // so takes four draws; a kill stops after three.
        std::vector<int> draws;
        const char* log;  // after the blow has been told (0.55 s)
        int lifeAfter;
        // An empty string means that nothing is pending, as after a kill.
        const char* next;
        // Falls to -1 when the last use is spent. A physical weapon wears on a hit only, whereas a
        // magic book pays for the cast and wears on a miss as well: 3 becomes 2.
        int usesAfter;  // of the weapon slot
        // Sounds that must be among those played; others are not ruled out.
        std::vector<int> sounds;
    } cases[] = {
        {"bare-handed hit",
         70,
         -1,
         0,
         {7, kNoCrit, 0, 99, 99},
         "\n\nYou attacked the Wererat!\nYou hit the Wererat for [ffffaa]7[-] damage!",
         63,
         "DoEnemyAttack",
         0,
         {26}},
        {"a miss costs a physical weapon nothing",
         70,
         kClub,
         6,
         {30, kNoCrit, 99, 99},
         "\n\nYou attacked with a Club!\nBut the attack missed!",
         70,
         "DoEnemyAttack",
         6,
         {25}},
        {"a hit wears the weapon",
         70,
         kClub,
         6,
         {30, kNoCrit, 0, 99, 99},
         "\n\nYou attacked with a Club!\nYou hit the Wererat for [ffffaa]30[-] damage!",
         40,
         "DoEnemyAttack",
         5,
         {26}},
        {"a magic book wears on a miss",
         70,
         kBookOfFire,
         3,
         {30, kNoCrit, 99, 99},
         "\n\nYou used a Book of Fire to cast a spell!\nBut the attack missed!",
         70,
         "DoEnemyAttack",
         2,
         {25}},
        {"critical hit triples the damage",
         70,
         -1,
         0,
         {7, 0, 0, 99, 99},
         "\n\nYou attacked the Wererat!\n[ffdd33]CRITICAL!![-]\nYou hit the Wererat for [ffffaa]21[-] damage!",
         49,
         "DoEnemyAttack",
         0,
         {26, 21}},
        {"a flinch takes the reply away",
         70,
         -1,
         0,
         {7, kNoCrit, 0, 0, 99},
         "\n\nYou attacked the Wererat!\nYou hit the Wererat for [ffffaa]7[-] damage!"
         "\n[ffdd33]The Wererat flinches and can't attack![-]",
         63,
         "BottonFlgOn",
         0,
         {26}},
        {"a follow-up attack",
         70,
         -1,
         0,
         {7, kNoCrit, 0, 99, 1},
         "\n\nYou attacked the Wererat!\nYou hit the Wererat for [ffffaa]7[-] damage!",
         63,
         "ComboAttack",
         0,
         {26}},
        {"the weapon breaks on its last use",
         70,
         kClub,
         1,
         {30, kNoCrit, 0, 99, 99},
         "\n\nYou attacked with a Club!\nYou hit the Wererat for [ffffaa]30[-] damage!\n\n[ff0000]The Club[-] broke!",
         40,
         "DoEnemyAttack",
         -1,
         {26}},
        {"a magic book vanishes on its last cast",
         70,
         kBookOfFire,
         1,
         {30, kNoCrit, 99, 99},
         "\n\nYou used a Book of Fire to cast a spell!\nBut the attack missed!\n\n[ff0000]The Book of Fire[-] disappeared!",
         70,
         "DoEnemyAttack",
         -1,
         {25}},
        {"the last blow",
         5,
         -1,
         0,
         {7, kNoCrit, 0},
         "\n\nYou attacked the Wererat!\nYou hit the Wererat for [ffffaa]7[-] damage!",
         0,
         "",
         0,
         {26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first row uses the scene that SetUp has just built; later rows need a new one,
        // because the previous exchange still has steps waiting.
        if (&c != cases) Restart();
        Fight(kWererat, c.life);
        // Bare hands and an empty count come first, so that the row's own weapon is the only one
        // counted.
        GlobalParam.mainWeaponID = -1;
        GlobalParam.nowHaveItemNum = 0;
        if (c.weapon != -1) Equip(kWeaponSlot, c.weapon, c.uses);
        const int carried = GlobalParam.nowHaveItemNum;
        // This flag decides who strikes when DoAttack is called: true for the player, false for
        // the opponent.
        GlobalParam.AttackPlayerFlg = true;
        for (int d : c.draws) Rand::PushInt(d);
        battle->DoAttack(kWererat, 1);
        // A leftover draw means that a roll was skipped, so the values after it were read as
        // something else.
        EXPECT_EQ(Rand::PendingInts(), 0) << "draws taken";
        EXPECT_EQ(Pending(), c.next);
        const bool kills = c.lifeAfter == 0;
        // The win is decided together with the blow, before the enemy's LIFE is reduced. LIFE
        // alone therefore does not tell whether the fight is over during the first half second.
        EXPECT_EQ(GlobalParam.nextStep, kills ? STEP::BATTLEWIN : STEP::NONE);
        EXPECT_EQ(GlobalParam.enemyHP, c.life) << "damage waits for the hit to be told";
        Run(0.55);
        EXPECT_EQ(Log(), c.log);
        EXPECT_EQ(GlobalParam.enemyHP, c.lifeAfter);
        for (int se : c.sounds) EXPECT_TRUE(Played(se)) << "sound " << se;
        if (c.weapon != -1) {
            EXPECT_EQ(GlobalParam.itemData[kWeaponSlot][1], c.usesAfter);
            const bool broke = c.usesAfter == -1;
            EXPECT_EQ(GlobalParam.mainWeaponID, broke ? -1 : kWeaponSlot);
            EXPECT_EQ(GlobalParam.nowHaveItemNum, broke ? carried - 1 : carried);
            EXPECT_FALSE(GlobalParam.weponBreakFlg);
            if (broke) {
                // The default of 99 separates a missing key from a stored -1. Without the stored
                // value, a reload would point at a slot that no longer holds the weapon.
                EXPECT_EQ(Prefs::GetInt("MainWeaponID", 99), -1) << "a resumed run does not equip the freed slot";
            }
        }
        EXPECT_FALSE(GlobalParam.playerCritexicalFlg) << "the critical is told once";
        EXPECT_TRUE(GlobalParam.AttackPlayerFlg) << "the player opens from now on";
        if (kills) {
            // The fall is told in a second step after the hit. The buttons stay taken, since the
            // win step and not a new turn follows.
            Run(0.5);
            EXPECT_TRUE(LogHas("\n\nThe Wererat is dead.")) << Log();
            EXPECT_TRUE(Played(36));
            EXPECT_FALSE(GlobalParam.buttonActiveFlg);
            EXPECT_EQ(Pending(), "");
        }
    }
}

TEST_F(BattleTest, CriticalHitShakesTheEnemyPictureHarderAndShowsTheCriticalEffect) {
    ui::Node* root = &SceneManager::Current()->Root();
    ui::Node* enemy = root->Find("enemy");
    // A copy, not a reference: the shaking changes the node's own position, and the comparison
    // needs the value from before it.
    const ui::Vec2 rest = enemy->pos;
    GlobalParam.AttackPlayerFlg = true;
    Push({7, 0, 0, 99, 99});
    battle->DoAttack(kWererat, 1);
    // The moments checked are 0.47 s with both effects up, 0.53 s with the picture moving after
    // the hit, and 0.98 s with everything over.
    Run(0.47);
    EXPECT_NE(root->Find("attackEff0"), nullptr) << "the bare hand's blunt effect";
    EXPECT_NE(root->Find("attackEff8"), nullptr) << "the critical burst";
    Run(0.06);
    EXPECT_EQ(GlobalParam.criteicalShakeNum, 2);
    EXPECT_NE(enemy->pos.x, rest.x) << "shaking";
    Run(0.45);
    EXPECT_EQ(enemy->pos.x, rest.x) << "the picture is back where it rested";
    EXPECT_EQ(enemy->pos.y, rest.y);
    EXPECT_EQ(root->Find("attackEff8"), nullptr) << "effects are removed after 0.5 s";
}

// ---------------------------------------------------------------- the opponent's blow

TEST_F(BattleTest, OpponentBlowOutcomes) {
    // Draws of an opponent's blow: damage, critical roll, hit roll, then on a hit the roll that
    // decides a lethal blow or bleeding, on a miss the counter-attack roll.
    struct Case {
        const char* what;
        int life;
        int armour, uses;  // armour -1: none
        // A percentage that the roll must stay below: 100 saves the player on a roll of 9, while
        // 50 fails on a roll of 50.
        int lastChance;  // perk effect 41
        // Also a percentage, rolled after a miss; 100 succeeds even on a roll of 99.
        int counter;  // perk effect 36
        bool bleeding;  // already bleeding
        // The fourth roll changes its meaning with the result. A 9 starts bleeding against the
        // wererat's chance of 10, but in a lethal blow the same 9 is tested against the last
        // chance and causes no bleeding.
        std::vector<int> draws;
        const char* log;  // after the blow has been told (0.55 s)
        int lifeAfter;
        const char* next;
        STEP step;
        // Armour wears on a hit and takes its share off the damage, with a floor of 1: 20 - 24 for
        // the iron armour still costs 1 LIFE.
        int usesAfter;
        bool bleedingAfter;
    } cases[] = {
        {"a hit",
         110,
         -1,
         0,
         0,
         0,
         false,
         {20, kNoCrit, 0, 99},
         "\n\nYou have been attacked by a Wererat!\nYou received [ffffaa]20[-] damage!",
         90,
         "DoPlayerAttack",
         STEP::NONE,
         0,
         false},
        {"a miss",
         110,
         -1,
         0,
         0,
         0,
         false,
         {20, kNoCrit, 99, 99},
         "\n\nYou have been attacked by a Wererat!\nYou just barely dodged the attack!",
         110,
         "DoPlayerAttack",
         STEP::NONE,
         0,
         false},
        {"a miss answered by a counter-attack",
         110,
         -1,
         0,
         0,
         100,
         false,
         {20, kNoCrit, 99, 99},
         "\n\nYou have been attacked by a Wererat!\nYou just barely dodged the attack!",
         110,
         "DoCounterAttack",
         STEP::NONE,
         0,
         false},
        {"a critical hit doubles the damage",
         110,
         -1,
         0,
         0,
         0,
         false,
         {20, 0, 0, 99},
         "\n\nYou have been attacked by a Wererat!\n[ff0000]CRITICAL!![-]\nYou received [ffffaa]40[-] damage!",
         70,
         "DoPlayerAttack",
         STEP::NONE,
         0,
         false},
        {"armour takes its share and wears",
         110,
         kLeatherCloak,
         8,
         0,
         0,
         false,
         {20, kNoCrit, 0, 99},
         "\n\nYou have been attacked by a Wererat!\nYou received [ffffaa]10[-] damage!",
         100,
         "DoPlayerAttack",
         STEP::NONE,
         7,
         false},
        {"armour always leaves 1",
         110,
         kIronArmor,
         8,
         0,
         0,
         false,
         {20, kNoCrit, 0, 99},
         "\n\nYou have been attacked by a Wererat!\nYou received [ffffaa]1[-] damage!",
         109,
         "DoPlayerAttack",
         STEP::NONE,
         7,
         false},
        {"armour breaks on its last use",
         110,
         kLeatherCloak,
         1,
         0,
         0,
         false,
         {20, kNoCrit, 0, 99},
         "\n\nYou have been attacked by a Wererat!\nYou received [ffffaa]10[-] damage!\n\n[ff0000]The Leather Cloak[-] broke!",
         100,
         "DoPlayerAttack",
         STEP::NONE,
         -1,
         false},
        {"bleeding starts",
         110,
         -1,
         0,
         0,
         0,
         false,
         {20, kNoCrit, 0, 9},
         "\n\nYou have been attacked by a Wererat!\nYou received [ffffaa]20[-] damage!\n[ff0000]You're bleeding![-]",
         90,
         "DoPlayerAttack",
         STEP::NONE,
         0,
         true},
        {"no second bleeding",
         110,
         -1,
         0,
         0,
         0,
         true,
         {20, kNoCrit, 0, 9},
         "\n\nYou have been attacked by a Wererat!\nYou received [ffffaa]20[-] damage!",
         90,
         "DoPlayerAttack",
         STEP::NONE,
         0,
         true},
        {"a lethal blow",
         20,
         -1,
         0,
         0,
         0,
         false,
         {20, kNoCrit, 0, 9},
         "\n\nYou have been attacked by a Wererat!\nYou received [ffffaa]20[-] damage!",
         0,
         "",
         STEP::GAMEOVER,
         0,
         false},
        {"a lethal blow survived",
         20,
         -1,
         0,
         100,
         0,
         false,
         {20, kNoCrit, 0, 9},
         "\n\nYou have been attacked by a Wererat!\nYou received [ffffaa]20[-] damage!\nYou managed to regain your consciousness!",
         1,
         "DoPlayerAttack",
         STEP::NONE,
         0,
         false},
        {"a lethal blow with the last chance drawn away",
         20,
         -1,
         0,
         50,
         0,
         false,
         {20, kNoCrit, 0, 50},
         "\n\nYou have been attacked by a Wererat!\nYou received [ffffaa]20[-] damage!",
         0,
         "",
         STEP::GAMEOVER,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != cases) Restart();
        // Has to follow Restart, whose Fight fills LIFE up to the maximum.
        GlobalParam.PlayerHP = c.life;
        GlobalParam.mainArmerID = -1;
        GlobalParam.nowHaveItemNum = 0;
        if (c.armour != -1) Equip(kArmourSlot, c.armour, c.uses);
        GlobalParam.playerPower[41] = c.lastChance;
        GlobalParam.playerPower[36] = c.counter;
        GlobalParam.bloodStateFlg = c.bleeding;
        GlobalParam.AttackPlayerFlg = false;
        for (int d : c.draws) Rand::PushInt(d);
        battle->DoAttack(kWererat, 1);
        EXPECT_EQ(Rand::PendingInts(), 0) << "draws taken";
        EXPECT_EQ(Pending(), c.next);
        EXPECT_EQ(GlobalParam.nextStep, c.step);
        EXPECT_EQ(GlobalParam.PlayerHP, c.life) << "damage waits for the hit to be told";
        Run(0.55);
        EXPECT_EQ(Log(), c.log);
        EXPECT_EQ(GlobalParam.PlayerHP, c.lifeAfter);
        EXPECT_EQ(GlobalParam.bloodStateFlg, c.bleedingAfter);
        // The label is switched on by the blow that starts the bleeding. Rows that begin bleeding
        // only set the flag by hand, so there the label stays off.
        EXPECT_EQ(SceneManager::Current()->Find<SettingManerger>()->bloodLabel->active, c.bleedingAfter && !c.bleeding);
        // Unchanged LIFE means a dodge, with sound 20; any hit costs at least 1 and plays sound
        // 35.
        EXPECT_TRUE(Played(c.lifeAfter == c.life ? 20 : 35));
        if (c.armour != -1) {
            EXPECT_EQ(GlobalParam.itemData[kArmourSlot][1], c.usesAfter);
            EXPECT_EQ(GlobalParam.mainArmerID, c.usesAfter == -1 ? -1 : kArmourSlot);
            EXPECT_EQ(GlobalParam.nowHaveItemNum, c.usesAfter == -1 ? 0 : 1);
            if (c.usesAfter == -1) {
                EXPECT_EQ(Prefs::GetInt("MainArmerID", 99), -1);
                EXPECT_FALSE(Prefs::HasKey("HaveItem" + std::to_string(kArmourSlot))) << "the broken armour is not saved";
            }
        }
        // After a further half second a fall would have been told, as it is for a defeated enemy.
        // A survived hit is checked against the stored LIFE instead.
        if (c.step == STEP::GAMEOVER) {
            Run(0.5);
            EXPECT_EQ(Count(Log(), "dead"), 0) << "only the player's kills are told as a fall";
        } else if (c.lifeAfter != c.life) {
            EXPECT_EQ(Prefs::GetInt("PlayerHP"), c.lifeAfter) << "autosaved after the hit";
        }
    }
}

// The flash belongs to the start of the blow: it is visible at 0.4 s, before the damage is told,
// and gone at 0.9 s.
TEST_F(BattleTest, OpponentCriticalFlashesTheScreen) {
    GlobalParam.AttackPlayerFlg = false;
    Push({20, 0, 0, 99});
    battle->DoAttack(kWererat, 1);
    Run(0.4);
    ui::Node* flash = SceneManager::Current()->Find<SettingManerger>()->FlasfEff;
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->active);
    Run(0.5);
    EXPECT_FALSE(flash->active) << "hidden when its fade ends";
}

// ---------------------------------------------------------------- exchanges and timing

TEST_F(BattleTest, ExchangeTellsEachBlowHalfASecondLaterAndRepliesAfterOneSecond) {
    GlobalParam.AttackPlayerFlg = true;
    // Both blows are scripted in advance. The player's blow takes its five draws inside DoAttack,
    // and the opponent's four are read when the reply starts a second later.
    Push({7, kNoCrit, 0, 99, 99});  // the player's blow: 7, hit, no flinch, no follow-up
    Push({20, kNoCrit, 0, 99});  // the reply: 20, hit, no bleeding
    battle->DoAttack(kWererat, 2);
    EXPECT_EQ(battle->tmpTargetPos, 2);
    EXPECT_EQ(Log(), "\n\nYou attacked the Wererat!") << "the blow is announced at once";
    // The checks sit 0.05 s on either side of each event: the hit at 0.5 s, the reply at 1 s, its
    // damage at 1.5 s and the buttons at 2 s.
    Run(0.45);
    EXPECT_EQ(GlobalParam.enemyHP, 70);
    Run(0.1);
    EXPECT_EQ(GlobalParam.enemyHP, 63);
    EXPECT_TRUE(LogHas("for [ffffaa]7[-] damage!"));
    Run(0.4);
    EXPECT_FALSE(LogHas("You have been attacked")) << "the reply waits one second";
    Run(0.1);
    EXPECT_TRUE(LogHas("\n\nYou have been attacked by a Wererat!"));
    EXPECT_EQ(GlobalParam.PlayerHP, GlobalParam.PlayerMaxHP);
    Run(0.5);
    EXPECT_EQ(GlobalParam.PlayerHP, GlobalParam.PlayerMaxHP - 20);
    EXPECT_FALSE(GlobalParam.buttonActiveFlg);
    Run(0.5);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg) << "the buttons return one second after the reply";
    EXPECT_TRUE(Target("action0") != nullptr);
    EXPECT_EQ(Rand::PendingInts(), 0);
    EXPECT_EQ(Pending(), "");
}

TEST_F(BattleTest, CounterAttackDependsOnWhoOpened) {
    // Opponent opened: its miss, the counter, then the player's regular attack.
    // Player opened: the player's miss, the opponent's miss, the counter ends the exchange.
    struct Case {
        bool playerOpens;
        // A counter-attack that misses takes three draws, because it has no follow-up roll; the
        // regular attack that misses takes four. The 0 after the opponent's missed hit roll is the
        // counter roll.
        std::vector<int> draws;
    } cases[] = {
        {false, {20, kNoCrit, 99, 0, /*counter*/ 7, kNoCrit, 99, /*regular*/ 7, kNoCrit, 99, 99}},
        {true, {7, kNoCrit, 99, 99, /*reply*/ 20, kNoCrit, 99, 0, /*counter*/ 7, kNoCrit, 99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerOpens ? "player opens" : "opponent opens");
        if (&c != cases) Restart();
        GlobalParam.playerPower[36] = 100;
        GlobalParam.AttackPlayerFlg = c.playerOpens;
        for (int d : c.draws) Rand::PushInt(d);
        battle->DoAttack(kWererat, 1);
        // Both orders contain three blows one second apart, at 0, 1 and 2 s, so the buttons return
        // at 3 s in either case.
        Run(2.9);
        EXPECT_FALSE(GlobalParam.buttonActiveFlg);
        Run(0.2);
        EXPECT_TRUE(GlobalParam.buttonActiveFlg);
        EXPECT_EQ(Rand::PendingInts(), 0);
        EXPECT_EQ(Count(Log(), "\n[ffcc00]You immediately prepared for a counterattack![-]"), 1) << Log();
        // Two player blows in both orders: the counter-attack and the regular one, whether that
        // came first or last.
        EXPECT_EQ(Count(Log(), "You attacked the Wererat!"), 2);
        EXPECT_EQ(Count(Log(), "You have been attacked by a Wererat!"), 1);
        EXPECT_EQ(Pending(), "");
    }
}

TEST_F(BattleTest, FollowUpAttackIsAFullStrikeAndKeepsTheReply) {
    GlobalParam.AttackPlayerFlg = true;
    Push({7, kNoCrit, 0, 99, 0});  // hit, follow-up drawn
    Push({8, kNoCrit, 0, 99, 99});  // the follow-up: hit, no further follow-up
    battle->DoAttack(kWererat, 1);
    Run(1.05);
    EXPECT_TRUE(LogHas("\n\n[ffcc00]You continued the attack![-]"));
    // The announcement and the strike are separate steps. At 1.05 s the text is out but the second
    // blow is still to come, and its draws have not been needed yet.
    EXPECT_EQ(Pending(), "DoPlayerAttack");
    Run(1.0);
    EXPECT_EQ(Pending(), "DoEnemyAttack") << "the opponent still replies";
    Run(0.5);
    // Both blows have landed by now, 70 - 7 - 8 = 55, while the opponent's reply was still waiting
    // at the last check.
    EXPECT_EQ(GlobalParam.enemyHP, 70 - 7 - 8);
    Rand::ClearScripted();
}

// An attack out of turn starts with a delay of 1.5 s and leads straight to the buttons, where an
// ordinary opening blow by the opponent would be followed by DoPlayerAttack.
TEST_F(BattleTest, OpponentStrikingOutOfTurnHandsTheButtonsBackAfterOneBlow) {
    Push({20, kNoCrit, 0, 99});
    battle->EnemyFastAttack(kWererat);
    Run(1.45);
    EXPECT_EQ(Log(), "") << "the blow comes after 1.5 s";
    Run(0.1);
    EXPECT_TRUE(LogHas("You have been attacked by a Wererat!"));
    EXPECT_EQ(Pending(), "BottonFlgOn");
    Run(1.0);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_EQ(Rand::PendingInts(), 0);
}

TEST_F(BattleTest, SurpriseAttackAlwaysHitsTheHead) {
    GlobalParam.hideAttackFlg = true;
    // The hit roll is drawn even though the strike is sure to land, so it must be scripted;
    // leaving it out would turn the flinch roll into the hit roll.
    Push({7, kNoCrit, 99, 99, 99});  // a hit roll that would miss
    battle->PlayerFastAttack(kWererat, 0);
    EXPECT_EQ(battle->tmpTargetPos, 0);
    // There are two flags of this name. The one in the battle object is used up by the hit, the
    // one in GlobalParam is cleared when the exchange ends.
    EXPECT_FALSE(battle->hideAttackFlg) << "a hit uses the sure strike up";
    EXPECT_EQ(Pending(), "BottonFlgOn") << "no reply to an attack out of turn";
    Run(0.55);
    EXPECT_EQ(GlobalParam.enemyHP, 63);
    Run(0.5);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_FALSE(GlobalParam.hideAttackFlg) << "the hidden player's bonus ends with the exchange";
    EXPECT_TRUE(GlobalParam.AttackPlayerFlg);
}

TEST_F(BattleTest, SurpriseAttackOnASurvivorMakesItSpeakAndShowsItsLife) {
    Fight(kSurvivor, 100);
    Push({7, kNoCrit, 99, 99, 99});
    battle->PlayerFastAttack(kSurvivor, 0);
    EXPECT_TRUE(SceneManager::Current()->Root().Find("enemyLifeBar")->active);
    Run(1.05);
    // The expected line comes from the same table, using the current enemy and language, so the
    // test does not depend on its wording.
    const std::string line = TextData::GetEnemyChatLine(TextData::ChatKind::Asuult, GlobalParam.enemyID, CurrentLang());
    // An empty line would be found in any log and make the next check meaningless.
    ASSERT_FALSE(line.empty());
    EXPECT_TRUE(LogHas("damage!\n" + line)) << Log();
}

TEST_F(BattleTest, SurvivorFelledByTheSurpriseAttackDoesNotSpeakAfterItsDeath) {
    Fight(kSurvivor, 5);
    // Three draws suffice, because 7 damage against 5 LIFE kills and skips the flinch and
    // follow-up rolls.
    Push({7, kNoCrit, 99});
    battle->PlayerFastAttack(kSurvivor, 0);
    Run(1.05);
    const std::string dying = TextData::GetEnemyChatLine(TextData::ChatKind::Dead, GlobalParam.enemyID, CurrentLang());
    const std::string attacked = TextData::GetEnemyChatLine(TextData::ChatKind::Asuult, GlobalParam.enemyID, CurrentLang());
    // The dying line has to come before the report of the death, and the reaction to being
    // attacked must be dropped altogether.
    EXPECT_TRUE(LogHas("\n" + dying + "\n\nThe Explorer is dead.")) << Log();
    EXPECT_FALSE(LogHas(attacked)) << Log();
}

TEST_F(BattleTest, PreemptiveStrikeTellsItselfThenHitsTheBody) {
    Push({7, kNoCrit, 99, 99, 99});
    // Takes no enemy argument, so the opponent is the one Fight placed in GlobalParam. The hit
    // roll of 99 does not stop this strike either.
    battle->PlayerAssultAttack();
    EXPECT_EQ(battle->tmpTargetPos, 1);
    EXPECT_EQ(Log(), "\n\nYou attacked first before the Wererat had the chance!\n\nYou attacked the Wererat!");
    // Lets the first strike finish before the second one, which checks that the texts follow a
    // language changed in the middle of a run.
    Run(1.1);
    GlobalParam.langage = 0;
    ClearLog();
    Push({7, kNoCrit, 99, 99, 99});
    battle->PlayerAssultAttack();
    EXPECT_EQ(Log(), "\n\nあなたはワーラットが身構えるより早く攻撃をした！\n\nあなたはワーラットに殴りかかった！");
}

// ---------------------------------------------------------------- choosing the opponent

TEST_F(BattleTest, OpponentChoiceAndItsLife) {
    struct Case {
        const char* what;
        bool boss;
        int enemyType, loadedID, room, maxRoom, area;
        bool survival;
        // The survivor roll walks through the weights. The first row weighs 100, so 99 still picks
        // ID 23 and 100 is the first value to pick ID 24. The boss and the restored opponent need
        // no roll.
        std::vector<int> draws;
        // Survivor LIFE grows with every five rooms: room 10 gives 2 steps and a factor of 2 * 0.2
        // + 1 = 1.4. In survival mode room 300 counts as 260, so 52 steps and a factor of 52 * 0.4
        // + 1 = 21.8.
        int id, life;
    } cases[] = {
        {"the area's boss", true, 0, -1, 29, 29, 0, false, {}, 4, EnemyData::EnemyDatas[4][2]},
        {"a restored opponent is kept", false, 0, 2, 3, 3, 0, false, {}, 2, 125},
        {"first survivor row", false, 1, -1, 0, 0, 0, false, {99}, 23, EnemyData::EnemyDatas[23][2]},
        {"second survivor row", false, 1, -1, 0, 0, 0, false, {100}, 24, EnemyData::EnemyDatas[24][2]},
        {"survivor life grows with depth",
         false,
         1,
         -1,
         10,
         10,
         0,
         false,
         {0},
         23,
         static_cast<int>(static_cast<float>(EnemyData::EnemyDatas[23][2]) * (2 * 0.2f + 1.0f))},
        {"survival mode caps the depth at 260",
         false,
         1,
         -1,
         300,
         300,
         5,
         true,
         {0},
         23,
         static_cast<int>(static_cast<float>(EnemyData::EnemyDatas[23][2]) * (52 * 0.4f + 1.0f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalParamState& g = GlobalParam;
        g.enemyType = c.enemyType;
        // Marks enemyID as restored, so it is kept instead of drawn. The call has to clear the
        // mark, or the next encounter would bring the same opponent again.
        g.loadEnemyIDFlg = c.loadedID != -1;
        g.enemyID = c.loadedID;
        g.nowRoomID = c.room;
        g.maxRoomID = c.maxRoom;
        g.areaID = c.area;
        Prefs::SetInt("SuvevleMode", c.survival ? 1 : 0);
        Rand::ClearScripted();
        for (int d : c.draws) Rand::PushInt(d);
        battle->GetEnemyID(c.boss);
        EXPECT_EQ(g.enemyID, c.id);
        EXPECT_EQ(g.humanFlg, c.enemyType == 1);
        EXPECT_EQ(g.enemyMaxHP, c.life);
        EXPECT_EQ(g.enemyHP, c.life);
        // UIView holds its own float copy of the enemy's LIFE, which has to start at the new
        // opponent's value and not at that of the last one.
        EXPECT_EQ(SceneManager::Current()->Find<UIView>()->tmpEnemyHP, static_cast<float>(c.life));
        EXPECT_FALSE(g.loadEnemyIDFlg);
        EXPECT_EQ(Rand::PendingInts(), 0);
    }
    // The last row leaves survival mode on and the area at 5, so both are put back.
    Prefs::SetInt("SuvevleMode", 0);
    GlobalParam.areaID = 0;
}

TEST_F(BattleTest, DrawnMonsterIsStored) {
    GlobalParam.enemyType = 0;
    GlobalParam.loadEnemyIDFlg = false;
    // No draw is scripted, so any monster may come up; the test only compares the stored ID with
    // the chosen one. The default of -5 makes a missing key fail.
    battle->GetEnemyID(false);
    EXPECT_FALSE(GlobalParam.humanFlg);
    EXPECT_EQ(Prefs::GetInt("EnemyID", -5), GlobalParam.enemyID);
}

// The weights start at 100 and change by room - 10 per row: -10 in room 0, -5 in room 5 and +10 in
// room 20. Deeper rows are thus rarer near the entrance and more likely further down.
TEST_F(BattleTest, SurvivorListOpensWithDepthAndWeighsDeeperRowsMore) {
    struct Case {
        int room;
        std::vector<int> weights;
    } cases[] = {
        {0, {100, 90, 80}},
        {5, {100, 95, 90, 85}},
        {20, {100, 110, 120, 130, 140, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        GlobalParam.nowRoomID = c.room;
        battle->InstanceSuviverEncountList();
        // Stops here on a wrong size, as the loop below would otherwise read past the end of the
        // list.
        ASSERT_EQ(battle->suviverDataList.size(), c.weights.size());
        int total = 0;
        for (size_t i = 0; i < c.weights.size(); ++i) {
            EXPECT_EQ(battle->suviverDataList[i].ID, 23 + static_cast<int>(i));
            EXPECT_EQ(battle->suviverDataList[i].par, c.weights[i]);
            EXPECT_EQ(battle->suviverDataList[i].rank, static_cast<int>(i));
            total += c.weights[i];
        }
        EXPECT_EQ(battle->maxEncountPar, total);
        // The highest possible roll must land in the last row. In room 0 the running sums are 100,
        // 190 and 270, so 269 picks the third row, ID 25.
        Rand::PushInt(total - 1);
        EXPECT_EQ(battle->SuviverChoice(), 23 + static_cast<int>(c.weights.size()) - 1) << "the last weight ends the walk";
    }
}
