/*
 * Plays the story scene with simulated time and checks when its pages appear, when they can be
 * turned and what follows them. The same scene shows either the opening, which leads to the
 * character build, or the ending, which leads to a message and then out of the scene. Start picks
 * one through GlobalParam, while the last test leaves the choice to the stored progress. Time
 * checks come in pairs just before and just after a delay runs out, so the order and length of the
 * Run calls matter.
 */
#include "StoryFixture.h"
#include "story/OpningControoler.h"

namespace {
// Looks the component up on each call, so no pointer outlives a scene change. It is only
// meaningful while the story scene is the current one.
OpningControoler* Story() { return SceneManager::Current()->Find<OpningControoler>(); }
}  // namespace

class OpeningTest : public StoryFixture {
protected:
    // The flag is set between NewGame and Load: after the game state is renewed, yet in time for
    // the scene to see it when it starts.
    void Start(bool ending) {
        NewGame();
        GlobalParam.endingFlg = ending;
        Load("Opning");
    }
    // Reports a hidden page as such, so text left in the inactive label is not mistaken for a
    // visible page.
    std::string Page() { return Node("story")->active ? LabelText("story") : "<hidden>"; }
    bool BuildWindowShown() { return Node("build")->ActiveInHierarchy(); }
};

TEST_F(OpeningTest, PagesTurnOnTapsWithTheirDelays) {
    Start(false);
    Run(0.9);
    EXPECT_EQ(Page(), "<hidden>");
    EXPECT_FALSE(Pressable("page"));
    Run(0.2);
    // The first page is shown at 1 s and may be turned at once.
    EXPECT_EQ(Page(), "Long, long ago,");
    EXPECT_TRUE(Pressable("page"));
    Tap("page");
    EXPECT_FALSE(Pressable("page"));
    Run(0.9);
    EXPECT_EQ(Page(), "Long, long ago,") << "the next page comes 1 s after the tap";
    Run(0.2);
    EXPECT_EQ(Page(), "a man discovered alchemy. ");
    // From the second page on, a page waits 1.25 s before it can be turned.
    Run(1.0);
    EXPECT_FALSE(Pressable("page"));
    // Calls the handler past the disabled button, to show that it keeps the delay by itself. The
    // index is zero-based, so 1 is the second page.
    Story()->DoClick();
    EXPECT_EQ(Story()->nowTextNum, 1) << "an early tap does nothing";
    // The page came 1 s after the tap and waits 1.25 s, so it opens at 2.25 s; the checks fall at
    // 2.1 s and 2.4 s.
    Run(0.3);
    EXPECT_TRUE(Pressable("page"));
    EXPECT_TRUE(Shows("story: a man discovered alchemy. "));
}

TEST_F(OpeningTest, TheLastPageEndsTheStoryAndOpensTheFirstCharacterWindow) {
    Start(false);
    Run(1.1);
    for (int page = 0; page < 14; ++page) {
        ASSERT_TRUE(Pressable("page")) << page;
        EXPECT_EQ(Page(), OpningControoler::TyutorealTextEN[page][0]);
        Tap("page");
        // 2.3 s covers the 1 s until the next page and its 1.25 s wait. The last page is left out,
        // so that the times below count from its tap.
        if (page < 13) Run(2.3);
    }
    // The tap on the last page ends the story 1 s later; its window comes 2 s after that.
    Run(1.1);
    EXPECT_FALSE(Node("skip")->active);
    Run(1.8);
    EXPECT_FALSE(BuildWindowShown());
    Run(0.2);
    EXPECT_TRUE(BuildWindowShown());
    EXPECT_TRUE(Node("name")->ActiveInHierarchy()) << "the first character gets a name";
    EXPECT_FALSE(Node("build.close")->ActiveInHierarchy()) << "and cannot leave without one";
}

// A skip has to cancel what is already under way: the first page still due at 1 s, or the next one
// after a tap.
TEST_F(OpeningTest, SkipGoesToWhatFollowsTwoSecondsLaterAndNothingOfTheStoryReturns) {
    struct Case {
        const char* name;
        bool ending;
        double skipAt;  // seconds after the scene starts
        const char* window;
    };
    const Case cases[] = {
        {"opening, first page", false, 1.1, "build"},
        {"opening, before the first page", false, 0.5, "build"},
        {"ending, first page", true, 1.1, "ending"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Start(c.ending);
        Run(c.skipAt);
        // Before 1 s there is no page to tap, so the early case skips with the first page still
        // pending.
        if (c.skipAt > 1) Tap("page");  // a page fading out when the skip comes
        Tap("skip");
        Run(1.9);
        EXPECT_FALSE(Node(c.window)->ActiveInHierarchy());
        Run(0.2);
        EXPECT_TRUE(Node(c.window)->ActiveInHierarchy());
        // Long enough for a page timer that survived the skip to fire and show itself.
        Run(5);
        EXPECT_EQ(Page(), "<hidden>");
        EXPECT_FALSE(Pressable("page"));
        EXPECT_FALSE(Pressable("skip"));
    }
}

TEST_F(OpeningTest, TheEndingPlaysFifteenPagesThenItsMessageAndIsMarkedSeen) {
    Start(true);
    Prefs::SetInt("PlayerDataInstance", 1);
    // With the top floor stored as cleared, the ending would be due again after this one, unless
    // it is marked as seen.
    Prefs::SetInt("ClreaAreaID4", 1);
    Run(1.1);
    EXPECT_EQ(Page(), OpningControoler::EndingTextEN[0][0]);
    for (int page = 0; page < 15; ++page) {
        EXPECT_EQ(Page(), OpningControoler::EndingTextEN[page][0]);
        Tap("page");
        // The last wait is longer because the story ends 1 s after the tap and the message comes 2
        // s later.
        Run(page < 14 ? 2.3 : 3.1);
    }
    EXPECT_TRUE(
        Shows("ending.text: Thank you for playing the game up to this point! /  / And an extra dungeon has been added!"));
    EXPECT_FALSE(BuildWindowShown());
    Tap("ending.ok");
    EXPECT_EQ(Prefs::GetInt("EndingFlg"), 1);
    EXPECT_FALSE(GlobalParam.endingFlg);
    Run(2.9);
    EXPECT_EQ(SceneManager::CurrentName(), "Opning");
    Run(0.2);
    EXPECT_EQ(SceneManager::CurrentName(), SceneManager::IsRegistered("Home") ? "Home" : "Main")
        << "the safe house follows 3 s later";
    // One more second gives the next scene time to send the player back to the story, which the
    // stored EndingFlg must prevent.
    Run(1.0);
    EXPECT_NE(SceneManager::CurrentName(), "Opning") << "the ending plays once";
}

TEST_F(OpeningTest, JapanesePagesComeFromTheJapaneseTable) {
    // Set ahead of Start, so this also relies on NewGame leaving the language alone.
    GlobalParam.langage = 0;
    Start(false);
    Run(1.1);
    EXPECT_EQ(Page(), "はるか昔");
    Tap("page");
    Run(1.1);
    EXPECT_EQ(Page(), "錬金の術を得た男がいた");
}

// The ending is due when area 4 is cleared and EndingFlg is not yet set. No case sets
// GlobalParam.endingFlg, so the choice has to come from the stored values.
TEST_F(OpeningTest, TheStoryIsTheEndingOnlyWhileItIsDue) {
    struct Case {
        bool topFloorCleared, endingSeen;
        const char* firstPage;
    };
    const Case cases[] = {
        {false, false, "Long, long ago,"},
        {true, false, OpningControoler::EndingTextEN[0][0]},
        {true, true, "Long, long ago,"},
    };
    for (const Case& c : cases) {
        SetUp();
        NewGame();
        if (c.topFloorCleared) Prefs::SetInt("ClreaAreaID4", 1);
        if (c.endingSeen) Prefs::SetInt("EndingFlg", 1);
        Load("Opning");
        Run(1.1);
        EXPECT_EQ(Page(), c.firstPage);
    }
}
