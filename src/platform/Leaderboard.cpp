/*
 * Keeps each board as one string in the preference store, and sign-in state, viewer and shared
 * board in variables of this namespace. A submit reads the board back through Entries, inserts the
 * new score and writes the whole string again. Submit refuses until Connect has run, while Entries
 * reads whether signed in or not.
 */
#include "platform/Leaderboard.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Device.h"
#include "platform/Prefs.h"

namespace Leaderboard {
namespace {
bool signedIn = false;
bool initialized = false;
std::function<void()> viewer;
const SharedBoard* shared = nullptr;

// Stored form: "score,date;score,date;..." best first.
std::string Encode(const std::vector<Entry>& v) {
    std::string s;
    for (const Entry& e : v) s += std::to_string(e.score) + "," + e.date + ";";
    return s;
}

// Ten characters are enough for 2147483647, the largest score taken. "12x" fails because strtol
// stops at the x; `out` is set only on success.
bool ParseScore(const std::string& s, int& out) {
    if (s.empty() || s.size() > 10) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v <= 0 || v > 2147483647L) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

std::string StoreKey(const std::string& boardId) { return "Leaderboard_" + boardId; }

bool IsSignedIn() { return signedIn; }
bool IsInitialized() { return initialized; }

void Connect() {
    initialized = true;
    signedIn = true;
}

void SignOut() { signedIn = false; }

std::vector<Entry> Entries(const std::string& boardId) {
    std::vector<Entry> out;
    const std::string text = Prefs::GetString(StoreKey(boardId));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        // Moved on before the checks below, so an item skipped by `continue` is not read again
        // forever.
        start = end + 1;
        const size_t comma = item.find(',');
        Entry e;
        Device::DateTime dt;
        if (comma == std::string::npos || !ParseScore(item.substr(0, comma), e.score)) continue;
        e.date = item.substr(comma + 1);
        if (!Device::ParseDateTime(e.date, dt)) continue;
        out.push_back(e);
    }
    // Stable, so equal scores stay in stored order and adjacent: 50,A 70,B 50,C sorts to 70,B 50,A
    // 50,C, and the loop below drops 50,C.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.score > b.score; });
    // One line per score: a repeated score keeps the date it was first reached.
    std::vector<Entry> unique;
    for (const Entry& e : out)
        if (unique.empty() || unique.back().score != e.score) unique.push_back(e);
    if (unique.size() > static_cast<size_t>(kBoardSize)) unique.resize(kBoardSize);
    return unique;
}

// Only the pointer is kept, so the board must outlive its use here.
void SetShared(const SharedBoard* board) { shared = board; }
const SharedBoard* Shared() { return shared; }

bool Submit(const std::string& boardId, int score) {
    if (!signedIn || score <= 0) return false;
    // Sent before the duplicate check, so a score already on the local board still goes out.
    if (shared && shared->submit) shared->submit(score);
    std::vector<Entry> v = Entries(boardId);
    for (const Entry& e : v)
        if (e.score == score) return true;
    Entry e;
    e.score = score;
    e.date = Device::NowText();
    // With 90, 70, 50 stored, 60 lands before 50. A score below a full board goes last and is cut
    // again, yet the call returns true.
    auto at = std::find_if(v.begin(), v.end(), [score](const Entry& x) { return x.score < score; });
    v.insert(at, e);
    if (v.size() > static_cast<size_t>(kBoardSize)) v.resize(kBoardSize);
    Prefs::SetString(StoreKey(boardId), Encode(v));
    return true;
}

void ShowBoards() {
    if (viewer) viewer();
}

void SetViewer(std::function<void()> v) { viewer = std::move(v); }

// Leaves the shared board and the stored scores as they are.
void Reset() {
    signedIn = false;
    initialized = false;
    viewer = nullptr;
}

}  // namespace Leaderboard
