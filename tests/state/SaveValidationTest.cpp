// Hostile saves: a stored value of the wrong type or outside its range refuses the file
// (left byte for byte as it was, the key named), and --repair mends exactly those keys after
// keeping a dated copy.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/SaveFiles.h"
#include "app/App.h"
#include "app/Options.h"
#include "app/TextCommands.h"
#include "data/ParkDataGenerate.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "rules/PlayerStats.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/ParkState.h"
#include "state/SaveData.h"
#include "state/SaveKeys.h"

namespace fs = std::filesystem;

namespace {

// Collects the known keys present in the current store, in the form Validate takes. An absent key
// gets no entry, so it can't be mistaken for a stored 0.
std::map<std::string, Prefs::Value> Snapshot() {
    std::map<std::string, Prefs::Value> out;
    for (const std::string& k : SaveKeys::AllKeys())
        if (auto v = Prefs::Get(k)) out[k] = *v;
    return out;
}

// Works on a real database file, since the tests compare its bytes and its neighbours in the
// directory. The directory name holds the process id and the test name, so test runs side by side
// don't share files.
class SaveValidation : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vaderez-validate-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "save.db").string();
        AudioSystem::Install(std::make_unique<RecordingAudio>());
        Engine::Reset();
    }
    void TearDown() override {
        // The app is shut down and the store moved to memory before the directory goes, so no open
        // database is left on deleted files.
        ShutDownApp();
        Prefs::UseMemory();
        Engine::Reset();
        fs::remove_all(dir_);
    }
    // A save holding a played character plus the given entries.
    void MakeSave(const std::map<std::string, Prefs::Value>& entries) {
        std::string error;
        ASSERT_TRUE(Prefs::Open(path_, error)) << error;
        GlobalParam = GlobalParamState{};
        // The defaults of a new game go in first and the given entries last, so an entry replaces
        // a default with the same key, even by a value of another type: Text("12") turns
        // PlayerLevel from int 3 into a string.
        GetState::GameDataInstance();
        Prefs::SetInt("PlayerDataInstance", 1);
        Prefs::SetInt("PlayerLevel", 3);
        Prefs::SetString("HaveItem0", "50:7:");
        for (const auto& [k, v] : entries) {
            if (v.type == Prefs::Type::Int) Prefs::SetInt(k, v.i);
            if (v.type == Prefs::Type::Float) Prefs::SetFloat(k, v.f);
            if (v.type == Prefs::Type::String) Prefs::SetString(k, v.s);
        }
        // The file has to be closed before a test reads its bytes or changes it through SQLite;
        // switching to memory then keeps later Prefs calls away from it.
        Prefs::Close();
        Prefs::UseMemory();
    }
    // Returns false with the message in error when the save is refused. After true the store is
    // open on the file, and the caller has to call ShutDownApp before it looks at the files or
    // starts again.
    bool Start(bool repair, std::string& error) {
        Options opt;
        opt.savePath = path_;
        opt.repair = repair;
        opt.seedGiven = true;
        opt.lang = "en";
        opt.scene = "Main";
        return SetUpApp(opt, error);
    }
    std::vector<std::string> Beside() { return FileNames(dir_); }
    fs::path dir_;
    std::string path_;
};

// One bad save and the outcome it must have, both refused and repaired. stored may hold several
// keys when the problem lies between them, and named is then the one the repair changes.
struct Hostile {
    const char* what;
    std::map<std::string, Prefs::Value> stored;
    const char* named;  // key the message must name
    const char* expected;  // part of what the message says the key may hold
    // After --repair: the key's value, or nullopt when it is removed.
    std::optional<Prefs::Value> repaired;
};

// A removed key reads as 0, which suits a level but not an equip slot, where 0 points at
// ParkData0; those rows expect -1, and the name and the volume go back to a new game's default.
// Several rows sit one step past a limit: 11 for 0-10, 31 for 0-30, 50 for -1-49 and 17 letters
// for 16.
const Hostile kHostile[] = {
    {"area far below the table", {{"AreaID", Int(-2000000)}}, "AreaID", "an int 0-5", std::nullopt},
    {"area past the table", {{"AreaID", Int(99)}}, "AreaID", "an int 0-5", std::nullopt},
    {"level at INT_MIN", {{"PlayerLevel", Int(INT_MIN)}}, "PlayerLevel", "an int 0-1000000", std::nullopt},
    {"perk with an impossible amount", {{"ParkData4", Text("0:0:5:2147483647:-1:0:")}}, "ParkData4", "perk record", std::nullopt},
    {"perk whose effect is not its kind", {{"ParkData4", Text("0:5:6:12:-1:0:")}}, "ParkData4", "perk record", std::nullopt},
    {"power upgrade past its limit", {{"PlayerPower1", Int(1 << 30)}}, "PlayerPower1", "an int 0-25", std::nullopt},
    {"carried slots bought past ten", {{"PlayerPower3", Int(11)}}, "PlayerPower3", "an int 0-10", std::nullopt},
    {"negative grow points", {{"GrowPoints", Int(-5)}}, "GrowPoints", "an int 0-2147483647", std::nullopt},
    {"room past the boss room", {{"AreaID", Int(0)}, {"NowRoomID", Int(31)}}, "NowRoomID", "a room 0-30 of area 0", std::nullopt},
    {"string where an int is kept", {{"PlayerLevel", Text("12")}}, "PlayerLevel", "an int", std::nullopt},
    {"int where a carried item is kept", {{"HaveItem2", Int(7)}}, "HaveItem2", "a carried item", std::nullopt},
    {"carried item of no table row", {{"HaveItem2", Text("117:1:")}}, "HaveItem2", "a carried item", std::nullopt},
    {"carried item without its colon", {{"HaveItem2", Text("7:1")}}, "HaveItem2", "a carried item", std::nullopt},
    {"perk equipped twice",
     {{"ParkData0", Text("0:38:38:12:-1:0:")}, {"EquipPark0", Int(0)}, {"EquipPark2", Int(0)}},
     "EquipPark2",
     "not equipped in another slot",
     Int(-1)},
    {"equip slot past the store", {{"EquipPark1", Int(50)}}, "EquipPark1", "an int -1-49", Int(-1)},
    {"volume not a number", {{"BGMVol", Float(std::nanf(""))}}, "BGMVol", "a float 0-100", Float(90.0f)},
    {"equipment slot past the grid", {{"MainWeaponID", Int(30)}}, "MainWeaponID", "an int -1-29", Int(-1)},
    {"name too long", {{"PlayerName", Text("ABCDEFGHIJKLMNOPQ")}}, "PlayerName", "at most 16", Text("Ziredudar")},
    {"sound switch of another word", {{"Sound", Text("Loud")}}, "Sound", "\"On\" or \"Off\"", std::nullopt},
    {"sale time past the parser's numbers",
     {{"ItemSaleTime", Text("99999999999/01/01 00:00:00")}},
     "ItemSaleTime",
     "a date and time",
     std::nullopt},
    {"sale time on no day of the calendar",
     {{"ItemSaleTime", Text("2026/02/30 10:00:00")}},
     "ItemSaleTime",
     "a date and time",
     std::nullopt},
    {"login time that is no number", {{"GetLoginBunasTime", Text("12a")}}, "GetLoginBunasTime", "clock ticks", std::nullopt},
};

// Each row runs the same path: refused without repair, then repaired, then opened once more as it
// is. The first start must change nothing, so the same file serves for the second.
TEST_F(SaveValidation, HostileValuesRefuseTheFileUntouchedAndRepairMendsOnlyThem) {
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.what);
        // SetUp runs once for the whole table, so the directory is emptied here; a copy left by an
        // earlier row could otherwise be found below in place of this row's.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        MakeSave(h.stored);
        const std::string before = ReadFile(path_);
        const auto filesBefore = Beside();

        std::string error;
        EXPECT_FALSE(Start(false, error));
        EXPECT_NE(error.find("key \"" + std::string(h.named) + "\""), std::string::npos) << error;
        EXPECT_NE(error.find(h.expected), std::string::npos) << error;
        EXPECT_NE(error.find("--repair"), std::string::npos) << error;
        EXPECT_EQ(ReadFile(path_), before);
        EXPECT_EQ(Beside(), filesBefore);

        error.clear();
        ASSERT_TRUE(Start(true, error)) << error;
        auto v = Prefs::Get(h.named);
        if (h.repaired) {
            ASSERT_TRUE(v.has_value());
            EXPECT_TRUE(*v == *h.repaired) << "holds " << v->i << " / " << v->f << " / " << v->s;
        } else {
            EXPECT_FALSE(v.has_value());
        }
        // Only the offending keys change; the rest of the character stays.
        EXPECT_EQ(Prefs::GetString("HaveItem0"), "50:7:");
        // Two conditions are compared: the level is still 3 exactly when PlayerLevel is not the
        // bad key. In the PlayerLevel rows the key is gone, the default -1 is read, and both sides
        // are false.
        EXPECT_EQ(Prefs::GetInt("PlayerLevel", -1) == 3, std::string(h.named) != "PlayerLevel");
        EXPECT_TRUE(SaveKeys::Validate(Snapshot()).empty());
        ShutDownApp();

        // The copy kept beside the file is the file as it was.
        std::string copy;
        // The copy is found by the fixed middle part of its name. A "-wal" companion of SQLite
        // could match too and is passed over.
        for (const std::string& name : Beside())
            if (name.find(".before-repair-") != std::string::npos && name.find("-wal") == std::string::npos)
                copy = (dir_ / name).string();
        ASSERT_FALSE(copy.empty());
        EXPECT_EQ(ReadFile(copy), before);
        // And the mended file opens without --repair.
        EXPECT_TRUE(Start(false, error)) << error;
        ShutDownApp();
    }
}

// A refused LIFE or stamina read as absent would be 0: the next run would end at once. The
// repair gives both their maxima from the stored statistics (level 3, vitality 30: LIFE
// 3*3 + 30+80 = 119, stamina 30/2 + 85 = 100) and says so.
TEST_F(SaveValidation, RepairedLifeAndStaminaAreTheirMaximaAndTheRunGoesOn) {
    struct Case {
        const char* key;
        Prefs::Value stored;
        int repaired;
    };
    // Three ways to be refused: wrong type, below 0 and far too large. Each must give the maximum
    // and not the nearest bound, so -5 becomes 119 and not 0.
    const Case cases[] = {
        {"PlayerHP", Text("12"), 119},        {"PlayerHP", Int(-5), 119},        {"PlayerHP", Int(INT_MAX), 119},
        {"PlayerHangryNum", Text("12"), 100}, {"PlayerHangryNum", Int(-5), 100}, {"PlayerHangryNum", Int(INT_MAX), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored.i) + c.stored.s);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::map<std::string, Prefs::Value> stored = {{"PlayerHP", Int(40)}, {"PlayerHangryNum", Int(60)}};
        stored[c.key] = c.stored;
        MakeSave(stored);
        std::string error;
        ASSERT_TRUE(Start(true, error)) << error;
        EXPECT_EQ(Prefs::GetInt(c.key), c.repaired);
        TextCommands::AdvanceSeconds(5);
        EXPECT_GT(GlobalParam.PlayerHP, 0);
        EXPECT_NE(GlobalParam.nowStep, STEP::GAMEOVER);
        EXPECT_EQ(SceneManager::CurrentName(), "Main");
        ShutDownApp();
    }
    // The listing says which value each key got.
    Prefs::UseMemory();
    // Level 3 and the 30 in PlayerBaseAbirtyPoints3 are the inputs behind 119 and 100; GlobalParam
    // is blank, so the maxima must come from the store.
    GlobalParam = GlobalParamState{};
    Prefs::SetInt("PlayerLevel", 3);
    Prefs::SetInt("PlayerBaseAbirtyPoints3", 30);
    Prefs::SetInt("PlayerHP", -5);
    Prefs::SetString("PlayerHangryNum", "x");
    Prefs::SetInt("AreaID", 99);
    Prefs::SetInt("MainWeaponID", 77);
    // Repair gets the way to work out the maxima as an argument. The order of its lines counts in
    // the comparison: it follows the sorted keys, with "PlayerHP" ahead of "PlayerHangryNum"
    // because capitals sort before small letters, and not the order of the Set calls above.
    const std::vector<std::string> said = SaveKeys::Repair(SaveKeys::Validate(Snapshot()), GetState::StoredVitalMaxima);
    const std::vector<std::string> expected = {
        "\"AreaID\" (99 (int)) removed (it now reads as 0)",
        "\"MainWeaponID\" (77 (int)) reset to -1 (int)",
        "\"PlayerHP\" (-5 (int)) set to 119 (int), the maximum LIFE",
        "\"PlayerHangryNum\" (\"x\" (string)) set to 100 (int), the maximum stamina",
    };
    EXPECT_EQ(said, expected);
    EXPECT_EQ(GlobalParam.PlayerMaxHP, 0) << "the repair leaves GlobalParam as it found it";
    EXPECT_TRUE(SaveKeys::Validate(Snapshot()).empty());
}

// Changes the file directly, to make rows that the typed setters of Prefs don't produce. The store
// must be closed at that time, as MakeSave leaves it.
void Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// One row no value can be read from, in a file SQLite finds sound: refused with the row named,
// and --repair mends it like a refused value (or drops it when no key of ours).
TEST_F(SaveValidation, ADamagedRowIsNamedAndRepairMendsItAlone) {
    struct Case {
        const char* what;
        const char* sql;
        const char* key;  // as the message quotes it
        const char* said;
        std::optional<Prefs::Value> repaired;
    };
    // A damaged row of a known key ends as a refused value would: PlayerHP at its maximum and not
    // at the 40 stored before, BGMVol at 90. 4294967296 is 2^32, so cut to 32 bits it would pass
    // as a level of 0; it has to be named, not shortened.
    const Case cases[] = {
        {"integer wider than 32 bits", "UPDATE prefs SET ival = 4294967296 WHERE key = 'PlayerLevel'", "PlayerLevel",
         "an int row holding 4294967296, wider than 32 bits", std::nullopt},
        {"text in an integer row", "UPDATE prefs SET ival = 'abc' WHERE key = 'PlayerHP'", "PlayerHP",
         "an int row holding text where its integer belongs", Int(119)},
        {"binary data in a string row", "UPDATE prefs SET sval = X'6100' WHERE key = 'PlayerName'", "PlayerName",
         "a string row holding binary data where its text belongs", Text("Ziredudar")},
        {"float bits past 32", "UPDATE prefs SET ival = -1 WHERE key = 'BGMVol'", "BGMVol",
         "a float row whose bits -1 are no 32-bit pattern", Float(90.0f)},
        {"unknown type code on a key the game never reads", "INSERT INTO prefs VALUES('SomeLaterSetting', 9, 1, NULL, NULL)",
         "SomeLaterSetting", "an unknown type code 9", std::nullopt},
        {"key stored as binary data", "INSERT INTO prefs VALUES(X'4869', 0, 1, NULL, NULL)", "Hi",
         "a key stored as binary data", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // PlayerHP and BGMVol are given so that the UPDATE statements find a row; an UPDATE that
        // matches none succeeds and changes nothing.
        MakeSave({{"PlayerHP", Int(40)}, {"BGMVol", Float(50.0f)}});
        Sql(path_, c.sql);
        // Read after the SQL has run, since the kept copy has to match the file with the bad row
        // in it.
        const std::string before = ReadFile(path_);
        const auto filesBefore = Beside();

        std::string error;
        EXPECT_FALSE(Start(false, error));
        EXPECT_NE(error.find("key \"" + std::string(c.key) + "\" holds " + c.said), std::string::npos) << error;
        EXPECT_NE(error.find("--repair"), std::string::npos) << error;
        EXPECT_EQ(error.find("damaged"), std::string::npos) << error;
        EXPECT_EQ(ReadFile(path_), before);
        EXPECT_EQ(Beside(), filesBefore);

        ASSERT_TRUE(Start(true, error)) << error;
        auto v = Prefs::Get(c.key);
        EXPECT_EQ(v.has_value(), c.repaired.has_value());
        if (v && c.repaired) {
            EXPECT_TRUE(*v == *c.repaired) << v->i << " / " << v->f << " / " << v->s;
        }
        EXPECT_EQ(Prefs::GetString("HaveItem0"), "50:7:");
        ShutDownApp();
        std::string copy;
        for (const std::string& name : Beside())
            if (name.find(".before-repair-") != std::string::npos) copy = (dir_ / name).string();
        ASSERT_FALSE(copy.empty());
        EXPECT_EQ(ReadFile(copy), before);
        // The row is gone from the file, which now opens as it is.
        EXPECT_TRUE(Start(false, error)) << error;
        ShutDownApp();
    }
}

TEST_F(SaveValidation, MessagesQuoteKeysAndValuesSafely) {
    // The name mixes a byte that is not valid UTF-8, a control character and a quote. The quote
    // after \x01 also ends that escape: c and d are hex digits and would otherwise be read as part
    // of it.
    MakeSave({{"PlayerName", Text("ab\xff\x01\"cd")}});
    std::string error;
    ASSERT_FALSE(Start(false, error));
    EXPECT_NE(error.find("\"ab\\xff\\x01\\\"cd\""), std::string::npos) << error;
    // Every line of the message is valid UTF-8 without control characters.
    std::istringstream lines(error);
    // The message is split first because a newline is itself a control character; a count below 0
    // marks a line that breaks the rule.
    for (std::string line; std::getline(lines, line);) EXPECT_GE(Prefs::Utf8Chars(line), 0) << line;
}

TEST_F(SaveValidation, UnknownKeysAndValuesAtTheEdgesOfEveryRangeAreAccepted) {
    // Keys of other versions, indexes past a list and presence keys of any type are no concern.
    std::map<std::string, Prefs::Value> stored = {
        {"SomeLaterSetting", Text("\xff")}, {"HaveItem30", Int(-9)}, {"HaveItem07", Int(1)}, {"ItemResipi3", Text("x")}};
    EXPECT_TRUE(SaveKeys::Validate(stored).empty());
    // Each edge value is checked alone in the map, so a rule that ties one key to another, such as
    // a room to its area, meets an absent partner.
    for (const std::string& key : SaveKeys::AllKeys()) {
        for (const Prefs::Value& v : SaveKeys::EdgeValues(key)) {
            const auto problems = SaveKeys::Validate({{key, v}});
            EXPECT_TRUE(problems.empty()) << key << ": " << SaveKeys::Describe(problems);
        }
    }
}

TEST_F(SaveValidation, WhatTheGameWritesPassesItsOwnCheck) {
    Prefs::UseMemory();
    GlobalParam = GlobalParamState{};
    GetState::GameDataInstance();
    GlobalParam.areaID = 4;
    GlobalParam.nowRoomID = 90;
    GlobalParam.maxRoomID = 90;
    GlobalParam.playerLevel = 12;
    GlobalParam.maxHaveItemNum = 30;
    GlobalParam.maxItemBoxNum = 20;
    GetState::GetItem(116, 40);
    GetState::GetItem(1, 1);
    GlobalParam.itemBoxData[19][0] = 90;
    GlobalParam.itemBoxData[19][1] = 0;
    GlobalParam.bloodStateFlg = true;
    GlobalParam.bloodRecoverPar = 105;
    // The calls follow each other without a reset, so what the run, the stash, the clear and the
    // death leave behind ends up in one store, which is then checked once as a whole.
    GetState::SaveState(SaveScope::WithRoom);
    GetState::TmpItemDataIn();
    GetState::SaveGameClearData();
    GetState::TmpItemDataOut();
    GetState::SaveResultData();
    auto problems = SaveKeys::Validate(Snapshot());
    EXPECT_TRUE(problems.empty()) << SaveKeys::Describe(problems);

    // Every perk the draw can make is a record the check accepts.
    Rand::Seed(3);
    // A fixed seed makes the 5000 draws the same on each run, so a failing record can be drawn
    // again.
    for (int n = 0; n < 5000; ++n) {
        const std::array<int, 6> perk = ParkDataGenerate::ParkGenerate();
        problems = SaveKeys::Validate({{"ParkData7", Text(GetState::ParkDataText(perk))}});
        ASSERT_TRUE(problems.empty()) << SaveKeys::Describe(problems);
    }
}

// Counters that long play can push to the top of an int stop there; the formulas on the largest
// admitted values stay exact.
TEST(SaveArithmetic, CountersSaturateAtTheirBoundsAndWideFormulasStayExact) {
    // A death in area 0 at room 10 banks the run's 32 points and the levels' points.
    struct Case {
        const char* what;
        int stored, levels, expected;
    };
    // Each case adds 32 for depth and the levels' points: 1000 + 52 = 1052, INT_MAX - 52 + 52 hits
    // the top exactly, and INT_MAX - 10 + 632 would overflow without the cap. The 32 is 2*10 +
    // ((10/5) * 20 * 30) / 100 = 20 + 12.
    const Case cases[] = {
        {"far from the top", 1000, 20, 1052},
        {"reaching the top exactly", INT_MAX - 52, 20, INT_MAX},
        {"past the top", INT_MAX - 10, 600, INT_MAX},
        {"already at the top", INT_MAX, 1, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::UseMemory();
        GlobalParam = GlobalParamState{};
        Prefs::SetInt("GrowPoints", c.stored);
        GlobalParam.areaID = 0;
        GlobalParam.maxRoomID = 10;
        GlobalParam.getGrowPoint = c.levels;
        GetState::SaveResultData();
        EXPECT_EQ(GlobalParam.tmpGrowPoints, 32);
        EXPECT_EQ(Prefs::GetInt("GrowPoints"), c.expected);
    }
    // A survival run at the deepest admitted room: 64-bit intermediates, capped at 50000.
    GlobalParam = GlobalParamState{};
    // Twice the room is already 2000000, so the cap decides the result.
    EXPECT_EQ(GetState::GetGrowPoints(5, 1000000), 50000);
    // This stays under the cap: 120 + 72000/100 = 840. The step factor is 10 here, although 60/5
    // would be 12.
    EXPECT_EQ(GetState::GetGrowPoints(5, 60), 2 * 60 + (10 * 2 * 60 * 60) / 100);
}

}  // namespace
