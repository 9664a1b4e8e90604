// Recordings: the format, record -> replay -> verify through the text front-end in-process, what
// a changed, cut or foreign recording does, and the save's own history.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "../support/SaveFiles.h"
#include "app/App.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "frontends/text/LoopBot.h"
#include "frontends/text/TextFrontend.h"
#include "platform/Ads.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Leaderboard.h"
#include "platform/Recording.h"
#include "platform/Version.h"
#include "platform/ui/Widgets.h"

namespace {
namespace fs = std::filesystem;

// Strings and stored values must survive the trip into a recording's text and back. The samples
// hold what the format itself uses (spaces, line breaks, tabs, `=`, `%`) as well as bytes above
// 127, an empty string and an embedded NUL.
TEST(RecordingFormat, WordsAndValuesReadBackExactly) {
    // The last sample gives its length, 3 + 1 + 4 = 8, because building the string from the
    // literal alone would stop at the NUL and test only "nul".
    for (const std::string& raw : std::vector<std::string>{"", "plain", "two words", "a=b%c~", "line\nbreak\ttab",
                                                           "\xe3\x81\x82 kana", std::string("nul\0byte", 8)}) {
        const std::string w = Recording::Escape(raw);
        // Words in an entry are split at spaces, entries end at a line break, and a checkpoint
        // word is split at its first `=`. If any of these stayed in an escaped word, it would be
        // read back as two.
        EXPECT_EQ(w.find_first_of(" \n\t="), std::string::npos) << w;
        std::string back;
        ASSERT_TRUE(Recording::Unescape(w, back)) << w;
        EXPECT_EQ(back, raw);
    }
    // An escape with no digits, with one digit, or with characters that are not hex digits must be
    // refused and not read as plain text.
    for (const char* bad : {"%", "%4", "%zz"}) {
        std::string out;
        EXPECT_FALSE(Recording::Unescape(bad, out)) << bad;
    }
    Prefs::Value i, f, s;
    i.i = -7;
    f.type = Prefs::Type::Float;
    // Minus zero equals plus zero in a float comparison, so the check below compares the encoded
    // texts, where a lost sign can show.
    f.f = -0.0f;
    s.type = Prefs::Type::String;
    s.s = "x y=z";
    // A null pointer stands for a key that is absent. It has an encoding of its own, since a
    // recording must also be able to say that a key went away.
    for (const Prefs::Value* v : std::vector<const Prefs::Value*>{&i, &f, &s, nullptr}) {
        // Starts as true, so that the null case passes only if DecodeValue really clears it.
        bool present = true;
        Prefs::Value back;
        ASSERT_TRUE(Recording::DecodeValue(Recording::EncodeValue(v), present, back));
        EXPECT_EQ(present, v != nullptr);
        if (v) {
            EXPECT_EQ(Recording::EncodeValue(&back), Recording::EncodeValue(v));
        }
    }
}

// Fixed values are needed here. The other tests build their lines with Recording::FrameLine
// itself, so they would go on passing with any check sum that agrees with itself, while recordings
// already written would stop loading.
TEST(RecordingFormat, LineChecksAreZlibsCrc32) {
    const std::pair<std::string, uint32_t> cases[] = {
        {"", 0x00000000u},
        {"a", 0xe8b7be43u},
        {"123456789", 0xcbf43926u},  // the standard check value
        {"The quick brown fox jumps over the lazy dog", 0x414fa339u},
    };
    for (const auto& [bytes, crc] : cases) EXPECT_EQ(Recording::Crc32(bytes), crc) << bytes;
}

// A store digest tells apart stores that differ in any stored bit (a float's sign, a type with the
// same bits, a key), and nothing digested before shows through.
TEST(RecordingFormat, AStoreDigestDependsOnlyOnTheStore) {
    using Store = std::map<std::string, Prefs::Value>;
    auto val = [](Prefs::Type t, int i, float f, const char* s) {
        Prefs::Value v;
        v.type = t;
        v.i = i;
        v.f = f;
        v.s = s;
        return v;
    };
    const auto I = Prefs::Type::Int, F = Prefs::Type::Float, S = Prefs::Type::String;
    const Store base = {{"A", val(I, 1, 0, "")}, {"M", val(F, 0, 0.0f, "")}, {"Z", val(S, 0, 0, "x")}};
    // Copies `base` and changes one key: a value is stored under `key`, or the key is removed when
    // `v` is null. Each store made this way differs from `base` in just one place.
    auto with = [&base](const std::string& key, const Prefs::Value* v) {
        Store s = base;
        if (v)
            s[key] = *v;
        else
            s.erase(key);
        return s;
    };
    // `negZero` equals the 0.0f in `base` as a number and differs only in its sign bit. `intZero`
    // has the same all-zero bits as 0.0f and differs only in its type. A digest built on float
    // comparison or on raw bits alone would miss one of them.
    const Prefs::Value negZero = val(F, 0, -0.0f, ""), intZero = val(I, 0, 0, ""), two = val(I, 2, 0, ""),
                       longer = val(S, 0, 0, "xy"), extra = val(I, 3, 0, "");
    const std::vector<Store> stores = {base,
                                       with("M", &negZero),
                                       with("M", &intZero),
                                       with("A", &two),
                                       with("Z", &longer),
                                       with("M", nullptr),
                                       with("ZZ", &extra),
                                       Store{}};
    // Digests the empty store first, so that the value compared against is reached from the same
    // preceding call each time, whichever stores went before.
    auto fresh = [](const Store& s) {
        Recording::StoreDigest(Store{});
        return Recording::StoreDigest(s);
    };
    // Every ordered pair is tried, 8 * 8 = 64, so keys appear, change and vanish between two
    // digests in both directions. Pairs with a == b check that digesting the same store twice
    // gives the same value.
    for (size_t a = 0; a < stores.size(); ++a) {
        for (size_t b = 0; b < stores.size(); ++b) {
            Recording::StoreDigest(stores[a]);
            const uint64_t after = Recording::StoreDigest(stores[b]);
            EXPECT_EQ(after, fresh(stores[b])) << a << " then " << b;
            if (a != b) {
                EXPECT_NE(fresh(stores[a]), fresh(stores[b])) << a << " and " << b;
            }
        }
    }
}

// What a checkpoint reads of the store is what the store says changed: every key whose value
// changed or went, and `all` when it was wiped or replaced or the list grew too long.
TEST(RecordingFormat, TheStoreNotesEveryKeyThatChanged) {
    // The store is emptied before the log is attached. Switching to a memory store counts as a
    // replacement, as the loop below shows, so the other order would set `all` from the start.
    Prefs::UseMemory();
    Prefs::ChangeLog log;
    Prefs::AddChangeLog(&log);
    Prefs::SetInt("a", 1);
    Prefs::SetInt("a", 1);  // the same value: nothing changed
    Prefs::SetString("b", "x");
    Prefs::SetFloat("c", 0.0f);
    Prefs::SetFloat("c", -0.0f);  // other bits
    Prefs::DeleteKey("a");
    Prefs::DeleteKey("absent");
    // Keys are listed once for each change, in order, and not once for each key: "c" appears for
    // 0.0f and again for -0.0f, "a" for its first write and its removal. The repeated write of 1
    // and the removal of "absent" add nothing.
    EXPECT_EQ(log.keys, (std::vector<std::string>{"a", "b", "c", "c", "a"}));
    EXPECT_FALSE(log.all);
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // lambdas would have different types and could not share one braced list.
    for (void (*wipe)() : {+[] { Prefs::DeleteAll(); }, +[] { Prefs::UseMemory(); },
                           +[] {
                               Prefs::UseBackend(nullptr, {{"k", Prefs::Value{}}});
                           },
                           +[] {
                               // 5000 different keys are more than the log will list, so it gives
                               // up on single keys and sets `all`.
                               for (int i = 0; i < 5000; ++i) Prefs::SetInt("k" + std::to_string(i), i);
                           }}) {
        log.Clear();
        // Puts one key into the list before the wipe, so that the empty list checked below shows
        // that setting `all` also drops what was listed.
        Prefs::SetInt("before", 1);
        wipe();
        EXPECT_TRUE(log.all);
        EXPECT_TRUE(log.keys.empty());
        // Not all of these steps remove "before" themselves. With it gone, the next turn's SetInt
        // is a real change again.
        Prefs::DeleteKey("before");
    }
    // The log is a local variable registered by its address, so it has to be taken off before the
    // test ends. The write of "after" shows that nothing reaches it any more.
    Prefs::RemoveChangeLog(&log);
    log.Clear();
    Prefs::SetInt("after", 1);
    EXPECT_TRUE(log.keys.empty() && !log.all);
    Prefs::UseMemory();
}

// The first line of a recording in format 1. It is framed with a check like the entries that
// follow it.
std::string Magic() { return Recording::FrameLine(std::string(Recording::kMagic) + " 1"); }

// Damage is treated by where it stands. A last entry that was not finished is what an interrupted
// writer leaves, so it is dropped and flagged; a bad entry with a good one after it cannot come
// about that way and fails the whole parse.
TEST(RecordingFormat, ATornLastEntryIsCutOffADamagedEarlierOneIsNamed) {
    const std::string a = Recording::FrameLine("session version=1 start=new"), b = Recording::FrameLine("start"),
                      c = Recording::FrameLine("@5 tap door");
    Recording::Parsed p;
    std::string error;
    ASSERT_TRUE(Recording::Parse(Magic() + a + b + c, p, error)) << error;
    EXPECT_EQ(p.entries.size(), 3u);
    EXPECT_FALSE(p.tornTail);
    // The `@5` in front of the payload is the entry's frame. Entries without one, such as the
    // session header and `start`, have frame -1.
    EXPECT_EQ(p.entries[2].frame, 5);
    EXPECT_EQ(p.entries[2].kind, "tap");
    // Every cut inside the last entry keeps the entries before it.
    for (size_t cut = 1; cut < c.size(); ++cut) {
        ASSERT_TRUE(Recording::Parse(Magic() + a + b + c.substr(0, cut), p, error)) << cut << ": " << error;
        EXPECT_EQ(p.entries.size(), 2u) << cut;
        EXPECT_TRUE(p.tornTail) << cut;
    }
    std::string damaged = b;
    // The last byte of a framed line is its line break, so size() - 2 is the last character of the
    // payload. Flipping its lowest bit turns "start" into "staru": the line keeps its length and
    // shape, and only the check sum can tell.
    damaged[damaged.size() - 2] ^= 1;
    EXPECT_FALSE(Recording::Parse(Magic() + a + damaged + c, p, error));
    EXPECT_EQ(error, "damaged entry at line 3 (after frame -1)");
    EXPECT_FALSE(Recording::Parse(a + b, p, error));
    EXPECT_EQ(error, "not a Vaderez recording");
    EXPECT_FALSE(Recording::Parse(Recording::FrameLine(std::string(Recording::kMagic) + " 9") + a, p, error));
    EXPECT_EQ(error, "the recording is in format 9; this version reads formats 1 and 2");
}

// Gives each test a directory of its own and two helpers: Play runs one session and may record it,
// and Verify replays a recording and returns an exit code. Both work in this process on global
// state, so each begins with Reset; without it a replay could pass or fail because of what the
// recording session left behind.
class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's files.
        dir = fs::path(testing::TempDir()) / ("vaderez_rec_" + std::to_string(::getpid()) + "_" +
                                              std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Reset();
    }
    void TearDown() override {
        Reset();
        // The store is moved to memory before the directory goes, since a test may have left a
        // save file in that directory open.
        Prefs::UseMemory();
        fs::remove_all(dir);
    }
    // Puts the globals that a session touches back to their starting state, in place of starting a
    // new process. State added to the program that outlives a session has to be cleared here too,
    // or the sessions of one test would influence each other.
    static void Reset() {
        Engine::Reset();
        Recording::Reset();
        Recording::Playback::Stop();
        Ads::Reset();
        Leaderboard::Reset();
        ui::SetFocus(nullptr);
        Device::UseSystemClock();
        Device::SetLanguageOverride("");
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // One session of the program: its options, then a script, then the bot for `botRooms`.
    void Play(std::vector<std::string> args, const std::string& script, int64_t botRooms = 0) {
        Reset();
        // The options ask for a script on standard input, but RunScript below is handed the string
        // stream, so nothing is read from the terminal.
        args.insert(args.end(), {"--script", "-"});
        Options o;
        std::string error;
        // A failed ASSERT leaves only this helper and not the test that called it. The caller goes
        // on, and its own checks on the recording then fail as well.
        ASSERT_TRUE(ParseOptions(args, o, error)) << error;
        ASSERT_TRUE(SetUpApp(o, error)) << error;
        std::istringstream in(script);
        std::ostringstream out;
        RunScript(in, out);
        // The bot gets the session's own seed, so a session with a fixed seed and clock is played
        // the same way in each run.
        if (botRooms) LoopBot::Play(botRooms, o.seed, static_cast<double>(botRooms) * 120);
        // Callers read the recording or reopen the save as soon as this returns, so the shutdown
        // must have succeeded by then.
        ASSERT_TRUE(ShutDownApp(error)) << error;
    }
    // --replay FILE --verify [more]: the exit code; what it printed goes to `said`.
    int Verify(const std::string& file, std::vector<std::string> more, std::string& said) {
        Reset();
        std::vector<std::string> args = {"--replay", file, "--verify"};
        args.insert(args.end(), more.begin(), more.end());
        Options o;
        std::string error;
        // The return value tells the stages apart: 2 for options that do not parse, 1 for a
        // recording that does not load, and otherwise whatever Replay::Verify returns.
        if (!ParseOptions(args, o, error)) {
            said = error;
            return 2;
        }
        Replay r;
        if (!r.Load(o, error)) {
            said = error;
            Prefs::Close();
            return 1;
        }
        std::ostringstream out, err;
        const int rc = r.Verify(out, err);
        said = out.str() + err.str();
        // Closed on this path as on the failed load above, because with `--save` the caller goes
        // on to open the rebuilt file itself.
        Prefs::Close();
        return rc;
    }
    fs::path dir;
};

// Pins what would otherwise come from the machine or the moment: the random seed, the language and
// the clock.
const std::vector<std::string> kFixed = {"--seed", "11", "--lang", "en", "--clock", "2026-12-22T10:00:00"};

// Takes `a` by value, so the shared lists such as kFixed are copied and never changed. The options
// of `b` come after those of `a`.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A run in the castle through the script language: waits, taps, a store write and adverts.
const char* kWalk =
    "wait 4\ntap hint\ntap action0\nwait 2\ntap hint\nwait 0.5\ntap hintMarker\nsetpref GrowPoints int 77\n"
    "ads scripted\ntap action0\nwait 12\ntap action0\nwait 12\ntap action1\nwait 12\nquit\n";

TEST_F(RecordingTest, ARecordedSessionVerifiesInEveryFrontEndPath) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* script;
        int64_t botRooms;
    };
    const Case cases[] = {
        {"a script in a run", {"--memory", "--scene", "Main", "--area", "0"}, kWalk, 0},
        {"the whole loop from a new save", {"--memory"}, "", 40},
        {"a save file in Japanese, system clock", {"--save", "", "--seed", "3", "--lang", "ja"}, "", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string rec = Path("play.vzr");
        // An empty argument in the table marks the place of the save file, whose path is known
        // only once the fixture has made its directory.
        std::vector<std::string> args = c.args;
        for (auto& a : args)
            if (a.empty()) a = Path("save.db");
        // Only the memory cases get the fixed clock. The save case brings its own seed and
        // language and runs on the system clock, so its replay has to take the time from the
        // recording.
        if (args[0] == "--memory") args = With(args, kFixed);
        Play(With(args, {"--record", rec}), c.script, c.botRooms);
        std::string said;
        EXPECT_EQ(Verify(rec, {}, said), 0) << said;
        EXPECT_NE(said.find("verified"), std::string::npos) << said;
        // A replay that compared nothing would also report success, so at least one checkpoint is
        // required. The leading space keeps "10 checkpoints" from matching.
        EXPECT_EQ(said.find(" 0 checkpoints"), std::string::npos) << said;
        fs::remove(Path("save.db"));
    }
}

// The frame of the first checkpoint at or after `frame`.
int64_t CheckAfter(const Recording::Parsed& p, int64_t frame) {
    // Entries are walked in file order, so the first hit is the earliest checkpoint. A result of
    // -1 means that none follows.
    for (const auto& e : p.entries)
        if (e.kind == "check" && e.frame >= frame) return e.frame;
    return -1;
}

TEST_F(RecordingTest, AOneByteChangeInAnInputFailsAtTheFirstCheckpointAfterIt) {
    const std::string rec = Path("walk.vzr");
    Play(With(With({"--memory", "--scene", "Main", "--area", "0"}, kFixed), {"--record", rec}), kWalk);
    const std::string bytes = ReadFile(rec);
    Recording::Parsed p;
    std::string error;
    ASSERT_TRUE(Recording::Parse(bytes, p, error)) << error;
    struct Case {
        std::string from, to;  // one byte of an input's payload
        std::string says;  // what the first mismatch names
    };
    // The changed store write must be named exactly. For the changed tap only the prefix is asked
    // for, because which field of the state differs first depends on how the other choice plays
    // out.
    const Case cases[] = {
        {"w GrowPoints i:77", "w GrowPoints i:78", "pref GrowPoints expected 77 (int), got 78 (int)"},
        {"tap action1", "tap action0", "GlobalParam."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // The loop has no break, so the last matching entry is the one that gets changed. The
        // pointer stays valid because `p` is not touched again.
        const Recording::Entry* changed = nullptr;
        for (const auto& e : p.entries)
            if (Recording::EntryPayload(e).find(c.from) != std::string::npos) changed = &e;
        ASSERT_NE(changed, nullptr);
        const std::string payload = Recording::EntryPayload(*changed);
        std::string edited = payload;
        edited.replace(edited.find(c.from), c.from.size(), c.to);
        // Framing the parsed payload again must give the original line byte for byte. That is what
        // allows the line to be found and replaced in the raw file.
        const size_t at = bytes.find(Recording::FrameLine(payload));
        ASSERT_NE(at, std::string::npos);
        // A changed input with a correct check sum plays differently: caught at the next checkpoint.
        std::string remade = bytes;
        remade.replace(at, Recording::FrameLine(payload).size(), Recording::FrameLine(edited));
        WriteFile(Path("changed.vzr"), remade);
        std::string said;
        EXPECT_EQ(Verify(Path("changed.vzr"), {}, said), 1);
        const std::string want = "out of sync at frame " + std::to_string(CheckAfter(p, changed->frame)) + ": ";
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the output begins with `want`.
        EXPECT_EQ(said.rfind(want, 0), 0u) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // The same byte changed under its old check sum is a damaged entry, named with its line.
        std::string damaged = bytes;
        // The first 18 characters of the framed line, which carry the check, come from the
        // original; the rest comes from the edited line.
        damaged.replace(at, Recording::FrameLine(payload).size(),
                        Recording::FrameLine(payload).substr(0, 18) + Recording::FrameLine(edited).substr(18));
        WriteFile(Path("damaged.vzr"), damaged);
        EXPECT_EQ(Verify(Path("damaged.vzr"), {}, said), 1);
        EXPECT_NE(said.find("damaged entry at line " + std::to_string(changed->line)), std::string::npos) << said;
    }
}

// The bytes with the first payload holding `from` replaced (`from` -> `to`), framed anew.
std::string Edited(const std::string& bytes, const Recording::Parsed& p, const std::string& kind, const std::string& from,
                   const std::string& to, int64_t& frame) {
    for (const auto& e : p.entries) {
        const std::string payload = Recording::EntryPayload(e);
        // The kind is compared as well as the text, so that a match in an entry of another kind is
        // passed over.
        if (e.kind != kind || payload.find(from) == std::string::npos) continue;
        std::string edited = payload;
        edited.replace(edited.find(from), from.size(), to);
        std::string out = bytes;
        const std::string line = Recording::FrameLine(payload);
        out.replace(out.find(line), line.size(), Recording::FrameLine(edited));
        frame = e.frame;
        return out;
    }
    // When nothing matches, the bytes come back unchanged and the frame is -1. Callers must test
    // for that, or they would be checking an unaltered recording.
    frame = -1;
    return bytes;
}

// A checkpoint whose words or digests were altered (and framed anew) is caught where it stands,
// naming what disagrees.
TEST_F(RecordingTest, AnAlteredCheckpointFailsAtItsFrameNamingWhatDisagrees) {
    const std::string rec = Path("walk.vzr");
    Play(With(With({"--memory", "--scene", "Main", "--area", "0"}, kFixed), {"--record", rec}), kWalk);
    const std::string bytes = ReadFile(rec);
    Recording::Parsed p;
    std::string error;
    ASSERT_TRUE(Recording::Parse(bytes, p, error)) << error;
    std::string firstG, firstS;
    // The first two words of a checkpoint are its digests, `g=` for the state and `s=` for the
    // store. The test on `firstG` keeps those of the first checkpoint only.
    for (const auto& e : p.entries)
        if (e.kind == "check" && firstG.empty()) {
            firstG = e.args[0];
            firstS = e.args[1];
        }
    ASSERT_FALSE(firstG.empty());
    struct Case {
        std::string from, to;
        std::string says;
    };
    // "Expected" is what the recording says and "got" is what the replay produced. An area edited
    // from 0 to 3 is therefore reported as expected 3, got 0. The substr(2) drops the `g=` or `s=`
    // in front of the digits.
    const Case cases[] = {
        {"GlobalParam.areaID=0", "GlobalParam.areaID=3", "GlobalParam.areaID expected 3, got 0"},
        {"p.GrowPoints=i:77", "p.GrowPoints=i:76", "pref GrowPoints expected 76 (int), got 77 (int)"},
        {firstG, "g=0123456789abcdef", "state digest expected 0123456789abcdef, got " + firstG.substr(2)},
        {firstS, "s=0123456789abcdef", "store digest expected 0123456789abcdef, got " + firstS.substr(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        int64_t frame = -1;
        WriteFile(Path("altered.vzr"), Edited(bytes, p, "check", c.from, c.to, frame));
        ASSERT_GE(frame, 0);
        std::string said;
        EXPECT_EQ(Verify(Path("altered.vzr"), {}, said), 1);
        // The whole output is compared, not just searched: the replay stops at the first
        // disagreement and prints that one line.
        EXPECT_EQ(said, "out of sync at frame " + std::to_string(frame) + ": " + c.says + "\n");
    }
}

// The digests of a checkpoint are those of the whole state and store it stands for, whichever
// keys and fields changed on the way (made from scratch here, kept up to date while recording).
TEST_F(RecordingTest, ACheckpointsDigestsAreTheSumsOfTheWholeStateItListsUpTo) {
    const std::string rec = Path("bot.vzr");
    // More keys written at once than the store lists one by one: that checkpoint reads it whole.
    std::string many;
    for (int i = 0; i < 5000; ++i) many += "setpref Many" + std::to_string(i) + " int " + std::to_string(i) + "\n";
    Play(With(With({"--memory"}, kFixed), {"--record", rec}), many + "wait 11\n", 30);
    std::string said;
    EXPECT_EQ(Verify(rec, {}, said), 0) << said;
    Recording::Parsed p;
    std::string error;
    ASSERT_TRUE(Recording::ReadFile(rec, p, error)) << error;
    // Fields stay in the order in which checkpoints first list them, while the store is a map and
    // so is ordered by key.
    std::vector<std::pair<std::string, std::string>> state;
    std::map<std::string, Prefs::Value> store;
    int checks = 0;
    // The words of each checkpoint are laid over those of the earlier ones, so `state` and `store`
    // are never cleared in this loop. What they hold at each checkpoint is summed from scratch and
    // compared with the digests written there.
    for (const auto& e : p.entries) {
        if (e.kind != "check") continue;
        ++checks;
        for (size_t i = 2; i < e.args.size(); ++i) {
            const std::string_view w = e.args[i];
            // The first `=` is the separator, because an escaped name cannot contain one.
            const size_t eq = w.find('=');
            std::string name, value;
            ASSERT_TRUE(Recording::Unescape(w.substr(0, eq), name));
            // Words whose name starts with `p.` are keys of the store, in the value encoding; the
            // others are fields of the game state, as escaped text. A store value can also say
            // that its key is absent, which removes it from the map.
            if (name.rfind("p.", 0) == 0) {
                bool present = false;
                Prefs::Value v;
                ASSERT_TRUE(Recording::DecodeValue(w.substr(eq + 1), present, v)) << w;
                if (present)
                    store[name.substr(2)] = v;
                else
                    store.erase(name.substr(2));
                continue;
            }
            ASSERT_TRUE(Recording::Unescape(w.substr(eq + 1), value));
            auto it = std::find_if(state.begin(), state.end(), [&](const auto& f) { return f.first == name; });
            if (it == state.end())
                state.emplace_back(name, value);
            else
                it->second = value;
        }
        // Two characters of prefix, 16 hex digits and the closing NUL make 19 bytes, which fit in
        // 24. The zero padding matters, since the result is compared as text.
        char g[24], s[24];
        std::snprintf(g, sizeof g, "g=%016llx", static_cast<unsigned long long>(Recording::StateSum(state)));
        std::snprintf(s, sizeof s, "s=%016llx", static_cast<unsigned long long>(Recording::StoreSum(store)));
        EXPECT_EQ(e.args[0], g) << "line " << e.line;
        EXPECT_EQ(e.args[1], s) << "line " << e.line;
    }
    // These lower bounds make sure that the loop really compared a long run and a full state, and
    // did not pass on a nearly empty recording.
    EXPECT_GT(checks, 10);
    EXPECT_GT(state.size(), 70u);
    // (keys went too: a run's belongings are dropped when it ends)
    EXPECT_NE(ReadFile(rec).find("=- "), std::string::npos);
}

// A save's history holds sessions of both checkpoint formats: each session is checked in its own.
TEST_F(RecordingTest, AHistoryOfSessionsInBothFormatsVerifies) {
    const std::string old = ReadFile(std::string(VADEREZ_TEST_DIR) + "/recordings/en-newgame.vzr");
    Recording::Parsed first;
    std::string error;
    ASSERT_TRUE(Recording::Parse(old, first, error)) << error;
    std::vector<Recording::Session> sessions;
    ASSERT_TRUE(Recording::SplitSessions(first.entries, sessions, error)) << error;
    ASSERT_EQ(sessions.size(), 1u);
    // The stored recording must stay in format 1. If it were made anew in the newer format, the
    // mixed file below would no longer mix anything.
    ASSERT_EQ(sessions[0].format, 1);
    // The store it leaves, and a new session recorded on it.
    std::string said;
    WriteFile(Path("en-newgame.vzr"), old);
    // Replaying with `--save` leaves the resulting store in a file, and the next session starts
    // from it. Everything below depends on this step, so it is an ASSERT.
    ASSERT_EQ(Verify(Path("en-newgame.vzr"), {"--save", Path("save.db")}, said), 0) << said;
    const std::string rec = Path("next.vzr");
    // This session begins on a store that already holds data, so its recording starts with a dump:
    // the header says `start=dump`, and store writes before the first frame carry the contents.
    Play(With({"--save", Path("save.db"), "--no-history"}, With(kFixed, {"--record", rec})), "", 5);
    Recording::Parsed next;
    ASSERT_TRUE(Recording::ReadFile(rec, next, error)) << error;
    // As a history continues it: the header names the store it continues instead of a dump.
    std::map<std::string, Prefs::Value> dumped;
    std::string header, body;
    // Splits the new recording in three: the session header is set aside for editing, the dump is
    // gathered into a map, and the remaining entries are copied as they stand.
    for (const auto& e : next.entries) {
        if (e.kind == "session") {
            header = Recording::EntryPayload(e);
            ASSERT_NE(header.find(" format=2 "), std::string::npos) << header;
        } else if (e.kind == "w" && e.frame < 0) {
            std::string key;
            bool present = false;
            Prefs::Value v;
            ASSERT_TRUE(Recording::Unescape(e.args[0], key) && Recording::DecodeValue(e.args[1], present, v));
            dumped[key] = v;
        } else {
            body += Recording::FrameLine(Recording::EntryPayload(e));
        }
    }
    char digest[24];
    // In a history the second session carries no dump, only the digest of the store it continues.
    // Replaying the first session has to arrive at that digest.
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(Recording::StoreDigest(dumped)));
    header.replace(header.find("start=dump"), std::string("start=dump").size(),
                   std::string("start=continued store=") + digest);
    // Drops the old magic line. A file has only one, and the joined file gets a new one for format
    // 2.
    const std::string oldBody = old.substr(old.find('\n') + 1);
    const std::string mixed = Recording::FrameLine(std::string(Recording::kMagic) + " 2") + oldBody +
                              Recording::FrameLine(header) + body;
    WriteFile(Path("mixed.vzr"), mixed);
    EXPECT_EQ(Verify(Path("mixed.vzr"), {}, said), 0) << said;
    EXPECT_NE(said.find("2 sessions"), std::string::npos) << said;
    // A session in a format this version does not know is refused.
    std::string unknown = header;
    // The text " format=2 " is 10 characters long. Only the second session's own format changes;
    // the format on the magic line stays 2, so the refusal comes from the session header.
    unknown.replace(unknown.find(" format=2 "), 10, " format=7 ");
    WriteFile(Path("unknown.vzr"),
              Recording::FrameLine(std::string(Recording::kMagic) + " 2") + oldBody + Recording::FrameLine(unknown) + body);
    EXPECT_EQ(Verify(Path("unknown.vzr"), {}, said), 1);
    EXPECT_NE(said.find("is in format 7; this version reads formats 1 and 2"), std::string::npos) << said;
}

TEST_F(RecordingTest, ACutOrKilledRecordingVerifiesUpToItsLastWholeEntry) {
    const std::string rec = Path("bot.vzr");
    Play(With(With({"--memory"}, kFixed), {"--record", rec}), "", 30);
    const std::string bytes = ReadFile(rec);
    // The cuts fall at places that have nothing to do with entry boundaries. The last one removes
    // the final line break and two more bytes, so that just the last entry is torn.
    for (size_t cut : {bytes.size() / 3, bytes.size() / 2 + 7, bytes.size() - 3}) {
        WriteFile(Path("cut.vzr"), bytes.substr(0, cut));
        std::string said;
        EXPECT_EQ(Verify(Path("cut.vzr"), {}, said), 0) << cut << ": " << said;
        EXPECT_NE(said.find("cut short"), std::string::npos) << said;
    }
    // A recorder killed at any moment: whatever it wrote plays back.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string out = Path("killed.vzr");
        execl(VADEREZ_BINARY, VADEREZ_BINARY, "--memory", "--seed", "4", "--clock", "2026-12-22T10:00:00", "--lang", "en",
              "--bot", "100000", "--record", out.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and the stream flushing that
        // the child inherited from the test program.
        _exit(127);
    }
    // Until it has written some of the play (or ended on its own).
    for (int i = 0; i < 2000 && (!fs::exists(Path("killed.vzr")) || fs::file_size(Path("killed.vzr")) < 20000); ++i)
        usleep(5000);
    // SIGKILL cannot be caught, so the recorder gets no chance to finish its file. A child that
    // has already ended keeps its process id until waitpid, so the signal cannot reach another
    // process.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::string said;
    // Does not ask for "cut short" in the output, because the kill may also fall between two
    // entries and leave a whole file.
    EXPECT_EQ(Verify(Path("killed.vzr"), {}, said), 0) << said;
}

TEST_F(RecordingTest, ARecordingFromAnotherVersionIsRefusedNamingBoth) {
    const std::string rec = Path("walk.vzr");
    Play(With(With({"--memory", "--scene", "Main", "--area", "0"}, kFixed), {"--record", rec}), "wait 1\n");
    std::string bytes = ReadFile(rec);
    Recording::Parsed p;
    std::string error;
    ASSERT_TRUE(Recording::Parse(bytes, p, error));
    const std::string header = Recording::EntryPayload(p.entries[0]);
    std::string other = header;
    // Only the version text inside the session header changes, and the line is framed anew. Its
    // check sum is therefore right, and the refusal comes from the version and not from damage.
    other.replace(other.find(Version::kText), std::string(Version::kText).size(), "0.1.0");
    bytes.replace(bytes.find(Recording::FrameLine(header)), Recording::FrameLine(header).size(), Recording::FrameLine(other));
    WriteFile(rec, bytes);
    std::string said;
    EXPECT_EQ(Verify(rec, {}, said), 1);
    EXPECT_NE(said.find("recorded by Vaderez 0.1.0; this is Vaderez " + std::string(Version::kText)), std::string::npos)
        << said;
}

// Reads a whole save into text values, so that two stores can be compared with ==. It uses EXPECT
// because ASSERT cannot be used in a function that returns a value.
std::map<std::string, std::string> StoreOf(const std::string& path) {
    std::string error;
    EXPECT_TRUE(Prefs::Open(path, error)) << error;
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : Prefs::All()) out[k] = Recording::EncodeValue(&v);
    Prefs::Close();
    return out;
}

TEST_F(RecordingTest, TheExportedHistoryRebuildsTheStoreKeyByKeyRepairIncluded) {
    const std::string save = Path("save.db");
    const std::vector<std::string> onSave = {"--save", save, "--lang", "en"};
    Play(With(onSave, {"--seed", "21", "--clock", "2026-12-22T10:00:00"}), "", 25);
    // A session in the other language on the system clock, which leaves a value no version admits.
    Play(With({"--save", save, "--lang", "ja", "--seed", "22"}, {}), "", 10);
    // The value -5 is what makes the next start refuse this save.
    Play(With(onSave, {"--seed", "24"}), "setpref ParkGatyaTcikets int -5\nwait 1\n");
    // Refused until repaired; the repair is part of the history.
    {
        Reset();
        Options o;
        std::string error;
        ASSERT_TRUE(ParseOptions(With(onSave, {"--script", "-"}), o, error));
        EXPECT_FALSE(SetUpApp(o, error));
        // Lets go of the refused save before the next session opens it. The refused start must not
        // count as a session: the history below holds the three plays before it and the repairing
        // one after it, 4 in all.
        Prefs::UseMemory();
    }
    Play(With(onSave, {"--repair", "--seed", "23", "--clock", "2026-12-25T08:00:00"}), "", 10);
    // Taken before the export and the replays, as the state that the rebuilt store has to match.
    const auto before = StoreOf(save);

    std::string error;
    ASSERT_TRUE(Prefs::Open(save, error)) << error;
    ASSERT_TRUE(ExportHistory(Path("history.vzr"), error)) << error;
    Prefs::Close();
    const std::string history = ReadFile(Path("history.vzr"));
    EXPECT_NE(history.find(" repair\n"), std::string::npos);

    std::string said;
    ASSERT_EQ(Verify(Path("history.vzr"), {"--save", Path("rebuilt.db")}, said), 0) << said;
    EXPECT_NE(said.find("4 sessions"), std::string::npos) << said;
    EXPECT_EQ(StoreOf(Path("rebuilt.db")), before);
    // Into a store that is not new it does not play.
    EXPECT_EQ(Verify(Path("history.vzr"), {"--save", save}, said), 1);
    EXPECT_NE(said.find("already holds"), std::string::npos) << said;
}

TEST_F(RecordingTest, NoHistoryKeepsNoneAndTheStoreStillSaves) {
    const std::string save = Path("save.db");
    Play({"--save", save, "--no-history", "--seed", "2", "--lang", "en"}, "setpref GrowPoints int 5\nwait 1\n");
    std::string error, history;
    ASSERT_TRUE(Prefs::Open(save, error)) << error;
    EXPECT_EQ(Prefs::GetInt("GrowPoints"), 5);
    // A store without history is not a reading error: ReadHistory succeeds and gives an empty
    // text. Only the export treats that as a failure.
    ASSERT_TRUE(Prefs::ReadHistory(history, error));
    EXPECT_EQ(history, "");
    EXPECT_FALSE(ExportHistory(Path("h.vzr"), error));
    EXPECT_NE(error.find("no history"), std::string::npos);
    Prefs::Close();
}
}  // namespace

namespace {
// The game stopped by a fault in the middle of play says where the session's recording is, and
// that recording plays back.
TEST_F(RecordingTest, AFaultTellsWhereTheSessionsRecordingIsToAttach) {
    int in[2], err[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(err), 0);
    ASSERT_EQ(pipe(out), 0);
    const std::string save = Path("save.db");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        execl(VADEREZ_BINARY, VADEREZ_BINARY, "--text", "--save", save.c_str(), "--seed", "5", "--lang", "en", "--clock",
              "2026-12-22T10:00:00", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent closes its copies of the child's ends. While it held the write ends open, the
    // reads below would never see the end of the stream after the child has gone.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // Play a little: the prompt comes back after each line.
    std::string shown;
    // Reads until a prompt has come, then forgets the text, so that the next call waits for a new
    // prompt and not the old one. It also returns at the end of the stream, so a child that dies
    // early cannot hang the test here.
    auto readUntilPrompt = [&] {
        char buf[4096];
        while (shown.find("> ") == std::string::npos) {
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) return;
            shown.append(buf, static_cast<size_t>(n));
        }
        shown.clear();
    };
    readUntilPrompt();
    for (const char* line : {"skip\n", "5\n"}) {
        ASSERT_GT(write(in[1], line, std::strlen(line)), 0);
        readUntilPrompt();
    }
    // Sent only after the prompt has returned, so both lines have been played by then.
    kill(child, SIGSEGV);
    std::string said;
    char buf[4096];
    // Runs until the stream ends, which happens once the child is gone and its end is closed.
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
    int status = 0;
    waitpid(child, &status, 0);
    close(in[1]);
    close(out[0]);
    close(err[0]);
    // The message must not hide the crash: the process still has to end by SIGSEGV and not with an
    // ordinary exit code.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
    // No `--record` was given; the session recorded itself into this file next to its save.
    const std::string recording = Path("last-session.vzr");
    EXPECT_NE(said.find("The recording of this session is " + recording + "; please attach it to a bug report"), std::string::npos)
        << said;
    std::string verified;
    EXPECT_EQ(Verify(recording, {}, verified), 0) << verified;
}
}  // namespace

namespace {
// Watching in the terminal: the inputs as they come and the message log, at once with speed 0.
TEST_F(RecordingTest, WatchingInTheTerminalShowsEachInputAndTheLog) {
    const std::string rec = Path("walk.vzr");
    Play(With(With({"--memory", "--scene", "Main", "--area", "0"}, kFixed), {"--record", rec}), kWalk);
    Reset();
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions({"--replay", rec, "--text", "--speed", "0"}, o, error)) << error;
    Replay r;
    ASSERT_TRUE(r.Load(o, error)) << error;
    std::ostringstream out, err;
    EXPECT_EQ(r.Watch(0, out, err), 0) << err.str();
    const std::string shown = out.str();
    // Inputs are shown as the recording holds them, which is why the script's `setpref` line
    // appears as a `w` entry.
    EXPECT_NE(shown.find("> tap action0\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("> w GrowPoints i:77\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("end of the recording"), std::string::npos) << shown;
    // The script has seven taps and one store write, so more than 12 lines need output besides
    // those inputs.
    EXPECT_GT(std::count(shown.begin(), shown.end(), '\n'), 12) << shown;
}
}  // namespace
