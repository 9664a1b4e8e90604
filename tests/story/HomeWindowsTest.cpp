/*
 * Drives the safe house's floor list, power-up window and build window through a fake hub, without
 * the real home scene. The fixture resets the hub and the save, a test writes the preferences it
 * needs, and only then loads the small scene and opens a window. Taps run through the windows to
 * the fake hub, which records each question and passes it to the real shared dialog. The answers
 * show up in preferences, labels and the hub's recorded values. Hub, dialog and windows share the
 * GlobalParam flags that block input while a question or the flash is up.
 */
#include <vector>

#include "StoryFixture.h"
#include "home/FloorWindow.h"
#include "home/HomeWindowHost.h"
#include "home/PlayerPowerWindow.h"
#include "home/PlayerStateBuildWindow.h"
#include "run/YesNoButtonControoler.h"
#include "scenes/HomeWindows.h"
#include "scenes/RunWindows.h"
#include "state/HomeHub.h"
#include "services/SoundController.h"
#include "state/SettingManerger.h"

namespace {
// Stands in for the hub: records the questions, shows them in the shared dialog, opens and
// closes the windows as the hub would.
class FakeHub : public HomeWindowHost, public HomeHub {
public:
    // Holds the dialog type as a plain number, so that the tests pin the numeric values as well as
    // the meaning.
    struct Question {
        int type, param1, param2, force;
    };
    std::vector<Question> asked;
    int closedDialogs = 0;
    int bage[2] = {0, 0};
    HomeWindows w;
    ui::Node* flash = nullptr;
    ui::Node* plate = nullptr;
    YesNoButtonControoler* dialog = nullptr;
    std::vector<int> alerts;

    // The flag goes up together with the window. While it is up, ClosePlayerPowerWindow refuses to
    // close and a floor plate ignores its button.
    void OpenYesNoWindow(DialogType type, int param1, int param2, int force) override {
        GlobalParam.yesNoWindowShowFlg = true;
        asked.push_back({Num(type), param1, param2, force});
        dialog->window->active = true;
        dialog->ShowYesNoWindow(type, param1, param2);
    }
    // Has to run before ClosePlayerPowerWindow when an answer closes both, because that method
    // returns early as long as the flag is set.
    void CloseYesNoWindow() override {
        GlobalParam.yesNoWindowShowFlg = false;
        dialog->window->active = false;
        ++closedDialogs;
    }
    void OpenArratWindow(AlertType type) override { alerts.push_back(Num(type)); }
    void OpenGatyaWindow(int) override {}
    void PowerUpDo(int row) override { w.playerPowerWindow->PowerUpDo(row); }
    void BuildOKButtonDo() override { w.playerStateBuildWindow->OKButtonDo(); }
    void StartLoadingFade() override {}
    void PlayBlackFade(bool) override {}
    // The backdrop and the window node are switched on before OpenWindow runs, the same order that
    // OpenFloors uses for the floor list.
    void OpenPlayerPowerWindow() override {
        plate->active = true;
        w.playerPowerWindowObj->active = true;
        w.playerPowerWindow->OpenWindow();
    }
    // The backdrop is switched off only here, so a close refused because of an open question
    // leaves both the window and the backdrop in place.
    void ClosePlayerPowerWindow() override {
        if (GlobalParam.yesNoWindowShowFlg) return;
        w.playerPowerWindowObj->active = false;
        plate->active = false;
    }
    void CloseFloorWindow() override { w.floorWindowObj->active = false; }
    void CloseAbirtyWindow() override { w.AbirtiyWindow->active = false; }
    // Keeps the last number for each index; the array has room for index 0 and 1 only.
    void ShowBage(int index, int number) override { bage[index] = number; }
    ui::Node* FlashEff() override { return flash; }
    ui::Node* WindowPlate() override { return plate; }
};

// The scene builder receives nothing but the scene, so it finds the hub of the running test
// through this pointer. SetUp must set it before the scene is loaded. It points at a member of the
// fixture and is valid no longer than that test.
FakeHub* gHub = nullptr;

// The plate and the flash exist before BuildHomeWindows receives the hub, so FlashEff and
// WindowPlate never hand a null node to the windows. The dialog pointer is read from the settings
// last, after BuildYesNoDialog has run.
void BuildTestHome(Scene& scene) {
    auto* setting = scene.Add<SettingManerger>();
    setting->color = {ui::Color::Rgb(0xffffff), ui::Color::Rgb(0x777777)};
    setting->soundController = scene.Add<SoundController>();
    gHub->plate = scene.Root().AddChild<ui::Node>("windowPlate");
    gHub->plate->active = false;
    gHub->flash = scene.Root().AddChild<ui::Sprite>("flash");
    gHub->flash->active = false;
    gHub->flash->AddTween(ui::TweenKind::Alpha, {0, 0}, {1, 1}, 0.3f);
    gHub->w = BuildHomeWindows(scene, scene.Root(), setting, gHub);
    auto* top = scene.Root().AddChild<ui::Node>("dialogLayer");
    top->pivot = {0, 0};
    top->size = {ui::kDesignWidth, ui::kDesignHeight};
    top->depth = 300;
    BuildYesNoDialog(scene, *top, setting);
    setting->homeHub = gHub;
    gHub->dialog = setting->yesNoButtonControoler;
}
}  // namespace

class HomeWindowsTest : public StoryFixture {
protected:
    // Also called again inside the table-driven tests to start each case afresh. Assigning a new
    // FakeHub drops the questions and alerts recorded so far, while its address, and so gHub,
    // stays the same. Preferences for a case have to be written after this call.
    void SetUp() override {
        StoryFixture::SetUp();
        hub = FakeHub{};
        gHub = &hub;
        SceneManager::Register("WindowsTest", BuildTestHome);
        NewGame();
        Prefs::SetInt("PlayerDataInstance", 1);
    }
    // The extra frame lets the scene finish its start before anything is tapped. Preferences that
    // the windows read must be stored before this call.
    void Open() {
        Load("WindowsTest");
        Frame();
    }
    void OpenFloors() {
        Open();
        hub.w.floorWindowObj->active = true;
        hub.w.floorWindow->OpenWindow();
    }
    void OpenPower() {
        Open();
        hub.OpenPlayerPowerWindow();
    }
    FakeHub hub;
};

// Clearing area N makes floor N pressable. Floors 1 to 3 are listed as disabled until then,
// whereas floor4 is missing from the list until area 4 is cleared, and floor5 appears with the
// first cleared area.
TEST_F(HomeWindowsTest, TheFloorListFollowsTheClearedAreas) {
    struct Case {
        const char* name;
        std::vector<const char*> cleared;  // keys set to 1
        const char* plates;  // every plate, "+" pressable, "-" disabled
    };
    const Case cases[] = {
        {"fresh save", {}, "+floor0 -floor1 -floor2 -floor3"},
        {"after 1F", {"ClreaAreaID1"}, "+floor0 +floor1 -floor2 -floor3 +floor5"},
        {"after 3F", {"ClreaAreaID1", "ClreaAreaID2", "ClreaAreaID3"}, "+floor0 +floor1 +floor2 +floor3 +floor5"},
        {"after the top floor",
         {"ClreaAreaID1", "ClreaAreaID2", "ClreaAreaID3", "ClreaAreaID4"},
         "+floor0 +floor1 +floor2 +floor3 +floor4 +floor5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const char* k : c.cleared) Prefs::SetInt(k, 1);
        OpenFloors();
        std::string plates;
        // Joins the plates in list order, so a wrong order or an extra or missing plate fails the
        // comparison just like a wrong pressable state.
        for (auto& p : hub.w.floorWindow->Plates())
            plates += std::string(plates.empty() ? "" : " ") + (Pressable(p->button->name) ? "+" : "-") + p->button->name;
        EXPECT_EQ(plates, c.plates);
    }
    // The window of the last case is still open here, so these labels are checked with all floors
    // unlocked.
    EXPECT_TRUE(Shows("[floor0] The Vaderez Evodiz 1F"));
    EXPECT_TRUE(Shows("[floor5] Survival Mode"));
}

TEST_F(HomeWindowsTest, AFloorAsksToStartAndTheCloseButtonLeaves) {
    Prefs::SetInt("ClreaAreaID1", 1);
    OpenFloors();
    Tap("floor5");
    ASSERT_EQ(hub.asked.size(), 1u);
    EXPECT_EQ(hub.asked[0].type, 3);
    EXPECT_EQ(hub.asked[0].param1, 5);
    EXPECT_EQ(hub.asked[0].force, 1);
    EXPECT_TRUE(
        Shows("dialog.text: Begin in survival mode? /  / When you start survival mode, your held items and any "
              "items in your item box will vanish"));
    // Calls the handler of floor1 directly instead of tapping, which shows that the handler itself
    // checks for an open question.
    hub.w.floorWindow->Plates()[1]->Button();
    EXPECT_EQ(hub.asked.size(), 1u) << "ignored while the question is shown";
    Tap("no");
    EXPECT_TRUE(hub.w.floorWindowObj->active) << "no leaves the list open";
    // Plate numbers start at 0 and floor names at 1, so floor1 asks about 2F.
    Tap("floor1");
    EXPECT_TRUE(Shows("dialog.text: Start exploring / the Vaderez Evodiz 2F?"));
    Tap("no");
    Tap("floor.close");
    EXPECT_FALSE(hub.w.floorWindowObj->active);
}

// The price shown is that of the next level, even on a full row: upgrade 0 costs 25 * (level + 1),
// giving 25, 750 and 775 at levels 0, 29 and 30. Upgrade 6 costs 100 + 500 * level, has no level
// label and stays buyable. With ClreaAreaID5 set, the limit of upgrade 1 rises from 20 to 25.
TEST_F(HomeWindowsTest, PowerRowsShowPriceLevelAndMax) {
    struct Case {
        int id, level;
        bool extraCleared;
        const char* price;
        const char* level_;  // the level label
        bool buyable;
    };
    const Case cases[] = {
        {0, 0, false, "25", "0/30", true},      {0, 29, false, "750", "29/30", true}, {0, 30, false, "775", "30/30", false},
        {1, 20, false, "1050", "20/20", false}, {1, 20, true, "1050", "20/25", true}, {2, 25, true, "1300", "25/25", false},
        {5, 3, false, "850", "3/3", false},     {6, 0, false, "100", "", true},       {6, 2, false, "1100", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "upgrade " << c.id << " at level " << c.level);
        SetUp();
        Prefs::SetInt("PlayerPower" + std::to_string(c.id), c.level);
        if (c.extraCleared) Prefs::SetInt("ClreaAreaID5", 1);
        OpenPower();
        const std::string row = "power" + std::to_string(c.id);
        EXPECT_EQ(LabelText(row + ".price"), c.price);
        EXPECT_EQ(LabelText(row + ".level"), c.level_);
        // No growth points are stored in these cases, so a row is pressable by its level alone.
        // Whether the player can pay is checked after the question is answered.
        EXPECT_EQ(Pressable(row), c.buyable);
        EXPECT_EQ(Btn(row)->caption->Text() == "MAX", !c.buyable);
    }
}

// At level 1 upgrade 3 costs 200, so 300 points leave 100, and the reopened window must show level
// 2 with a price of 300.
TEST_F(HomeWindowsTest, BuyingAsksWithThePriceAndTheFlashReopensTheWindow) {
    Prefs::SetInt("GrowPoints", 300);
    Prefs::SetInt("PlayerPower3", 1);
    OpenPower();
    EXPECT_TRUE(Shows("power.points: Growth points : 300"));
    Tap("power3");
    ASSERT_EQ(hub.asked.size(), 1u);
    EXPECT_EQ(hub.asked[0].type, 8);
    EXPECT_EQ(hub.asked[0].param1, 200);
    EXPECT_EQ(hub.asked[0].param2, 3);
    // Read before the answer, because the purchase changes the live value at once and not only the
    // stored level.
    const int carried = GlobalParam.maxHaveItemNum;
    Tap("yes");
    EXPECT_EQ(GlobalParam.maxHaveItemNum, carried + 1) << "one more carried item at once";
    EXPECT_TRUE(GlobalParam.WindowOpenFlg);
    EXPECT_TRUE(hub.flash->active);
    // 1.9 s and then 0.2 s more put one check on each side of the 2 s hold.
    Run(1.9);
    EXPECT_TRUE(GlobalParam.WindowOpenFlg) << "the flash holds the input for 2 s";
    Run(0.2);
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
    EXPECT_FALSE(hub.flash->active);
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_TRUE(hub.w.playerPowerWindowObj->active);
    EXPECT_EQ(LabelText("power3.price"), "300");
    EXPECT_EQ(LabelText("power3.level"), "2/10");
    EXPECT_TRUE(Shows("power.points: Growth points : 100"));
}

TEST_F(HomeWindowsTest, TooFewGrowPointsAlertAndChangeNothing) {
    // One point short of the 25 that the first level costs, the closest case that must still be
    // refused.
    Prefs::SetInt("GrowPoints", 24);
    OpenPower();
    Tap("power0");
    Tap("yes");
    EXPECT_EQ(hub.alerts, std::vector<int>{3});
    EXPECT_EQ(Prefs::GetInt("GrowPoints"), 24);
    EXPECT_EQ(Prefs::GetInt("PlayerPower0"), 0);
    EXPECT_FALSE(GlobalParam.WindowOpenFlg);
}

// Upgrade 6 at level 1 costs 100 + 500 = 600, all the points there are. The 3 free points and the
// 60 and 37 distributed ones add up to the 100 expected to be free afterwards. LIFE starts at 10
// so that the refill on commit can be seen.
TEST_F(HomeWindowsTest, TheResetHandsOverToTheBuildWindowWhoseCommitClosesEverything) {
    Prefs::SetInt("PlayerPower0", 4);
    Prefs::SetInt("PlayerPower6", 1);
    Prefs::SetInt("AbirtyPoints", 3);
    Prefs::SetInt("PlayerAddAbirtyPoints4", 60);
    Prefs::SetInt("PlayerAddAbirtyPoints6", 37);
    Prefs::SetInt("GrowPoints", 600);
    Prefs::SetInt("PlayerHP", 10);
    OpenPower();
    Tap("power6");
    EXPECT_TRUE(Shows("dialog.text: Use 600 growth points to reset the ability points?"));
    Tap("yes");
    EXPECT_EQ(Prefs::GetInt("GrowPoints"), 0) << "exactly the price leaves 0";
    EXPECT_EQ(Prefs::GetInt("AbirtyPoints"), 100);
    EXPECT_EQ(Prefs::GetInt("PlayerAddAbirtyPoints4"), 0);
    EXPECT_EQ(Prefs::GetInt("PlayerAddAbirtyPoints6"), 0);
    // Waits out the 2 s flash; the build window takes the place of the power window only after it.
    Run(2.1);
    EXPECT_FALSE(hub.w.playerPowerWindowObj->active);
    ASSERT_TRUE(hub.w.AbirtiyWindow->active);
    EXPECT_FALSE(Node("name")->ActiveInHierarchy()) << "the safe house does not rename";
    EXPECT_TRUE(Pressable("build.close"));
    EXPECT_TRUE(Shows("build.points: 100"));
    EXPECT_TRUE(Shows("ability3.value: 30/100"));
    Tap("ability3.plus10");
    Tap("ok");
    // Looks at the latest question, since the first one recorded is the reset itself.
    ASSERT_EQ(hub.asked.back().type, 12);
    Tap("yes");
    EXPECT_FALSE(hub.w.AbirtiyWindow->active);
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_FALSE(hub.plate->active) << "the backdrop goes with the power window";
    // 100 points less the 10 put into ability 3.
    EXPECT_EQ(hub.bage[0], 90);
    EXPECT_EQ(Prefs::GetInt("PlayerAddAbirtyPoints3"), 10);
    EXPECT_EQ(Prefs::GetInt("PlayerHP"), GlobalParam.PlayerMaxHP) << "every commit refills LIFE";
    EXPECT_EQ(Prefs::GetInt("PlayerHangryNum"), GlobalParam.PlayerMaxHangryNum / 2);
}

TEST_F(HomeWindowsTest, ClosingTheBuildWindowDropsTheDistribution) {
    Open();
    hub.w.AbirtiyWindow->active = true;
    // Opened directly, without the power window, so that only the closing of the build window is
    // tested.
    hub.w.playerStateBuildWindow->ShowWindow(BuildMode::Home);
    Tap("ability2.plus10");
    Tap("build.close");
    EXPECT_FALSE(hub.w.AbirtiyWindow->active);
    EXPECT_EQ(Prefs::GetInt("AbirtyPoints"), 80);
    EXPECT_EQ(Prefs::GetInt("PlayerAddAbirtyPoints2"), 0);
    // Opening it a second time shows that the dropped 10 points are gone from the window's own
    // state too, not just absent from the save.
    hub.w.AbirtiyWindow->active = true;
    hub.w.playerStateBuildWindow->ShowWindow(BuildMode::Home);
    EXPECT_TRUE(Shows("ability2.value: 30/100\nability2.add: +0"));
}
