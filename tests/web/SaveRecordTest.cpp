// The browser's save record: what a commit writes must read back exactly, and a record that
// is damaged in any way must be refused whole rather than half loaded.
#include <gtest/gtest.h>

#include "frontends/web/SaveRecord.h"
#include "platform/Recording.h"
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

// The record names how much of the save's history it commits; a damaged link refuses the record
// like any other damaged line.
TEST(SaveRecord, TheHistoryLinkReadsBackAndIsChecked) {
    const std::map<std::string, Prefs::Value> values{{"AreaID", Int(3)}};
    const SaveRecord::HistoryLink link{2, 3, 4096, 0xdeadbeef, 135168};
    std::map<std::string, Prefs::Value> out;
    SaveRecord::HistoryLink back;
    std::string error;
    ASSERT_TRUE(SaveRecord::Decode(SaveRecord::Encode(values, &link), out, error, false, &back)) << error;
    EXPECT_EQ(out, values);
    EXPECT_EQ(back.generation, 2);
    EXPECT_EQ(back.chunks, 3);
    EXPECT_EQ(back.lastBytes, 4096);
    EXPECT_EQ(back.lastCrc, 0xdeadbeefu);
    EXPECT_EQ(back.totalBytes, 135168);
    // A record from before histories links none.
    ASSERT_TRUE(SaveRecord::Decode(SaveRecord::Encode(values), out, error, false, &back)) << error;
    EXPECT_EQ(back.chunks, 0);
    EXPECT_EQ(back.totalBytes, 0);
    const std::string head = "vaderez-save 1\ni\tA\t1\n";
    for (const std::string& bad : {head + "h\t0\t1\t10\tdeadbeef\n" + "end\t1\n",  // a field missing
                                   head + "h\t0\t1\t10\tdeadbeez\t10\nend\t1\n",  // not hex
                                   head + "h\t0\t0\t0\t00000000\t10\nend\t1\n",  // bytes in no chunk
                                   head + "h\t0\t1\t20\t00000000\t10\nend\t1\n",  // more in the last than in all
                                   head + "h\t0\t1\t1\t00000000\t1\nh\t0\t1\t1\t00000000\t1\nend\t1\n"}) {
        EXPECT_FALSE(SaveRecord::Decode(bad, out, error, false, &back)) << bad;
        EXPECT_NE(error.find("history link"), std::string::npos) << error;
    }
}

// An exported save brings its history back only when it is whole and leads to the record's
// values; the save itself is taken either way, and exports from before histories still are.
TEST(SaveRecord, AnImportKeepsAHistoryThatLeadsToItsValues) {
    const std::map<std::string, Prefs::Value> values{{"AreaID", Int(3)}, {"Name", Text("Rin")}};
    const std::string recording = Recording::FrameLine("vaderez-recording 1") +
                                  Recording::FrameLine("session version=x seed=1 start=new") +
                                  Recording::FrameLine("start") + Recording::FrameLine("@5 tap door");
    const std::string file = SaveRecord::ExportFile(values, recording);
    std::string edited = file;
    edited.replace(edited.find("\t3\n"), 3, "\t4\n");
    struct Case {
        const char* what;
        std::string file;
        bool history;
        const char* note;  // a word of the note ("" when none)
    } cases[] = {
        {"the export as it was", file, true, ""},
        {"an export from before histories", SaveRecord::Encode(values), false, ""},
        {"an edited value", edited, false, "edited"},
        {"a history cut short", file.substr(0, file.size() - 3), false, "damaged"},
        {"a history that is not one", SaveRecord::Encode(values) + "history\t0000000000000000\nnot a recording\n", false,
         "damaged"},
    };
    for (const Case& c : cases) {
        SaveRecord::Import in;
        std::string error;
        ASSERT_TRUE(SaveRecord::ReadImport(c.file, false, in, error)) << c.what << ": " << error;
        EXPECT_EQ(in.values.at("Name").s, "Rin") << c.what;
        EXPECT_EQ(in.recording == recording, c.history) << c.what;
        EXPECT_EQ(in.recording.empty(), !c.history) << c.what;
        EXPECT_NE(in.note.find(c.note), std::string::npos) << c.what << ": " << in.note;
        EXPECT_EQ(in.note.empty(), *c.note == '\0') << c.what << ": " << in.note;
    }
    // A record damaged before its history refuses the file.
    SaveRecord::Import in;
    std::string error;
    EXPECT_FALSE(SaveRecord::ReadImport("vaderez-save 1\ni\tA\t1\nhistory\t00\n", false, in, error));
    EXPECT_FALSE(error.empty());
}
