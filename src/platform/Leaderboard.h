#pragma once
#include <functional>
#include <string>
#include <vector>

// The game-services leaderboard: sign-in state, connect, submit a score to a board, show the
// boards. The local stand-in signs in at once and keeps each board in the save store (the top
// ten scores, each with the date it was first reached); showing the boards hands them to the
// viewer the game installed (its own window).
namespace Leaderboard {

struct Entry {
    int score = 0;
    std::string date;  // "yyyy/MM/dd HH:mm:ss" of the local clock
};

bool IsSignedIn();
bool IsInitialized();  // whether a connection was ever set up
void Connect();  // sign in
void SignOut();
// Records the score on the board; scores of 0 or below are not scores and are refused.
bool Submit(const std::string& boardId, int score);
void ShowBoards();

// What the stand-in keeps: best first, at most kBoardSize entries. Damaged stored entries are
// skipped, never fatal.
constexpr int kBoardSize = 10;
std::vector<Entry> Entries(const std::string& boardId);
std::string StoreKey(const std::string& boardId);

// A shared board (a ranking server), installed by a front-end configured with one. Both calls
// return at once: the front-end submits and fetches in the background.
struct SharedEntry {
    std::string name;
    int score = 0;
    std::string date;
};
struct SharedBoard {
    std::string where;  // what the window names (the server's address)
    std::function<void(int score)> submit;  // the save's best progress, to be sent with its history
    // The board as last fetched (a fetch starts too); `status` says how current it is.
    std::function<std::vector<SharedEntry>(std::string& status)> entries;
};
void SetShared(const SharedBoard* board);  // null: the local board alone
const SharedBoard* Shared();

// The game's window for ShowBoards.
void SetViewer(std::function<void()> viewer);
// Back to signed out and never connected (process start; tests).
void Reset();

}  // namespace Leaderboard
