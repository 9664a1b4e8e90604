/*
 * Sends scores with their history to a ranking server and keeps a copy of its best list for the
 * game to show. The game's thread calls Submit and Entries through the shared board; they only
 * leave requests, or copy what is there, under one mutex. The client's own thread, in Run, does
 * the HTTP work and releases that mutex during each request, so the game doesn't wait for the
 * network. StartRankingClient creates the client, and StopRankingClient ends its thread.
 */
#include "frontends/text/RankingClient.h"

#ifdef VADEREZ_HAVE_RANKING_CLIENT
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/Leaderboard.h"
#include "platform/Prefs.h"
#include "platform/Recording.h"

namespace {
using Clock = std::chrono::steady_clock;

// Lives from construction to destruction with its thread running. The board's callbacks hold
// `this`, so the object must stay at one address while the board is registered.
class RankingClient {
public:
    explicit RankingClient(std::string url) : url_(std::move(url)) {
        board_.where = url_;
        board_.submit = [this](int score) { Submit(score); };
        board_.entries = [this](std::string& status) { return Entries(status); };
        // Started in the constructor's body, when all members are initialised, including those
        // declared after thread_.
        thread_ = std::thread([this] { Run(); });
        Leaderboard::SetShared(&board_);
    }
    ~RankingClient() {
        // Withdraws the board first, so the game can't be handed callbacks into an object that is
        // going away.
        Leaderboard::SetShared(nullptr);
        {
            // Setting the flag under the mutex keeps the thread from missing it between its loop
            // test and its wait.
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        // Waits for a request in progress to finish. A history still waiting to be sent is
        // dropped.
        thread_.join();
    }

private:
    // On the game's thread: the history is read from the save here (its writes are the game's),
    // sent from the client's thread.
    void Submit(int score) {
        std::string history, error;
        std::lock_guard<std::mutex> lock(m_);
        if (!Prefs::ReadHistory(history, error) || history.empty()) {
            status_ = "this save keeps no history to check the score by";
            return;
        }
        // Puts a framed line with the format number ahead of the history. A newer score replaces
        // one still waiting, so at most one is queued.
        pending_ = Recording::FrameLine(std::string(Recording::kMagic) + " " + std::to_string(Recording::kFormat)) + history;
        pendingScore_ = score;
        // Makes the new score due at once, even if an earlier one was waiting out a delay.
        retryAt_ = Clock::now();
        fetchWanted_ = true;
        wake_.notify_all();
    }

    std::vector<Leaderboard::SharedEntry> Entries(std::string& status) {
        std::lock_guard<std::mutex> lock(m_);
        // Returns the rows at hand without waiting. Rows older than ten seconds, or none fetched
        // yet, only ask the thread for a fresh copy, which a later call will see.
        if (!fetched_ || Clock::now() - fetchedAt_ > std::chrono::seconds(10)) {
            fetchWanted_ = true;
            wake_.notify_all();
        }
        status = status_.empty() && !fetched_ ? "fetching the board..." : status_;
        return rows_;
    }

    void Run() {
        httplib::Client http(url_);
        http.set_connection_timeout(3, 0);
        http.set_read_timeout(30, 0);
        std::unique_lock<std::mutex> lock(m_);
        auto backoff = std::chrono::seconds(5);
        while (!stop_) {
            const bool due = !pending_.empty() && Clock::now() >= retryAt_;
            // After any wake-up the loop tests everything again, so a spurious one does no harm.
            // With a history pending, the wait ends at its retry time at the latest.
            if (!due && !fetchWanted_) {
                if (pending_.empty())
                    wake_.wait(lock);
                else
                    wake_.wait_until(lock, retryAt_);
                continue;
            }
            if (due) {
                // Copies both values, because Submit may replace them while the mutex is released.
                const std::string body = pending_;
                const int score = pendingScore_;
                lock.unlock();
                auto r = http.Post(("/api/v1/scores?score=" + std::to_string(score)).c_str(), body,
                                   "application/octet-stream");
                lock.lock();
                // These answers are final: the score was accepted, or the same bytes would be
                // refused again. Everything else is retried.
                if (r && (r->status == 201 || r->status == 400 || r->status == 413 || r->status == 422)) {
                    // If Submit put in another history during the request, that one stays queued.
                    if (pending_ == body) pending_.clear();
                    backoff = std::chrono::seconds(5);
                    const auto j = nlohmann::json::parse(r->body, nullptr, false);
                    status_ = r->status == 201 ? "your best: rank " + std::to_string(j.value("rank", 0))
                                               : "not ranked: " + j.value("reason", std::string("refused"));
                } else {
                    // Offline, busy or limited: the same history again later, waiting longer each time.
                    retryAt_ = Clock::now() + backoff;
                    // The delay is used before it doubles, so the waits run 5, 10, 20, 40, 80, 160
                    // and then 300 seconds.
                    backoff = std::min<std::chrono::seconds>(backoff * 2, std::chrono::seconds(300));
                    status_ = r ? "the server is busy; sending again later" : "offline; sending again later";
                }
                fetchWanted_ = true;
                continue;
            }
            // Cleared before the request, so a wish for fresh rows that arrives during it leads to
            // another fetch.
            fetchWanted_ = false;
            lock.unlock();
            auto r = http.Get("/api/v1/boards/best?limit=10");
            lock.lock();
            if (!r || r->status != 200) {
                if (status_.empty() || fetched_) status_ = "offline: the board is as last fetched";
                continue;
            }
            const auto j = nlohmann::json::parse(r->body, nullptr, false);
            if (!j.is_object() || !j["entries"].is_array()) continue;
            rows_.clear();
            for (const auto& e : j["entries"])
                if (e.is_object())
                    rows_.push_back({e.value("name", std::string()), e.value("score", 0), e.value("date", std::string())});
            fetched_ = true;
            fetchedAt_ = Clock::now();
            // The offline message stays while a history is pending, since it also says that the
            // score will be sent later.
            if (status_.rfind("offline", 0) == 0 && pending_.empty()) status_.clear();
        }
    }

    std::string url_;
    Leaderboard::SharedBoard board_;
    // Guards the members below that both threads use; url_ and board_ are set before the thread
    // starts.
    std::mutex m_;
    std::condition_variable wake_;
    std::thread thread_;
    bool stop_ = false;
    // Empty means that nothing is waiting to be sent.
    std::string pending_;
    int pendingScore_ = 0;
    Clock::time_point retryAt_{};
    bool fetchWanted_ = true;
    bool fetched_ = false;
    Clock::time_point fetchedAt_{};
    std::vector<Leaderboard::SharedEntry> rows_;
    std::string status_;
};

std::unique_ptr<RankingClient> client;
}  // namespace

bool StartRankingClient(const std::string& url, std::string& error) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        error = "--ranking wants the server's address, as in http://127.0.0.1:8080, not '" + url + "'";
        return false;
    }
    client = std::make_unique<RankingClient>(url);
    return true;
}

// Does nothing if no client was started.
void StopRankingClient() { client.reset(); }

#else
// Without the HTTP library, starting fails with a message and stopping does nothing, so callers
// need no #ifdef of their own.
bool StartRankingClient(const std::string&, std::string& error) {
    error = "this build has no ranking client (it needs cpp-httplib)";
    return false;
}
void StopRankingClient() {}
#endif
