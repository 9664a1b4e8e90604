/*
 * Connects the ranking button to the leaderboard service and fills the board window with text.
 * Start registers ShowBoardWindow as the service's viewer, so a press goes from ShowRanking
 * through the score submission to Leaderboard::ShowBoards, and the window is drawn from that
 * callback. Rows come from the shared board when there is one, otherwise from this device's
 * entries. While a shared board is open, a repeating routine redraws it until CloseBoardWindow
 * stops it.
 */
#include "home/LeaderBoardController.h"

#include "platform/Leaderboard.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "services/ServiceSettings.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/SaveKeys.h"

// The viewer registered in Start captures this, so it has to be cleared before the object is gone.
LeaderBoardController::~LeaderBoardController() { Leaderboard::SetViewer(nullptr); }

void LeaderBoardController::Start() {
    if (leaderboardID.empty()) leaderboardID = LeaderboardIds::BestProgress;
    if (leaderboardID2.empty()) leaderboardID2 = LeaderboardIds::Second;
    Leaderboard::SetViewer([this] { ShowBoardWindow(); });
}

void LeaderBoardController::ShowRanking() {
    if (GlobalParam.yesNoWindowShowFlg) return;
    if (boardWindow && boardWindow->active) return;
    if (soundController) soundController->SoundPlay(Sfx::Tap);
    // A press while signed out only connects and shows the note; the score and the boards wait for
    // the next press, which finds the session signed in.
    if (!Leaderboard::IsSignedIn()) {
        GoogleSignIn();
        if (signInNote) {
            signInNote->SetText(GlobalParam.langage == 1 ? "Signed in to the ranking." : "ランキングにサインインしました");
            signInNote->active = true;
            Invoke("HideSignInNote", 2.0f, [this] { signInNote->active = false; });
        }
        return;
    }
    ScorePost(ScoreBoard::Score);
    Leaderboard::ShowBoards();
}

void LeaderBoardController::ScorePost(ScoreBoard type) {
    if (type != ScoreBoard::Score) return;
    const int score = Keys::Score.Get();
    // A score of 0 is not submitted, so a player without progress adds no entry.
    if (score > 0 && Leaderboard::IsSignedIn()) Leaderboard::Submit(leaderboardID, score);
}

void LeaderBoardController::GoogleSignIn() {
    // Connect whenever signed out: a session that signed out must be able to sign in again.
    if (!Leaderboard::IsSignedIn()) Leaderboard::Connect();
    if (!Keys::Sinin.Has()) Keys::Sinin.Set(1);
}

void LeaderBoardController::ShowBoardWindow() {
    if (!boardWindow) return;
    buildWidgets();
    boardWindow->active = true;
    const bool en = GlobalParam.langage == 1;
    std::string s;
    if (const Leaderboard::SharedBoard* shared = Leaderboard::Shared()) {
        // The players' board of the ranking server; the local one stays in the save.
        if (boardTitle)
            boardTitle->SetText(en ? "Best progress level (shared ranking)" : "最高進行度（みんなのランキング）");
        // The status is filled by the same call that returns the rows, and gets its own line above
        // them only when it has text.
        std::string status;
        const auto rows = shared->entries ? shared->entries(status) : std::vector<Leaderboard::SharedEntry>{};
        s = (en ? "Server: " : "サーバー: ") + shared->where;
        if (!status.empty()) s += "\n" + status;
        for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(Leaderboard::kBoardSize); ++i)
            s += "\n" + std::to_string(i + 1) + ".  [ffdd88]" + std::to_string(rows[i].score) + "[-]  " +
                 ui::StripMarkup(rows[i].name) + "  " + rows[i].date.substr(0, 10);
        if (rows.empty()) s += en ? "\nNo records yet." : "\nまだ記録がありません";
        if (boardText) boardText->SetText(s);
        // The answers arrive in the background: shown as they come while the window is open.
        if (!refreshing) {
            // Set before the routine starts: the routine calls ShowBoardWindow again, and without
            // the flag each redraw would start another one.
            refreshing = true;
            StartRoutine(
                "RefreshSharedBoard", 1.0f,
                [this] {
                    if (boardWindow && boardWindow->active && Leaderboard::Shared()) ShowBoardWindow();
                },
                true);
        }
        return;
    }
    if (boardTitle) boardTitle->SetText(en ? "Best progress level (this device)" : "最高進行度（この端末）");
    if (!boardText) return;
    auto entries = Leaderboard::Entries(leaderboardID);
    if (entries.empty()) s = en ? "No records yet." : "まだ記録がありません";
    for (size_t i = 0; i < entries.size(); ++i) {
        // The break goes between rows, not before the first; the empty-list message never meets a
        // row.
        if (!s.empty()) s += "\n";
        s += std::to_string(i + 1) + ".  [ffdd88]" + std::to_string(entries[i].score) + "[-]   " + entries[i].date;
    }
    boardText->SetText(s);
}

void LeaderBoardController::CloseBoardWindow() {
    if (!boardWindow || !boardWindow->active) return;
    if (soundController) soundController->SoundPlay(Sfx::Close);
    boardWindow->active = false;
    if (refreshing) StopRoutine("RefreshSharedBoard");
    refreshing = false;
}
