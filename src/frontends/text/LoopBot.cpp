/*
 * Plays the game unattended by tapping weighted random targets. Each round of Play settles the
 * game, updates the room and run counts, lists the targets, and lets Weight and Next choose one to
 * tap. Then it completes a pending video, runs one frame and starts over. The choices draw on a
 * local generator, so they take nothing from the game's random sequence.
 */
#include "frontends/text/LoopBot.h"

#include <map>
#include <sstream>
#include <string>

#include "app/TextCommands.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "services/ServiceSettings.h"
#include "state/GlobalParam.h"

namespace LoopBot {
namespace {
// splitmix64: the bot's own draws.
uint64_t Next(uint64_t& x) {
    // The state moves on through the reference, so each call yields a new value. Unsigned
    // arithmetic wraps, which the mixing relies on.
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Weights are relative, not percentages: a target's chance is its weight over the sum of those on
// offer. The first rule that matches wins, so the tables are consulted only after the two name
// checks.
int Weight(bool home, const std::string& name) {
    static const std::map<std::string, int> atHome = {
        {"door", 40},       {"floor0", 6},       {"floor1", 10},      {"floor2", 10},     {"floor3", 10},
        {"floor4", 10},     {"floor5", 6},       {"alchemy", 8},      {"perkMachine", 8}, {"character", 4},
        {"upgrades", 5},    {"bed", 3},          {"treat", 3},        {"yes", 30},        {"no", 5},
        {"recipe0", 10},    {"recipe1", 6},      {"recipe.make", 25}, {"tab0", 2},        {"tab2", 2},
        {"tab3", 3},        {"onlyMakeable", 2}, {"gatya.close", 30}, {"perk0", 8},       {"perk.mode", 2},
        {"perk.sort", 2},   {"slot0", 6},        {"slot1", 3},        {"ok", 10},         {"bag", 1},
        {"repair", 2},      {"itemBox", 2},      {"shop", 3},         {"shop.plate0", 6}, {"shop.plate1", 4},
        {"shop.plate2", 4}, {"ranking", 1},      {"settings", 1},     {"help", 1},        {"power0", 4},
        {"power1", 3},      {"bonus.video", 10}};
    static const std::map<std::string, int> inRun = {
        {"action0", 40},    {"action1", 15},         {"action2", 2},          {"action3", 6}, {"yes", 20},
        {"no", 8},          {"result.continue", 40}, {"result.itemBack", 10}, {"hint", 40},   {"bag", 1},
        {"list.close", 20}, {"page.main", 15},       {"page.close", 20},      {"help", 1}};
    if (name.rfind("obj", 0) == 0) return 12;
    if (name == "alert.close" || name == "tutorial.ok" || name == "tutorial.hint" || name == "bonus.close" ||
        name == "page" || name == "skip")
        return 50;
    const auto& table = home ? atHome : inRun;
    auto it = table.find(name);
    if (it != table.end()) return it->second;
    // Reached only by names missing from the current table: "gatya.close" weighs 30 at home but 6
    // in a run.
    if (name.find(".close") != std::string::npos) return 6;
    // No weight is below 1, so a total of zero in Play can only mean an empty target list.
    return 1;
}
}  // namespace

Stats Play(int64_t rooms, uint64_t seed, double maxSeconds) {
    Stats st;
    // The multiplier is odd, so different seeds start from different states, and seed 0 starts
    // from 1.
    uint64_t draw = seed * 0x2545F4914F6CDD1Dull + 1;
    std::ostringstream sink;
    TextCommands cmd(sink);
    // The bot reads which page the game would open; it never starts a browser.
    WebAddresses::UseOpener([](const std::string&) { return true; });
    Ads::UseScripted();
    const double end = Time::time + maxSeconds;
    int lastRoom = -1;
    std::string lastScene;
    while (st.rooms < rooms && Time::time < end) {
        TextCommands::Settle(30);
        const std::string scene = SceneManager::CurrentName();
        if (scene != lastScene) {
            if (scene == "Main") ++st.runs;
            lastScene = scene;
            // Forgets the room, so the first room of a new run isn't counted as a change from the
            // last room of the previous one.
            lastRoom = -1;
        }
        if (scene == "Main" && GlobalParam.nowRoomID != lastRoom) {
            // Counts changes, not rooms entered: going through rooms 0, 1 and 2 adds two.
            if (lastRoom >= 0) ++st.rooms;
            lastRoom = GlobalParam.nowRoomID;
        }
        const auto targets = cmd.ListTargets();
        int total = 0;
        for (auto& t : targets) total += Weight(scene != "Main", t.first);
        if (total == 0) {
            // With nothing to tap, game time must still advance, or the time limit would never end
            // the loop.
            TextCommands::AdvanceSeconds(0.5);
            continue;
        }
        int r = static_cast<int>(Next(draw) % static_cast<uint64_t>(total));
        for (auto& t : targets) {
            // Walks the list until the draw falls below zero. With weights 40, 15 and 2 the draw
            // is 0 to 56; a draw of 45 becomes 5, then -10, and picks the second target. The
            // weights must be the same as those summed above, or the walk could end without a tap.
            r -= Weight(scene != "Main", t.first);
            if (r >= 0) continue;
            cmd.Run("tap " + t.first);
            ++st.taps;
            break;
        }
        if (Ads::Scripted::Pending()) Ads::Scripted::Complete();
        // A tap that changed nothing at once still lets a frame pass.
        Engine::Frame(Time::kFixedStep);
        // Empties the command output each round, so long plays don't pile up text in memory.
        sink.str("");
    }
    return st;
}
}  // namespace LoopBot
