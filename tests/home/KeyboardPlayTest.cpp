#include <map>
#include <random>
#include <set>

#include "../support/LoopBot.h"
#include "HubFixture.h"

#include "platform/Ads.h"
#include "platform/ui/Focus.h"

// The desktop without a mouse: the whole loop played through the text protocol's keys alone
// (tab, shift+tab, enter, escape, and typing into the name field the focus opened).
class KeyboardPlayTest : public HubFixture {
protected:
    void TearDown() override {
        ui::ResetKeyFocus();
        HubFixture::TearDown();
    }
    static std::string FocusName() {
        ui::Node* f = ui::RefreshKeyFocus(SceneManager::Current()->Root());
        return f ? f->name : "";
    }
    static std::set<std::string> Listed() {
        std::ostringstream sink;
        TextCommands cmd(sink);
        std::set<std::string> names;
        for (auto& t : cmd.ListTargets()) names.insert(t.first);
        return names;
    }
};

// Tab visits exactly what a tap could act on (nothing a window hides, nothing left out), and
// the bot reaches each pick by tabbing to it and pressing enter.
TEST_F(KeyboardPlayTest, TheWholeLoopPlaysWithTabAndEnter) {
    Ads::UseScripted();
    Prefs::SetString("Sound", "Off");
    if (const char* lang = getenv("BOT_LANG")) Device::SetLanguageOverride(lang);
    EnterHome();  // a new save: the opening, then the character build
    std::mt19937 pick(7);
    std::string lastScene;
    int runs = 0, homesAfterRun = 0, named = 0;
    for (int decision = 0; decision < 3000 && homesAfterRun < 2; ++decision) {
        TextCommands::Settle(30);
        const std::string scene = SceneManager::CurrentName();
        if (scene != lastScene) {
            if (scene == "Main") ++runs;
            if (scene == "Home" && runs > 0) ++homesAfterRun;
            lastScene = scene;
        }
        std::set<std::string> listed = Listed();
        listed.erase("sound");
        if (listed.empty()) {
            Run(Time::kFixedStep);
            continue;
        }
        // One full round of Tab: every stop is listed, and every listed target is a stop.
        std::set<std::string> stops;
        const size_t round = Listed().size();
        for (size_t i = 0; i < round; ++i) {
            ASSERT_EQ(Cmd("key tab"), "") << scene;
            stops.insert(FocusName());
        }
        std::set<std::string> all = Listed();
        ASSERT_EQ(stops, all) << "decision " << decision << " in " << scene << ":\n" << Screen();
        ASSERT_TRUE(Has(Screen(), " (focused)\n"));
        int total = 0;
        for (auto& t : listed) total += loopbot::Weight(scene, t);
        int r = static_cast<int>(pick() % static_cast<unsigned>(total));
        std::string chosen;
        for (auto& t : listed) {
            r -= loopbot::Weight(scene, t);
            if (r < 0) {
                chosen = t;
                break;
            }
        }
        if (listed.count("name") && named == 0) chosen = "name";
        for (size_t i = 0; i <= round && FocusName() != chosen; ++i) Cmd("key tab");
        ASSERT_EQ(FocusName(), chosen) << scene;
        if (getenv("BOT_TRACE")) {
            std::ostringstream sink;
            TextCommands cmd(sink);
            for (auto& t : cmd.ListTargets())
                if (t.first == chosen) printf("%s %s\n", scene.c_str(), t.second.c_str());
        }
        Cmd("key enter");
        if (ui::FocusedInput()) {
            // The name field: enter opened it, the keys type, enter confirms.
            ASSERT_EQ(Cmd("type Kei"), "");
            ASSERT_EQ(Cmd("key enter"), "");
            ++named;
        }
        if (Ads::Scripted::Pending()) Ads::Scripted::Complete();
    }
    EXPECT_GT(runs, 0) << "the keys took the player into the castle";
    EXPECT_GT(homesAfterRun, 0) << "and home again";
    EXPECT_GT(named, 0) << "the name was typed";
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Kei");
}

// A window takes the focus when it opens and gives it back when it closes; a target that goes
// away hands the focus on instead of losing it.
TEST_F(KeyboardPlayTest, FocusGoesIntoAWindowAndBack) {
    StoreCharacter();
    EnterQuietHome();
    TextCommands::Settle(30);
    EXPECT_EQ(FocusName(), "") << "off until the first tab";
    EXPECT_FALSE(Has(Screen(), "(focused)"));
    for (int i = 0; i < 40 && FocusName() != "bag"; ++i) Cmd("key tab");
    ASSERT_EQ(FocusName(), "bag");
    ASSERT_EQ(Cmd("key enter"), "");
    TextCommands::Settle(30);
    const std::string inWindow = FocusName();
    EXPECT_NE(inWindow, "bag");
    EXPECT_EQ(Listed().count(inWindow), 1u) << Screen();
    EXPECT_EQ(Listed().count("bag"), 0u) << "the window hides the room";
    ASSERT_EQ(Cmd("key escape"), "");
    TextCommands::Settle(30);
    EXPECT_EQ(FocusName(), "bag") << Screen();
    Cmd("key shift+tab");
    Cmd("key tab");
    EXPECT_EQ(FocusName(), "bag") << "shift+tab undoes tab";
    EXPECT_EQ(Cmd("key space").find("error"), std::string::npos);
    TextCommands::Settle(30);
    EXPECT_NE(FocusName(), "bag");
}
