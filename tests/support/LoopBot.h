#pragma once
// A seeded player of the whole loop — the story, the safe house and its windows, the services,
// the run and its result — that plays as a script does: settle until the game waits, look at
// what a tap can reach, tap one of it. Its picks come from its own generator, weighted towards
// what a player who wants to get on would choose, so the same seed makes the same game as long
// as the game answers the same way.
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/TextCommands.h"
#include "platform/Ads.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"

namespace loopbot {

// How much more often a target is chosen than one without a weight (1).
inline int Weight(const std::string& scene, const std::string& name) {
    static const std::map<std::string, int> home = {
        {"door", 30},     {"floor0", 8},       {"floor1", 12},      {"floor2", 12},      {"floor3", 12},
        {"floor4", 12},   {"floor5", 6},       {"alchemy", 12},     {"perkMachine", 10}, {"character", 6},
        {"upgrades", 6},  {"bed", 3},          {"treat", 3},        {"yes", 30},         {"no", 6},
        {"recipe0", 10},  {"recipe1", 6},      {"recipe.make", 25}, {"tab0", 2},         {"tab2", 2},
        {"tab3", 3},      {"onlyMakeable", 2}, {"gatya.close", 30}, {"perk0", 8},        {"perk.mode", 2},
        {"perk.sort", 2}, {"slot0", 6},        {"slot1", 3},        {"ok", 10},          {"bag", 2},
        {"repair", 2},    {"itemBox", 3},      {"cell0", 3},        {"cell1", 2},        {"page.main", 4},
        {"shop", 2},      {"ranking", 2},      {"help", 2},         {"settings", 2}};
    static const std::map<std::string, int> run = {
        {"action0", 40},         {"action1", 15}, {"action2", 2}, {"action3", 6},     {"yes", 20},       {"no", 8},
        {"result.continue", 40}, {"hint", 40},    {"bag", 2},     {"list.close", 20}, {"page.close", 20}};
    // The story reads on page by page; the character build ends with its OK.
    static const std::map<std::string, int> story = {{"page", 30}, {"skip", 4}, {"ok", 20}, {"yes", 30}, {"name", 2}};
    const auto& table = scene == "Home" ? home : scene == "Opning" ? story : run;
    if (name.rfind("obj", 0) == 0) return 12;
    if (name == "alert.close" || name == "tutorial.ok" || name == "tutorial.hint" || name == "bonus.close") return 50;
    if (name.find(".close") != std::string::npos) return 4;
    auto it = table.find(name);
    return it == table.end() ? 1 : it->second;
}

struct Options {
    uint32_t seed = 2026;
    // Targets never tapped (the sound switch: a play keeps the sound it was started with).
    std::vector<std::string> never = {"sound"};
};

// What one decision saw, for the observer.
struct Decision {
    int index = 0;
    bool waited = false;  // the settle ended with the game waiting for the player
    std::string scene;
    std::vector<std::pair<std::string, std::string>> targets;
};

// Plays `decisions` decisions from the scene already loaded. The observer sees each before the
// bot taps and may end the play by returning false. Scripted videos are watched to the end.
// Addresses the game opens (the privacy policy) are recorded, not opened.
inline int Play(int decisions, const Options& options, const std::function<bool(const Decision&)>& observe) {
    std::mt19937 pick(options.seed);
    std::ostringstream sink;
    TextCommands cmd(sink);
    Device::SetURLOpener([](const std::string&) { return true; });
    int played = 0;
    for (; played < decisions; ++played) {
        Decision d;
        d.index = played;
        d.waited = TextCommands::Settle(30);
        d.scene = SceneManager::CurrentName();
        for (auto& t : cmd.ListTargets()) {
            bool banned = false;
            for (const std::string& n : options.never) banned = banned || t.first == n;
            if (!banned) d.targets.push_back(t);
        }
        if (observe && !observe(d)) break;
        if (d.targets.empty()) {
            TextCommands::AdvanceSeconds(Time::kFixedStep);
            continue;
        }
        int total = 0;
        for (auto& t : d.targets) total += Weight(d.scene, t.first);
        int r = static_cast<int>(pick() % static_cast<unsigned>(total));
        for (auto& t : d.targets) {
            r -= Weight(d.scene, t.first);
            if (r >= 0) continue;
            Input::TapNamed(t.first);
            break;
        }
        if (Ads::Scripted::Pending()) Ads::Scripted::Complete();
    }
    Device::SetURLOpener(nullptr);
    return played;
}

}  // namespace loopbot
