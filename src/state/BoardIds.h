#pragma once

// The leaderboard ids, a product setting: the store keeps each board under its id
// (Leaderboard::StoreKey), so the save's key table names them too. Change them here, nowhere else.
namespace LeaderboardIds {
// The board of the best progress ("Score").
extern const char* const BestProgress;
// The second board.
extern const char* const Second;
}  // namespace LeaderboardIds
