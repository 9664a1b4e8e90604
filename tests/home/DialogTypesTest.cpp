/*
 * Plays the safe house's yes/no questions through the running hub: fill the store, enter the home
 * scene, tap until the question appears, answer it, then compare the store, GlobalParam and the
 * visible nodes. The parameterized test takes its steps from the list built by Cases(), addressed
 * by position, and runs each entry once with yes and once with no. The tests after it follow
 * longer paths: sleeping with an interrupted run pending, buttons held back by a result window,
 * treatment at the edge of its cost, and capacities raised while the hub is running.
 */
#include <functional>

#include "HubFixture.h"

#include "data/GameData.h"
#include "rules/PlayerStats.h"

// Every safe-house question of the shared dialog, asked the way a player asks it in the room and
// answered both ways through the real hub and its windows. (Type 13 belongs to the opening.)
namespace {
// One question and its two outcomes. The type only labels failures and does not select anything;
// the taps decide which question comes up. Both callbacks run 0.1 s after the answer, so a slower
// effect has to advance time itself, as the sleeping case does.
struct DialogCase {
    int type;
    std::function<void()> prepare;  // store before the hub starts
    std::vector<std::string> taps;  // what brings the question up
    std::function<void()> afterYes;
    std::function<void()> afterNo;
};

// Looked up in the current scene on each call, so no node pointer is kept across a scene change.
ui::Node* Node(const std::string& n) { return SceneManager::Current()->Root().Find(n); }
// A missing node counts as not shown, and so does an active node under an inactive parent.
bool Shown(const std::string& n) {
    ui::Node* x = Node(n);
    return x && x->ActiveInHierarchy();
}
void Run(double s) { TextCommands::AdvanceSeconds(s); }

// The order matters: the loading label belongs to the scene being left, so it is checked before
// time runs on and the pending change is applied. Only then does CurrentName give the new scene.
// loadGame tells a resumed run (true) from a newly started one (false).
void Leaves(const char* scene, bool loadGame) {
    EXPECT_TRUE(Node("loading") && Node("loading")->active) << "the loading label shows during the fade";
    Run(3.2);
    SceneManager::ApplyPending();
    EXPECT_EQ(SceneManager::CurrentName(), scene);
    EXPECT_EQ(GlobalParam.LoadGameFlg, loadGame);
}
// The position in this list is the test parameter. CaseName's types array must keep the same order
// and the Range at the bottom the same length, or tests get the wrong name or entries are left
// out.
std::vector<DialogCase> Cases() {
    std::vector<DialogCase> v;
    v.push_back({3,
                 [] {},
                 {"door", "floor0"},
                 [] {
                     Leaves("Main", false);
                     EXPECT_EQ(GlobalParam.areaID, 0);
                 },
                 [] { EXPECT_TRUE(Shown("floors")) << "the list stays open"; }});
    // Yes costs 50 of the 100 points. After no, the points are untouched and no ParkData0 key may
    // have been written.
    v.push_back({4,
                 [] { Prefs::SetInt("GrowPoints", 100); },
                 {"perkMachine"},
                 [] {
                     EXPECT_TRUE(Shown("parkGatyaWindow"));
                     EXPECT_EQ(Prefs::GetInt("GrowPoints"), 50);
                 },
                 [] {
                     EXPECT_EQ(Prefs::GetInt("GrowPoints"), 100);
                     EXPECT_FALSE(Prefs::HasKey("ParkData0"));
                 }});
    // Ids 0 to 6 give types 5 to 11; id 3, for example, is type 8, button power3 and key
    // PlayerPower3. The key is captured by value because the callbacks run long after this loop's
    // strings are gone.
    for (int id = 0; id <= 6; ++id) {
        const std::string power = "power" + std::to_string(id);
        const std::string key = "PlayerPower" + std::to_string(id);
        v.push_back({5 + id,
                     [] { Prefs::SetInt("GrowPoints", 5000); },
                     {"upgrades", power},
                     [key] {
                         EXPECT_EQ(Prefs::GetInt(key), 1);
                         EXPECT_LT(Prefs::GetInt("GrowPoints"), 5000);
                     },
                     [key] {
                         EXPECT_EQ(Prefs::GetInt(key), 0);
                         EXPECT_EQ(Prefs::GetInt("GrowPoints"), 5000);
                     }});
    }
    // Choosing the point and pressing ok only raises the question. The store must change on yes
    // alone: one point moves, so 10 becomes 9 and the added ability becomes 1.
    v.push_back({12,
                 [] { Prefs::SetInt("AbirtyPoints", 10); },
                 {"character", "unit.abilities", "ability4.plus1", "ok"},
                 [] {
                     EXPECT_EQ(Prefs::GetInt("PlayerAddAbirtyPoints4"), 1);
                     EXPECT_EQ(Prefs::GetInt("AbirtyPoints"), 9);
                 },
                 [] {
                     EXPECT_EQ(Prefs::GetInt("PlayerAddAbirtyPoints4"), 0);
                     EXPECT_EQ(Prefs::GetInt("AbirtyPoints"), 10);
                 }});
    // Yes only requires that the slot no longer holds the same text, so an emptied slot and one
    // refilled with something else both pass.
    v.push_back({14,
                 [] { Prefs::SetString("HaveItem0", "48:3:"); },
                 {"repair", "cell0", "page.second"},
                 [] { EXPECT_NE(Prefs::GetString("HaveItem0"), "48:3:") << "dismantled"; },
                 [] { EXPECT_TRUE(Prefs::HasKey("HaveItem0")); }});
    // HP goes from 20 to 100 here and from 10 to 90 in the exact-cost test below, a gain of 80
    // both times. The stamina price is computed from the same table row in both tests.
    v.push_back({15,
                 [] { Prefs::SetInt("PlayerHP", 20); },
                 {"treat"},
                 [] {
                     EXPECT_EQ(GlobalParam.PlayerHP, 100);
                     EXPECT_EQ(GlobalParam.PlayerHangryNum, 100 - GetState::GetHangryNum(GameData::HangryData[9]));
                     EXPECT_EQ(Prefs::GetInt("PlayerHP"), 100);
                 },
                 [] { EXPECT_EQ(GlobalParam.PlayerHP, 20); }});
    // With ReturnCanpe set, the door asks about resuming instead of listing the floors. Yes must
    // load the stored area 1, and no must leave the flag set so that the run is not lost.
    v.push_back({16,
                 [] {
                     Prefs::SetInt("ReturnCanpe", 1);
                     Prefs::SetInt("AreaID", 1);
                     Prefs::SetInt("NowRoomID", 4);
                 },
                 {"door"},
                 [] {
                     Leaves("Main", true);
                     EXPECT_EQ(GlobalParam.areaID, 1);
                 },
                 [] {
                     EXPECT_EQ(Prefs::GetInt("ReturnCanpe"), 1);
                     EXPECT_FALSE(Shown("floors"));
                 }});
    // The rest takes time, hence the 5.5 s before checking. HP is filled, but stamina is set to
    // half its maximum. No interrupted run is stored here, so no result window follows and the
    // input is released.
    v.push_back({17,
                 [] { Prefs::SetInt("PlayerHP", 20); },
                 {"bed"},
                 [] {
                     Run(5.5);
                     EXPECT_EQ(Prefs::GetInt("PlayerHP"), GlobalParam.PlayerMaxHP);
                     EXPECT_EQ(Prefs::GetInt("PlayerHangryNum"), GlobalParam.PlayerMaxHangryNum / 2);
                     EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
                 },
                 [] { EXPECT_EQ(Prefs::GetInt("PlayerHP"), 20); }});
    return v;
}
}  // namespace

// The parameter is a position in Cases() and whether to answer yes.
class DialogTypesTest : public HubFixture, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(DialogTypesTest, AnsweredThroughTheHub) {
    const auto cases = Cases();
    // The list is kept in a local because c refers into it until the callbacks have run.
    const DialogCase& c = cases[std::get<0>(GetParam())];
    const bool yes = std::get<1>(GetParam());
    StoreCharacter();
    // The store is filled before the hub is entered, so the hub starts from these values.
    c.prepare();
    EnterQuietHome();
    // A tap that works returns empty text. Stopping at the first failed one keeps later checks
    // from judging the wrong screen.
    for (const std::string& t : c.taps) ASSERT_EQ(Cmd("tap " + t), "") << "type " << c.type << " tap " << t;
    Run(0.1);  // a moment to read the question
    ASSERT_TRUE(Visible("dialog")) << "type " << c.type;
    ASSERT_TRUE(GlobalParam.yesNoWindowShowFlg);
    // Drops the sounds made by the opening taps, so the count below covers the answer alone.
    ClearSounds();
    Tap(yes ? "yes" : "no");
    Run(0.1);
    if (yes) {
        // No common check follows a yes, since the outcomes differ: types 3 and 16, for example,
        // leave the scene altogether.
        c.afterYes();
    } else {
        EXPECT_FALSE(Visible("dialog")) << "type " << c.type;
        EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg) << "type " << c.type;
        EXPECT_EQ(SoundCount(2), 1) << "type " << c.type;
        c.afterNo();
    }
}

namespace {
std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
    // Type 13 is absent, so from position 10 on the type is the position plus 4: position 10 is
    // named type14_yes or type14_no.
    static const int types[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17};
    return "type" + std::to_string(types[std::get<0>(info.param)]) + (std::get<1>(info.param) ? "_yes" : "_no");
}
}  // namespace

// Range excludes its end, so positions 0 to 13 with two answers each make 28 tests.
INSTANTIATE_TEST_SUITE_P(Types, DialogTypesTest, ::testing::Combine(::testing::Range(0, 14), ::testing::Bool()), CaseName);

TEST_F(HubFixture, SleepingAfterAMidRunReturnPaysThatRunAndShowsItsResult) {
    StoreCharacter();
    Prefs::SetInt("ReturnCanpe", 1);
    Prefs::SetInt("AreaID", 1);
    Prefs::SetInt("NowRoomID", 6);
    Prefs::SetInt("GrowPoints", 10);
    Prefs::SetInt("PlayerHP", 20);
    // Computed from the same area and room as stored above, so the expected pay follows the game's
    // own formula.
    const int earned = GetState::GetGrowPoints(1, 6);
    ASSERT_GT(earned, 0);
    EnterQuietHome();
    Tap("bed");
    Tap("yes");
    EXPECT_TRUE(GlobalParam.yesNoWindowShowFlg) << "input held through the rest";
    Run(5.5);
    EXPECT_EQ(Prefs::GetInt("ReturnCanpe"), 0);
    EXPECT_EQ(Prefs::GetInt("GrowPoints"), 10 + earned);
    EXPECT_EQ(GlobalParam.maxRoomID, 7);
    EXPECT_TRUE(Visible("result")) << "the interrupted run's result";
    // Unlike an ordinary night's sleep, the flag is still set after the rest, because the result
    // window now holds the input. Closing that window releases it.
    EXPECT_TRUE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_EQ(Prefs::GetInt("PlayerHP"), GlobalParam.PlayerMaxHP);
    EXPECT_EQ(Prefs::GetInt("PlayerHangryNum"), GlobalParam.PlayerMaxHangryNum / 2);
    Tap("result.continue");
    Run(0.5);
    EXPECT_FALSE(Visible("result"));
    EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    EXPECT_EQ(SceneManager::CurrentName(), "Home");
    EXPECT_TRUE(Pressable("door"));
    // The door now offers the floors, not the resumption.
    Tap("door");
    EXPECT_TRUE(Visible("floors"));
}

// The interrupted run's result shown here keeps the dialog's hold on the input: the buttons
// beside it say they cannot act now and read busy (a bot never taps them), until it closes.
TEST_F(HubFixture, TheButtonsBesideAResultShownAtHomeSayTheyCannotActNow) {
    StoreCharacter();
    Prefs::SetInt("ReturnCanpe", 1);
    Prefs::SetInt("NowRoomID", 6);
    EnterQuietHome();
    Tap("bed");
    Tap("yes");
    Run(5.5);
    ASSERT_TRUE(Visible("result"));
    const std::string screen = Screen();
    // Returns the screen line that starts with the bracketed name, or empty text if there is none.
    // The leading newline in the search keeps a name inside another line from matching. If the
    // line is the last one, find gives npos and substr simply stops at the end of the text.
    auto line = [](const std::string& text, const std::string& name) {
        const size_t at = text.find("\n[" + name + "]");
        return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    };
    for (const std::string name : {"treat", "repair", "bag", "shop", "ranking", "help", "settings"}) {
        const std::string shown = line(screen, name);
        // " (busy)" is 7 characters long. A shorter line is compared whole, so a missing button
        // fails the check instead of making substr throw.
        EXPECT_EQ(shown.size() > 7 ? shown.substr(shown.size() - 7) : shown, " (busy)") << name << " in\n" << screen;
        EXPECT_EQ(Cmd("tap " + name), "error: " + name + " does not respond now\n");
    }
    Tap("result.continue");
    Run(0.5);
    EXPECT_FALSE(Has(Screen(), "(busy)")) << Screen();
    Tap("treat");
    EXPECT_TRUE(Visible("dialog"));
}

TEST_F(HubFixture, TreatingWithExactlyTheCostLeavesNoStamina) {
    StoreCharacter();
    Prefs::SetInt("PlayerHP", 10);
    EnterQuietHome();
    const int cost = GetState::GetHangryNum(GameData::HangryData[9]);
    // Set in the live state after entering, so the test does not depend on the stamina the
    // character started with. Having exactly the cost must be enough, leaving 0.
    GlobalParam.PlayerHangryNum = cost;
    Tap("treat");
    EXPECT_EQ(LabelText("dialog.text"), "Spend " + std::to_string(cost) + " stamina to treat injuries?");
    Tap("yes");
    Run(0.1);
    EXPECT_EQ(GlobalParam.PlayerHangryNum, 0);
    EXPECT_EQ(GlobalParam.PlayerHP, 90);
    // One short of the cost: the alert says so and the question stays.
    GlobalParam.PlayerHangryNum = cost - 1;
    Tap("treat");
    Tap("yes");
    EXPECT_TRUE(Visible("alert"));
    EXPECT_EQ(GlobalParam.PlayerHP, 90);
    Tap("alert.close");
    EXPECT_TRUE(Visible("dialog"));
}

// A capacity raised at home exposes rows the grids never loaded. They must read as the next
// start would read them — a stored slot is that item, anything else is free — so the carried
// count stays true and the frame-end store keeps what the file holds. (A carried slot stored
// past the bag is gone by then: storing the bag covers all 30 rows. The box stores only its
// capacity, so a boxed item past it waits in the file.)
TEST_F(HubFixture, RaisedCapacitiesReadTheirNewSlotsAsALoadWould) {
    struct Case {
        const char* what;
        std::function<void()> store;  // before the hub starts
        std::vector<std::string> taps;  // what raises the capacities ("@store": the store raises both)
        int carried, box;  // capacities after the raise
        int boxId;  // box row 10 (0: free)
    };
    // The bag starts at 20 slots and the box at 10, so rows 20 and 10 are the first ones a raise
    // exposes. Item 69 is stored in box row 10 beforehand, just past the old capacity.
    const Case cases[] = {
        {"+1 carried item, nothing stored past the bag", [] {}, {"upgrades", "power3", "yes"}, 21, 10, 0},
        {"+1 box slot, a box slot stored past the box", [] { Box(10, 69, 1); }, {"upgrades", "power4", "yes"}, 20, 11, 69},
        {"both raised in the store, read by the character window", [] { Box(10, 69, 1); }, {"@store", "character"}, 21, 11, 69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework calls SetUp once for the whole test, so each case calls it again to begin
        // as a separate test would.
        SetUp();
        StoreCharacter();
        Prefs::SetInt("GrowPoints", 5000);
        c.store();
        EnterQuietHome();
        for (const std::string& t : c.taps) {
            if (t != "@store") {
                Tap(t);
                continue;
            }
            // Written while the hub is running, without the upgrade window. The tap on character
            // that follows is what has to pick up both raises.
            Prefs::SetInt("PlayerPower3", 1);
            Prefs::SetInt("PlayerPower4", 1);
        }
        Run(2.5);
        const auto& g = GlobalParam;
        ASSERT_EQ(g.maxHaveItemNum, c.carried);
        ASSERT_EQ(g.maxItemBoxNum, c.box);
        int carried = 0;
        // A -1 in column 1 marks a free row. A newly exposed row left at 0 there would count as
        // carried and no longer agree with nowHaveItemNum.
        for (int i = 0; i < g.maxHaveItemNum; ++i) carried += g.itemData[i][1] != -1;
        EXPECT_EQ(carried, g.nowHaveItemNum);
        if (c.carried > 20) {
            EXPECT_EQ(g.itemData[20][1], -1) << "the new carried slot is free";
        }
        if (c.box > 10) {
            EXPECT_EQ(g.itemBoxData[10][0], c.boxId);
            // Checked after 2.5 s of frames: had the new row been taken as empty, storing the box
            // would have overwritten item 69.
            EXPECT_EQ(Prefs::GetInt("ItemBox_ItemID10"), c.boxId) << "the store keeps the boxed item";
        }
    }
}
