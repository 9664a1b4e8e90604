#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "RunFixture.h"
#include "app/App.h"
#include "app/Options.h"
#include "frontends/text/TextFrontend.h"
#include "platform/Ads.h"
#include "run/ItemObj.h"
#include "run/UIView.h"
#include "services/DebugScript.h"

class InteractiveTest : public RunFixture {
protected:
    std::string Play(const std::string& input) {
        std::istringstream in(input);
        std::ostringstream out;
        RunInteractive(in, out);
        return out.str();
    }
};

TEST_F(InteractiveTest, PrintsEveryLogLineNumbersStablyAndTellsTheVitals) {
    StoreCharacter();
    SkipTutorials();
    StartRun(0);
    const std::string out = Play("  1  \n5\nquit\n");
    EXPECT_TRUE(Has(out, "  1) [action0] Move on")) << out;
    EXPECT_TRUE(Has(out, "  3) [action2] Turn back")) << "buttons keep their key numbers: " << out;
    EXPECT_TRUE(Has(out, "You carefully continued forward...\n"))
        << "a line replaced before the prompt is still told: " << out;
    EXPECT_TRUE(Has(out, "LIFE 110/110  stamina 9")) << out;
    EXPECT_TRUE(Has(out, "  room 1\n")) << out;
    EXPECT_FALSE(Has(out, "unknown command")) << "surrounding spaces are no reason to fail: " << out;
}

// What the screen says is read in the terminal too: the story's page, a window's figures, each
// again only when it changes.
TEST_F(InteractiveTest, ShownTextIsPrintedOncePerChange) {
    SceneManager::LoadScene("Opning");
    SceneManager::ApplyPending();
    const std::string out = Play("skip\nability4.plus10\nquit\n");
    EXPECT_TRUE(Has(out, "  story: Long, long ago,")) << out;
    EXPECT_TRUE(Has(out, "  build.points: 80\n")) << out;
    EXPECT_TRUE(Has(out, "  ability4.value: 40/100\n  ability4.add: +10\n  build.points: 70\n")) << out;
    const size_t first = out.find("ability2.value: 30/100");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find("ability2.value: 30/100", first + 1), std::string::npos)
        << "an unchanged label is not repeated: " << out;
    EXPECT_FALSE(Has(out, "LIFE 0/")) << "no vitals before there is a character: " << out;
}

// The name field takes the next line only once it was chosen, and then says so; after the line
// the game tells what it took or why it kept the name. Numbers typed meanwhile are the name.
TEST_F(InteractiveTest, TheNameFieldSaysWhenItTakesTheLineAndWhatItTook) {
    SceneManager::LoadScene("Opning");
    SceneManager::ApplyPending();
    const std::string prompt = "  build.nameNote: Type a name, 1-16 characters, then Enter\n> ";
    struct Case {
        std::string line;
        const char* told;
    };
    const Case cases[] = {
        {"5", "  build.name: 5\n  build.nameNote: Name taken: 5\n"},
        {"Jos\xe9", "  build.nameNote: Not valid UTF-8: the name is unchanged\n"},
        {"Ann\xed\xa0\x80", "  build.nameNote: Not valid UTF-8: the name is unchanged\n"},
        {"", "  build.nameNote: No name typed: the name is unchanged\n"},
        {"ABCDEFGHIJKLMNOPQRST",
         "  build.name: ABCDEFGHIJKLMNOP\n  build.nameNote: Name taken: ABCDEFGHIJKLMNOP (cut at 16 characters)\n"},
    };
    std::string input = "skip\n";
    for (const Case& c : cases) input += "name\n" + c.line + "\n";
    const std::string out = Play(input + "quit\n");
    size_t at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const size_t p = out.find(prompt, at);
        ASSERT_NE(p, std::string::npos) << out.substr(at);
        EXPECT_EQ(out.compare(p + prompt.size(), std::string(c.told).size(), c.told), 0)
            << "no choices while the field takes the line, then the outcome:\n"
            << out.substr(p, 300);
        at = p + prompt.size();
    }
    EXPECT_EQ(Prefs::GetString("PlayerName"), "ABCDEFGHIJKLMNOP");
    EXPECT_FALSE(Has(out, "error:")) << out;
}

TEST_F(InteractiveTest, RoomObjectsAreOfferedOnlyWhenTheyWouldAct) {
    StoreCharacter();
    SkipTutorials();
    StartRun(0);
    ASSERT_TRUE(RunUntilPlayerCanAct());
    const std::string calm = Play("quit\n");
    EXPECT_TRUE(Has(calm, "<obj0>")) << calm;
    SetUp();
    StoreCharacter();
    SkipTutorials();
    StartRun(0);
    ASSERT_TRUE(RunUntilPlayerCanAct());
    GlobalParam.NowEventID = 1;  // someone in the room
    const std::string fight = Play("quit\n");
    EXPECT_FALSE(Has(fight, "<obj0>")) << fight;
}

TEST_F(InteractiveTest, HelpListsEveryCommandAndUsageOnlyTheScenesOfThisBuild) {
    const std::string help = TextCommands::HelpText();
    for (const char* c : {"wait", "tap", "type", "key", "backspace", "screen", "log", "pref", "state", "scene", "setpref",
                          "delpref", "ads", "quit"})
        EXPECT_TRUE(Has(help, std::string(c) + " ") || Has(help, std::string(c) + "\n")) << c;
    const std::string usage = UsageText();
    for (const char* scene : {"Home", "Opning", "Main"})
        EXPECT_EQ(Has(usage, scene), SceneManager::IsRegistered(scene)) << scene;
}

// The local stand-in: a break drawn over the scene, finished by its countdown or closed early.
TEST_F(InteractiveTest, TheLocalVideoBreakCountsDownOrIsClosed) {
    StoreCharacter();
    SkipTutorials();
    StartRun(0);
    ASSERT_TRUE(RunUntilPlayerCanAct());
    Ads::Reset();
    for (bool wait : {true, false}) {
        int calls = 0;
        Ads::VideoResult got = Ads::VideoResult::Failed;
        Ads::ShowRewarded([&](Ads::VideoResult r, const std::string& who) {
            ++calls;
            got = r;
            EXPECT_EQ(who, "local");
        });
        ASSERT_NE(Target("video.close"), nullptr);
        EXPECT_EQ(Target("action0"), nullptr) << "the break holds the screen";
        if (wait) {
            Run(14.0);
            EXPECT_EQ(calls, 0);
            Run(1.1);
        } else {
            Run(3.0);
            Target("video.close")->Click();
        }
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got, wait ? Ads::VideoResult::Completed : Ads::VideoResult::Closed);
        EXPECT_EQ(Target("video.close"), nullptr);
        Run(1.0);
        EXPECT_EQ(calls, 1) << "told once";
    }
    EXPECT_FALSE(Ads::InterstitialReady());
}

namespace {
// The number a listing gives a target ("  11) [ability3.plus10] +10" -> 11), or -1.
int NumberOf(const std::string& out, const std::string& target) {
    const std::string mark = ") " + target;
    size_t at = out.find(mark);
    if (at == std::string::npos) return -1;
    size_t start = out.rfind(' ', at - 1);
    return std::stoi(out.substr(start + 1, at - start - 1));
}
std::string Repeat(const std::string& line, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += line + "\n";
    return s;
}
}  // namespace

class TerminalPlayTest : public InteractiveTest {
protected:
    void TearDown() override {
        DebugMode::Enable(false);
        Device::SetURLOpener(nullptr);
        InteractiveTest::TearDown();
    }
    void Japanese() {
        GlobalParam.langage = 0;
        Device::SetLanguageOverride("ja");
    }
    void StartBuild() {
        SceneManager::LoadScene("Opning");
        SceneManager::ApplyPending();
    }
    // The safe house with a character, its tutorial and today's login bonus behind it.
    void StartHome() {
        StoreCharacter();
        Prefs::SetInt("Tyutoreal0", 1);
        Prefs::SetString("GetLoginBunasTime", "639335304000000000");
        ASSERT_TRUE(SceneManager::LoadScene("Home"));
        SceneManager::ApplyPending();
    }
};

// A number read from the listing keeps tapping the same target, though presses enable others
// (the character build's minus buttons) in between.
TEST_F(TerminalPlayTest, ANumberKeepsItsTargetWhileOthersAreEnabled) {
    StartBuild();
    const std::string first = Play("skip\nquit\n");
    const int plus = NumberOf(first, "[ability3.plus10]");
    const int minus = NumberOf(first, "[ability2.minus1]");
    ASSERT_GT(plus, 4) << first;
    ASSERT_GT(minus, 4) << "disabled targets are listed with their number: " << first;
    EXPECT_TRUE(Has(first, ") [ability2.minus1] -1 (disabled)\n")) << first;

    SetUp();
    StartBuild();
    const std::string out = Play("skip\n" + Repeat(std::to_string(plus), 7) + std::to_string(minus) + "\nquit\n");
    EXPECT_TRUE(Has(out, "ability3.add: +70\n")) << out;
    for (int a : {2, 4, 5, 6, 7}) EXPECT_EQ(LabelText("ability" + std::to_string(a) + ".add"), "+0") << a << out;
    EXPECT_TRUE(Has(out, "error: ability2.minus1 is disabled\n")) << "a number that does nothing says why: " << out;
    EXPECT_EQ(NumberOf(out.substr(out.rfind("build.points")), "[ability3.plus10]"), plus) << out;
}

// A window numbers on from the screen under it: a number read there is told as behind the
// window, by the window's name as a player sees it; scripts keep the panel's own name.
TEST_F(TerminalPlayTest, ANumberOfTheScreenUnderAWindowIsToldAsBehindIt) {
    struct Case {
        bool japanese;
        const char* expected;
    };
    const Case cases[] = {
        {false, "error: shop is behind the settings\n"},
        {true, "エラー: 「設定」の奥にあるため押せません: shop\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.japanese) Japanese();
        StartHome();
        const std::string first = Play("quit\n");
        const int shop = NumberOf(first, c.japanese ? "[ショップ]" : "[shop]");
        ASSERT_GT(shop, 4) << first;
        SetUp();
        if (c.japanese) Japanese();
        StartHome();
        const std::string out = Play("settings\n" + std::to_string(shop) + "\nquit\n");
        EXPECT_TRUE(Has(out, c.expected)) << out;
        EXPECT_EQ(Prefs::GetFloat("BGMVol", -1), -1) << "nothing in the settings was pressed instead";
        EXPECT_EQ(Cmd("tap shop"), "error: shop is behind settingsWindow\n");
    }
    // The bag's list over the run: the window, not the dimming panel under it, is named.
    SetUp();
    EnterFirstArea();
    const std::string run = Play("bag\nhelp\nquit\n");
    EXPECT_TRUE(Has(run, "error: help is behind the item list\n")) << run;
}

// Every action tells what a player sees change, also what is shown only while the game answers.
TEST_F(TerminalPlayTest, EveryActionTellsWhatChanges) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"the ranking's sign-in note", [this] { StartHome(); }, "ranking\nquit\n",
         "  ranking.note: Signed in to the ranking.\n"},
        {"the sound switch", [this] { StartHome(); }, "settings\nsound\nquit\n", ") [sound] sound: off\n"},
        {"an empty bag", [this] { StartHome(); }, "bag\nquit\n", "  list.grid: (empty)\n"},
        {"an empty item box", [this] { StartHome(); }, "itemBox\nno\nquit\n", "  box.grid: (empty)\n"},
        {"an empty repair list", [this] { StartHome(); }, "repair\nquit\n", "  list.grid: (empty)\n"},
        {"an empty room object",
         [this] {
             EnterFirstArea();
             static_cast<ItemObj*>(Node("obj1"))->itemID = 0;
         },
         "obj1\nquit\n", "  <obj1> a glass jar (searched)\n"},
        {"a level-up",
         [this] {
             EnterFirstArea();
             SceneManager::Current()->Find<UIView>()->ShowLeveLUpEff(3);
         },
         "quit\n", "  levelUp:\n    LEVEL UP\n    Lv.1\n  levelUpGrow: Growth points +3\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setUp();
        const std::string out = Play(c.input);
        EXPECT_TRUE(Has(out, c.expected)) << c.what << "\n" << out;
    }
}

// In play the game's own targets win their names: "help" is the Help button; the commands
// have their own word, and the testers' commands show only with --debug.
TEST_F(TerminalPlayTest, HelpIsTheGamesButtonAndTheCommandsHaveTheirOwnWord) {
    StartHome();
    const std::string out = Play("help\nhelp.close\n?\ncommands\nquit\n");
    EXPECT_TRUE(Has(out, "  help.heading: Help\n")) << out;
    const size_t list = out.find("commands:\n");
    ASSERT_NE(list, std::string::npos) << out;
    EXPECT_NE(out.find("commands:\n", list + 1), std::string::npos) << "'commands' lists them too: " << out;
    EXPECT_FALSE(Has(out, "setpref")) << out;
    EXPECT_FALSE(Has(out, "ads scripted")) << out;

    SetUp();
    DebugMode::Enable(true);
    StartBuild();
    const std::string debug = Play("help\nquit\n");
    EXPECT_TRUE(Has(debug, "commands:\n")) << "where the game has no Help, help lists the commands: " << debug;
    EXPECT_TRUE(Has(debug, "  setpref KEY int|float|string VALUE, delpref KEY\n")) << debug;
    EXPECT_TRUE(Has(debug, "  ads scripted|local")) << debug;
}

// Interactive play speaks the game's language throughout.
TEST_F(TerminalPlayTest, JapanesePlayPrintsNoEnglish) {
    Japanese();
    StartBuild();
    const std::string build = Play("skip\nability2.minus1\nquit\n");
    SetUp();
    Japanese();
    EnterFirstArea();
    const std::string run = Play("1\nnowhere\nquit\n");
    const std::string out = build + run;
    for (const char* english : {"Vaderez (text)", "error:", "(disabled)", "text input:", "  stamina ", "  room ", "(empty)",
                                "  life:", "  stamina:", "  story:", "[page]", "[skip]", "<hint>"})
        EXPECT_FALSE(Has(out, english)) << english << "\n" << out;
    for (const char* japanese : {"Vaderez（テキスト版）", "エラー: 今は押せません（無効）: ability2.minus1",
                                 "（押せません）", "入力欄: ", "スタミナ ", "部屋 1", "エラー: 画面にありません: nowhere",
                                 "  LIFE: ", "  スタミナ: ", "[ページをめくる]", "[SKIP]", "[ability2.minus10] -10"})
        EXPECT_TRUE(Has(out, japanese)) << japanese << "\n" << out;
}

// The terminal prints a web address instead of starting a browser.
TEST_F(TerminalPlayTest, ThePrivacyPageIsGivenAsAnAddress) {
    int opened = 0;
    Device::SetURLOpener([&opened](const std::string&) {
        ++opened;
        return true;
    });
    StartHome();
    const std::string out = Play("help\nprivacy\nquit\n");
    EXPECT_TRUE(Has(out, "Open this address in a browser: https://")) << out;
    EXPECT_EQ(opened, 0);
}

// Texts print as the lines they are, indented under their label; the log's scroll mark is not
// a text of its own.
TEST_F(TerminalPlayTest, TextsPrintAsTheirLines) {
    StartBuild();
    const std::string story = Play(Repeat("page", 3) + "quit\n");
    EXPECT_TRUE(Has(story, "  story:\n    Using this art to improve his station,\n\n    the man became king of a small country.\n"))
        << story;
    SetUp();
    EnterFirstArea();
    const std::string run = Play(Repeat("1", 6) + "quit\n");
    EXPECT_TRUE(Has(run, "  1) [action0] Move on\n       ")) << run;
    for (const std::string& out : {story, run}) {
        EXPECT_FALSE(Has(out, " / ")) << out;
        EXPECT_FALSE(Has(out, "logMore")) << out;
    }
}

// The README's transcript is what the terminal prints (the lines typed after each prompt are
// the terminal's echo, not the game's output).
TEST_F(TerminalPlayTest, TheReadmeTranscriptIsWhatTheTerminalPrints) {
    std::ifstream f(VADEREZ_TEST_DIR "/../README.md");
    std::stringstream readme;
    readme << f.rdbuf();
    const std::string text = readme.str();
    const size_t start = text.find("```\n> settings\n");
    ASSERT_NE(start, std::string::npos);
    const size_t end = text.find("```", start + 3);
    std::string transcript = text.substr(start + 4, end - start - 4);
    std::string typed;
    for (size_t at; (at = transcript.find("> ")) != std::string::npos && transcript.find('\n', at) != std::string::npos;) {
        const size_t nl = transcript.find('\n', at);
        typed += transcript.substr(at + 2, nl - at - 2) + "\n";
        transcript.replace(at, nl - at + 1, "\x01");
    }
    for (size_t at; (at = transcript.find('\x01')) != std::string::npos;) transcript.replace(at, 1, "> ");
    StartHome();
    const std::string out = Play(typed + "quit\n");
    EXPECT_TRUE(Has(out, transcript.substr(2))) << transcript << "\n---\n" << out;
}
