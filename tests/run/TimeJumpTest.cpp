// Jumping over idle frames must not change a single outcome: the seeded bot plays each area
// once frame by frame and once with jumps, and the two must agree at every decision point on
// the clock, the message log, GlobalParam and the store. The same comparison shows that storing
// the belongings only when they change leaves the store as storing them at every commit would.
#include <cstring>
#include <type_traits>

#include "RunFixture.h"
#include "frontends/text/SeededBot.h"
#include "state/ItemState.h"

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
                                   Fnv(&GlobalParam, sizeof GlobalParam), store->sum});
            return true;
        });
        // A bot stuck in one room would compare equal in both modes and prove nothing.
        EXPECT_EQ(played.rooms, rooms) << "area " << area << ": the bot stopped moving";
        return out;
    }
    static void ExpectSame(const std::vector<Decision>& a, const std::vector<Decision>& b, const std::string& what) {
        ASSERT_EQ(a.size(), b.size()) << what << ": a different number of decisions";
        for (size_t i = 0; i < a.size(); ++i) {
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
