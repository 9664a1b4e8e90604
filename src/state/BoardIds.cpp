/*
 * Holds the two board id strings, constant-initialised so that other static initialisers can read
 * them.
 */
#include "state/BoardIds.h"

namespace LeaderboardIds {
const char* const BestProgress = "best_progress";
const char* const Second = "survival_record";
}  // namespace LeaderboardIds
