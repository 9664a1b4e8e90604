#include <map>

#include "StoryFixture.h"
#include "home/PlayerStateBuildWindow.h"
#include "platform/Device.h"
#include "services/DebugScript.h"
#include "state/SaveKeys.h"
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
        int base;  // stored base of Strength
        int plusOnes;  // +1 presses before trying -1 and -10
        bool minus1, minus10;
    };
    const Case cases[] = {
        {50, 0, false, false},  // nothing added: refused whatever the value
        {30, 1, true, false},  {30, 10, true, true}, {15, 4, false, false},  // 19: under the floor of 20 after a step back
        {15, 6, true, false},  // 21 -> 20 is allowed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.base << ", +" << c.plusOnes);
        SetUp();
        NewGame();
        Prefs::SetInt("PlayerBaseAbirtyPoints4", c.base);
        Load("Opning");
        Frame();  // the story's start-up: a scene takes no taps before it
        Build()->ShowWindow(BuildMode::Creation);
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
    Build()->ShowWindow(BuildMode::Creation);
    EXPECT_FALSE(Pressable("ok"));
}

// What the open check of the next start would say about the store as it is now.
std::string OpenCheckProblems() {
    std::map<std::string, Prefs::Value> contents;
    for (const std::string& k : SaveKeys::AllKeys())
        if (auto v = Prefs::Get(k)) contents[k] = *v;
    return SaveKeys::Describe(SaveKeys::Validate(contents));
}

// The field takes only text the store keeps: well-formed UTF-8 without control characters, at
// most 16 characters as stored (colour markup counts). What it refuses is refused as it is
// typed, with the reason under the field and from `type`, and the outcome is said on return.
TEST_F(BuildWindowTest, TheFieldTakesOnlyNamesTheStoreKeepsAndSaysWhy) {
    OpenFirstCharacter();
    EXPECT_TRUE(Shows("build.name: Ziredudar"));
    struct Case {
        const char* what;
        std::string typed;
        const char* typeError;  // what `type` says, "" when everything was typed
        const char* name;  // the stored name afterwards
        const char* note;  // under the field afterwards
    };
    const Case cases[] = {
        {"plain", "Alice", "", "Alice", "Name taken: Alice"},
        {"17 characters: input stops at 16", "ABCDEFGHIJKLMNOPQ", "at most 16 characters: it holds 'ABCDEFGHIJKLMNOP'",
         "ABCDEFGHIJKLMNOP", "Name taken: ABCDEFGHIJKLMNOP (cut at 16 characters)"},
        {"empty", "", "", "ABCDEFGHIJKLMNOP", "No name typed: the name is unchanged"},
        {"16 characters of 3 bytes", "錬金術師のむすこ錬金術師のむすこ", "", "錬金術師のむすこ錬金術師のむすこ",
         "Name taken: 錬金術師のむすこ錬金術師のむすこ"},
        {"Latin-1 from a terminal", "Jos\xe9", "is not valid UTF-8", "錬金術師のむすこ錬金術師のむすこ",
         "Not valid UTF-8: the name is unchanged"},
        {"a lone surrogate", "Ann\xed\xa0\x80", "is not valid UTF-8", "錬金術師のむすこ錬金術師のむすこ",
         "Not valid UTF-8: the name is unchanged"},
        {"an overlong slash", "a\xc0\xaf", "is not valid UTF-8", "錬金術師のむすこ錬金術師のむすこ",
         "Not valid UTF-8: the name is unchanged"},
        {"cut inside a character", "Bo\xe3\x81", "is not valid UTF-8", "錬金術師のむすこ錬金術師のむすこ",
         "Not valid UTF-8: the name is unchanged"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "is not valid UTF-8", "錬金術師のむすこ錬金術師のむすこ",
         "Not valid UTF-8: the name is unchanged"},
        {"a tab", "Ann\tBo", "holds a control character", "錬金術師のむすこ錬金術師のむすこ",
         "Control characters refused: the name is unchanged"},
        {"colour markup is text here", "[ff0000]ABCDEFGHIJKLMNOP", "at most 16 characters", "[ff0000]ABCDEFGH",
         "(cut at 16 characters)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tap("name");
        EXPECT_EQ(Build()->nameChangeButton->text, "") << "the field opens over the name, empty";
        EXPECT_EQ(LabelText("build.nameNote"), "Type a name, 1-16 characters, then Enter");
        if (!c.typed.empty()) {
            const std::string out = Cmd("type " + c.typed);
            if (*c.typeError)
                EXPECT_TRUE(Has(out, "error: ") && Has(out, c.typeError)) << out;
            else
                EXPECT_EQ(out, "");
        }
        ASSERT_EQ(Cmd("key enter"), "");
        Frame();
        EXPECT_EQ(Prefs::GetString("PlayerName"), c.name);
        EXPECT_EQ(LabelText("build.name"), ui::StripMarkup(c.name));
        EXPECT_EQ(Build()->nameChangeButton->text, c.name) << "the field shows what was kept";
        EXPECT_TRUE(Has(LabelText("build.nameNote"), c.note)) << LabelText("build.nameNote");
        EXPECT_EQ(ui::FocusedInput(), nullptr) << "the keyboard is dropped";
        EXPECT_EQ(OpenCheckProblems(), "");
    }
}

// A refusal said while typing is taken back by editing: only what holds at the end is told.
TEST_F(BuildWindowTest, TheOutcomeTellsOnlyWhatStillHolds) {
    OpenFirstCharacter();
    Tap("name");
    EXPECT_NE(Cmd("type ABCDEFGHIJKLMNOPQ"), "");
    EXPECT_EQ(LabelText("build.nameNote"), "At most 16 characters: the rest was not typed");
    EXPECT_NE(Cmd("type \xff"), "");
    EXPECT_EQ(LabelText("build.nameNote"), "Not typed: the text is not valid UTF-8");
    EXPECT_EQ(Build()->nameChangeButton->text, "ABCDEFGHIJKLMNOP") << "a refused text leaves what was typed";
    ASSERT_EQ(Cmd("backspace"), "");
    ASSERT_EQ(Cmd("key enter"), "");
    Frame();
    EXPECT_EQ(LabelText("build.nameNote"), "Name taken: ABCDEFGHIJKLMNO");
    // A second tap on the field while typing keeps what is typed; one right after the return
    // key takes the name first.
    Tap("name");
    ASSERT_EQ(Cmd("type Bo"), "");
    Tap("name");
    EXPECT_EQ(Build()->nameChangeButton->text, "Bo");
    ASSERT_EQ(Cmd("key enter"), "");
    Tap("name");
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Bo");
    EXPECT_EQ(Build()->nameChangeButton->text, "") << "a new entry";
    EXPECT_EQ(ui::FocusedInput(), Build()->nameChangeButton);
}

// A tap beside the field ends the entry as the return key does (a phone closes its keyboard).
TEST_F(BuildWindowTest, ATapBesideTheFieldConfirmsTheName) {
    OpenFirstCharacter();
    Tap("name");
    ASSERT_EQ(Cmd("type Bram"), "");
    Tap("female");
    EXPECT_EQ(ui::FocusedInput(), nullptr);
    Frame();
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Bram");
    EXPECT_EQ(LabelText("build.nameNote"), "Name taken: Bram");
    EXPECT_TRUE(Shows("build.sex: Female")) << "the tap itself still acts";
}

TEST_F(BuildWindowTest, TheNoteIsInTheChosenLanguage) {
    GlobalParam.langage = 0;
    OpenFirstCharacter();
    Tap("name");
    EXPECT_EQ(LabelText("build.nameNote"), "名前を入力（1〜16文字）してEnterで決定");
    EXPECT_NE(Cmd("type Jos\xe9"), "");
    EXPECT_EQ(LabelText("build.nameNote"), "UTF-8でない文字は入力できません");
    ASSERT_EQ(Cmd("type 錬金術師のむすこ錬金術師のむすこ王"),
              "error: the field takes at most 16 characters: it holds "
              "'錬金術師のむすこ錬金術師のむすこ', the rest was not typed\n");
    ASSERT_EQ(Cmd("key enter"), "");
    Frame();
    EXPECT_EQ(LabelText("build.nameNote"), "名前：錬金術師のむすこ錬金術師のむすこ（16文字まで）");
}

// Every writer of the name leaves a store the next start's open check admits: the build window
// of the opening (whatever was typed, through the confirmation), the safe house's (which offers
// no field), and a new save's default after the debug panel's reset, in both languages.
TEST_F(BuildWindowTest, EveryWriterOfTheNameLeavesASaveTheOpenCheckAdmits) {
    const std::string hostile[] = {
        "Jos\xe9", "\xed\xb0\x80", "ABCDEFGHIJKLMNOPQRSTU", "[-][ff0000]WWWWWWWWWWWWWWWWWW", "a\x7f", "\xe3\x81\x82\xe3\x81",
        ""};
    for (const std::string& t : hostile) {
        SCOPED_TRACE(TextCommands::Trim(QuoteExcerpt(t)));
        SetUp();
        OpenFirstCharacter();
        Press("ability2.plus10");
        Tap("name");
        Cmd("type " + t);
        Tap("ok");
        Tap("yes");
        Run(3.5);
        EXPECT_EQ(OpenCheckProblems(), "");
    }

    SetUp();
    NewGame();
    Prefs::SetInt("PlayerDataInstance", 1);
    Load("Home");
    Run(1.0);
    PlayerStateBuildWindow* w = Build();
    ASSERT_NE(w, nullptr);
    w->ShowWindow(BuildMode::Home);
    EXPECT_NE(Cmd("tap name"), "") << "the safe house does not rename";
    w->InputName();  // even if asked, the field it does not show takes nothing typed past the limit
    Cmd("type Jos\xe9");
    w->OKButton();
    w->OKButtonDo();
    Frame();
    EXPECT_EQ(OpenCheckProblems(), "");

    for (int lang : {0, 1}) {
        SCOPED_TRACE(lang);
        SetUp();
        GlobalParam.langage = lang;
        Device::SetLanguageOverride(lang == 0 ? "ja" : "en");
        DebugMode::Enable(true);
        NewGame();
        Prefs::SetString("PlayerName", "Alice");
        Prefs::SetInt("PlayerDataInstance", 1);
        Load("Home");
        Run(1.0);
        ASSERT_EQ(Cmd("tap debug.open"), "");
        ASSERT_EQ(Cmd("tap debug.DetaReset"), "");
        Run(1.0);
        EXPECT_NE(Prefs::GetString("PlayerName"), "Alice");
        EXPECT_TRUE(Prefs::HasKey("PlayerName"));
        EXPECT_EQ(OpenCheckProblems(), "");
        DebugMode::Enable(false);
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
        const std::string name = "ability" + std::to_string(Rand::Range(2, 8)) + "." + steps[Rand::Range(0, 4)];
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
