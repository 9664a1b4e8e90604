#include <sstream>
#include <string>

#include "RunFixture.h"
#include "frontends/Options.h"
#include "frontends/text/App.h"
#include "platform/Ads.h"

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
    EXPECT_TRUE(Has(out, "You carefully continued forward...\n")) << "a line replaced before the prompt is still told: " << out;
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
    EXPECT_EQ(out.find("ability2.value: 30/100", first + 1), std::string::npos) << "an unchanged label is not repeated: " << out;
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
            << "no choices while the field takes the line, then the outcome:\n" << out.substr(p, 300);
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
