/*
 * Drives the shop, login bonus, help, settings and review prompt through the real "Home" scene,
 * and the help and item-return video through the real "Main" scene. The fixtures write the saved
 * values first and load the scene afterwards, since those values decide what it opens with. Tests
 * then tap named nodes, finish or break off scripted ads, and compare the screen text, the saved
 * values and the GlobalParam flags. Those flags matter as much as the windows: one left set after
 * closing would keep other input blocked.
 */
#include "ServiceFixture.h"
#include "home/ADController.h"
#include "home/RewardAdButton.h"
#include "run/ResultWindow.h"
#include "scenes/Scenes.h"
#include "state/SaveData.h"

namespace {
// The real safe house, entered with a character and no login bonus due.
class HomeServicesTest : public ServiceFixture {
protected:
    // The base set-up runs first, and the values are written on top of it. They describe an
    // existing character with the first tutorial done.
    void SetUp() override {
        ServiceFixture::SetUp();
        Scenes::RegisterAll();
        GetState::GameDataInstance();
        Prefs::SetInt("PlayerDataInstance", 1);
        Prefs::SetInt("PlayerHP", 110);
        Prefs::SetInt("PlayerHangryNum", 100);
        Prefs::SetInt("Tyutoreal0", 1);
        // A login stamp of the current time means that no bonus is due. The login video test
        // deletes this key to make the bonus appear.
        Prefs::SetString("GetLoginBunasTime", std::to_string(Device::Ticks()));
    }
    // LoadScene only asks for the change and ApplyPending carries it out; the run that follows
    // lets the opening pass. The last check demands that no confirmation is open. A failed ASSERT
    // here leaves only this helper, and the calling test goes on.
    void EnterHome() {
        ASSERT_TRUE(SceneManager::LoadScene("Home"));
        SceneManager::ApplyPending();
        Run(6);
        ASSERT_EQ(SceneManager::CurrentName(), "Home");
        ASSERT_FALSE(GlobalParam.yesNoWindowShowFlg);
    }
    // Enters the hub and lets the title and the login check pass, whatever they leave open.
    void EnterHomeHeld() {
        // The same steps as EnterHome without its last check, because a review prompt may rightly
        // hold yesNoWindowShowFlg at this point.
        ASSERT_TRUE(SceneManager::LoadScene("Home"));
        SceneManager::ApplyPending();
        Run(6);
    }
    // Runs one text command and returns what it printed, so that a test can expect a refusal. This
    // overload would hide the fixture's timed Run, which is why the using declaration below brings
    // that one back.
    static std::string Run(const std::string& line) {
        std::ostringstream out;
        TextCommands cmd(out);
        cmd.Run(line);
        return out.str();
    }
    using ServiceFixture::Run;
};
}  // namespace

TEST_F(HomeServicesTest, ShopThroughTheHubBuysAndReopensAfterTheAlert) {
    Prefs::SetInt("SpecialPoints", 120);
    EnterHome();
    Tap("shop");
    EXPECT_TRUE(Shown("shopWindow"));
    EXPECT_TRUE(Shown("windowPlate"));
    // Time passes before the screen is read, as the countdown is expected at 59:59.
    Run(1);
    const std::string screen = Screen();
    EXPECT_NE(screen.find("shop.points: 120 SP"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[shop.plate0] Get / 50pt"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[shop.plate1] Get / 100pt"), std::string::npos) << screen;
    EXPECT_NE(screen.find("shop.plate2.time: Time Sell / 59:59"), std::string::npos) << screen;
    // Other home windows stay shut while the shop is open.
    EXPECT_EQ(Run("tap help").rfind("error:", 0), 0u);

    Tap("shop.plate1");
    // 120 points less the price of 100 leaves 20.
    EXPECT_EQ(Prefs::GetInt("SpecialPoints"), 20);
    // The purchase alert keeps the window flag set, and closing the alert must clear it. Only
    // after that does the shop get time to come back, now with the bought plate disabled.
    EXPECT_TRUE(GlobalParam.WindowOpenFlg);
    EXPECT_NE(Screen().find("Got a"), std::string::npos);
    Tap("alert.close");
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    Run(2);
    EXPECT_NE(Screen().find("[shop.plate1] Get / 100pt (disabled)"), std::string::npos) << Screen();
    Tap("shop.close");
    EXPECT_FALSE(Shown("shopWindow"));
    EXPECT_FALSE(Shown("windowPlate"));
}

TEST_F(HomeServicesTest, ShopVideoAndLoginVideoThroughTheHub) {
    EnterHome();
    Tap("shop");
    Tap("shop.video");
    Ads::Scripted::Complete();
    EXPECT_EQ(Prefs::GetInt("SpecialPoints"), 100);
    EXPECT_NE(Screen().find("100 special points earned!"), std::string::npos);
    Tap("alert.close");
    EXPECT_FALSE(static_cast<ui::Button*>(Node("shop.video"))->isEnabled) << "resting";
    Tap("shop.close");

    // The login bonus video: three tickets, the badge, no shop.
    Prefs::SetInt("ParkGatyaTcikets", 0);
    // Removing the stamp written in SetUp makes the bonus due at the next load. The login itself
    // gives 1 ticket and the finished video 3 more, so the count goes from 0 to 1 and then to 4.
    Prefs::DeleteKey("GetLoginBunasTime");
    ASSERT_TRUE(SceneManager::LoadScene("Home"));
    SceneManager::ApplyPending();
    Run(6);
    ASSERT_TRUE(Shown("bonus.video"));
    EXPECT_EQ(Prefs::GetInt("ParkGatyaTcikets"), 1);
    Tap("bonus.video");
    Ads::Scripted::Complete();
    EXPECT_EQ(Prefs::GetInt("ParkGatyaTcikets"), 4);
    EXPECT_FALSE(Shown("bonus.video"));
    // The shop's video ran earlier in this test, so this checks that the login video pays its own
    // reward and does not lead back into the shop.
    EXPECT_FALSE(Shown("shopWindow"));
    EXPECT_EQ(Text("ticketBadge.count"), "4");
    EXPECT_NE(Screen().find("3 more Perk Machine tickets were awarded!"), std::string::npos);
    Tap("alert.close");
    Tap("bonus.close");
    Run(1);
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    EXPECT_FALSE(GlobalParam.loginAdButton);
}

TEST_F(HomeServicesTest, HelpAndSettingsThroughTheHub) {
    EnterHome();
    Tap("help");
    EXPECT_TRUE(Shown("helpWindow"));
    Tap("help.topic0");
    EXPECT_NE(Screen().find("help.title: How to proceed with this game"), std::string::npos);
    Tap("help.page.close");
    Tap("help.close");
    EXPECT_FALSE(Shown("helpWindow"));
    EXPECT_FALSE(Shown("windowPlate"));
    Tap("settings");
    Tap("bgm.minus");
    EXPECT_EQ(Prefs::GetFloat("BGMVol"), 80.0f);
    Tap("settings.close");
}

namespace {
// A run, entered with a character: the HUD's help and the item-return video of a death.
class RunServicesTest : public HomeServicesTest {
protected:
    // Marks tutorials 0 to 4 as done before the load, so they do not hold up the run.
    void EnterRun() {
        Prefs::SetInt("Tyutoreal1", 1);
        for (int n = 0; n <= 4; ++n) Prefs::SetInt("Tyutoreal" + std::to_string(n), 1);
        GlobalParam.areaID = 0;
        ASSERT_TRUE(SceneManager::LoadScene("Main"));
        SceneManager::ApplyPending();
        // Frames pass until the run waits for the player and its buttons are active. The limit of
        // 600 keeps a run that never gets there from hanging the test; the check below then
        // reports it.
        for (int i = 0; i < 600 && !(GlobalParam.nowStep == STEP::PLAYERWAIT && GlobalParam.buttonActiveFlg); ++i) Frame();
        ASSERT_TRUE(GlobalParam.buttonActiveFlg);
    }
};
}  // namespace

TEST_F(RunServicesTest, HelpFromTheHud) {
    EnterRun();
    Tap("help");
    EXPECT_TRUE(Shown("help.list"));
    // Help takes the HUD's buttons away while it is open, and closing it must give them back, or
    // the run could not go on.
    EXPECT_FALSE(GlobalParam.buttonActiveFlg);
    Tap("help.topic8");
    EXPECT_NE(Screen().find("help.title: About the explorer"), std::string::npos);
    Tap("help.page.close");
    Tap("help.close");
    EXPECT_FALSE(Shown("helpWindow"));
    EXPECT_TRUE(GlobalParam.buttonActiveFlg);
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
}

// Presses the item-return video in three states: no video ready, closed early, and watched to the
// end. Only the last may return the items and write the time stamp.
TEST_F(RunServicesTest, ItemReturnVideoAfterADeath) {
    EnterRun();
    SettingManerger& s = Setting();
    ASSERT_NE(s.gameOverResult, nullptr);
    Ads::Scripted::SetReady(false);
    s.gameOverResult->ItemRevivle();
    EXPECT_NE(Screen().find("Video could not be loaded correctly."), std::string::npos) << Screen();
    EXPECT_FALSE(Shown("adLoad0"));
    Tap("alert.close");
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);

    // Closed early: nothing back, and the next press asks again instead of failing.
    Ads::Scripted::SetReady(true);
    s.gameOverResult->ItemRevivle();
    Ads::Scripted::CloseEarly();
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    EXPECT_FALSE(Prefs::HasKey("GameOverAdButtonTime"));
    s.gameOverResult->ItemRevivle();
    // A pending ad proves that the second press made a new request, so the early close left
    // nothing behind that blocks it.
    EXPECT_TRUE(Ads::Scripted::Pending());
    Ads::Scripted::Complete();
    EXPECT_NE(Screen().find("Lost items have been returned!"), std::string::npos) << Screen();
    EXPECT_EQ(Prefs::GetString("GameOverAdButtonTime"), Device::NowText());
    EXPECT_FALSE(RewardAdButton::CheckGameOverAdButton());
}

TEST_F(HomeServicesTest, ReviewPromptOncePerSave) {
    Prefs::SetInt("ClreaAreaID1", 1);
    EnterHomeHeld();
    EXPECT_TRUE(Shown("reviewWindow"));
    // Screen prints a line break inside a text as " / ", so the prompt's two lines are searched
    // for as one.
    EXPECT_NE(Screen().find("Would you care to / write a review?"), std::string::npos) << Screen();
    Tap("review.close");
    // The input stays held for a moment after the prompt closes, so the flag is read only after a
    // short run.
    Run(0.3);
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_EQ(Prefs::GetInt("ReviewWindowFlg"), 1);
    // The area is still marked as cleared, so the saved ReviewWindowFlg is what must keep the
    // prompt shut this time.
    EnterHomeHeld();
    EXPECT_FALSE(Shown("reviewWindow"));
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
}
