/*
 * Covers label translation, the camera's fit to the screen, the debug panel and its commands, the
 * ranking board and the review prompt. The scene tests set the device language, debug option or
 * saved values before loading "Home", because the scene is set up from them. The debug and ranking
 * tests then tap buttons and compare the saved values, while the camera and leaderboard tests call
 * their functions directly. Several tests run their cases one after another on the same store, so
 * the order of the rows matters there.
 */
#include "ServiceFixture.h"
#include "data/ItemData.h"
#include "data/ParkData.h"
#include "home/LeaderBoardController.h"
#include "home/ScialWindow.h"
#include "services/locaraizeText.h"

TEST_F(ServiceFixture, FixedLabelsTurnEnglishOffJapaneseDevices) {
    struct Case {
        const char* device;
        const char* enText;
        bool ending, help;
        float typewriter;
        std::string shows;
        float speed;
    };
    // On a Japanese device the label keeps its own text; otherwise it takes the English one,
    // unless that is empty. The ending and help flags put in a fixed long text instead, even over
    // an empty or a given one. A typewriter speed above 0 becomes 50 when English is shown, while
    // 20 stays 20 on the Japanese device and 0 stays 0.
    const Case cases[] = {
        {"ja", "Shop", false, false, 0, "ショップ", 0},
        {"en", "Shop", false, false, 0, "Shop", 0},
        {"en", "", false, false, 0, "ショップ", 0},
        {"en", "Shop", false, false, 20, "Shop", 50},
        {"ja", "", true, false, 20, "ショップ", 20},
        {"en", "", true, false, 20, locaraizeText::EndingTextEn, 50},
        {"en", "Shop", false, true, 0, locaraizeText::AbirtyHelpTextEn, 0},
    };
    for (const Case& c : cases) {
        Device::SetLanguageOverride(c.device);
        Load("Home");
        auto* label = Current().Root().AddChild<ui::Label>("fixed");
        label->SetText("ショップ");
        locaraizeText* l = Localize(Current(), label, c.enText);
        // Flags and speed are set before the first frame, because that frame makes the swap.
        l->endingFlg = c.ending;
        l->helpFlg = c.help;
        l->typewriterSpeed = c.typewriter;
        Frame();
        EXPECT_EQ(label->Text(), c.shows) << c.device << " " << c.enText;
        EXPECT_EQ(l->typewriterSpeed, c.speed);
    }
}

TEST(CameraRectTest, ViewportFollowsTheScreenShape) {
    struct Case {
        float w, h;
        float fov, x, y, vw;
    };
    // The reference shape, width over height, about 0.562. A screen of the same shape gets the
    // plain values whatever its size, as the rows for 750x1334 and 1500x2668 show.
    const float t = 750.0f / 1334.0f;
    // At 750x1500 the shape is 0.5, so the view factor and width become 0.562 / 0.5, about 1.124;
    // x is (1 - 1.124) / 2, about -0.062, and y shrinks to about 0.178. At 1334x750 only the width
    // and x change: the width falls to about 0.316 and x centres it at about 0.342. A width of 0
    // must give the plain values.
    const Case cases[] = {
        {750, 1334, 1, 0, 0.2f, 1},
        {1500, 2668, 1, 0, 0.2f, 1},
        {750, 1500, t / 0.5f, (1 - t / 0.5f) / 2, 0.2f * 0.5f / t, t / 0.5f},  // narrower
        {1080, 2400, t / 0.45f, (1 - t / 0.45f) / 2, 0.2f * 0.45f / t, t / 0.45f},  // a tall phone
        {1334, 750, 1, (1 - t / (1334.0f / 750)) / 2, 0.2f, t / (1334.0f / 750)},  // wider
        {0, 1334, 1, 0, 0.2f, 1},  // no screen yet
    };
    for (const Case& c : cases) {
        CameraFit f = CameraRect::Fit(c.w, c.h);
        EXPECT_NEAR(f.fovFactor, c.fov, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(f.x, c.x, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(f.y, c.y, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(f.w, c.vw, 1e-5) << c.w << "x" << c.h;
        EXPECT_EQ(f.h, 1.0f);
    }
}

TEST_F(ServiceFixture, DebugPanelExistsOnlyWithTheOption) {
    Load("Home");
    EXPECT_EQ(Node("debug.open"), nullptr);
    EXPECT_EQ(Current().Find<DebugScript>(), nullptr);
    // The option takes effect when a scene is loaded, so "Home" is loaded again after it is
    // switched on.
    DebugMode::Enable(true);
    Load("Home");
    EXPECT_FALSE(Shown("debugPanel"));
    Tap("debug.open");
    EXPECT_TRUE(Shown("debugPanel"));
    Tap("debug.SPP");
    EXPECT_EQ(Prefs::GetInt("SpecialPoints"), 30000);
    // The same button opens and closes the panel.
    Tap("debug.open");
    EXPECT_FALSE(Shown("debugPanel"));
}

TEST_F(ServiceFixture, DebugCommandsEditTheStore) {
    DebugMode::Enable(true);
    Load("Home");
    // The MAXHP case below expects this value, and with a maximum of 0 it would prove nothing.
    ASSERT_GT(GlobalParam.PlayerMaxHP, 0);
    struct Expect {
        std::string key;
        int value;
    };
    struct Case {
        const char* command;
        std::vector<Expect> expect;
    };
    std::vector<Expect> box, adventure;
    // Item ids in slot order, repeats included. Each slot is stored as two keys, the id and the
    // remaining uses, and the expected uses come from the item table.
    const int stock[17] = {69, 69, 89, 89, 105, 105, 105, 4, 5, 15, 16, 41, 108, 115, 110, 111, 112};
    for (int n = 0; n < 17; ++n) {
        box.push_back({"ItemBox_ItemID" + std::to_string(n), stock[n]});
        box.push_back({"ItemBox_ItemUseNum" + std::to_string(n), ItemData::ItemDatas[stock[n]][ItemData::COL_USE_NUM]});
    }
    for (int n = 0; n < ParkData::POWER_NUM; ++n)
        adventure.push_back({"PlayerPower" + std::to_string(n), ParkData::PlayerPowerDatas[n][ParkData::COL_POWER_MAX_LEVEL]});
    for (Expect e : std::vector<Expect>{{"AbirtyPoints", 150},
                                        {"Restart", 0},
                                        {"ReturnCanpe", 1},
                                        {"HumanKillCount", 0},
                                        {"MonsterKillCount", 0},
                                        {"PlayerLevel", 10},
                                        {"AreaID", 4},
                                        {"NowRoomID", 68}})
        adventure.push_back(e);
    Prefs::SetInt("GrowPoints", 5);
    Prefs::SetInt("AbirtyPoints", 3);
    // The commands run in this order on one store, so results build up: growth points go from 5 to
    // 105 and then 205, ability points from 3 to 13. SetAdventer sets the ability points to 150
    // and therefore has to follow GetAbirtyPoint. The two maxima are read while this table is
    // built, before any command has run.
    const Case cases[] = {
        {"GetGropPoint", {{"GrowPoints", 105}}},
        {"GetGropPoint", {{"GrowPoints", 205}}},
        {"GetAbirtyPoint", {{"AbirtyPoints", 13}}},
        {"MAXHP", {{"PlayerHP", GlobalParam.PlayerMaxHP}}},
        {"MAXHungre", {{"PlayerHangryNum", GlobalParam.PlayerMaxHangryNum}}},
        {"SPP", {{"SpecialPoints", 30000}}},
        {"ItemSetGet", box},
        {"SetAdventer", adventure},
    };
    Tap("debug.open");
    for (const Case& c : cases) {
        Tap(std::string("debug.") + c.command);
        // The default of -999 makes a missing key fail. With a default of 0, keys such as Restart,
        // which expect 0, would pass without having been written.
        for (const Expect& e : c.expect) EXPECT_EQ(Prefs::GetInt(e.key, -999), e.value) << c.command << ": " << e.key;
    }
    // The resumable run is stored too.
    EXPECT_TRUE(Prefs::HasKey("NextEventID") || Prefs::HasKey("PlayerEXP"));

    Tap("debug.DetaReset");
    Frame();
    EXPECT_FALSE(Prefs::HasKey("PlayerDataInstance"));
    EXPECT_FALSE(Prefs::HasKey("SpecialPoints"));
    EXPECT_EQ(SceneManager::CurrentName(), "Home");
}

// The debug items go into the box in play too, so the next change of the box (here the first
// item taken out) stores them rather than the grid's old empty rows.
TEST_F(ServiceFixture, TheDebugItemsStayInTheBoxThroughItsNextChange) {
    DebugMode::Enable(true);
    // Must be saved before the load: with it the box has 12 slots, as checked below. The 17 debug
    // items then overrun the box by five, which this test needs.
    Prefs::SetInt("PlayerPower4", 2);
    Load("Home");
    ASSERT_EQ(GlobalParam.maxItemBoxNum, 12);
    const int stock[17] = {69, 69, 89, 89, 105, 105, 105, 4, 5, 15, 16, 41, 108, 115, 110, 111, 112};
    Tap("debug.open");
    Tap("debug.ItemSetGet");
    Frame();
    // Only the slots within the capacity are compared in play; the other five items exist only in
    // the store so far.
    for (int n = 0; n < GlobalParam.maxItemBoxNum; ++n) {
        EXPECT_EQ(GlobalParam.itemBoxData[n][0], stock[n]) << n;
        EXPECT_EQ(GlobalParam.itemBoxData[n][1], ItemData::ItemDatas[stock[n]][ItemData::COL_USE_NUM]) << n;
    }
    // Clearing both the id and the uses stands for taking the first item out. The next frame
    // notices the change and stores the box.
    GlobalParam.itemBoxData[0][0] = 0;
    GlobalParam.itemBoxData[0][1] = 0;
    Frame();
    EXPECT_EQ(Prefs::GetInt("ItemBox_ItemID0"), 0);
    // Slots 1 to 11 are stored from the box in play, and 12 to 16 must survive that store although
    // the box does not reach them.
    for (int n = 1; n < 17; ++n) EXPECT_EQ(Prefs::GetInt("ItemBox_ItemID" + std::to_string(n)), stock[n]) << n;
    // A slot past the box's capacity waits in the file for the upgrade that reaches it.
    GetState::SetItemBoxCapacity(13);
    // With 13 slots, index 12 comes into reach and must be filled from the store, here with item
    // 108.
    EXPECT_EQ(GlobalParam.itemBoxData[12][0], stock[12]);
}

TEST_F(ServiceFixture, RankingSignsInFirstAndSubmitsOnlyAScore) {
    struct Case {
        int score;
        bool submitted;
    };
    for (const Case c : {Case{0, false}, Case{57, true}}) {
        // Each case starts signed out and with an empty board, or the second would skip the
        // sign-in press and the first could find an old record.
        Leaderboard::Reset();
        Prefs::SetInt("Score", c.score);
        Prefs::DeleteKey("Sinin");
        Prefs::DeleteKey(Leaderboard::StoreKey(LeaderboardIds::BestProgress));
        Load("Home");
        Tap("ranking");
        EXPECT_TRUE(Leaderboard::IsSignedIn());
        EXPECT_EQ(Prefs::GetInt("Sinin"), 1);
        EXPECT_FALSE(Shown("rankingWindow")) << "the first press only signs in";
        EXPECT_FALSE(Prefs::HasKey(Leaderboard::StoreKey(LeaderboardIds::BestProgress)));
        Run(0.1);
        Tap("ranking");
        EXPECT_TRUE(Shown("rankingWindow"));
        // The window opens in both cases, but a score of 0 leaves no record and the board shows
        // its empty text.
        EXPECT_EQ(Prefs::HasKey(Leaderboard::StoreKey(LeaderboardIds::BestProgress)), c.submitted) << c.score;
        EXPECT_EQ(Text("ranking.board"),
                  c.submitted ? "1.  [ffdd88]57[-]   2026/12/22 10:00:00" : std::string("No records yet."));
        Tap("ranking.close");
        EXPECT_FALSE(Shown("rankingWindow"));
    }
    // Signed out later: the next press signs in again.
    Leaderboard::SignOut();
    // The saved "Sinin" mark is still there, so the press must go by the actual sign-in state.
    Tap("ranking");
    EXPECT_TRUE(Leaderboard::IsSignedIn());
    // Ignored while a confirmation holds the input.
    GlobalParam.yesNoWindowShowFlg = true;
    Tap("ranking");
    EXPECT_FALSE(Shown("rankingWindow"));
}

TEST(LeaderboardTest, BoardKeepsTheTopTenAndSkipsDamagedEntries) {
    // This test has no fixture, so it sets up its own store, board and clock. The fixed clock
    // supplies the exact date expected further down.
    Prefs::UseMemory();
    Leaderboard::Reset();
    ASSERT_TRUE(Device::FixClock("2026-12-22T10:00:00"));
    EXPECT_FALSE(Leaderboard::Submit("b", 5)) << "signed out";
    Leaderboard::Connect();
    EXPECT_FALSE(Leaderboard::Submit("b", 0));
    EXPECT_FALSE(Leaderboard::Submit("b", -3));
    // Of these 13 scores 12 comes twice but is listed once, and the two lowest, 3 and 1, fall off
    // the ten places. Submit still returns true for 1, so true means accepted, not ranked.
    for (int s : {5, 12, 3, 12, 40, 7, 8, 9, 10, 11, 13, 14, 1}) EXPECT_TRUE(Leaderboard::Submit("b", s));
    auto v = Leaderboard::Entries("b");
    std::vector<int> scores;
    for (auto& e : v) scores.push_back(e.score);
    EXPECT_EQ(scores, (std::vector<int>{40, 14, 13, 12, 11, 10, 9, 8, 7, 5}));
    EXPECT_EQ(v[0].date, "2026/12/22 10:00:00");

    // Entries are separated by semicolons, score and date by a comma. Only 30 and 25 are readable;
    // the others have a score that is no number, a date that is no date, nothing at all, a
    // negative score, or one too large for a 32-bit int.
    Prefs::SetString(Leaderboard::StoreKey("c"),
                     "30,2026/12/20 09:00:00;x,2026/12/20 09:00:00;20,yesterday;;-5,2026/12/20 09:00:00;"
                     "99999999999,2026/12/20 09:00:00;25,2026/12/21 08:00:00");
    auto c = Leaderboard::Entries("c");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].score, 30);
    EXPECT_EQ(c[1].score, 25);
    EXPECT_TRUE(Leaderboard::Submit("c", 26));
    // The two readable entries and the new one: a submit onto a damaged board keeps what could be
    // read.
    EXPECT_EQ(Leaderboard::Entries("c").size(), 3u);
    // Clock and board are shared by the whole program, so both are put back for the tests that
    // follow.
    Device::UseSystemClock();
    Leaderboard::Reset();
}

TEST_F(ServiceFixture, ReviewPromptHoldsTheInputUntilClosed) {
    for (int lang = 0; lang <= 1; ++lang) {
        GlobalParam.langage = lang;
        Load("Home");
        ScialWindow& review = *Setting().scialWindow;
        review.ShowReviewWindow();
        EXPECT_TRUE(GlobalParam.yesNoWindowShowFlg);
        EXPECT_EQ(Text("review.text"), lang ? ScialWindow::ReviewTextEn : ScialWindow::ReviewTextJp);
        Tap("review.ok");
        // The list of opened addresses is not cleared between the languages, so it holds 1 entry
        // in the first pass and 2 in the second.
        ASSERT_EQ(opened.size(), static_cast<size_t>(lang + 1));
        EXPECT_EQ(opened.back(), WebAddresses::StorePage);
        Tap("review.close");
        EXPECT_FALSE(Shown("reviewWindow"));
        // The window is gone at once but the hold outlasts it: still set after 0.15, released by
        // 0.25 in total. This keeps the closing tap from reaching what lies behind.
        Run(0.15);
        EXPECT_TRUE(GlobalParam.yesNoWindowShowFlg);
        Run(0.1);
        EXPECT_FALSE(GlobalParam.yesNoWindowShowFlg);
    }
    EXPECT_EQ(std::string(ScialWindow::ReviewTextEn), "Thank you for\nplaying so far!\n\nWould you care to\nwrite a review?");
}
