/*
 * Checks how a run moves from room to room and what it puts ahead of the player. One part drives
 * the whole run scene through RunFixture: it fills Prefs and GlobalParam, loads the scene with
 * StartRun(), then runs frames and clicks buttons. The other part needs no scene and calls
 * GetNextRoomObjID() and GetNextEvent() directly, with random draws queued through
 * Rand::PushInt(). GlobalParam, Prefs and Rand are shared state, so inputs have to be in place
 * before StartRun() or the direct call, and the tests without RunFixture reset all three
 * themselves.
 */
#include <algorithm>
#include <string>

#include "RunFixture.h"
#include "data/GameData.h"
#include "run/EventControoler.h"

namespace {
// Compares whole entries, so "se 14" does not count "se 140". The recorder's pointer is used
// directly, so a recording sound system has to be installed first.
int CountEvents(const std::string& e) {
    auto& ev = AudioSystem::Recording()->events;
    return static_cast<int>(std::count(ev.begin(), ev.end(), e));
}
}  // namespace

// nextStep holds a single request, so the second assignment replaces the first before a frame has
// read it. The frame then takes it over into nowStep and sets nextStep back to NONE.
TEST_F(RunFixture, TwoStepRequestsInOneFrameTakeTheLaterOnceOnTheNextFrame) {
    StoreCharacter();
    SkipTutorials();
    StartRun(0);
    ASSERT_TRUE(RunUntilPlayerCanAct());
    // Drops the sounds of the start, so that the count below sees only what the requested step
    // plays.
    Sounds().events.clear();
    GlobalParam.nextStep = STEP::MOVE;
    GlobalParam.nextStep = STEP::BATTLEWIN;
    EXPECT_EQ(GlobalParam.nowStep, STEP::PLAYERWAIT);  // nothing happens until the frame runs
    Frame();
    EXPECT_EQ(GlobalParam.nowStep, STEP::BATTLEWIN);
    EXPECT_EQ(GlobalParam.nextStep, STEP::NONE);
    // Entering BATTLEWIN schedules this call, so it shows that the step's entry ran and not just
    // that nowStep changed.
    EXPECT_TRUE(Game()->IsInvoking("CheckEnemyDrop"));
    EXPECT_EQ(CountEvents("se 14"), 0) << "the overwritten walk must not start";
    // With nextStep at NONE a second frame must leave the step alone; the replaced MOVE request
    // does not come back.
    Frame();
    EXPECT_EQ(GlobalParam.nowStep, STEP::BATTLEWIN);
}

TEST_F(RunFixture, NewRunInRoomZeroHealsAutosavesAfterATenthAndOffersNoReturn) {
    StoreCharacter();
    SkipTutorials();
    EquipFirstAid(20);
    // Has to follow StoreCharacter(), which writes 110, and to precede StartRun(), which loads the
    // scene that reads it.
    Prefs::SetInt("PlayerHP", 50);
    StartRun(0);
    Frame();  // scene start requests the room entry, which the same frame's update performs
    EXPECT_EQ(GlobalParam.nowStep, STEP::NORMALSTASTS);
    EXPECT_EQ(GlobalParam.nextStep, STEP::NONE);
    // Integer arithmetic with the product first: for a maximum of 110 the gain is 2200 / 100 = 22,
    // and LIFE ends at 72.
    EXPECT_EQ(GlobalParam.PlayerHP, 50 + 20 * GlobalParam.PlayerMaxHP / 100);
    EXPECT_FALSE(GlobalParam.backToCampButtonShowFlg);
    // The autosave is asked for 0.1 s after entry.
    for (int i = 0; i < 5; ++i) Frame();
    // Five frames after the entry are 5/60 s, just short of 0.1 s; the sixth reaches it. A save
    // that comes too early fails here, one that comes too late fails the next check.
    EXPECT_FALSE(Prefs::HasKey("Restart"));
    Frame();
    EXPECT_EQ(Prefs::GetInt("Restart"), 1);
    EXPECT_EQ(Prefs::GetInt("RoomID"), 0);
    EXPECT_EQ(Prefs::GetInt("NowRoomID"), 0);
    ASSERT_TRUE(RunUntilPlayerCanAct());
    EXPECT_FALSE(Target("action3")) << "no return button in room 0";
}

// A resume does not heal again, but offers the way home as the room did before the quit.
TEST_F(RunFixture, ResumedRunInASafeRoomDoesNotHealButOffersTheReturn) {
    StoreCharacter();
    SkipTutorials();
    EquipFirstAid(20);
    Prefs::SetInt("PlayerHP", 50);
    // A saved run written by hand. Room 5 is a safe room, as area 0 has one every five rooms, and
    // a survivor (event 2) waits in the room ahead.
    Prefs::SetInt("Restart", 1);
    Prefs::SetInt("AreaID", 0);
    Prefs::SetInt("NowRoomID", 5);
    Prefs::SetInt("RoomID", 0);
    Prefs::SetInt("NextEventID", 2);
    // Makes the start resume the saved run instead of beginning a new one, so it has to be set
    // before StartRun(). By the time the player can act it is false again, as the last check
    // shows.
    GlobalParam.LoadGameFlg = true;
    StartRun(0);
    Frame();
    EXPECT_EQ(GlobalParam.nowStep, STEP::NORMALSTASTS) << "resume stands in the room without entering it";
    EXPECT_EQ(GlobalParam.nextStep, STEP::NONE);
    EXPECT_EQ(GlobalParam.nowRoomID, 5);
    EXPECT_EQ(GlobalParam.NowEventID, 0);
    EXPECT_EQ(GlobalParam.NextEventID, 2);
    EXPECT_EQ(GlobalParam.PlayerHP, 50);
    EXPECT_TRUE(GlobalParam.backToCampButtonShowFlg);
    ASSERT_TRUE(RunUntilPlayerCanAct());
    // Checked a second time once the player can act, so that a heal arriving some frames after the
    // start would show too.
    EXPECT_EQ(GlobalParam.PlayerHP, 50);
    EXPECT_EQ(GlobalParam.PlayerHangryNum, 95) << "resuming costs one walk of stamina";
    EXPECT_TRUE(Target("action3"));
    EXPECT_FALSE(GlobalParam.LoadGameFlg);
}

TEST_F(RunFixture, WalkingAdvancesOneRoomPerWalkAndAutosavesTheFurthestEmptyRoom) {
    StoreCharacter();
    SkipTutorials();
    StartRun(0);
    for (int room = 1; room <= 3; ++room) {
        ASSERT_TRUE(RunUntilPlayerCanAct());
        // GTEST_SKIP() returns from the test, so a seed that brings an encounter ends it at that
        // room as skipped, not as failed.
        if (GlobalParam.NowEventID != 0) GTEST_SKIP() << "seed met someone";
        ASSERT_TRUE(Target("action0"));
        Target("action0")->Click();
        Frame();  // walk entry
        EXPECT_EQ(GlobalParam.nowStep, STEP::MOVE);
        // The entry frame has already started the walk. One more second leaves the room number as
        // it was, and the three frames of Run(0.05) carry it past the end.
        Run(1.0);
        EXPECT_EQ(GlobalParam.nowRoomID, room - 1) << "the walk takes a full second";
        Run(0.05);
        EXPECT_EQ(GlobalParam.nowRoomID, room);
        EXPECT_EQ(GlobalParam.maxRoomID, room);
    }
}

TEST_F(RunFixture, RetreatParksTheRoomAheadAndReturnsIt) {
    StoreCharacter();
    SkipTutorials();
    // Replaces the fixture's seed 7 before the scene makes its draws.
    Rand::Seed(3);
    StartRun(0);
    // Walk to the first room that is empty beyond room 0.
    ASSERT_TRUE(RunUntilPlayerCanAct());
    Target("action0")->Click();
    ASSERT_TRUE(RunUntilPlayerCanAct());
    if (GlobalParam.NowEventID != 0) GTEST_SKIP() << "seed met someone in room 1";
    // Has to be read before turning back: the click overwrites NextEventID with 0, the event of
    // the empty room being left.
    const int ahead = GlobalParam.NextEventID;
    // Turning back takes effect in the click itself, with no Frame() before the checks: the event
    // ahead goes to backRoomByEventID, the room just left becomes the next one and nowRoomID drops
    // to 0. A walk forward changes the room only after its second.
    Target("action2")->Click();  // turn back
    EXPECT_EQ(GlobalParam.backRoomByEventID, ahead);
    EXPECT_EQ(GlobalParam.NextEventID, 0);
    EXPECT_EQ(GlobalParam.nowRoomID, 0);
    ASSERT_TRUE(RunUntilPlayerCanAct());
    EXPECT_EQ(GlobalParam.nowRoomID, 0);
    EXPECT_EQ(GlobalParam.NowEventID, 0);
    Target("action0")->Click();  // forward again: the parked event is the room ahead once more
    // The second half of the condition also accepts a run that has reached room 1 but does not let
    // the player act within the limit.
    ASSERT_TRUE(RunUntilPlayerCanAct() || GlobalParam.nowRoomID == 1);
    EXPECT_EQ(GlobalParam.nowRoomID, 1);
    EXPECT_EQ(GlobalParam.NextEventID, ahead);
    // -1 means that nothing is parked. If the slot kept its value, the same event would be handed
    // out again for a later room.
    EXPECT_EQ(GlobalParam.backRoomByEventID, -1);
}

TEST_F(RunFixture, TurningBackFromASafeRoomIsRefused) {
    StoreCharacter();
    SkipTutorials();
    StartRun(0);
    ASSERT_TRUE(RunUntilPlayerCanAct());
    // Room 0 counts as a safe room, so the click only logs a message and parks nothing.
    Target("action2")->Click();
    EXPECT_EQ(GlobalParam.backRoomByEventID, -1);
    EXPECT_NE(CurrentLogText(false).find("You can't go back any further."), std::string::npos);
    // A refused step leads to no new room that could hand the buttons back, so they must be usable
    // again by themselves.
    Run(1.1);
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_TRUE(Target("action0"));
}

// ---------------------------------------------------------------- room layouts

class LayoutDraw : public ::testing::Test {
protected:
    // GetNextRoomObjID() gets its inputs from GlobalParam, Prefs and Rand, so a bare
    // GameControoler is enough. Tyutoreal2 is set because room 1 is otherwise forced to layout 1.
    void SetUp() override {
        Prefs::UseMemory();
        Rand::ClearScripted();
        GlobalParam = GlobalParamState{};
        Prefs::SetInt("Tyutoreal2", 1);
    }
    // Draws left in the queue would otherwise be read by the next test.
    void TearDown() override { Rand::ClearScripted(); }
    GameControoler game;
};

// The AreaData columns used here are 0 for the boss room, 1 for the distance between safe rooms, 8
// for the lowest layout and 9 for the first one past the range.
TEST_F(LayoutDraw, NeverTheSameFamilyTwiceInARow) {
    for (int area = 0; area < 6; ++area) {
        GlobalParam.areaID = area;
        GlobalParam.safeRoomNum = GameData::AreaData[area][1];
        Rand::Seed(100 + area);
        GlobalParam.roomObjID = 0;
        for (int room = 1; room < 400; ++room) {
            // Safe and boss rooms get layout 0. Skipping them leaves roomObjID alone, so the
            // family rule is also checked between the rooms on either side of them.
            if (room % GlobalParam.safeRoomNum == 0 || room == GameData::AreaData[area][0]) continue;
            int next = game.GetNextRoomObjID(room);
            EXPECT_GE(next, GameData::AreaData[area][8]);
            EXPECT_LT(next, GameData::AreaData[area][9]);
            EXPECT_NE(GameData::RoomFamily(next), GameData::RoomFamily(GlobalParam.roomObjID))
                << "area " << area << " room " << room;
            GlobalParam.roomObjID = next;
        }
    }
}

// 4 and 6 are of family 1 like the current 5, so they are drawn again; 1 is of another family and
// is taken. An empty queue afterwards shows that all three draws were read.
TEST_F(LayoutDraw, RedrawsUntilTheFamilyDiffers) {
    GlobalParam.areaID = 0;
    GlobalParam.safeRoomNum = 5;
    GlobalParam.roomObjID = 5;  // family 1 (4-6)
    Rand::PushInt(4);
    Rand::PushInt(6);
    Rand::PushInt(1);
    EXPECT_EQ(game.GetNextRoomObjID(3), 1);
    EXPECT_EQ(Rand::PendingInts(), 0);
}

TEST_F(LayoutDraw, SafeAndBossRoomsGetZeroAndTheTutorialForcesOneForRoomOne) {
    GlobalParam.areaID = 0;
    GlobalParam.safeRoomNum = 5;
    EXPECT_EQ(game.GetNextRoomObjID(5), 0);
    EXPECT_EQ(game.GetNextRoomObjID(30), 0);  // the boss room (also a multiple of 5)
    GlobalParam.areaID = 1;
    GlobalParam.safeRoomNum = 6;
    EXPECT_EQ(game.GetNextRoomObjID(42), 0);
    GlobalParam.areaID = 0;
    GlobalParam.safeRoomNum = 5;
    Prefs::SetInt("Tyutoreal2", 0);
    // With 12 queued, layout 1 must come from the tutorial rule and not from the draw. Room 2 with
    // the same draw gets the 12.
    Rand::PushInt(12);
    EXPECT_EQ(game.GetNextRoomObjID(1), 1);
    Rand::PushInt(12);
    EXPECT_EQ(game.GetNextRoomObjID(2), 12);
}

// ---------------------------------------------------------------- next event

struct NextEventCase {
    const char* what;
    int area;
    // The room the player stands in; the event is chosen for the one after it, so 29 tests boss
    // room 30 and 4 tests safe room 5.
    int room;
    bool survival;
    bool tutorialDone;
    int draw;  // -1: no draw expected
    int expected;
};

class NextEvent : public ::testing::TestWithParam<NextEventCase> {};

// The row before the tutorial still expects its draw of 50 to be read although the room comes out
// empty, while the boss and safe room rows expect the queue untouched.
TEST_P(NextEvent, ChoosesTheRoomAhead) {
    const NextEventCase& c = GetParam();
    Prefs::UseMemory();
    Rand::ClearScripted();
    GlobalParam = GlobalParamState{};
    GlobalParam.areaID = c.area;
    GlobalParam.nowRoomID = c.room;
    GlobalParam.safeRoomNum = GameData::AreaData[c.area][1];
    if (c.survival) Prefs::SetInt("SuvevleMode", 1);
    if (c.tutorialDone) Prefs::SetInt("Tyutoreal2", 1);
    // With no draw due, a queued sentinel must stay unread.
    Rand::PushInt(c.draw >= 0 ? c.draw : 0);
    EventControoler ec;
    ec.GetNextEvent();
    EXPECT_EQ(GlobalParam.NextEventID, c.expected) << c.what;
    EXPECT_EQ(Rand::PendingInts(), c.draw >= 0 ? 0 : 1) << c.what << ": a draw is taken exactly when one is due";
    Rand::ClearScripted();
}

// Boss room 30: the monster threshold t is 70 from room 0, 71 from 1, 72 from 16, 73 from 21, 80
// from 28. A draw below t is a monster (1), from t a survivor (2) while t < 90, 90 and up a rat.
INSTANTIATE_TEST_SUITE_P(Thresholds, NextEvent,
                         ::testing::Values(NextEventCase{"below 15 nobody", 0, 1, false, true, 14, 0},
                                           NextEventCase{"15 a monster", 0, 1, false, true, 15, 1},
                                           NextEventCase{"room 0: 69 monster", 0, 0, false, true, 69, 1},
                                           NextEventCase{"room 0: t=70 survivor", 0, 0, false, true, 70, 2},
                                           NextEventCase{"room 1: 70 monster", 0, 1, false, true, 70, 1},
                                           NextEventCase{"room 1: t=71 survivor", 0, 1, false, true, 71, 2},
                                           NextEventCase{"room 16: 71 monster", 0, 16, false, true, 71, 1},
                                           NextEventCase{"room 16: t=72 survivor", 0, 16, false, true, 72, 2},
                                           NextEventCase{"room 21: 72 monster", 0, 21, false, true, 72, 1},
                                           NextEventCase{"room 21: t=73 survivor", 0, 21, false, true, 73, 2},
                                           NextEventCase{"room 28: 79 monster", 0, 28, false, true, 79, 1},
                                           NextEventCase{"room 28: t=80 survivor", 0, 28, false, true, 80, 2},
                                           NextEventCase{"89 survivor", 0, 1, false, true, 89, 2},
                                           NextEventCase{"90 rat", 0, 1, false, true, 90, 3},
                                           NextEventCase{"boss room 90 from 88: t=100, 99 monster", 4, 88, false, true, 99, 1},
                                           NextEventCase{"the boss room is always a monster", 0, 29, false, true, -1, 1},
                                           NextEventCase{"the 3F boss room too", 2, 55, false, true, -1, 1},
                                           NextEventCase{"a safe room ahead is empty", 0, 4, false, true, -1, 0},
                                           NextEventCase{"room 1 before the tutorial is empty", 0, 0, false, false, 50, 0},
                                           NextEventCase{"survival: 9 nobody", 5, 1, true, true, 9, 0},
                                           NextEventCase{"survival: 10 monster", 5, 1, true, true, 10, 1},
                                           NextEventCase{"survival: 69 monster", 5, 1, true, true, 69, 1},
                                           NextEventCase{"survival: 70 survivor", 5, 1, true, true, 70, 2},
                                           NextEventCase{"survival: 90 rat", 5, 1, true, true, 90, 3},
                                           NextEventCase{"survival: safe rooms every 6", 5, 5, true, true, -1, 0}));

TEST(NextEventMemory, AParkedEventIsTakenWithoutADrawAndCleared) {
    Prefs::UseMemory();
    Rand::ClearScripted();
    GlobalParam = GlobalParamState{};
    Prefs::SetInt("Tyutoreal2", 1);
    GlobalParam.areaID = 0;
    GlobalParam.safeRoomNum = 5;
    GlobalParam.nowRoomID = 4;  // even the safe room ahead keeps the parked event
    // Without it, safe room 5 would come out empty (0). The parked survivor (2) goes first, and
    // the slot returns to -1 so that it is used once.
    GlobalParam.backRoomByEventID = 2;
    EventControoler ec;
    ec.GetNextEvent();
    EXPECT_EQ(GlobalParam.NextEventID, 2);
    EXPECT_EQ(GlobalParam.backRoomByEventID, -1);
}

TEST(NextEventMemory, AMonsterChoiceSetsTheEncounterKind) {
    Prefs::UseMemory();
    Rand::ClearScripted();
    GlobalParam = GlobalParamState{};
    Prefs::SetInt("Tyutoreal2", 1);
    GlobalParam.safeRoomNum = 5;
    GlobalParam.nowRoomID = 1;
    // Starts at 1 so that the 0 below must have been written by the choice. The queued 20 lies in
    // the monster range of the table above.
    GlobalParam.enemyType = 1;
    Rand::PushInt(20);
    EventControoler ec;
    ec.GetNextEvent();
    EXPECT_EQ(GlobalParam.NextEventID, 1);
    EXPECT_EQ(GlobalParam.enemyType, 0);
}

// A run saved after scouting the monster ahead resumes knowing it: the same monster, at full
// LIFE, with the first strike the scouting earned.
TEST_F(RunFixture, AResumeThatScoutedTheMonsterAheadMeetsItAsScouted) {
    constexpr int kWererat = 1;
    StoreCharacter();
    SkipTutorials();
    Prefs::SetInt("Restart", 1);
    Prefs::SetInt("AreaID", 0);
    Prefs::SetInt("NowRoomID", 3);
    Prefs::SetInt("RoomID", 3);
    Prefs::SetInt("NextEventID", 1);
    // Together with event 1 and the monster's id this stands for a scouted room with the first
    // strike earned; it comes back as playerAsuultAttackFlg.
    Prefs::SetInt("NextRoomCheckID", 2);
    Prefs::SetInt("EnemyID", kWererat);
    GlobalParam.LoadGameFlg = true;
    StartRun(0);
    ASSERT_TRUE(RunUntilPlayerCanAct());
    EXPECT_TRUE(Has(Screen(), "[action0] Move on / I sense an enemy.\n")) << Screen();
    EXPECT_TRUE(Has(Screen(), "[action1] Hiding")) << Screen();
    EXPECT_TRUE(GlobalParam.playerAsuultAttackFlg);
    EXPECT_EQ(GlobalParam.enemyID, kWererat);
    // The saved values above hold no LIFE for the monster, so the resume has to set it up itself.
    EXPECT_GT(GlobalParam.enemyMaxHP, 0);
    EXPECT_EQ(Cmd("tap action0"), "");
    // Four seconds cover the walk and the meeting, which must keep the scouted monster and not
    // draw a different one.
    Run(4);
    EXPECT_EQ(GlobalParam.nowRoomID, 4);
    EXPECT_EQ(GlobalParam.NowEventID, 1);
    EXPECT_EQ(GlobalParam.enemyID, kWererat);
    EXPECT_GT(GlobalParam.enemyHP, 0);
}
