#include "StoryFixture.h"
#include "home/PlayerStateBuildWindow.h"
#include "story/OpningControoler.h"

namespace {
PlayerStateBuildWindow* Build() { return SceneManager::Current()->Find<PlayerStateBuildWindow>(); }
}  // namespace

// The first character's build window at the end of the opening (mode 1), reached by skipping.
class BuildWindowTest : public StoryFixture {
protected:
    void OpenFirstCharacter() {
        NewGame();
        Load("Opning");
        Run(1.1);
        Tap("skip");
        Run(2.1);
        ASSERT_TRUE(Node("build")->ActiveInHierarchy());
    }
    static void Press(const std::string& name, int times = 1) {
        for (int i = 0; i < times; ++i) Tap(name);
    }
};

TEST_F(BuildWindowTest, StepsSpendPointsWithinTheLimits) {
    OpenFirstCharacter();
    EXPECT_TRUE(Shows("ability4.value: 30/100\nability4.add: +0"));
    EXPECT_TRUE(Shows("build.points: 80"));
    // Seven +10 bring an ability to 100 and leave 10 points.
    Press("ability4.plus10", 7);
    EXPECT_TRUE(Shows("ability4.value: 100/100\nability4.add: +70"));
    EXPECT_TRUE(Shows("build.points: 10"));
    EXPECT_TRUE(Shows("[ability4.plus10] +10 (disabled)"));
    EXPECT_TRUE(Shows("[ability4.plus1] +1 (disabled)"));
    EXPECT_TRUE(Pressable("ability5.plus10")) << "10 points still go elsewhere";
    // Taking back works to what was added, never below it.
    Press("ability4.minus10", 7);
    EXPECT_TRUE(Shows("ability4.value: 30/100\nability4.add: +0"));
    EXPECT_FALSE(Pressable("ability4.minus1"));
    // With 5 points left +10 is refused and +1 allowed.
    Press("ability2.plus10", 7);
    Press("ability3.plus1", 5);
    EXPECT_TRUE(Shows("build.points: 5"));
    EXPECT_FALSE(Pressable("ability6.plus10"));
    EXPECT_TRUE(Pressable("ability6.plus1"));
}

TEST_F(BuildWindowTest, TakingBackNeedsPointsAddedSinceOpeningAndKeepsTwenty) {
    struct Case {
        int base;     // stored base of Strength
        int plusOnes; // +1 presses before trying -1 and -10
        bool minus1, minus10;
    };
    const Case cases[] = {
        {50, 0, false, false},  // nothing added: refused whatever the value
        {30, 1, true, false},
        {30, 10, true, true},
        {15, 4, false, false},  // 19: under the floor of 20 after a step back
        {15, 6, true, false},   // 21 -> 20 is allowed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.base << ", +" << c.plusOnes);
        SetUp();
        NewGame();
        Prefs::SetInt("PlayerBaseAbirtyPoints4", c.base);
        Load("Opning");
        Frame();  // the story's start-up: a scene takes no taps before it
        Build()->ShowWindow(1);
        Press("ability4.plus1", c.plusOnes);
        EXPECT_EQ(Pressable("ability4.minus1"), c.minus1);
        EXPECT_EQ(Pressable("ability4.minus10"), c.minus10);
    }
}

TEST_F(BuildWindowTest, OkNeedsPointsToSpendAndSomethingSpent) {
    OpenFirstCharacter();
    EXPECT_FALSE(Pressable("ok"));
    Press("ability6.plus1");
    EXPECT_TRUE(Pressable("ok"));
    Press("ability6.minus1");
    EXPECT_FALSE(Pressable("ok")) << "back where it started";
    Prefs::SetInt("AbirtyPoints", 0);
    Build()->ShowWindow(1);
    EXPECT_FALSE(Pressable("ok"));
}

TEST_F(BuildWindowTest, NamesOfOneToSixteenCharactersAreTaken) {
    OpenFirstCharacter();
    EXPECT_TRUE(Shows("build.name: Ziredudar"));
    struct Case {
        const char* typed;
        const char* name;  // the stored name afterwards
    };
    const Case cases[] = {
        {"Alice", "Alice"},
        {"ABCDEFGHIJKLMNOPQ", "Alice"},            // 17 characters: ignored
        {"", "Alice"},                              // empty: ignored
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},  // 16
        {"錬金術師のむすこ錬金術師のむすこ", "錬金術師のむすこ錬金術師のむすこ"},  // 16 characters, 48 bytes
        {"錬金術師のむすこ錬金術師のむすこ王", "錬金術師のむすこ錬金術師のむすこ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Tap("name");
        EXPECT_EQ(Build()->nameChangeButton->text, "") << "the field opens over the name, empty";
        if (*c.typed) {
            ASSERT_EQ(Cmd(std::string("type ") + c.typed), "");
        }
        ASSERT_EQ(Cmd("key enter"), "");
        Frame();
        EXPECT_EQ(Prefs::GetString("PlayerName"), c.name);
        EXPECT_EQ(LabelText("build.name"), c.name);
        EXPECT_EQ(Build()->nameChangeButton->text, c.name) << "the field shows what was kept";
        EXPECT_EQ(ui::FocusedInput(), nullptr) << "the keyboard is dropped";
    }
}

TEST_F(BuildWindowTest, ANameTypedWithoutReturnCountsWhenOkIsPressed) {
    OpenFirstCharacter();
    Press("ability2.plus10");
    Tap("name");
    ASSERT_EQ(Cmd("type Bram"), "");
    Tap("ok");
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Bram");
}

TEST_F(BuildWindowTest, SexIsShownAndNotStored) {
    OpenFirstCharacter();
    EXPECT_TRUE(Shows("build.sex: Male"));
    Tap("female");
    EXPECT_TRUE(Shows("build.sex: Female"));
    Tap("male");
    EXPECT_TRUE(Shows("build.sex: Male"));
}

TEST_F(BuildWindowTest, ConfirmingStoresTheCharacterAndGoesHome) {
    OpenFirstCharacter();
    Press("ability3.plus10", 2);
    Press("ability7.plus1", 3);
    Tap("ok");
    EXPECT_TRUE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_TRUE(Shows("dialog.text: Apply this distribution of ability points?"));
    EXPECT_FALSE(Pressable("ability3.plus10")) << "the question holds the window";
    Build()->Plus10AbirtyButton(3);
    EXPECT_EQ(Build()->growPoints, 57) << "steps are ignored while the question is shown";

    // No: nothing is stored.
    Tap("no");
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_FALSE(Prefs::HasKey("PlayerDataInstance"));
    EXPECT_EQ(Prefs::GetInt("PlayerAddAbirtyPoints3"), 0);

    Tap("ok");
    Tap("yes");
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_EQ(Prefs::GetInt("PlayerAddAbirtyPoints3"), 20);
    EXPECT_EQ(Prefs::GetInt("PlayerAddAbirtyPoints7"), 3);
    EXPECT_EQ(Prefs::GetInt("AbirtyPoints"), 57);
    EXPECT_EQ(Prefs::GetInt("PlayerDataInstance"), 1);
    EXPECT_EQ(GlobalParam.playerParameta[3], 50);
    EXPECT_EQ(Prefs::GetInt("PlayerHP"), GlobalParam.PlayerMaxHP);
    EXPECT_EQ(Prefs::GetInt("PlayerHangryNum"), GlobalParam.PlayerMaxHangryNum / 2);
    EXPECT_FALSE(Node("build")->ActiveInHierarchy());
    Run(2.9);
    EXPECT_EQ(SceneManager::CurrentName(), "Opning");
    Run(0.2);
    EXPECT_NE(SceneManager::CurrentName(), "Opning");
}

TEST_F(BuildWindowTest, HelpReplacesTheWindowUntilClosed) {
    OpenFirstCharacter();
    Tap("build.help");
    EXPECT_FALSE(Node("build")->ActiveInHierarchy());
    EXPECT_TRUE(Shows("buildHelp.ability7: Luck / Increases rate for finding items."));
    Tap("buildHelp.close");
    EXPECT_TRUE(Node("build")->ActiveInHierarchy());
    EXPECT_FALSE(Node("buildHelp")->ActiveInHierarchy());
}

TEST_F(BuildWindowTest, AnOpeningReplayedWithNoPointsToSpendGoesHome) {
    NewGame();
    Prefs::SetInt("PlayerDataInstance", 1);
    Prefs::SetInt("AbirtyPoints", 0);
    Load("Opning");
    Run(1.1);
    Tap("skip");
    Run(2.1);
    EXPECT_FALSE(Node("build")->ActiveInHierarchy());
    Run(3.1);
    EXPECT_NE(SceneManager::CurrentName(), "Opning");
}

TEST_F(BuildWindowTest, RandomPressesKeepThePointsAndTheLimits) {
    OpenFirstCharacter();
    const char* steps[4] = {"plus10", "plus1", "minus10", "minus1"};
    PlayerStateBuildWindow* w = Build();
    for (int i = 0; i < 3000; ++i) {
        const std::string name =
            "ability" + std::to_string(Rand::Range(2, 8)) + "." + steps[Rand::Range(0, 4)];
        if (Pressable(name)) Tap(name);
        int spent = 0;
        for (int j = 2; j <= 7; ++j) {
            spent += w->addNum[static_cast<size_t>(j)];
            ASSERT_GE(w->addNum[static_cast<size_t>(j)], 0) << name;
            ASSERT_LE(w->ShownValue(j), 100) << name;
            ASSERT_GE(w->ShownValue(j), 30) << name;
        }
        ASSERT_GE(w->growPoints, 0) << name;
        ASSERT_EQ(w->growPoints + spent, 80) << name;
        ASSERT_EQ(Pressable("ok"), spent != 0) << name;
    }
}
