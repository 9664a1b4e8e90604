// Every key the program stores or reads must be one the save check knows: a key missing from the
// table is never checked when a save is opened, so a damaged value of it reaches the game.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "../home/HubFixture.h"

#include "home/AdMoviewWindow.h"
#include "platform/Leaderboard.h"
#include "services/DebugScript.h"
#include "services/ServiceSettings.h"
#include "state/SaveKeys.h"

namespace {

// Keeps what each commit wrote, as the file would hold it, and every key a commit touched.
struct Recorded {
    std::map<std::string, Prefs::Value> contents;
    std::set<std::string> touched;
};

class RecordingBackend : public Prefs::Backend {
public:
    explicit RecordingBackend(Recorded& r) : r_(r) {}
    bool Apply(const Prefs::Batch& batch, std::string&) override {
        if (batch.clearAll) r_.contents.clear();
        for (const Prefs::Change& c : batch.changes) {
            r_.touched.insert(c.key);
            if (c.value)
                r_.contents[c.key] = *c.value;
            else
                r_.contents.erase(c.key);
        }
        return true;
    }
    std::string Describe() const override { return "recording"; }

private:
    Recorded& r_;
};

std::set<std::string> Known() {
    const std::vector<std::string> all = SaveKeys::AllKeys();
    return std::set<std::string>(all.begin(), all.end());
}

// Taps weighted towards progress, with every service of the safe house in reach.
int Weight(const std::string& scene, const std::string& name, bool debugPanelOpen) {
    static const std::map<std::string, int> home = {
        {"door", 30},        {"floor0", 8},       {"floor1", 12},  {"floor2", 12}, {"floor5", 6},  {"alchemy", 12},
        {"perkMachine", 10}, {"character", 6},    {"upgrades", 6}, {"bed", 3},     {"yes", 30},    {"no", 6},
        {"recipe.make", 25}, {"gatya.close", 30}, {"perk0", 8},    {"slot0", 6},   {"ok", 10},     {"shop", 12},
        {"shop.video", 20},  {"shop.start", 10},  {"settings", 4}, {"sound", 3},   {"ranking", 4}, {"help", 1}};
    static const std::map<std::string, int> run = {{"action0", 40}, {"action1", 15},    {"action3", 6},
                                                   {"yes", 20},     {"no", 8},          {"result.continue", 40},
                                                   {"hint", 40},    {"list.close", 20}, {"page.close", 20}};
    const auto& table = scene == "Home" ? home : run;
    if (name.rfind("obj", 0) == 0) return 12;
    if (name.rfind("shop.plate", 0) == 0 || name.rfind("bgm", 0) == 0 || name.rfind("se", 0) == 0) return 4;
    if (name == "debug.open") return debugPanelOpen ? 6 : 1;  // the panel covers the hub: leave it soon
    if (name == "debug.DetaReset") return 0;  // a wiped save sends the bot back to the opening
    if (name.rfind("debug.", 0) == 0) return 1;
    if (name == "alert.close" || name == "tutorial.ok" || name == "tutorial.hint" || name == "bonus.close") return 50;
    if (name.find(".close") != std::string::npos) return 4;
    auto it = table.find(name);
    return it == table.end() ? 1 : it->second;
}

class StoredKeysTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        Device::SetURLOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Prefs::UseBackend(std::make_unique<RecordingBackend>(rec), {});
    }
    void TearDown() override {
        Device::SetURLOpener(nullptr);
        DebugMode::Enable(false);
        HubFixture::TearDown();
    }
    Recorded rec;
    std::vector<std::string> opened;  // the store page, the privacy policy: never the real opener
};

}  // namespace

// Plays the whole loop with the debug panel open to the bot: runs, crafting, perks, upgrades, the
// shop and its videos, settings, the ranking. Every key a commit touched is in the table, and the
// store the play left passes the check a reopened save goes through.
TEST_F(StoredKeysTest, PlayTouchesOnlyKnownKeysAndLeavesAValidSave) {
    DebugMode::Enable(true);
    StoreCharacter();
    Prefs::SetInt("GrowPoints", 600);
    Prefs::SetInt("ParkGatyaTcikets", 2);
    Prefs::SetInt("SpecialPoints", 400);
    Prefs::SetInt("Score", 12);  // a best progress for the ranking to submit
    Ads::UseScripted();
    std::mt19937 pick(7);
    TextCommands cmd(std::cout);
    ASSERT_TRUE(SceneManager::LoadScene("Home"));
    SceneManager::ApplyPending();
    std::map<std::string, int> taps;
    for (int frame = 0; frame < 60 * 60 * 25; ++frame) {
        Engine::Frame(Time::kFixedStep);
        if (frame % 8 != 0) continue;
        const auto targets = cmd.ListTargets();
        if (targets.empty()) continue;
        const std::string scene = SceneManager::CurrentName();
        bool panel = false;
        for (auto& t : targets) panel = panel || t.first == "debug.MAXHP";
        int total = 0;
        for (auto& t : targets) total += Weight(scene, t.first, panel);
        int r = static_cast<int>(pick() % static_cast<unsigned>(total));
        for (auto& t : targets) {
            r -= Weight(scene, t.first, panel);
            if (r >= 0) continue;
            ++taps[t.first];
            Input::TapNamed(t.first);
            break;
        }
        if (Ads::RewardedReady()) Ads::Scripted::Complete();
    }
    Prefs::Commit();
    if (getenv("BOT_TRACE")) {
        for (auto& t : taps) printf("  %s %d\n", t.first.c_str(), t.second);
        for (auto& k : rec.touched) printf("  key %s\n", k.c_str());
    }

    const std::set<std::string> known = Known();
    for (const std::string& key : rec.touched) EXPECT_TRUE(known.count(key)) << "unknown key \"" << key << "\"";
    const auto problems = SaveKeys::Validate(rec.contents);
    EXPECT_TRUE(problems.empty()) << SaveKeys::Describe(problems);
    // The play reached the parts whose keys came late to the table.
    for (const char* key : {"ItemSaleTime", "AdButtonTime", "BGMVol", "Sound", "Sinin"})
        EXPECT_TRUE(rec.touched.count(key)) << key << " was never stored: the bot missed its part";
    EXPECT_TRUE(rec.touched.count(Leaderboard::StoreKey(LeaderboardIds::BestProgress))) << "nothing ranked";
}

// Keys named in the code where play may not reach them (a read of a key nobody wrote, a branch
// the bot skipped): every literal key handed to the store is in the table, and every literal
// prefix ("PlayerPower" + n) names an indexed family of it.
TEST(StoredKeysSourceTest, EveryKeyNamedInTheCodeIsKnown) {
    const std::set<std::string> known = Known();
    const std::filesystem::path src = std::filesystem::path(VADEREZ_TEST_DIR) / ".." / "src";
    // Key("ItemBox_ItemID", n) always names a family; the other calls name a key unless the
    // literal is followed by "+ n".
    struct Call {
        const char* text;
        bool family;
    };
    const Call calls[] = {{"Prefs::GetInt(", false},
                          {"Prefs::GetFloat(", false},
                          {"Prefs::GetString(", false},
                          {"Prefs::SetInt(", false},
                          {"Prefs::SetFloat(", false},
                          {"Prefs::SetString(", false},
                          {"Prefs::HasKey(", false},
                          {"Prefs::DeleteKey(", false},
                          {"Prefs::Get(", false},
                          {"StoredTime::SecondsSince(", false},
                          {"StoredTime::StoreNow(", false},
                          {"CoolDownOver(", false},
                          {" Key(", true},
                          {"(Key(", true}};
    int found = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(src)) {
        const std::string ext = f.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(f.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        // The typed accessors name their key: Keys::PlayerHP, Keys::HaveItem[slot] (a family).
        for (size_t at = s.find("Keys::"); at != std::string::npos; at = s.find("Keys::", at + 1)) {
            if (at > 0 && (std::isalnum(static_cast<unsigned char>(s[at - 1])) || s[at - 1] == '_')) continue;
            size_t end = at + 6;
            while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '_')) ++end;
            const std::string key = s.substr(at + 6, end - at - 6);
            // The accessor templates themselves (a function taking any date-time key).
            if (key.empty() || key == "Key" || key == "KeyList") continue;
            const bool family = end < s.size() && s[end] == '[';
            bool ok = !family && known.count(key) > 0;
            for (const std::string& k : known) {
                if (!family || k.size() <= key.size() || k.compare(0, key.size(), key) != 0) continue;
                ok = ok || k.substr(key.size()).find_first_not_of("0123456789") == std::string::npos;
            }
            ++found;
            EXPECT_TRUE(ok) << f.path().filename().string() << ": Keys::" << key << (family ? "[n]" : "")
                            << " is not in the table";
        }
        for (const Call& call : calls) {
            for (size_t at = s.find(call.text); at != std::string::npos; at = s.find(call.text, at + 1)) {
                size_t i = at + std::strlen(call.text);
                while (i < s.size() && s[i] == ' ') ++i;
                if (i >= s.size() || s[i] != '"') continue;
                const size_t end = s.find('"', i + 1);
                if (end == std::string::npos) continue;
                const std::string key = s.substr(i + 1, end - i - 1);
                size_t after = end + 1;
                while (after < s.size() && s[after] == ' ') ++after;
                const bool prefix = call.family || (after < s.size() && s[after] == '+');
                bool ok = known.count(key) > 0;
                if (prefix) {
                    ok = false;
                    for (const std::string& k : known) {
                        if (k.size() <= key.size() || k.compare(0, key.size(), key) != 0) continue;
                        const std::string rest = k.substr(key.size());
                        ok = ok || rest.find_first_not_of("0123456789") == std::string::npos;
                    }
                }
                ++found;
                EXPECT_TRUE(ok) << f.path().filename().string() << ": \"" << key << "\"" << (prefix ? " + n" : "")
                                << " is not in the table";
            }
        }
    }
    EXPECT_GT(found, 50) << "the scan found no keys: the call patterns no longer match the code";
}

// The leaderboards are stored text like the other keys: what Submit writes passes, damage does not.
TEST(StoredKeysBoardTest, BoardFormIsChecked) {
    const std::string key = Leaderboard::StoreKey(LeaderboardIds::BestProgress);
    struct Case {
        std::string text;
        bool valid;
    };
    std::string eleven;
    for (int n = 0; n < 11; ++n) eleven += std::to_string(100 - n) + ",2026/12/24 10:00:00;";
    const Case cases[] = {
        {"12,2026/12/24 10:00:00;", true},
        {"40,2026/12/24 10:00:00;12,2026/12/20 09:30:00;", true},
        {"2147483647,9999/12/31 23:59:59;", true},
        {"", false},
        {"12,2026/12/24 10:00:00", false},  // no closing ';'
        {"0,2026/12/24 10:00:00;", false},  // not a score
        {"-3,2026/12/24 10:00:00;", false},
        {"012,2026/12/24 10:00:00;", false},
        {"2147483648,2026/12/24 10:00:00;", false},
        {"12,2026/02/30 10:00:00;", false},  // no such day
        {"12;", false},
        {"12,2026/12/24 10:00:00;;", false},
        {eleven, false},
    };
    for (const Case& c : cases) {
        Prefs::Value v;
        v.type = Prefs::Type::String;
        v.s = c.text;
        EXPECT_EQ(SaveKeys::Validate({{key, v}}).empty(), c.valid) << "\"" << c.text << "\"";
    }
    Prefs::Value n;
    n.i = 12;
    EXPECT_FALSE(SaveKeys::Validate({{key, n}}).empty()) << "an int where the board's text belongs";
    // A board of an id the game does not use is no key of ours.
    Prefs::Value junk;
    junk.type = Prefs::Type::String;
    junk.s = "x";
    EXPECT_TRUE(SaveKeys::Validate({{"Leaderboard_someone_else", junk}}).empty());
}

// A save the check admits may hold a counter at its very limit; the writers that add to it must
// stop there, or the game itself makes its own save one the next start refuses.
TEST_F(StoredKeysTest, CountersAtTheirLimitStayThere) {
    struct Case {
        const char* what;
        const char* key;
        int start;
        std::function<void()> act;
    };
    DebugScript debug;
    AdMoviewWindow shop;
    const Case cases[] = {
        {"debug ability points", "AbirtyPoints", SaveKeys::kMaxAbirtyPoints - 3, [&] { debug.GetAbirtyPoint(); }},
        {"debug grow points", "GrowPoints", INT_MAX - 50, [&] { debug.GetGropPoint(); }},
        {"video reward", "SpecialPoints", INT_MAX - 1, [&] { shop.GetReword(); }},
        {"login bonus", "ParkGatyaTcikets", SaveKeys::kMaxCount, [] { EnterHome(4.0); }},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Scenes::RegisterAll();
        Prefs::UseBackend(std::make_unique<RecordingBackend>(rec), {});
        StoreCharacter();
        Prefs::SetInt(c.key, c.start);
        c.act();
        Prefs::Commit();
        SceneManager::Unload();
        const std::map<std::string, Prefs::Value> one = {{c.key, rec.contents[c.key]}};
        EXPECT_TRUE(SaveKeys::Validate(one).empty()) << c.what << ": " << SaveKeys::Describe(SaveKeys::Validate(one));
        EXPECT_GE(Prefs::GetInt(c.key), c.start) << c.what << " took points away";
    }
}
