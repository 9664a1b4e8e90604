/*
 * Drives the action buttons of a run through GoogleTest, checking what each room event offers and
 * what a tap leads to. Tests write the shared GlobalParam state, have the controller lay its
 * buttons out, queue scripted random draws, tap, and let simulated time pass before reading the
 * log, sounds, preferences and pending calls. Order matters throughout: state must be set before
 * the layout reads it, and draws must be queued in the order the code takes them, after any layout
 * that would use them up. Since the state is global, looped tests put back whatever the previous
 * case changed. Delays are pinned by running to just before the expected moment and then just past
 * it.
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
#include "run/EventButtonControoler.h"
#include "run/EventControoler.h"
#include "run/UIView.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"

// The action buttons on the real run scene: a run is started in room 0 of the first floor and
// the room's event is then set up by hand, with the draws of each action scripted.
namespace {

constexpr int kAllTargets = 1;  // a monster with head, body and legs
constexpr int kNoHeadNoLegs = 0;  // a monster with a body only
constexpr int kSurvivor = 23;  // chat character 0, alertness 15, assault 10, present 25, trade 65

// Holds the controller under test together with short helpers for laying out a room, tapping a
// button and reading its texts.
class EventButtonTest : public RunFixture {
protected:
    // The area is entered first because the controller is looked up in the current scene. Scripted
    // draws and recorded sounds are cleared last, so that nothing left from the entry counts in a
    // test.
    void SetUp() override {
        RunFixture::SetUp();
        EnterFirstArea();
        b = SceneManager::Current()->Find<EventButtonControoler>();
        ASSERT_NE(b, nullptr);
        Rand::ClearScripted();
        Sounds().events.clear();
    }

    // A room whose event is `ev` against `enemy`, buttons laid out and accepting a tap.
    void Room(int ev, int enemy = kAllTargets) {
        // All the globals are written before ShowEventUI, which builds the buttons from them.
        // humanFlg is taken from the enemy table so that it agrees with the chosen enemy, and
        // buttonActiveFlg is raised again because an accepted tap lowers it.
        GlobalParam.enemyID = enemy;
        GlobalParam.humanFlg = EnemyData::EnemyDatas[enemy][EnemyData::COL_HUMAN] == 1;
        GlobalParam.NowEventID = ev;
        GlobalParam.buttonActiveFlg = true;
        b->ShowEventUI(ev);
    }
    void Tap(int k) {
        // Goes through the scene's tap targets instead of calling the handler, so a hidden button
        // cannot be tapped by mistake. A failed ASSERT here leaves Tap only; the calling test
        // carries on.
        ui::Node* t = Target("action" + std::to_string(k));
        ASSERT_NE(t, nullptr) << "action" << k << " is not offered";
        t->Click();
    }
    // Tests the pointer first, then visibility in the hierarchy. A disabled button still counts as
    // offered, so tests that care about that check isEnabled as well.
    bool Offered(int k) const { return b->button[k] && b->button[k]->ActiveInHierarchy(); }
    // Each button owns two neighbouring labels: the caption at 2k and the smaller line at 2k + 1.
    // Button 3, for example, uses labels 6 and 7.
    std::string Caption(int k) const { return b->buttonLabel[2 * k]->Text(); }
    std::string Sub(int k) const { return b->buttonLabel[2 * k + 1]->Text(); }
    bool SubShown(int k) const { return b->buttonLabel[2 * k + 1]->ActiveInHierarchy(); }
    // Reads the enemy and language at the time of the call, so it has to be called after Room has
    // set the enemy.
    static std::string Name() { return EnemyData::GetEnemyName(GlobalParam.enemyID, CurrentLang()); }
    static std::string Rate(float r) { return EventButtonControoler::RateText(r) + "%"; }
    static BattleFanction* Battle() { return SceneManager::Current()->Find<BattleFanction>(); }

    EventButtonControoler* b = nullptr;
};

}  // namespace

// ---------------------------------------------------------------- rates and layouts

TEST(EventButtonRate, PrintsAtMostSevenSignificantDigitsWithoutATrailingFraction) {
    // The last case is the one that reaches the digit limit: 100 / 3 is cut to 33.33333, seven
    // digits in all, while whole rates lose their decimal point.
    struct Case {
        float rate;
        const char* text;
    } cases[] = {{45.0f, "45"}, {37.8f, "37.8"}, {12.5f, "12.5"}, {100.0f, "100"}, {0.0f, "0"}, {100.0f / 3.0f, "33.33333"}};
    for (const Case& c : cases) EXPECT_EQ(EventButtonControoler::RateText(c.rate), c.text) << c.rate;
}

TEST_F(EventButtonTest, CaptionsOfEveryEventInBothLanguages) {
    // Event 2 appears with both values of hostile: a peaceful survivor gets talk, trade, attack
    // and leave, while a hostile one gets the same four captions as the monster fight of event 1.
    struct Case {
        int lang, ev, enemy;
        bool hostile;
        std::vector<const char*> captions;  // nullptr: not offered
    } cases[] = {
        {1, 1, kAllTargets, false, {"Attack the head", "Attack the body", "Attack the leg", "Escape"}},
        {0, 1, kAllTargets, false, {"頭を攻撃", "体を攻撃", "足を攻撃", "逃げる"}},
        {1, 2, kSurvivor, false, {"Talk", "Trade", "Attack", "Leave"}},
        {0, 2, kSurvivor, false, {"話す", "トレード", "襲う", "別れる"}},
        {1, 2, kSurvivor, true, {"Attack the head", "Attack the body", "Attack the leg", "Escape"}},
        {1, 4, kAllTargets, false, {"Passing by undetected", "Surprise attack", nullptr, nullptr}},
        {0, 4, kAllTargets, false, {"やり過ごす", "不意打ち", nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("event " + std::to_string(c.ev) + " lang " + std::to_string(c.lang));
        GlobalParam.langage = c.lang;
        GlobalParam.humanAttackFlg = c.hostile;
        // Laying out event 4 raises this flag, so it is lowered before each case to keep one
        // layout from affecting the next.
        GlobalParam.hideAttackFlg = false;
        Room(c.ev, c.enemy);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(Offered(k), c.captions[k] != nullptr) << k;
            if (c.captions[k]) {
                EXPECT_EQ(Caption(k), c.captions[k]) << k;
            }
        }
    }
}

TEST_F(EventButtonTest, EmptyRoomOffersSearchHideOrNeitherForButtonOne) {
    // The first entry of the area's row is used as the number of its boss room, so boss - 1 is the
    // room directly before it.
    const int boss = GameData::AreaData[0][0];
    // known is how much has been sensed (0 nothing, 1 whether something is there, 2 what it is)
    // and next is the event ahead (0 empty, 1 monster, 2 survivor, 3 rat). Button 1 searches while
    // there is more to learn, hides once a monster or survivor is identified, and otherwise goes
    // away.
    struct Case {
        const char* what;
        int known, next, room;
        const char* caption;  // nullptr: button 1 not offered
    } cases[] = {
        {"nothing known", 0, 1, 1, "Searching"},
        {"nothing known of an empty room", 0, 0, 1, "Searching"},
        {"presence sensed", 1, 2, 1, "Searching"},
        {"sensed that nothing is there", 1, 0, 1, nullptr},
        {"a monster ahead", 2, 1, 1, "Hiding"},
        {"a survivor ahead", 2, 2, 1, "Hiding"},
        {"nobody ahead", 2, 0, 1, nullptr},
        {"a rat ahead", 2, 3, 1, nullptr},
        {"the boss room ahead", 2, 1, boss - 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalParam.nextRoomCheckID = c.known;
        GlobalParam.NextEventID = c.next;
        GlobalParam.nowRoomID = c.room;
        Room(0);
        EXPECT_EQ(Caption(0), "Move on");
        EXPECT_TRUE(SubShown(0)) << "what is sensed ahead";
        EXPECT_EQ(Caption(2), "Turn back");
        EXPECT_FALSE(SubShown(2));
        EXPECT_EQ(Offered(1), c.caption != nullptr);
        // Button 1 has two roles and hideFlg records which one applies. The caption pointer is
        // tested first, so a null never reaches the std::string constructor.
        EXPECT_EQ(b->hideFlg, c.caption && std::string(c.caption) == "Hiding");
        // With the button gone there is no caption or rate to compare.
        if (!c.caption) continue;
        EXPECT_EQ(Caption(1), c.caption);
        // The rate shown must belong to the role: the hiding chance depends on the enemy, the
        // search chance does not take one.
        const float rate = b->hideFlg ? GetState::GetHidePar(GlobalParam.enemyID) : GetState::GetCheckNextRoomPar();
        EXPECT_EQ(Sub(1), "Success rate : " + Rate(rate));
        EXPECT_TRUE(SubShown(1));
    }
}

TEST_F(EventButtonTest, ReturnButtonFollowsItsFlag) {
    for (bool allowed : {false, true}) {
        // Set before the layout, which is the moment the flag decides whether button 3 is shown.
        GlobalParam.backToCampButtonShowFlg = allowed;
        Room(0);
        EXPECT_EQ(Offered(3), allowed);
        if (allowed) {
            EXPECT_EQ(Caption(3), "Return to your hiding spot");
        }
    }
}

TEST_F(EventButtonTest, SearchIsNotOfferedWhenItsPriceWouldStarveThePlayerToDeath) {
    // Searching costs 3 stamina; below 0 stamina each missing point costs 1 % of maximum LIFE.
    struct Case {
        int stamina, life;
        bool offered;
    } cases[] = {
        {2, 1, false},  // -1 x 110 x 0.01 = -1.1 -> -1: 1 - 1 = 0
        {2, 2, true},  {3, 1, true},  // nothing left, but no starvation damage
        {0, 3, false},  // -3.3 -> -3
        {0, 4, true},  {10, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stamina) + " stamina, " + std::to_string(c.life) + " LIFE");
        // A maximum of 110 makes each missing point cost 1.1, so the cases also cover the cutting
        // of the fraction; with 100 the damage would be whole anyway.
        GlobalParam.PlayerMaxHP = 110;
        GlobalParam.PlayerHangryNum = c.stamina;
        GlobalParam.PlayerHP = c.life;
        // Nothing sensed yet means button 1 would be a search, so its absence can come from the
        // price alone.
        GlobalParam.nextRoomCheckID = 0;
        Room(0);
        EXPECT_EQ(Offered(1), c.offered);
    }
}

TEST_F(EventButtonTest, ResumedRunPaysTheWalkIntoItsRoomOnce) {
    GlobalParam.PlayerHangryNum = 50;
    // The flag marks a run that was just loaded. The first layout charges 5 stamina (50 to 45),
    // stores the new value and lowers the flag, so the second layout charges nothing.
    GlobalParam.LoadGameFlg = true;
    Room(0);
    EXPECT_EQ(GlobalParam.PlayerHangryNum, 45);
    EXPECT_FALSE(GlobalParam.LoadGameFlg);
    EXPECT_EQ(Prefs::GetInt("PlayerHangryNum"), 45);
    Room(0);
    EXPECT_EQ(GlobalParam.PlayerHangryNum, 45);
}

TEST_F(EventButtonTest, FightShowsDamageAndChancePerTargetAndTheEscapeChance) {
    Room(1, kAllTargets);
    // Expected texts are built from the same GetState functions the rules use, so this checks the
    // wording, the order of the two damage figures and the target index, not the figures
    // themselves.
    for (int k = 0; k < 3; ++k) {
        const std::string want = "Damage " + std::to_string(GetState::GetDamageNum(0, k, -1)) + " - " +
                                 std::to_string(GetState::GetDamageNum(1, k, -1)) +
                                 "\nSuccess rate : " + Rate(GetState::GetAttackPar(0, k));
        EXPECT_EQ(Sub(k), want) << k;
        EXPECT_TRUE(b->button[k]->isEnabled);
    }
    EXPECT_EQ(Sub(3), "Success rate : " + Rate(GetState::GetEscapePar(kAllTargets)));
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(SubShown(k)) << k;

    // The language is switched without touching the fight, then the same event is laid out again,
    // since the texts are only rewritten by a layout.
    GlobalParam.langage = 0;
    b->ShowEventUI(1);
    EXPECT_EQ(Sub(1), "ダメージ " + std::to_string(GetState::GetDamageNum(0, 1, -1)) + " - " +
                          std::to_string(GetState::GetDamageNum(1, 1, -1)) + "\n成功率 " + Rate(GetState::GetAttackPar(0, 1)));
    EXPECT_EQ(Sub(3), "成功率 " + Rate(GetState::GetEscapePar(kAllTargets)));
}

TEST_F(EventButtonTest, MissingTargetsAreDisabledUntilTheNextLayout) {
    auto* setting = SceneManager::Current()->Find<SettingManerger>();
    Room(1, kNoHeadNoLegs);
    // Head and legs are targets 0 and 2. They keep their place on screen but are switched off,
    // with a dash as caption, an empty second line and the setting's second colour.
    for (int k : {0, 2}) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(Offered(k));
        EXPECT_FALSE(b->button[k]->isEnabled);
        EXPECT_EQ(Caption(k), "-");
        EXPECT_EQ(Sub(k), "");
        EXPECT_EQ(b->buttonLabel[2 * k]->color, setting->color[1]);
    }
    EXPECT_TRUE(b->button[1]->isEnabled);
    EXPECT_EQ(Caption(1), "Attack the body");

    // The button is still visible, so the tap finds a node to click, but the layout must survive
    // it: the flag stays up and the other buttons stay in place.
    Tap(0);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg) << "a disabled target takes no tap";
    EXPECT_TRUE(Offered(1));

    // The same button objects serve the next enemy, so the layout has to enable them and restore
    // the first colour as well as rewrite the captions.
    Room(1, kAllTargets);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(b->button[k]->isEnabled) << k;
        EXPECT_EQ(b->buttonLabel[2 * k]->color, setting->color[0]) << k;
    }
    EXPECT_EQ(Caption(0), "Attack the head");
}

TEST_F(EventButtonTest, EscapeIsNotOfferedInTheBossRoomOrAfterOneAttempt) {
    struct Case {
        const char* what;
        int room, enemy;
        bool tried, offered;
    } cases[] = {
        {"ordinary room", 1, kAllTargets, false, true},
        {"boss room", GameData::AreaData[0][0], kAllTargets, false, false},
        {"after an attempt", 1, kAllTargets, true, false},
        {"hostile survivor in the boss room", GameData::AreaData[0][0], kSurvivor, false, true},
        {"hostile survivor after an attempt", 1, kSurvivor, true, false},
    };
    // Two separate rules are crossed here. The boss room bars escape from a monster but not from a
    // hostile survivor, while an earlier attempt bars it for both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalParam.nowRoomID = c.room;
        GlobalParam.escapeButtonHideFlg = c.tried;
        const bool survivor = c.enemy == kSurvivor;
        GlobalParam.humanAttackFlg = survivor;
        // A hostile survivor keeps event 2; humanAttackFlg is what turns that event's layout into
        // a fight, so both must be set to reach the escape button.
        Room(survivor ? 2 : 1, c.enemy);
        EXPECT_EQ(Offered(3), c.offered);
        EXPECT_TRUE(Offered(0));
    }
}

TEST_F(EventButtonTest, SurvivorTalkAndTradeDisappearOnceUsed) {
    struct Case {
        bool talked, traded;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    // Talk and trade are used up independently, so all four combinations are checked, while
    // attacking and leaving stay on offer in each of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.talked) + std::to_string(c.traded));
        GlobalParam.tarkEndFlg = c.talked;
        GlobalParam.treadEndFlg = c.traded;
        Push({0});  // the trade chance's own draw: 65 + 0
        Room(2, kSurvivor);
        EXPECT_EQ(Offered(0), !c.talked);
        EXPECT_EQ(Offered(1), !c.traded);
        EXPECT_TRUE(Offered(2));
        EXPECT_TRUE(Offered(3));
        if (!c.traded) {
            EXPECT_EQ(Sub(1), "Success rate : 65%");
        }
        EXPECT_FALSE(SubShown(0));
        EXPECT_FALSE(SubShown(2));
        // After a finished trade the layout makes no trade draw, so the 0 queued above would still
        // be waiting and would feed the next case.
        Rand::ClearScripted();
    }
    GlobalParam.langage = 0;
    // The last case left the trade used up. It has to be open again for button 1 and its chance to
    // be laid out.
    GlobalParam.treadEndFlg = false;
    Push({0});
    Room(2, kSurvivor);
    EXPECT_EQ(Sub(1), "成功率  65%") << "two spaces";
}

TEST_F(EventButtonTest, HiddenPlayerSeesPassByChanceAndASureSurpriseAttack) {
    GlobalParam.NextEventID = 2;  // passing a survivor is certain
    Room(4, kAllTargets);
    // The layout itself raises this flag; nothing in the test sets it.
    EXPECT_TRUE(GlobalParam.hideAttackFlg);
    EXPECT_EQ(Sub(0), "Success rate : 100%");
    // The surprise attack shows the damage range of target 0, the head, next to a fixed 100%, not
    // the usual chance for that target.
    EXPECT_EQ(Sub(1), "Damage " + std::to_string(GetState::GetDamageNum(0, 0, -1)) + " - " +
                          std::to_string(GetState::GetDamageNum(1, 0, -1)) + "\nSuccess rate : 100%");
    GlobalParam.langage = 0;
    b->ShowEventUI(4);
    // In Japanese the two buttons of this one layout differ in spacing: two spaces before the
    // passing chance, one before the attack chance.
    EXPECT_EQ(Sub(0), "成功率  100%");
    EXPECT_NE(Sub(1).find("\n成功率 100%"), std::string::npos);
}

// ---------------------------------------------------------------- taps

TEST_F(EventButtonTest, OneTapPerLayoutAndNoneWhileADialogIsOpen) {
    GlobalParam.nextRoomCheckID = 0;
    Room(0);
    // An open dialog must swallow the tap without using up the layout: the button remains, the
    // flag stays raised and no search is scheduled.
    GlobalParam.yesNoWindowShowFlg = true;
    Tap(1);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_TRUE(Offered(1));
    EXPECT_FALSE(b->IsInvoking("CheckNextRoom"));

    GlobalParam.yesNoWindowShowFlg = false;
    Tap(1);
    EXPECT_FALSE(GlobalParam.buttonActiveFlg);
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(Offered(k)) << k;
    // Called directly because the buttons are already hidden and Tap would find no target. The
    // lowered buttonActiveFlg is what has to stop it, and the single log line shows that it did.
    b->Button1();  // a second tap while the search is pending
    EXPECT_EQ(Count(Log(), "paid close attention"), 1);
}

TEST_F(EventButtonTest, SearchResultArrivesAfterASecond) {
    struct Case {
        const char* what;
        int next;
        // A presence roll of 99 fails and ends the search, so no second number is queued. After a
        // 0 the second roll decides between knowing that something is there (99) and knowing what
        // it is (0).
        std::vector<int> draws;  // presence roll, then (if any) identity roll
        int known;
        const char* text;
    } cases[] = {
        {"nothing sensed", 1, {99}, 0, "\nBut you couldn't get a sense of what's ahead..."},
        {"something is there", 1, {0, 99}, 1, "\nI sense something up ahead..."},
        {"nothing is there", 0, {0, 99}, 1, "\nI don't sense anything up ahead..."},
        {"a rat", 3, {0, 0}, 2, "\nI hear a rat up ahead..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLog();
        // The previous case may have left the room ahead known, which would turn button 1 into
        // hiding or remove it.
        GlobalParam.nextRoomCheckID = 0;
        GlobalParam.nextRoomCheckCount = 0;
        GlobalParam.NextEventID = c.next;
        GlobalParam.PlayerHangryNum = 50;
        GlobalParam.playerAsuultAttackFlg = true;
        Room(0);
        for (int d : c.draws) Rand::PushInt(d);
        Tap(1);
        EXPECT_TRUE(LogHas("\nMoving forward, you paid close attention to your surroundings..."));
        EXPECT_EQ(GlobalParam.PlayerHangryNum, 47) << "the search is paid at once";
        // Together with the 0.1 s below this brackets the one second delay: no result at 0.95 s,
        // the result by 1.05 s.
        Run(0.95);
        EXPECT_FALSE(LogHas(c.text));
        Run(0.1);
        EXPECT_TRUE(LogHas(c.text)) << Log();
        EXPECT_EQ(GlobalParam.nextRoomCheckID, c.known);
        EXPECT_EQ(GlobalParam.nextRoomCheckCount, 1);
        EXPECT_FALSE(GlobalParam.playerAsuultAttackFlg);
        EXPECT_TRUE(GlobalParam.buttonActiveFlg);
        EXPECT_TRUE(Offered(0));
        // Proves that the search took exactly as many draws as the case lists, so a roll that
        // failed did not go on to a second one.
        EXPECT_EQ(Rand::PendingInts(), 0);
    }
}

TEST_F(EventButtonTest, HidingSuspenseLastsByOutcomeAndDraw) {
    // A success takes the full 4 s whatever the suspense draw, while a failure can end early: 95
    // gives 2 s, 70 gives 3 s, 65 and 10 give 4 s. A dot is printed after each full second except
    // the last, so dots is seconds - 1.
    struct Case {
        bool success;
        int suspense;
        float seconds;
        int dots;
    } cases[] = {{true, 95, 4, 3}, {false, 95, 2, 1}, {false, 70, 3, 2}, {false, 65, 4, 3}, {false, 10, 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.success) + " " + std::to_string(c.suspense));
        ClearLog();
        // The key remembers the room where the player last hid, and a second hide there fails. It
        // is removed so that each case counts as a first attempt.
        Prefs::DeleteKey("HideRoom");
        GlobalParam.nextRoomCheckID = 2;
        GlobalParam.NextEventID = 1;
        GlobalParam.hideFlg = false;
        GlobalParam.backToCampButtonShowFlg = true;
        Room(0, kAllTargets);
        ASSERT_EQ(Caption(1), "Hiding");
        Sounds().events.clear();
        // Hide roll, suspense draw, and for a failure the draw for who strikes first.
        Push({c.success ? 0 : 99, c.suspense, 99});
        Tap(1);
        EXPECT_TRUE(LogHas("\nYou hid yourself in the darkness and held your breath..."));
        EXPECT_FALSE(GlobalParam.backToCampButtonShowFlg);
        EXPECT_EQ(SoundCount(39), 1);
        // Stops just before the outcome. For a 4 s wait the dots came at 1, 2 and 3 s and
        // heartbeats at 0, 1, 2 and 3 s, hence one heartbeat more than dots.
        Run(c.seconds - 0.05);
        EXPECT_EQ(GlobalParam.NowEventID, 0);
        EXPECT_EQ(Count(Log(), "\n・"), c.dots);
        EXPECT_EQ(SoundCount(42), c.dots + 1) << "a heartbeat at once and with every dot";
        Run(0.1);
        // An unnoticed player goes on to event 4, the choice between passing by and a surprise
        // attack; a noticed one goes straight into the fight of event 1.
        EXPECT_EQ(GlobalParam.NowEventID, c.success ? 4 : 1);
        EXPECT_TRUE(GlobalParam.hideFlg);
        EXPECT_TRUE(GlobalParam.buttonActiveFlg);
        // Let the picture and the fades settle before the next case.
        Run(1.0);
        // A successful hide leaves the third draw unused, and it must not become the hide roll of
        // the next case.
        Rand::ClearScripted();
        GlobalParam.NowEventID = 0;
    }
}

TEST_F(EventButtonTest, HideOutcomes) {
    struct Case {
        const char* what;
        int enemy, next;
        bool success;
        int first;  // draw for a monster that noticed the player: below 25 it strikes first
        int event;
        const char* caption0;  // nullptr: the buttons wait for the enemy's blow
        // Kept as a function and not as a finished string because Name() depends on the current
        // enemy, which is set only when Room runs for the case.
        std::string (*line)();
    } cases[] = {
        {"unnoticed", kAllTargets, 1, true, 99, 4, "Passing by undetected",
         [] { return "\nThe " + Name() + " came closer, but didn't notice you."; }},
        {"a survivor noticed", kSurvivor, 2, false, 99, 2, "Talk",
         [] { return "\nThe " + Name() + " came closer and noticed you."; }},
        {"a monster noticed", kAllTargets, 1, false, 99, 1, "Attack the head",
         [] { return "\nThe " + Name() + " came closer and attacked!"; }},
        {"a monster noticed and struck", kAllTargets, 1, false, 0, 1, nullptr,
         [] { return "\nThe " + Name() + " came closer and attacked!"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLog();
        Prefs::DeleteKey("HideRoom");
        GlobalParam.nextRoomCheckID = 2;
        GlobalParam.NextEventID = c.next;
        // A survivor who notices the player must be met peacefully, with Talk on button 0; a
        // raised flag would lay out a fight instead.
        GlobalParam.humanAttackFlg = false;
        Room(0, c.enemy);
        // The suspense draw of 0 gives the full 4 s wait, so the same 4.05 s run below reaches the
        // outcome in each case.
        Push({c.success ? 0 : 99, 0, c.first});
        Tap(1);
        Run(4.05);
        EXPECT_EQ(GlobalParam.NowEventID, c.event);
        EXPECT_EQ(GlobalParam.enemyType, c.enemy == kSurvivor ? 1 : 0);
        EXPECT_TRUE(LogHas(c.line())) << Log();
        if (c.caption0) {
            EXPECT_TRUE(GlobalParam.buttonActiveFlg);
            EXPECT_EQ(Caption(0), c.caption0);
            EXPECT_TRUE(Offered(0));
        } else {
            // When the monster strikes first, the turn belongs to the battle code: its attack is
            // pending and the player gets no buttons until it is over.
            EXPECT_FALSE(GlobalParam.buttonActiveFlg);
            EXPECT_FALSE(Offered(0));
            EXPECT_TRUE(Battle()->IsInvoking("DoEnemyAttack"));
        }
        // Gives a pending enemy blow time to play out before the scene is used for the next case.
        Run(3.0);
        Rand::ClearScripted();
        GlobalParam.NowEventID = 0;
    }
}

TEST_F(EventButtonTest, SecondHideInTheSameRoomFails) {
    // Marks the present room as already used for hiding. The hide roll of 0 queued below succeeds
    // in a fresh room, so ending in event 1 can only come from this mark.
    Prefs::SetInt("HideRoom", GlobalParam.nowRoomID);
    GlobalParam.nextRoomCheckID = 2;
    GlobalParam.NextEventID = 1;
    Room(0, kAllTargets);
    Push({0, 0, 99});
    Tap(1);
    Run(4.05);
    EXPECT_EQ(GlobalParam.NowEventID, 1);
}

TEST_F(EventButtonTest, LettingItPass) {
    for (bool passes : {true, false}) {
        SCOPED_TRACE(passes);
        ClearLog();
        GlobalParam.NextEventID = 1;
        GlobalParam.nextRoomCheckID = 2;
        Room(4, kAllTargets);
        Sounds().events.clear();
        Push({passes ? 0 : 99});
        Tap(0);
        EXPECT_TRUE(LogHas("\nYou are holding your breath..."));
        EXPECT_EQ(SoundCount(0), 1);
        // Just short of the 4 s wait the event must still be 4; the 0.1 s that follows brings the
        // decision.
        Run(3.95);
        EXPECT_EQ(Count(Log(), "\n・"), 3);
        EXPECT_EQ(SoundCount(42), 4);
        EXPECT_EQ(GlobalParam.NowEventID, 4);
        Run(0.1);
        if (passes) {
            // Success comes in two steps: the surprise attack is given up at once, and the enemy
            // leaves a second later through CallEnemyOut.
            EXPECT_FALSE(GlobalParam.hideAttackFlg);
            EXPECT_TRUE(b->IsInvoking("CallEnemyOut"));
            Run(1.0);
            EXPECT_TRUE(LogHas("\nThe " + Name() + " ran away."));
            EXPECT_EQ(GlobalParam.NowEventID, 0);
            // The enemy came from the room ahead, so that room is now empty and known to be so
            // (event 0, knowledge 2). That pair is why button 1 is not offered below.
            EXPECT_EQ(GlobalParam.NextEventID, 0);
            EXPECT_EQ(GlobalParam.nextRoomCheckID, 2);
            EXPECT_FALSE(GlobalParam.hideFlg);
            EXPECT_TRUE(GlobalParam.buttonActiveFlg);
            EXPECT_EQ(Caption(0), "Move on");
            EXPECT_FALSE(Offered(1)) << "nothing left to search or hide from";
        } else {
            EXPECT_TRUE(LogHas("But\nthe " + Name() + " noticed you after all!"));
            EXPECT_EQ(GlobalParam.NowEventID, 1);
            EXPECT_TRUE(GlobalParam.buttonActiveFlg);
            EXPECT_EQ(Caption(0), "Attack the head");
        }
        Run(3.0);
    }
}

TEST_F(EventButtonTest, SurpriseAttackHandsTheFirstBlowToThePlayer) {
    GlobalParam.NextEventID = 1;
    GlobalParam.nextRoomCheckID = 2;
    Room(4, kAllTargets);
    // No time is run between the tap and the checks, so a longer log shows that the blow is told
    // within the tap itself.
    const size_t before = Log().size();
    Tap(1);
    EXPECT_EQ(GlobalParam.NowEventID, 1);
    // The enemy has moved from the room ahead into the present event. The room ahead is left as
    // event 0 with knowledge 1, the state in which button 1 offers no search.
    EXPECT_EQ(GlobalParam.NextEventID, 0);
    EXPECT_EQ(GlobalParam.nextRoomCheckID, 1);
    EXPECT_GT(Log().size(), before) << "the player's blow is told at once";
    EXPECT_TRUE(LogHas("\nYou attacked the " + Name() + "!")) << Log();
}

TEST_F(EventButtonTest, AttackButtonsStartAnExchangeOnTheirTarget) {
    Room(1, kAllTargets);
    // Gives the player the opening blow, so the attack line is in the log right after the tap
    // without running time.
    GlobalParam.AttackPlayerFlg = true;
    Tap(2);
    EXPECT_FALSE(GlobalParam.buttonActiveFlg);
    EXPECT_TRUE(LogHas("\nYou attacked the " + Name() + "!")) << Log();
}

TEST_F(EventButtonTest, Escape) {
    for (bool away : {true, false}) {
        SCOPED_TRACE(away);
        ClearLog();
        // The attempt in the first pass raises this flag, and with it raised the second pass would
        // have no escape button to tap.
        GlobalParam.escapeButtonHideFlg = false;
        Room(1, kAllTargets);
        Sounds().events.clear();
        Push({away ? 0 : 99});
        Tap(3);
        EXPECT_TRUE(GlobalParam.escapeButtonHideFlg);
        EXPECT_TRUE(LogHas("\nYou ran away!"));
        Run(0.95);
        EXPECT_TRUE(b->IsInvoking("DoEscape"));
        Run(0.1);
        // The two step sounds are added together because only the number of steps matters here;
        // their alternation has its own test.
        EXPECT_EQ(SoundCount(14) + SoundCount(15), 6) << "footsteps over the second";
        if (away) {
            EXPECT_TRUE(LogHas("\nYou successfully ran away!"));
            EXPECT_EQ(GlobalParam.NowEventID, 0);
            EXPECT_EQ(GlobalParam.NextEventID, 0);
            // The escape succeeded about 1 s after the tap and the room is entered 2 s later, so
            // at 2.95 s the scene still waits and by 3.05 s it has moved on.
            Run(1.9);
            EXPECT_EQ(GlobalParam.nowStep, STEP::PLAYERWAIT);
            Run(0.1);
            EXPECT_EQ(GlobalParam.nowStep, STEP::NORMALSTASTS) << "the room is entered anew";
            // The failing case reuses this scene, so the new entry has to finish first.
            ASSERT_TRUE(RunUntilPlayerCanAct());
        } else {
            EXPECT_TRUE(LogHas("\nBut you couldn't run away!"));
            EXPECT_TRUE(Battle()->IsInvoking("DoEnemyAttack")) << "the enemy strikes first";
            EXPECT_FALSE(GlobalParam.buttonActiveFlg);
            // Runs frame by frame because the length of the enemy's turn is not fixed here. The
            // limit of 300 frames keeps the test from hanging if the buttons never return.
            for (int i = 0; i < 300 && !GlobalParam.buttonActiveFlg; ++i) Frame();
            ASSERT_TRUE(GlobalParam.buttonActiveFlg);
            EXPECT_TRUE(Offered(0));
            EXPECT_FALSE(Offered(3)) << "no second escape in this fight";
        }
    }
}

TEST_F(EventButtonTest, TurningBackFromTheFurthestRoom) {
    // Retreat is allowed only from the furthest room reached, so both numbers are set to the same
    // room. The room objects are then rebuilt to match, which provides the old room to walk back
    // to.
    GlobalParam.maxRoomID = GlobalParam.nowRoomID = 1;
    Game()->BuildRoomObj();
    ASSERT_NE(Game()->tmpOldRoomObj, nullptr);
    GlobalParam.NextEventID = 2;
    GlobalParam.PlayerHangryNum = 50;
    Room(0);
    Sounds().events.clear();
    Tap(2);
    EXPECT_TRUE(LogHas("\nYou decided to retreat."));
    EXPECT_EQ(GlobalParam.nowRoomID, 0);
    // Stepping back shifts the events by one room. The survivor that was ahead (2) is put aside
    // here, and the event of the room just left (0) becomes the next one, already fully known.
    EXPECT_EQ(GlobalParam.backRoomByEventID, 2);
    EXPECT_EQ(GlobalParam.NextEventID, 0);
    EXPECT_EQ(GlobalParam.nextRoomCheckID, 2);
    EXPECT_TRUE(GlobalParam.noGetNextEventFlg);
    EXPECT_EQ(GlobalParam.PlayerHangryNum, 45);
    EXPECT_EQ(SoundCount(0), 0) << "no click";
    Run(1.3);
    EXPECT_EQ(SoundCount(14), 2);
    EXPECT_EQ(SoundCount(15), 2);
    // Brings the total to 2.05 s, just past the moment at which the room is entered.
    Run(0.75);
    EXPECT_EQ(GlobalParam.nowStep, STEP::NORMALSTASTS);
}

TEST_F(EventButtonTest, TurningBackIsRefusedFromSafeAndLeftRooms) {
    // The three refusals have different grounds: room 0 has nothing behind it, room 5 is a safe
    // room although it is the furthest one, and room 3 lies behind the furthest room, 4.
    struct Case {
        const char* what;
        int room, maxRoom;
    } cases[] = {{"room 0", 0, 0}, {"a safe room", 5, 5}, {"a room already left behind", 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLog();
        GlobalParam.nowRoomID = c.room;
        GlobalParam.maxRoomID = c.maxRoom;
        Room(0);
        Tap(2);
        EXPECT_EQ(GlobalParam.nowRoomID, c.room);
        EXPECT_TRUE(LogHas("\nYou can't go back any further."));
        // The refusal still uses up the tap, so the buttons are gone for a second before the same
        // layout comes back.
        Run(0.95);
        EXPECT_FALSE(Offered(0));
        Run(0.1);
        EXPECT_TRUE(GlobalParam.buttonActiveFlg);
        EXPECT_TRUE(Offered(0));
    }
}

TEST_F(EventButtonTest, ReturningHomeSavesAndLeavesTheRun) {
    GlobalParam.backToCampButtonShowFlg = true;
    // Starts from values other than zero so that the zeros expected in the preferences show a real
    // reset.
    GlobalParam.humanKillCount = 2;
    Prefs::SetInt("Restart", 1);
    // First without the HUD, which would replace the scene at once: what is written before leaving.
    auto* setting = SceneManager::Current()->Find<SettingManerger>();
    UIView* hud = setting->uIView;
    setting->uIView = nullptr;
    Room(0);
    Tap(3);
    EXPECT_TRUE(LogHas("\nYou returned to your hiding spot."));
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_EQ(Prefs::GetInt("Restart"), 0);
    EXPECT_EQ(Prefs::GetInt("ReturnCanpe"), 1);
    EXPECT_EQ(Prefs::GetInt("HumanKillCount"), 0);
    EXPECT_EQ(Prefs::GetInt("MonsterKillCount"), 0);
    EXPECT_EQ(Prefs::GetInt("NowRoomID"), GlobalParam.nowRoomID);

    // The HUD must be back before the second tap, because the way out leads through its result
    // window.
    setting->uIView = hud;
    Room(0);
    GlobalParam.LoadGameFlg = false;
    Tap(3);  // leaves through the result window's scene change, 3 s later
    Run(3.2);
    // Carries out the requested scene change. The controller belonged to the run scene, so the
    // checks after this use only static lookups.
    SceneManager::ApplyPending();
    EXPECT_EQ(SceneManager::CurrentName(), "Home") << "the door leads to the safe house";
    EXPECT_EQ(Prefs::GetInt("ReturnCanpe"), 1) << "where the run can be resumed";
}

TEST_F(EventButtonTest, TooTiredToReturnHomeRaisesTheAlertAndKeepsTheButtons) {
    GlobalParam.backToCampButtonShowFlg = true;
    Room(0);
    // One point below the table entry that the return is measured against, and set after the
    // layout so that the button is already on screen.
    GlobalParam.PlayerHangryNum = GameData::HangryData[7] - 1;
    Tap(3);
    EXPECT_FALSE(LogHas("\nYou returned to your hiding spot."));
    EXPECT_NE(Prefs::GetInt("ReturnCanpe"), 1);
    ui::Node* close = Target("alert.close");
    ASSERT_NE(close, nullptr) << "the alert tells why";
    close->Click();
    Frame();
    EXPECT_TRUE(Offered(0)) << "closing the alert lays the buttons out again";
}

// ---------------------------------------------------------------- survivors

TEST_F(EventButtonTest, TalkingLeadsToPresentHostilityTradeOrSmallTalk) {
    struct Case {
        const char* what;
        // The rolls are made in turn: present, hostility, trade. The first hit decides, so a
        // present takes one draw and hostility two, while trade and small talk take four. The
        // trade chance is halved in talk: 65 x 0.5 = 32.5, which a draw of 0 meets and 40 does
        // not.
        std::vector<int> draws;
        TextData::ChatKind kind;
        const char* next;
    } cases[] = {
        {"present", {0}, TextData::ChatKind::Plezent, "SavaiverPresent"},  // 0 < 20
        {"hostile", {99, 0}, TextData::ChatKind::HumanAsuult, "SavaiverAssultAttack"},  // 0 < 10
        {"trade", {99, 99, 0, 0}, TextData::ChatKind::HumanWantTread, "CallStartTread"},  // 0 < 65 x 0.5
        {"small talk", {99, 99, 40, 0}, TextData::ChatKind::Normal, "CallUIButton"},  // 40 >= 32.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLog();
        GlobalParam.tarkEndFlg = false;
        GlobalParam.treadEndFlg = true;  // no trade chance drawn by the layout
        Room(2, kSurvivor);
        for (int d : c.draws) Rand::PushInt(d);
        Tap(0);
        EXPECT_TRUE(GlobalParam.tarkEndFlg);
        EXPECT_TRUE(LogHas(std::string("\n") + TextData::GetChatLine(c.kind, 0, CurrentLang()))) << Log();
        EXPECT_TRUE(b->IsInvoking(c.next));
        EXPECT_EQ(Rand::PendingInts(), 0);
        // Drops the scheduled follow-up before it runs; otherwise it would change the event under
        // the next case or satisfy its IsInvoking check.
        for (const char* n : {"SavaiverPresent", "SavaiverAssultAttack", "CallStartTread", "CallUIButton"})
            b->CancelInvoke(n);
    }
}

TEST_F(EventButtonTest, SmallTalkReturnsTheButtonsWithoutTalk) {
    GlobalParam.treadEndFlg = false;
    Push({0});
    Room(2, kSurvivor);
    // All three rolls fail, which leaves small talk. They are queued after Room because that
    // layout takes the 0 above for its trade chance.
    Push({99, 99, 99, 0});
    Tap(0);
    Push({0});  // the trade chance of the next layout
    Run(1.05);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_FALSE(Offered(0));
    EXPECT_TRUE(Offered(1));
    EXPECT_TRUE(Offered(3));
}

TEST_F(EventButtonTest, TradeRequestIsAcceptedOrRefusedAfterASecond) {
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted);
        ClearLog();
        GlobalParam.treadEndFlg = false;
        GlobalParam.tarkEndFlg = true;
        Push({0});
        Room(2, kSurvivor);
        Tap(1);
        EXPECT_TRUE(LogHas("\nYou attempted a trade with the explorer."));
        // Queued after the tap because the answer is worked out a second later. The first number
        // is added to the base chance, giving 65, and the comparison includes equality: 65 is
        // accepted, 66 refused.
        Push({0, accepted ? 65 : 66});  // chance 65 + 0 against the draw
        Run(1.05);
        EXPECT_TRUE(GlobalParam.treadEndFlg);
        const auto kind = accepted ? TextData::ChatKind::HumanTreadOK : TextData::ChatKind::HumanTreadNG;
        EXPECT_TRUE(LogHas(std::string("\n") + TextData::GetChatLine(kind, 0, CurrentLang()))) << Log();
        // Each answer schedules its own follow-up: the trade opens after an acceptance, while a
        // refusal simply brings the buttons back.
        EXPECT_EQ(b->IsInvoking("StartTread"), accepted);
        EXPECT_EQ(b->IsInvoking("CallUIButton"), !accepted);
        Run(1.05);
        EXPECT_TRUE(GlobalParam.buttonActiveFlg);
        if (!accepted) {
            EXPECT_FALSE(Offered(1)) << "one trade per survivor";
            EXPECT_TRUE(Offered(2));
        }
    }
}

TEST_F(EventButtonTest, TradeRequestInJapaneseNamesTheSurvivor) {
    GlobalParam.langage = 0;
    Push({0});
    Room(2, kSurvivor);
    Tap(1);
    // The Japanese line contains the survivor's name, whereas the English one speaks of "the
    // explorer", so only this version depends on the enemy.
    EXPECT_TRUE(LogHas("\nあなたは" + Name() + "にトレードを持ちかけた"));
}

TEST_F(EventButtonTest, AttackingASurvivorStartsAFightThePlayerOpens) {
    GlobalParam.treadEndFlg = true;
    GlobalParam.humanKillCount = 0;
    Room(2, kSurvivor);
    Tap(2);
    EXPECT_TRUE(LogHas("\nYou quickly raised your Fist!"));
    EXPECT_TRUE(LogHas(std::string("\n") + TextData::GetChatLine(TextData::ChatKind::Asuult, 0, CurrentLang())));
    EXPECT_EQ(GlobalParam.NowEventID, 1);
    EXPECT_TRUE(GlobalParam.humanAttackFlg);
    EXPECT_TRUE(GlobalParam.AttackPlayerFlg);
    // The count rises with the decision to attack, before any time has run, and not with the
    // survivor's death.
    EXPECT_EQ(GlobalParam.humanKillCount, 1);
    Run(1.05);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_EQ(Caption(0), "Attack the head");
}

TEST_F(EventButtonTest, LeavingSurvivorGoesAndTheRoomIsEnteredAnewAfterTwoSeconds) {
    GlobalParam.treadEndFlg = true;
    Room(2, kSurvivor);
    Push({0});  // 0 < 85 - 15: it goes
    Tap(3);
    EXPECT_TRUE(LogHas("\nThe " + Name() + " fled the area."));
    EXPECT_EQ(GlobalParam.NextEventID, 0);
    // Five of the six steps have sounded by now, beginning with sound 14, and the room is entered
    // only at 2 s.
    Run(1.95);
    EXPECT_EQ(GlobalParam.nowStep, STEP::PLAYERWAIT);
    EXPECT_EQ(SoundCount(14), 3);
    EXPECT_EQ(SoundCount(15), 2);
    Run(0.1);
    EXPECT_EQ(GlobalParam.nowStep, STEP::NORMALSTASTS);
    // The sixth step comes after the room has been entered, so the walking sound must survive that
    // change.
    Run(0.3);
    EXPECT_EQ(SoundCount(15), 3);
}

TEST_F(EventButtonTest, LeavingSurvivorInJapanese) {
    GlobalParam.langage = 0;
    GlobalParam.treadEndFlg = true;
    Room(2, kSurvivor);
    Push({0});
    Tap(3);
    EXPECT_TRUE(LogHas("\n" + Name() + "はこの場所から立ち去った"));
}

TEST_F(EventButtonTest, LeavingSurvivorMayAttackInRevengeOrHostility) {
    // Member b is the second draw, which picks the reason for the attack. After one kill, 9 still
    // means revenge and 10 plain hostility; with no kills even 0 does not give revenge.
    struct Case {
        int kills, b;
        TextData::ChatKind kind;
    } cases[] = {{0, 0, TextData::ChatKind::HumanAsuult},
                 {1, 9, TextData::ChatKind::HumanRevenge},
                 {1, 10, TextData::ChatKind::HumanAsuult}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kills) + " " + std::to_string(c.b));
        ClearLog();
        GlobalParam.humanKillCount = c.kills;
        // The attack in the previous case raised this flag, which would replace the Leave button
        // by the fight layout.
        GlobalParam.humanAttackFlg = false;
        GlobalParam.treadEndFlg = true;
        Room(2, kSurvivor);
        Sounds().events.clear();
        // The survivor goes only if the draw is below the limit, so a draw equal to it makes it
        // stay and attack: 70 with no kills, 65 with one.
        Push({70 - c.kills * 5, c.b});  // exactly at 85 - kills x 5 - alertness 15
        Tap(3);
        EXPECT_TRUE(LogHas(std::string("\n") + TextData::GetChatLine(c.kind, 0, CurrentLang()))) << Log();
        EXPECT_EQ(SoundCount(16), 1);
        EXPECT_TRUE(b->IsInvoking("SavaiverAssultAttack"));
        Run(1.05);
        const std::string weapon = EnemyData::GetEnemyAttackItemName(GlobalParam.enemyID, CurrentLang());
        EXPECT_TRUE(LogHas("\nThe " + Name() + " suddenly pulled " + TextData::WithA(weapon) + "!")) << Log();
        EXPECT_EQ(GlobalParam.NowEventID, 1);
        EXPECT_TRUE(GlobalParam.humanAttackFlg);
        EXPECT_TRUE(GlobalParam.buttonActiveFlg);
        EXPECT_EQ(Caption(0), "Attack the head");
        EXPECT_TRUE(Offered(3));
    }
}

TEST_F(EventButtonTest, PresentsByDrawnPair) {
    // The first draw chooses the sheet and the second the pair within it, higher draws giving the
    // rarer pairs. If the chosen pair offers nothing, the next better one is used, as in the row
    // with draws 95 and 0.
    struct Case {
        const char* what;
        int sheetDraw, pairDraw, item;
        bool full;
    } cases[] = {
        {"common pair 4", 0, 0, 39, false}, {"pair 3", 0, 70, 22, false},
        {"pair 2", 0, 84, 22, false},       {"pair 1", 0, 93, 41, false},
        {"rare pair 0", 0, 98, 41, false},  {"pair offering nothing gives the next better", 95, 0, 70, false},
        {"full inventory", 0, 0, 39, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLog();
        GlobalParam.tarkEndFlg = true;
        GlobalParam.treadEndFlg = true;
        Room(2, kSurvivor);
        // A slot holds the item number and its remaining uses, with -1 marking it empty. Only the
        // second value is reset, so the old item number stays behind.
        for (auto& row : GlobalParam.itemData) row[1] = -1;
        // The slots are empty in each case, so the count alone makes the inventory full.
        GlobalParam.nowHaveItemNum = c.full ? GlobalParam.maxHaveItemNum : 0;
        GlobalParam.NextEventID = 2;
        Push({c.sheetDraw, c.pairDraw});
        GlobalParam.buttonActiveFlg = false;  // as the talk that led here left it
        b->SavaiverPresent();
        const std::string item = ItemData::GetItemName(c.item, CurrentLang());
        EXPECT_TRUE(LogHas("\nThe " + Name() + " handed you " + TextData::AOrAn(item) + " [ffdd88]" + item + "[-] and then left."))
            << Log();
        EXPECT_EQ(GlobalParam.NextEventID, 0);
        // Both values are compared because an emptied slot can still hold the number of the item
        // from an earlier case.
        const bool carried = std::any_of(std::begin(GlobalParam.itemData), std::end(GlobalParam.itemData),
                                         [&](const auto& row) { return row[0] == c.item && row[1] != -1; });
        EXPECT_EQ(carried, !c.full);
        if (carried) {
            // The gift lands in the first slot with the item's full number of uses.
            EXPECT_EQ(GlobalParam.itemData[0][1], ItemData::ItemDatas[c.item][ItemData::COL_USE_NUM]);
        }
        Run(1.05);
        EXPECT_EQ(LogHas("\nHowever,\nyour inventory is full, so you can't carry it."), c.full);
        // Brings the total to 2.45 s; the room is entered at about 2.5 s, whether or not the item
        // could be carried.
        Run(1.4);
        EXPECT_EQ(GlobalParam.nowStep, STEP::PLAYERWAIT);
        Run(0.1);
        EXPECT_EQ(GlobalParam.nowStep, STEP::NORMALSTASTS);
        ASSERT_TRUE(RunUntilPlayerCanAct());
    }
}

TEST_F(EventButtonTest, PresentInJapanese) {
    GlobalParam.langage = 0;
    Room(2, kSurvivor);
    // Queued after Room, so that a trade chance drawn by the layout cannot take the numbers meant
    // for the present.
    Push({0, 0});
    b->SavaiverPresent();
    EXPECT_TRUE(LogHas("\n" + Name() + "は[ffdd88]" + ItemData::GetItemName(39, CurrentLang()) +
                       "[-]を\nあなたに渡すとその場を立ち去った"));
}

TEST_F(EventButtonTest, FootstepsAlternateStartingWithTheFirst) {
    Sounds().events.clear();
    for (int i = 0; i < 4; ++i) {
        b->MoveSoundPlay();
        Run(0.1);
    }
    // Compares the whole list of sounds, so a wrong first step, a repeated one or any extra sound
    // fails the test.
    std::vector<std::string> want = {"se 14", "se 15", "se 14", "se 15"};
    EXPECT_EQ(Sounds().events, want);
}
