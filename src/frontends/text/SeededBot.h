#pragma once
#include <cstdint>
#include <functional>

// The seeded bot of the run scene, for tests, benchmarks and balance sweeps. It plays as a
// script would through the text front-end: settle until the game waits, then tap. Its choices:
// continue from a result (back into a run), dismiss a hint, take a found item or close the window on
// top, search each object of a room once, else the
// first of action0, action1, action3 that acts. Draws come from the seeded generator only.
namespace SeededBot {
struct Stats {
    int64_t rooms = 0;  // room changes seen
    int64_t runs = 0;  // results closed
    int64_t decisions = 0;  // times the game waited and the bot looked at the screen
};
// Called at every decision point, before the bot taps; returning false ends the play.
using Observer = std::function<bool(const Stats&)>;
// Plays the scene already loaded until `rooms` room changes or `maxSeconds` of game time.
Stats Play(int64_t rooms, double maxSeconds, const Observer& observe = {});
}  // namespace SeededBot
