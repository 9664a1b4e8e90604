// The ranking window with a shared board installed (what `--ranking URL` does): it says which
// board it shows, hands the best progress over without waiting, and shows answers as they come.
#include "ServiceFixture.h"
#include "home/LeaderBoardController.h"

TEST_F(ServiceFixture, RankingShowsTheSharedBoardWhenOneIsConfigured) {
    std::vector<int> submitted;
    std::vector<Leaderboard::SharedEntry> rows;
    std::string status = "fetching the board...";
    Leaderboard::SharedBoard board;
    board.where = "http://127.0.0.1:8080";
    board.submit = [&](int score) { submitted.push_back(score); };
    board.entries = [&](std::string& s) {
        s = status;
        return rows;
    };
    Leaderboard::Reset();
    Leaderboard::SetShared(&board);
    struct Uninstall {
        ~Uninstall() { Leaderboard::SetShared(nullptr); }
    } uninstall;
    Prefs::SetInt("Score", 12);
    Load("Home");
    Tap("ranking");  // signs in
    Run(0.1);
    Tap("ranking");
    ASSERT_TRUE(Shown("rankingWindow"));
    EXPECT_EQ(submitted, std::vector<int>{12});
    EXPECT_EQ(Text("ranking.title"), "Best progress level (shared ranking)");
    EXPECT_EQ(Text("ranking.board"), "Server: http://127.0.0.1:8080\nfetching the board...\nNo records yet.");
    // The answers arrive later: the open window shows them (markup in a name is shown as text).
    rows = {{"Ann", 40, "2026-12-24T08:00:00Z"}, {"[ff0000]Bob", 12, "2026-12-25T09:30:00Z"}};
    status = "your best: rank 2";
    Run(1.5);
    EXPECT_EQ(Text("ranking.board"),
              "Server: http://127.0.0.1:8080\nyour best: rank 2\n1.  [ffdd88]40[-]  Ann  2026-12-24\n"
              "2.  [ffdd88]12[-]  Bob  2026-12-25");
    // Nothing of the shared board goes into the save's own board.
    EXPECT_EQ(Leaderboard::Entries(LeaderboardIds::BestProgress).size(), 1u);
    Tap("ranking.close");
    Leaderboard::SetShared(nullptr);
    Tap("ranking");
    EXPECT_EQ(Text("ranking.title"), "Best progress level (this device)");
}
