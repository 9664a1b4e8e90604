#pragma once
#include <cstdint>

// The seeded bot of the whole loop, for the recorded regression plays and the benchmarks: it
// plays as a player at the text front-end would (settle until the game waits, then tap one of
// the targets it offers, weighted towards progress: the door and the floors, crafting, perk
// draws, the shop, the run's actions), and completes every video. Its choices come from its
// own generator seeded by `seed`; the game's draws stay the game's.
namespace LoopBot {
struct Stats {
    int64_t rooms = 0;  // room changes seen in runs
    int64_t runs = 0;  // runs entered
    int64_t taps = 0;
};
// Plays from the scene loaded now until `rooms` rooms or `maxSeconds` of game time.
Stats Play(int64_t rooms, uint64_t seed, double maxSeconds);
}  // namespace LoopBot
