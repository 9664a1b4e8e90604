// Jumping over idle frames must not change a single outcome: the seeded bot plays each area
// once frame by frame and once with jumps, and the two must agree at every decision point on
// the clock, the message log, GlobalParam and the store. The same comparison shows that storing
// the belongings only when they change leaves the store as storing them at every commit would.
#include <cstring>
#include <iostream>
#include <map>
#include <type_traits>

#include "../support/LoopBot.h"
#include "RunFixture.h"
#include "frontends/text/SeededBot.h"
#include "data/EnemyData.h"
#include "platform/Ads.h"
#include "platform/Leaderboard.h"
#include "run/EventTextControoler.h"
#include "run/UIView.h"
#include "state/ItemState.h"
#include "state/SettingManerger.h"

namespace {
uint64_t Fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Keeps what was committed and an order-free hash of it, updated per change.
class HashingBackend : public Prefs::Backend {
public:
    bool Apply(const Prefs::Batch& batch, std::string&) override {
        if (batch.clearAll) {
            contents.clear();
            sum = 0;
        }
        for (auto& c : batch.changes) {
            auto it = contents.find(c.key);
            if (it != contents.end()) {
                sum -= Entry(it->first, it->second);
                contents.erase(it);
            }
            if (c.value) {
                sum += Entry(c.key, *c.value);
                contents.emplace(c.key, *c.value);
            }
        }
        ++batches;
        return true;
    }
    std::string Describe() const override { return "hashing test store"; }
    static uint64_t Entry(const std::string& k, const Prefs::Value& v) {
        uint64_t h = Fnv(k.data(), k.size());
        h = Fnv(&v.type, sizeof v.type, h);
        if (v.type == Prefs::Type::Int) h = Fnv(&v.i, sizeof v.i, h);
        if (v.type == Prefs::Type::Float) h = Fnv(&v.f, sizeof v.f, h);
        if (v.type == Prefs::Type::String) h = Fnv(v.s.data(), v.s.size(), h);
        return h * 0x9E3779B97F4A7C15ull + 1;
    }
    std::map<std::string, Prefs::Value> contents;
    uint64_t sum = 0;
    int64_t batches = 0;
};

struct Decision {
    int64_t frame;
    double time;
    uint64_t log, state, store;
    // What is drawn (every node's look) and what a player can read and tap; the run's
    // comparison leaves them out (0).
    uint64_t drawn = 0, screen = 0;
    std::string scene;
    std::string shown;  // kept to show where two plays part
};

static_assert(std::is_trivially_copyable_v<GlobalParamState>, "GlobalParam is compared by its bytes");
}  // namespace

class TimeJumpTest : public RunFixture {
protected:
    void TearDown() override {
        TextCommands::SetTimeJumps(true);
        GetState::alwaysStoreItems = false;
        RunFixture::TearDown();
    }
    // One seeded play of `rooms` rooms in an area; what the game showed at each decision.
    std::vector<Decision> Play(int area, bool jumps, bool storeEveryCommit, int rooms) {
        Engine::Reset();
        auto backend = std::make_unique<HashingBackend>();
        HashingBackend* store = backend.get();
        Prefs::UseBackend(std::move(backend), {});
        Rand::ClearScripted();
        Rand::Seed(4200 + area);
        Device::FixClock("2026-12-22T10:00:00");
        GlobalParam = GlobalParamState{};
        GlobalParam.langage = 1;
        AudioSystem::Install(std::make_unique<SilentAudio>());
        StoreCharacter();
        SkipTutorials();
        TextCommands::SetTimeJumps(jumps);
        GetState::alwaysStoreItems = storeEveryCommit;
        StartRun(area);
        std::vector<Decision> out;
        const SeededBot::Stats played = SeededBot::Play(rooms, 6 * 3600, [&](const SeededBot::Stats&) {
            const std::string log = Log();
            out.push_back(Decision{Time::frameCount, Time::time, Fnv(log.data(), log.size()),
                                   Fnv(&GlobalParam, sizeof GlobalParam), store->sum, 0, 0, "", ""});
            return true;
        });
        // A bot stuck in one room would compare equal in both modes and prove nothing.
        EXPECT_EQ(played.rooms, rooms) << "area " << area << ": the bot stopped moving";
        return out;
    }
    // The whole loop from a new save (the opening and the character build first), played by
    // the loop bot, with "Sound" stored as given.
    std::vector<Decision> PlayLoop(bool sound, bool jumps, int decisions) {
        Engine::Reset();
        auto backend = std::make_unique<HashingBackend>();
        HashingBackend* store = backend.get();
        Prefs::UseBackend(std::move(backend), {});
        Rand::ClearScripted();
        Rand::Seed(77);
        Device::FixClock("2026-12-22T10:00:00");
        Device::SetLanguageOverride("en");
        GlobalParam = GlobalParamState{};
        GlobalParam.langage = 1;
        AudioSystem::Install(std::make_unique<SilentAudio>());
        Ads::Reset();
        Ads::UseScripted();
        Leaderboard::Reset();
        Prefs::SetString("Sound", sound ? "On" : "Off");
        TextCommands::SetTimeJumps(jumps);
        EXPECT_TRUE(SceneManager::LoadScene("Home"));
        std::vector<Decision> out;
        loopbot::Options options;
        options.seed = 31;
        loopbot::Play(decisions, options, [&](const loopbot::Decision& d) {
            const std::string log = Log();
            std::string shown;
            for (auto& t : d.targets) shown += t.second + "\n";
            for (auto& l : TextCommands(std::cout).ShownLabels()) shown += l.second + "\n";
            Scene* s = SceneManager::Current();
            out.push_back(Decision{Time::frameCount, Time::time, Fnv(log.data(), log.size()),
                                   Fnv(&GlobalParam, sizeof GlobalParam), store->sum, s ? ui::TreeSignature(s->Root()) : 0,
                                   Fnv(shown.data(), shown.size()), d.scene, shown});
            return true;
        });
        return out;
    }
    static void ExpectSame(const std::vector<Decision>& a, const std::vector<Decision>& b, const std::string& what) {
        ASSERT_EQ(a.size(), b.size()) << what << ": a different number of decisions";
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].scene, b[i].scene) << what << ", decision " << i << ": another scene";
            ASSERT_EQ(a[i].screen, b[i].screen) << what << ", decision " << i << " in " << a[i].scene << ": another screen\n"
                                                << (i ? a[i - 1].shown : "") << "---- frames:\n"
                                                << a[i].shown << "---- jumps:\n"
                                                << b[i].shown;
            ASSERT_EQ(a[i].drawn, b[i].drawn) << what << ", decision " << i << " in " << a[i].scene << ": drawn otherwise";
            ASSERT_EQ(a[i].frame, b[i].frame) << what << ", decision " << i << ": another frame";
            ASSERT_EQ(std::memcmp(&a[i].time, &b[i].time, sizeof(double)), 0) << what << ", decision " << i << ": clock";
            ASSERT_EQ(a[i].log, b[i].log) << what << ", decision " << i << ": message log";
            ASSERT_EQ(a[i].state, b[i].state) << what << ", decision " << i << ": GlobalParam";
            ASSERT_EQ(a[i].store, b[i].store) << what << ", decision " << i << ": store";
        }
    }
};

TEST_F(TimeJumpTest, JumpsPlayExactlyAsFramesInEveryArea) {
    for (int area = 0; area < 6; ++area) {
        auto frames = Play(area, false, false, 1000);
        auto jumps = Play(area, true, false, 1000);
        ASSERT_GT(frames.size(), 1000u);
        ExpectSame(frames, jumps, "area " + std::to_string(area));
        if (HasFatalFailure()) return;
    }
}

TEST_F(TimeJumpTest, ItemsStoredOnChangeLeaveTheStoreAsStoringOnEveryCommit) {
    for (int area : {0, 3, 5}) {
        auto everyCommit = Play(area, true, true, 300);
        auto onChange = Play(area, true, false, 300);
        ExpectSame(everyCommit, onChange, "area " + std::to_string(area));
        if (HasFatalFailure()) return;
    }
}

// A jump (`wait`, a replay) passes the frames in which only counting goes on: the HUD's
// counters stepping towards their values (the step grows with the distance; one or two count),
// a death fading out towards its result, the shakes and the opponent's lunge (routines that
// tick quietly). After every stretch the drawn scene is the one running each frame leaves, and
// the result comes in the same frame.
TEST_F(TimeJumpTest, WhatAJumpPassesIsDrawnAsRunningTheFramesDrawsIt) {
    struct Case {
        const char* what;
        int life, stamina;  // added to the full values once the player may act
        bool dies;
        bool shakes;  // the picture lunges and both shakes run, LIFE counting meanwhile
    };
    const Case cases[] = {
        {"LIFE down a little", -7, 0, false, false},       {"LIFE down across step sizes", -98, 0, false, false},
        {"LIFE and stamina down", -60, -45, false, false}, {"death", -110, 0, true, false},
        {"a blow with the shakes", -30, 0, false, true},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int64_t, uint64_t>> drawn[2];
        for (int jumps = 0; jumps < 2; ++jumps) {
            Engine::Reset();
            Prefs::UseMemory();
            Rand::ClearScripted();
            Rand::Seed(9);
            GlobalParam = GlobalParamState{};
            GlobalParam.langage = 1;
            EnterFirstArea();
            if (HasFatalFailure()) return;
            GlobalParam.PlayerHP += c.life;
            GlobalParam.PlayerHangryNum += c.stamina;
            if (c.dies) GlobalParam.nextStep = STEP::GAMEOVER;
            if (c.shakes) {
                auto* setting = Game()->setting;
                ASSERT_TRUE(setting->characterTexture && setting->uIView && setting->eventTextControoler);
                setting->characterTexture->active = true;
                GlobalParam.enemyID = 0;
                while (EnemyData::EnemyDatas[GlobalParam.enemyID][EnemyData::COL_NO_LUNGE] == 1) ++GlobalParam.enemyID;
                setting->eventTextControoler->AnimationEnemyAttack();
                setting->uIView->StartEnemyShake();
                setting->uIView->StartCameraShake();
            }
            for (int chunk = 0; chunk < (c.dies ? 60 : 15); ++chunk) {
                Engine::Advance(Time::kFixedStep, 7, jumps == 1);
                drawn[jumps].emplace_back(Time::frameCount, ui::TreeSignature(SceneManager::Current()->Root()));
            }
        }
        EXPECT_EQ(drawn[1], drawn[0]) << c.what;
    }
}

// The story, the safe house with its windows and the services run on polls and timers of their
// own: jumping over idle frames must leave them exactly as running every frame does, with the
// sound on (its effect timer keeps frames coming) and off (nothing does).
TEST_F(TimeJumpTest, TheWholeLoopPlaysExactlyAsFramesWithTheSoundOnAndOff) {
    for (bool sound : {true, false}) {
        const std::string what = sound ? "sound on" : "sound off";
        auto frames = PlayLoop(sound, false, 2500);
        auto jumps = PlayLoop(sound, true, 2500);
        std::map<std::string, int> scenes;
        for (auto& d : frames) ++scenes[d.scene];
        // A game that stopped answering compares equal in both modes: the bot taps on and the
        // screen stays as it was (a few listed targets do nothing now; hundreds in a row is deaf).
        size_t same = 0, longest = 0;
        for (size_t i = 1; i < frames.size(); ++i) {
            same = frames[i].screen == frames[i - 1].screen && frames[i].frame == frames[i - 1].frame ? same + 1 : 0;
            longest = std::max(longest, same);
        }
        EXPECT_LT(longest, 200u) << what << ": taps went unanswered";
        // A loop that never left the story or never went out would prove little.
        EXPECT_GT(scenes["Opning"], 0) << what;
        EXPECT_GT(scenes["Home"], 300) << what;
        EXPECT_GT(scenes["Main"], 300) << what;
        ExpectSame(frames, jumps, what);
        if (HasFatalFailure()) return;
    }
}

// What a script sees when it answers each tap with `settle`: with the sound off no effect
// timer keeps frames coming, so whatever a tap leaves for the next frame must make that frame
// run. Each path ends on the screen the taps lead to, whichever way time passes.
TEST_F(TimeJumpTest, SafeHouseWindowsAnswerTheNextTapWithTheSoundOnAndOff) {
    struct Case {
        const char* what;
        std::vector<const char*> taps;
        const char* shows;  // a line of `screen` at the end
    };
    const Case cases[] = {
        {"repair list closed", {"repair", "list.close"}, "<door> door (set out)"},
        {"repair list closed, then the door", {"repair", "list.close", "door"}, "floors.title: Where to explore"},
        {"item box after a treatment", {"treat", "yes", "itemBox", "yes"}, "list.title: Your items"},
        {"item box after a treatment, list closed",
         {"treat", "yes", "itemBox", "yes", "list.close", "dialog.close"},
         "<door> door (set out)"},
        {"item box, then the treatment", {"itemBox", "dialog.close", "treat"}, "[yes] YES"},
        {"dismantling asked after the item box question",
         {"itemBox", "dialog.close", "repair", "cell0", "page.second"},
         "[yes] YES"},
        {"dismantling refused, the page closed",
         {"repair", "cell0", "page.second", "no", "page.close", "list.close"},
         "<door> door (set out)"},
    };
    for (const Case& c : cases)
        for (bool sound : {true, false})
            for (bool jumps : {true, false}) {
                SCOPED_TRACE(std::string(c.what) + (sound ? ", sound on" : ", sound off") + (jumps ? ", jumps" : ", frames"));
                Engine::Reset();
                Prefs::UseMemory();
                GlobalParam = GlobalParamState{};
                GlobalParam.langage = 1;
                Device::SetLanguageOverride("en");
                StoreCharacter();
                Prefs::SetInt("Tyutoreal0", 1);
                Prefs::SetInt("PlayerHP", 60);
                Prefs::SetString("GetLoginBunasTime", std::to_string(Device::Ticks()));
                Prefs::SetString("HaveItem0", "48:3:");  // a worn club: listed for repair
                Prefs::SetString("Sound", sound ? "On" : "Off");
                TextCommands::SetTimeJumps(jumps);
                ASSERT_TRUE(SceneManager::LoadScene("Home"));
                Cmd("settle");
                std::string refused;
                for (const char* t : c.taps) {
                    refused = Cmd(std::string("tap ") + t);
                    if (!refused.empty()) break;
                    Cmd("settle");
                }
                EXPECT_EQ(refused, "");
                EXPECT_TRUE(Has(Screen(), c.shows)) << Screen();
            }
}
