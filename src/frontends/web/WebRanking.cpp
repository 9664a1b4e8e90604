#include "frontends/web/WebRanking.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frontends/web/WebBridge.h"
#include "platform/Leaderboard.h"
#include "platform/Prefs.h"
#include "platform/Recording.h"
#include "services/ServiceSettings.h"
#include "state/GlobalParam.h"

namespace {

// What the window's note says about the board and the last submission.
enum class BoardState { Fetching, Fetched, Unreachable, Refused };
enum class SendState { None, NoHistory, Queued, Ranked, NotRanked, Offline, Busy };

class WebRanking {
public:
    explicit WebRanking(std::string url) : url_(std::move(url)) {
        board_.where = url_;
        board_.submit = [this](int score) { Submit(score); };
        board_.entries = [this](std::string& status) { return Entries(status); };
        Leaderboard::SetShared(&board_);
    }

    // The page's answer to a fetch of the board: HTTP status (0: unreachable) and, for 200, one
    // line per row, "score\tdate\tname" (the page drops tabs and line breaks from names).
    void Board(int status, const char* rows) {
        fetching_ = false;
        fetchedAt_ = emscripten_get_now();
        if (status != 200) {
            boardState_ = status == 0 ? BoardState::Unreachable : BoardState::Refused;
            boardStatus_ = status;
            return;
        }
        rows_.clear();
        std::string text = rows ? rows : "";
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            start = end + 1;
            const size_t a = line.find('\t');
            const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
            if (b == std::string::npos) continue;
            Leaderboard::SharedEntry e;
            e.score = std::atoi(line.substr(0, a).c_str());
            e.date = line.substr(a + 1, b - a - 1);
            e.name = line.substr(b + 1);
            if (e.score > 0) rows_.push_back(e);
        }
        fetched_ = true;
        boardState_ = BoardState::Fetched;
    }

    // The page's answer to a submission: 201 with the rank; 400/413/422 refused for good (with
    // the server's reason); 0 offline or another status, kept and sent again later.
    void Sent(int status, int rank, const char* reason) {
        if (status == 201) {
            sendState_ = SendState::Ranked;
            rank_ = rank;
        } else if (status == 400 || status == 413 || status == 422) {
            sendState_ = SendState::NotRanked;
            reason_ = reason ? reason : "";
        } else {
            sendState_ = status == 0 ? SendState::Offline : SendState::Busy;
        }
        if (status != 0) Fetch();  // the board has changed (or says why not)
    }

private:
    bool En() const { return GlobalParam.langage == 1; }

    // On the game's thread, inside the frame: the history is read and handed over; the page
    // sends it when it can.
    void Submit(int score) {
        std::string history, error;
        if (!Prefs::ReadHistory(history, error) || history.empty()) {
            sendState_ = SendState::NoHistory;
            return;
        }
        const std::string body = Recording::FrameLine(std::string(Recording::kMagic) + " " +
                                                      std::to_string(Recording::kFormat)) +
                                 history;
        vzRankingSubmit(url_.c_str(), body.data(), static_cast<int>(body.size()), score);
        sendState_ = SendState::Queued;
    }

    void Fetch() {
        if (fetching_) return;
        fetching_ = true;
        vzRankingFetch(url_.c_str(), Leaderboard::kBoardSize);
    }

    std::vector<Leaderboard::SharedEntry> Entries(std::string& status) {
        // The window asks once a second while it is open: the board is fetched again after 10 s.
        // An unreachable server is asked again after 3 s.
        const double age = emscripten_get_now() - fetchedAt_;
        if (!fetching_ && (fetchedAt_ == 0.0 || age > (boardState_ == BoardState::Fetched ? 10000.0 : 3000.0))) Fetch();
        const bool en = En();
        std::string s;
        switch (boardState_) {
            case BoardState::Fetching: s = en ? "fetching the board..." : "ランキングを取得しています…"; break;
            case BoardState::Fetched: break;
            case BoardState::Unreachable:
            case BoardState::Refused: {
                const std::string why = boardState_ == BoardState::Unreachable
                                            ? (en ? "cannot reach the ranking server" : "ランキングのサーバーにつながりません")
                                            : (en ? "the ranking server answered " : "ランキングのサーバーの応答: ") +
                                                  std::to_string(boardStatus_);
                if (fetched_) {
                    s = why + (en ? "; the board as last fetched" : "（前回取得した順位）");
                } else {
                    // Nothing fetched yet: this device's own best stands in.
                    const auto local = Leaderboard::Entries(LeaderboardIds::BestProgress);
                    s = why + (en ? "; your best on this device: " : "。この端末の最高: ") +
                        (local.empty() ? std::string("-") : std::to_string(local.front().score));
                }
                break;
            }
        }
        std::string sent;
        switch (sendState_) {
            case SendState::None: break;
            case SendState::NoHistory:
                sent = en ? "not sent: this save keeps no history to check the score by"
                          : "送信なし: このセーブにはスコアを確かめる履歴がありません";
                break;
            case SendState::Queued: sent = en ? "sending your best..." : "最高記録を送信中…"; break;
            case SendState::Ranked:
                sent = (en ? "your best: rank " : "あなたの最高: ") + std::to_string(rank_) + (en ? "" : "位");
                break;
            case SendState::NotRanked: sent = (en ? "not ranked: " : "登録されません: ") + reason_; break;
            case SendState::Offline: sent = en ? "offline; sending again later" : "オフライン: あとで送り直します"; break;
            case SendState::Busy:
                sent = en ? "the server is busy; sending again later" : "サーバーが混雑中: あとで送り直します";
                break;
        }
        status = s.empty() ? sent : sent.empty() ? s : s + "\n" + sent;
        return rows_;
    }

    std::string url_;
    Leaderboard::SharedBoard board_;
    std::vector<Leaderboard::SharedEntry> rows_;
    BoardState boardState_ = BoardState::Fetching;
    int boardStatus_ = 0;
    bool fetching_ = false;
    bool fetched_ = false;
    double fetchedAt_ = 0.0;  // performance.now() of the last answer
    SendState sendState_ = SendState::None;
    int rank_ = 0;
    std::string reason_;
};

WebRanking* ranking = nullptr;

}  // namespace

bool StartWebRanking(std::string url, std::string& error) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        error = "the site's ranking address wants http(s)://host[:port], not '" + url + "'";
        return false;
    }
    while (url.size() > 8 && url.back() == '/') url.pop_back();
    ranking = new WebRanking(url);
    return true;
}

extern "C" {
EMSCRIPTEN_KEEPALIVE void vz_ranking_board(int status, const char* rows) {
    if (ranking) ranking->Board(status, rows);
}
EMSCRIPTEN_KEEPALIVE void vz_ranking_sent(int status, int rank, const char* reason) {
    if (ranking) ranking->Sent(status, rank, reason);
}
}
