// The browser's save record: what a commit writes must read back exactly, and a record that
// is damaged in any way must be refused whole rather than half loaded.
#include <gtest/gtest.h>

#include "frontends/web/SaveRecord.h"
#include "../support/SaveFiles.h"

namespace {

TEST(SaveRecord, EveryValueReadsBackExactly) {
    std::map<std::string, Prefs::Value> values{
        {"AreaID", Int(3)},
        {"Min", Int(-2147483647 - 1)},
        {"Max", Int(2147483647)},
        {"Rate", Float(0.1f)},
        {"Tiny", Float(1.17549435e-38f)},
        {"Neg", Float(-1234.5678f)},
        {"Name", Text("勇者 Ålva")},
        {"Empty", Text("")},
        {"Tricky\tkey\\", Text("a\tb\nc\rd\\e\\n")},
    };
    std::map<std::string, Prefs::Value> back;
    std::string error;
    ASSERT_TRUE(SaveRecord::Decode(SaveRecord::Encode(values), back, error)) << error;
    EXPECT_EQ(back, values);
}

TEST(SaveRecord, AnEmptyStoreIsARecordToo) {
    std::map<std::string, Prefs::Value> back{{"stale", Int(1)}}, none;
    std::string error;
    ASSERT_TRUE(SaveRecord::Decode(SaveRecord::Encode(none), back, error)) << error;
    EXPECT_TRUE(back.empty());
}

TEST(SaveRecord, DamagedRecordsAreRefusedWhole) {
    const std::string head = "vaderez-save 1\n";
    struct Case {
        const char* what;
        std::string record;
    };
    const Case cases[] = {
        {"empty", ""},
        {"someone else's data", "{\"AreaID\":3}\n"},
        {"cut before the end mark", head + "i\tAreaID\t3\n"},
        {"cut inside a line", head + "i\tAreaID\t3\nend\t1"},
        {"end mark counts more entries", head + "i\tAreaID\t3\nend\t2\n"},
        {"line after the end mark", head + "end\t0\ni\tAreaID\t3\n"},
        {"key twice", head + "i\tA\t1\ni\tA\t2\nend\t2\n"},
        {"number with junk", head + "i\tA\t3x\nend\t1\n"},
        {"number out of range", head + "i\tA\t2147483648\nend\t1\n"},
        {"float not finite", head + "f\tA\tinf\nend\t1\n"},
        {"unknown type", head + "b\tA\t1\nend\t1\n"},
        {"missing field", head + "i\tA\nend\t1\n"},
        {"bad escape", head + "s\tA\tx\\q\nend\t1\n"},
        {"empty key", head + "i\t\t1\nend\t1\n"},
    };
    for (const auto& c : cases) {
        std::map<std::string, Prefs::Value> out{{"kept", Int(7)}};
        std::string error;
        EXPECT_FALSE(SaveRecord::Decode(c.record, out, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // Nothing of a refused record reaches the caller.
        EXPECT_EQ(out.size(), 1u) << c.what;
    }
}

TEST(SaveRecord, ACommitAppliesDeletionsAndAClearInOrder) {
    std::map<std::string, Prefs::Value> values{{"a", Int(1)}, {"b", Int(2)}};
    Prefs::Batch del;
    del.changes.push_back(Prefs::Change{"a", std::nullopt});
    del.changes.push_back(Prefs::Change{"c", Text("new")});
    SaveRecord::Apply(values, del);
    EXPECT_EQ(values, (std::map<std::string, Prefs::Value>{{"b", Int(2)}, {"c", Text("new")}}));

    // DeleteAll then writes in the same frame: only the writes remain.
    Prefs::Batch clear;
    clear.clearAll = true;
    clear.changes.push_back(Prefs::Change{"d", Float(0.5f)});
    SaveRecord::Apply(values, clear);
    EXPECT_EQ(values, (std::map<std::string, Prefs::Value>{{"d", Float(0.5f)}}));
}

}  // namespace

namespace {

// Whatever a damaged storage holds, reading it either fails cleanly or yields a store that
// writes back to the same record: cut, flipped and spliced versions of a real record.
TEST(SaveRecord, MangledRecordsNeverHalfLoad) {
    std::map<std::string, Prefs::Value> values{
        {"AreaID", Int(2)}, {"Rate", Float(0.25f)}, {"Name", Text("名前\tx")}, {"NowRoomID", Int(14)}};
    const std::string good = SaveRecord::Encode(values);
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    const char alphabet[] = "\t\n\\0123456789-.eifsndx";
    for (int round = 0; round < 3000; ++round) {
        std::string r = good;
        int edits = 1 + static_cast<int>(next() % 3);
        for (int e = 0; e < edits && !r.empty(); ++e) {
            size_t at = next() % r.size();
            switch (next() % 3) {
                case 0: r.resize(at); break;
                case 1: r[at] = alphabet[next() % (sizeof alphabet - 1)]; break;
                default: r.erase(at, 1 + next() % 4); break;
            }
        }
        std::map<std::string, Prefs::Value> out;
        std::string error;
        if (!SaveRecord::Decode(r, out, error)) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        std::map<std::string, Prefs::Value> again;
        ASSERT_TRUE(SaveRecord::Decode(SaveRecord::Encode(out), again, error)) << error;
        EXPECT_EQ(again, out);
    }
}

}  // namespace

// An imported save file is checked as an opened save is: readable, and every value usable.
TEST(SaveRecord, AnImportIsCheckedLikeAnOpenedSave) {
    const std::string good = SaveRecord::Encode({{"AreaID", Int(3)}, {"Name", Text("Rin")}});
    const std::string unusable = SaveRecord::Encode({{"AreaID", Int(-5)}});
    struct Case {
        const char* what;
        std::string record;
        const char* names;  // nullptr: accepted; else a word the error must hold
        const char* namesJa;
    } cases[] = {
        {"a save of this game", good, nullptr, nullptr},
        {"cut short", good.substr(0, good.size() - 4), "cut short", "切れて"},
        {"another file", "PK\x03\x04 not a save\n", "not a Vaderez save", "Vaderez"},
        {"a value out of range", unusable, "AreaID", "AreaID"},
    };
    for (const Case& c : cases)
        for (bool ja : {false, true}) {
            std::string error;
            const bool ok = SaveRecord::CheckImport(c.record, ja, error);
            EXPECT_EQ(ok, c.names == nullptr) << c.what << " " << error;
            if (c.names) {
                EXPECT_NE(error.find(ja ? c.namesJa : c.names), std::string::npos) << c.what << ": " << error;
            }
        }
}
