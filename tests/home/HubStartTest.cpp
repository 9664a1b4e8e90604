/*
 * Checks what entering the hub makes of a save: whether it moves on to the opening, the ending or
 * an interrupted run, or stays home with its title, tutorial, login bonus, notices and badges. The
 * hub tests write their keys to the store first, load the scene, run a chosen stretch of time and
 * then read the store, GlobalParam and the visible nodes. The keys must be in place before the
 * load, and the seconds passed decide which step of the start has been reached. GlobalParam
 * outlives a scene load, so tests that need a fresh launch reset it by hand. The last test steps
 * the glow on its own, without a scene.
 */
#include "HubFixture.h"

#include <cmath>
#include <cstring>

#include "data/GameData.h"
#include "home/ObjLiting.h"
#include "platform/Ads.h"
#include "platform/ui/Widgets.h"
#include "state/GlobalParam.h"

// No StoreCharacter here: the missing character is what makes this a new save.
TEST_F(HubFixture, NewSaveWritesTheDefaultsAndGoesToTheOpening) {
    EnterHome(0.1);
    EXPECT_EQ(SceneManager::CurrentName(), "Opning");
    EXPECT_EQ(Prefs::GetInt("AbirtyPoints"), 80);
    EXPECT_EQ(Prefs::GetInt("ItemResipi14"), 1);
}

TEST_F(HubFixture, AnInterruptedRunIsResumedWithoutTitle) {
    StoreCharacter();
    Prefs::SetInt("Restart", 1);
    Prefs::SetInt("ReturnCanpe", 1);
    Prefs::SetInt("AreaID", 2);
    ASSERT_TRUE(SceneManager::LoadScene("Home"));
    SceneManager::ApplyPending();
    // A single frame, not EnterHome, so that the state the hub sets can be read before the scene
    // change it asks for is carried out by the second ApplyPending.
    Engine::Frame(Time::kFixedStep);
    EXPECT_TRUE(GlobalParam.LoadGameFlg);
    EXPECT_EQ(GlobalParam.areaID, 2);
    EXPECT_EQ(Prefs::GetInt("ReturnCanpe"), 0);
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    SceneManager::ApplyPending();
    EXPECT_EQ(SceneManager::CurrentName(), "Main");
}

TEST_F(HubFixture, FirstVisitShowsTitleThenTutorialAndNoBonus) {
    StoreCharacter();
    // Undoes the value StoreCharacter wrote, which marks the tutorial as seen.
    Prefs::SetInt("Tyutoreal0", 0);
    EnterHome(1.1);
    EXPECT_TRUE(Visible("title"));
    EXPECT_TRUE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_FALSE(Pressable("door")) << "the title holds the room";
    // 1.1 s and 4.5 s make 5.6 s, just past the tutorial's start at 5.5 s.
    Run(4.5);  // the title ends at 3.5 s, the tutorial follows 2 s later
    EXPECT_TRUE(Visible("tutorial"));
    EXPECT_FALSE(Visible("title"));
    EXPECT_EQ(LabelText("tutorial.text"), ui::StripMarkup(GameData::TyutorealText(0, CurrentLang())));
    // The tutorial counts as seen once it is shown, before its button is pressed.
    EXPECT_EQ(Prefs::GetInt("Tyutoreal0"), 1);
    EXPECT_TRUE(GlobalParam.yesNoWindowShowFlg) << "input stays held during the first tutorial step";
    // The 3.51 s of the login check are long past, yet there is neither a ticket nor a stored
    // time, so the bonus stays due for a later start.
    EXPECT_EQ(Prefs::GetInt("ParkGatyaTcikets"), 0);
    EXPECT_FALSE(Prefs::HasKey("GetLoginBunasTime"));

    Tap("tutorial.ok");
    EXPECT_FALSE(Visible("tutorial"));
    // The input is released a moment after the tap, not within it.
    Run(0.3);
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    ASSERT_TRUE(Visible("tutorial.hint"));
    // The first press anywhere only removes the hint.
    Tap("tutorial.hint");
    EXPECT_FALSE(Visible("tutorial.hint"));
    EXPECT_FALSE(Visible("windowPlate"));
}

// One stored time and the tickets it should give. With stored false the key stays absent;
// storedText, when set, replaces the time worked out from storedAgoTicks. A negative age puts the
// stored time in the future.
struct LoginCase {
    const char* what;
    bool stored;
    long long storedAgoTicks;  // how long before the start the last bonus was taken
    int tickets;
    const char* storedText = nullptr;  // a stored value that is not a time
};

class LoginBonusTest : public HubFixture, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginBonusTest, TicketByTheTwentyFourHourRule) {
    const LoginCase& c = GetParam();
    StoreCharacter();
    // Read before the load because the clock moves on with the frames; the stored time is later
    // measured from here.
    const long long start = Device::Ticks();
    if (c.stored)
        Prefs::SetString("GetLoginBunasTime", c.storedText ? c.storedText : std::to_string(start - c.storedAgoTicks));
    EnterHome(3.4);
    EXPECT_EQ(Prefs::GetInt("ParkGatyaTcikets"), 0) << "the check runs 3.51 s after the start";
    // 3.4 s and 0.2 s put the two looks on either side of the check at 3.51 s.
    Run(0.2);
    EXPECT_EQ(Prefs::GetInt("ParkGatyaTcikets"), c.tickets) << c.what;
    EXPECT_EQ(Visible("loginBonus"), c.tickets == 1) << c.what;
    if (c.tickets == 1) {
        EXPECT_TRUE(GlobalParam.yesNoWindowShowFlg);
        EXPECT_TRUE(Visible("ticketBadge"));
        EXPECT_EQ(LabelText("ticketBadge.count"), "1");
        // The stored time is the moment of the bonus, as decimal ticks.
        const long long stored = std::stoll(Prefs::GetString("GetLoginBunasTime"));
        // A second is 10,000,000 ticks, so 3.51 s is 3.51e7. The margin of 4e5 is 0.04 s, a little
        // over two frames.
        EXPECT_NEAR(static_cast<double>(stored - start), 3.51e7, 4e5);  // to the frame
        Tap("bonus.close");
        EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
        EXPECT_FALSE(GlobalParam.WindowOpenFlg);
        EXPECT_FALSE(Visible("loginBonus"));
    } else {
        EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    }
}

// The check comes 3.51 s after the start, so the 24 h row is slightly past the limit by then and
// the 23 h 59 min row still some 56 s short. A time in the future gives nothing, while text that
// is no number, or one too big for 64 bits, counts as never taken.
INSTANTIATE_TEST_SUITE_P(Starts, LoginBonusTest,
                         ::testing::Values(LoginCase{"never taken", false, 0, 1},
                                           LoginCase{"exactly 24 h ago", true, 24 * kHourTicks, 1},
                                           LoginCase{"23 h 59 min ago", true, 24 * kHourTicks - 600000000LL, 0},
                                           LoginCase{"clock set back an hour", true, -kHourTicks, 0},
                                           LoginCase{"clock set back a day", true, -24 * kHourTicks, 0},
                                           LoginCase{"damaged value", true, 0, 1, "12ab"},
                                           LoginCase{"out of range", true, 0, 1, "99999999999999999999"}));

TEST_F(HubFixture, ReviewPromptOnceAfterTheFirstFloorOnAStartWithoutBonus) {
    StoreCharacter();
    Prefs::SetString("GetLoginBunasTime", std::to_string(Device::Ticks()));
    EnterHome();
    EXPECT_EQ(Prefs::GetInt("ReviewWindowFlg"), 0) << "the first floor is not cleared";
    Prefs::SetInt("ClreaAreaID1", 1);
    // The time stored before the first start is only seconds old here, so again no bonus comes up
    // and the cleared floor is the one thing that changed.
    EnterHome();
    EXPECT_EQ(Prefs::GetInt("ReviewWindowFlg"), 1);
}

TEST_F(HubFixture, TheExtraDungeonNoticeComesOncePerSave) {
    StoreCharacter();
    Prefs::SetString("GetLoginBunasTime", std::to_string(Device::Ticks()));
    Prefs::SetInt("ClreaAreaID5", 1);
    EnterHome();
    EXPECT_EQ(Prefs::GetInt("ExtraDungenClearInfo"), 1);
    EXPECT_TRUE(GlobalParam.yesNoWindowShowFlg) << "held until the notice is closed";
    ASSERT_TRUE(Visible("alert"));
    Tap("alert.close");
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_TRUE(Pressable("door"));
    // Forgets what memory holds, so only the flag in the store can keep the notice from coming
    // again.
    GlobalParam = GlobalParamState{};
    EnterHome();
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
}

struct EquipCase {
    const char* what;
    const char* stored;  // carried slot 3, "" for none
    // Expected for weapon and armour alike, as both point at slot 3; -1 means nothing is worn.
    int weaponAfter;
};

class EquipmentCheckTest : public HubFixture, public ::testing::WithParamInterface<EquipCase> {};

// MainWeaponID and MainArmerID hold a carried slot, not an item: "4:12:" is item 4 with 12 uses,
// and the value that stays is 3. Memory and store must agree afterwards.
TEST_P(EquipmentCheckTest, AMissingOrUsedUpWeaponIsTakenOff) {
    const EquipCase& c = GetParam();
    StoreCharacter();
    if (*c.stored) Prefs::SetString("HaveItem3", c.stored);
    Prefs::SetInt("MainWeaponID", 3);
    Prefs::SetInt("MainArmerID", 3);
    EnterHome(0.1);
    EXPECT_EQ(GlobalParam.mainWeaponID, c.weaponAfter) << c.what;
    EXPECT_EQ(Prefs::GetInt("MainWeaponID"), c.weaponAfter) << c.what;
    EXPECT_EQ(Prefs::GetInt("MainArmerID"), c.weaponAfter) << c.what;
}

// Uses of -1 mark a free slot even when an id is left in it, so the id alone does not prove that
// the weapon is there.
INSTANTIATE_TEST_SUITE_P(Slots, EquipmentCheckTest,
                         ::testing::Values(EquipCase{"empty slot", "", -1}, EquipCase{"used up", "4:0:", -1},
                                           EquipCase{"free slot keeping its id", "4:-1:", -1},
                                           EquipCase{"still there", "4:12:", 3}));

TEST_F(HubFixture, BadgesShowUnspentPointsAndTickets) {
    StoreCharacter();
    Prefs::SetInt("AbirtyPoints", 5);
    Prefs::SetInt("ParkGatyaTcikets", 0);
    // A quiet start matters here: a login bonus would add a ticket and show the badge expected to
    // be hidden.
    EnterQuietHome();
    EXPECT_TRUE(Visible("abilityBadge"));
    EXPECT_EQ(LabelText("abilityBadge.count"), "5");
    EXPECT_FALSE(Visible("ticketBadge"));
}

// With a window open the room cannot be pressed, so taps would not reach the other openers.
// Calling them directly shows that they refuse by themselves.
TEST_F(HubFixture, OneHomeWindowAtATime) {
    StoreCharacter();
    EnterQuietHome();
    Tap("alchemy");
    ASSERT_TRUE(Visible("developWindow"));
    // Handlers reached another way (a key, a late callback) keep to the window guard.
    Hub()->OpenUnitDetealWindow();
    Hub()->OpenFloorWindow();
    Hub()->OpenReflashWindow();
    EXPECT_FALSE(Visible("unitDetealWindow"));
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_FALSE(Pressable("door"));
    Tap("develop.close");
    EXPECT_FALSE(Visible("developWindow"));
    EXPECT_FALSE(Visible("windowPlate"));
    EXPECT_TRUE(Visible("stateBar"));
}

TEST_F(HubFixture, TheEndingPlaysOnceAfterTheTopFloor) {
    StoreCharacter();
    Prefs::SetInt("ClreaAreaID4", 1);
    Prefs::SetInt("AbirtyPoints", 3);
    EnterHome(0.1);
    EXPECT_TRUE(GlobalParam.endingFlg);
    EXPECT_EQ(SceneManager::CurrentName(), "Opning");
    // A new save goes to the same scene but is given 80 points, so the 3 left here tell the two
    // paths apart.
    EXPECT_EQ(Prefs::GetInt("AbirtyPoints"), 3) << "no new-game defaults over the character";
    // Once the ending has stored its flag, the hub stays home.
    GlobalParam = GlobalParamState{};
    // The reset put the language back to its default along with the ending flag.
    GlobalParam.langage = 1;
    Prefs::SetInt("EndingFlg", 1);
    EnterHome(0.1);
    EXPECT_FALSE(GlobalParam.endingFlg);
    EXPECT_EQ(SceneManager::CurrentName(), "Home");
}

TEST_F(HubFixture, TheLoginBonusVideoAddsThreeTicketsOnlyWhenWatched) {
    StoreCharacter();
    Ads::UseScripted();
    Ads::Scripted::SetReady(true);
    EnterHome();
    ASSERT_TRUE(Visible("loginBonus"));
    Tap("bonus.video");
    EXPECT_TRUE(GlobalParam.loginAdButton);
    EXPECT_FALSE(Visible("bonus.video")) << "one video per bonus";
    Ads::Scripted::CloseEarly();
    EXPECT_EQ(Prefs::GetInt("ParkGatyaTcikets"), 1) << "closed early: nothing";
    EXPECT_TRUE(GlobalParam.WindowOpenFlg) << "the bonus window still holds the input";
    Tap("bonus.close");
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);

    // A time of 0 is far more than a day ago, so the next start owes a bonus without moving the
    // clock.
    Prefs::SetString("GetLoginBunasTime", "0");
    EnterHome();
    Tap("bonus.video");
    Ads::Scripted::Complete();
    // 1 from the first bonus, 1 from the second and 3 for the watched video.
    EXPECT_EQ(Prefs::GetInt("ParkGatyaTcikets"), 5);
    EXPECT_EQ(LabelText("ticketBadge.count"), "5");
}

TEST_F(HubFixture, TheGlowStepsPerFrameUpToTheHomePeak) {
    StoreCharacter();
    EnterQuietHome();
    auto* glow = SceneManager::Current()->Find<ObjLiting>();
    ASSERT_NE(glow, nullptr);
    EXPECT_FLOAT_EQ(glow->maxEmisstion, 0.35f);
    const float before = glow->addNum;
    // A long frame and a short one move the glow alike: it is counted in frames.
    Engine::Frame(0.1f);
    const float afterLong = glow->addNum;
    Engine::Frame(Time::kFixedStep);
    const float step = 0.35f * 0.01f;
    // The pulse may be rising or falling at this point, so only the size of the step is compared.
    EXPECT_NEAR(std::fabs(afterLong - before), step, 1e-6);
    EXPECT_NEAR(std::fabs(glow->addNum - afterLong), step, 1e-6);
    // At 0.0035 a frame a rise to 0.35 takes about 100 frames, so this covers some five pulses.
    // The bounds leave one step for passing an end before turning.
    for (int i = 0; i < 1000; ++i) Engine::Frame(Time::kFixedStep);
    EXPECT_LE(glow->addNum, 0.35f + step);
    EXPECT_GE(glow->addNum, -step);
}

// A jump over the glow's frames leaves its phase bit for bit where stepping each frame does,
// from the start of the pulse, from phases met on its round and from one off it.
TEST(GlowJumpTest, AJumpLeavesThePhaseWhereTheFramesDo) {
    struct Start {
        float addNum;
        bool rising;
        float max;
        int framesRunFirst;  // so jumps also start on the way into the round and on it
    };
    // 37 frames stop on the first climb and 700 are more than three rounds in. 0.123457 is about
    // 35.27 steps of 0.0035, so it falls between the phases that a pulse from 0 meets.
    const Start starts[] = {{0.0f, true, 0.35f, 0},   {0.0f, true, 0.35f, 37}, {0.0f, true, 0.65f, 37},
                            {0.0f, true, 0.35f, 700}, {0.2f, false, 0.35f, 0}, {0.123457f, true, 0.35f, 37}};
    // 200 to 203 lie around one full round and 404 is twice 202, where a wrong round length would
    // show. 123457 frames would bring out rounding that differs from adding step by step.
    const int64_t lengths[] = {1, 15, 16, 17, 200, 201, 202, 203, 404, 5000, 123457};
    for (const auto& s : starts)
        for (int64_t n : lengths) {
            ui::Sprite litRun("run"), litJump("jump");
            ObjLiting run, jump;
            run.mat = &litRun, jump.mat = &litJump;
            for (ObjLiting* g : {&run, &jump}) g->addNum = s.addNum, g->plasFlg = s.rising, g->maxEmisstion = s.max;
            // Both run the same frames first, so any difference comes from the jump.
            for (int i = 0; i < s.framesRunFirst; ++i) run.Update(Time::kFixedStep), jump.Update(Time::kFixedStep);
            for (int64_t i = 0; i < n; ++i) run.Update(Time::kFixedStep);
            jump.SkippedFrames(n);
            SCOPED_TRACE(testing::Message() << "from " << s.addNum << (s.rising ? " up" : " down") << " peak " << s.max
                                            << " after " << s.framesRunFirst << ", " << n << " frames");
            // Compares the bits, since == takes 0.0 and -0.0 as equal.
            EXPECT_EQ(std::memcmp(&run.addNum, &jump.addNum, sizeof(float)), 0) << run.addNum << " vs " << jump.addNum;
            EXPECT_EQ(run.plasFlg, jump.plasFlg);
            // The jump must also leave the sprite as the last frame would, not just the counter.
            EXPECT_EQ(litRun.alpha, litJump.alpha);
        }
}
