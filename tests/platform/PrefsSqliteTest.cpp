/*
 * Checks that a key-value settings store gives back exactly what was put in, first in memory and
 * then through an SQLite file. The store is a single process-wide one reached through Prefs::
 * calls, so a test chooses its backing with UseMemory or Open, and the fixture returns to memory
 * before deleting its folder. Sets and deletes between two commits form a frame; file tests commit
 * frames, then reopen so that the answers come from disk. Tests of crashes and rival processes
 * fork their children while the parent does not hold the file, and use pipes or wait statuses to
 * keep the two in step.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <vector>
#include <chrono>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "platform/Prefs.h"
#include "../support/SaveFiles.h"

namespace fs = std::filesystem;

namespace {

// Floats are compared by their bits because == calls a NaN unequal to itself and takes -0.0 for
// 0.0, so it would fail a correct NaN and pass a lost sign.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Goes to the file through a separate SQLite connection, past Prefs, so a test can build databases
// the store would not write itself. The ASSERT leaves only this helper, not the calling test.
void Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Gives each test a fresh folder and a save path in it; the file itself does not exist until a
// test creates it.
class PrefsFile : public ::testing::Test {
public:
    void SetUp() override {
        Prefs::UseMemory();
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/vaderez-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = dir + "/save.db";
    }
    void TearDown() override {
        // Going back to memory comes first, so the store has let go of the save before its folder
        // is deleted.
        Prefs::UseMemory();
        fs::remove_all(dir);
    }

    // A successful open must also leave the error text empty. A failed ASSERT here returns from
    // this helper only, and the test goes on with its next line.
    void Open() {
        std::string error;
        ASSERT_TRUE(Prefs::Open(path, error)) << error;
        EXPECT_EQ(error, "");
    }
    // Closing first makes the reads that follow come from the file and not from values still held
    // in memory.
    void Reopen() {
        Prefs::Close();
        Open();
    }
    // A save of ours with enough rows to span many pages.
    void MakeSave(int keys) {
        Open();
        // Values are 100 equal letters that cycle through the alphabet: key0 and key26 both hold
        // 'a'. With 400 keys that is 40,000 bytes of values, which leaves plenty of pages for the
        // damage cases to hit.
        for (int k = 0; k < keys; ++k) Prefs::SetString("key" + std::to_string(k), std::string(100, 'a' + k % 26));
        Prefs::Close();
        Prefs::UseMemory();
    }
    // Every file under dir with its bytes, to show nothing was created, changed or removed.
    std::map<std::string, std::string> Snapshot() const {
        // Folders get an entry too, with a fixed text in place of bytes, so an empty folder that
        // appears or vanishes also shows in the comparison.
        std::map<std::string, std::string> files;
        for (auto& e : fs::recursive_directory_iterator(dir))
            files[e.path().string()] = e.is_regular_file() ? ReadFile(e.path().string()) : "<folder>";
        return files;
    }

    std::string dir;
    std::string path;
};

TEST(PrefsMemory, KeyHoldsOneTypeAndMissingReadsGiveTheDefault) {
    Prefs::UseMemory();
    EXPECT_EQ(Prefs::GetInt("none"), 0);
    EXPECT_EQ(Prefs::GetInt("none", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("none"), 0.0f);
    EXPECT_EQ(Prefs::GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("none"), "");
    EXPECT_EQ(Prefs::GetString("none", "x"), "x");
    EXPECT_FALSE(Prefs::HasKey("none"));
    EXPECT_FALSE(Prefs::Get("none").has_value());

    Prefs::SetInt("k", 5);
    Prefs::SetString("k", "five");
    // Setting another type replaces the value, and a getter of the wrong type returns the caller's
    // default; it does not convert. The number 5 is gone here, so -1 comes back.
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k"), "five");
    Prefs::SetFloat("k", 5.5f);
    EXPECT_EQ(Prefs::GetString("k", "d"), "d");
    EXPECT_EQ(Prefs::GetFloat("k"), 5.5f);
    ASSERT_TRUE(Prefs::Get("k").has_value());
    EXPECT_EQ(Prefs::Get("k")->type, Prefs::Type::Float);

    Prefs::SetInt("other", 1);
    Prefs::DeleteKey("k");
    EXPECT_FALSE(Prefs::HasKey("k"));
    EXPECT_TRUE(Prefs::HasKey("other"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("other"));
    Prefs::Commit();
    EXPECT_FALSE(Prefs::HasPendingChanges());
}

// Reads go through an index by hash beside the ordered store: after growing past its first size
// and losing keys in every order, each key is found exactly when the store holds it.
TEST(PrefsMemory, EveryKeyIsFoundExactlyWhileStoredThroughGrowthAndDeletion) {
    Prefs::UseMemory();
    std::map<std::string, int> want;
    // The fixed seed makes a failing sequence repeat exactly, since the standard defines the
    // output of mt19937.
    std::mt19937 rng(5);
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 1500; ++i) {
            const std::string key = "Key" + std::to_string(rng() % 2000);
            // About a third of the steps delete, and many of those hit a key that is not stored,
            // which must change nothing. The plain std::map gets the same steps and serves as the
            // model to compare with.
            if (rng() % 3 == 0) {
                Prefs::DeleteKey(key);
                want.erase(key);
            } else {
                const int v = static_cast<int>(rng() % 1000);
                Prefs::SetInt(key, v);
                want[key] = v;
            }
        }
        // Goes through the whole range of possible keys, so lookups must miss as well as hit.
        // Stored values lie between 0 and 999, so -1 can only be the default.
        for (int k = 0; k < 2000; ++k) {
            const std::string key = "Key" + std::to_string(k);
            auto it = want.find(key);
            ASSERT_EQ(Prefs::HasKey(key), it != want.end()) << key << " in round " << round;
            EXPECT_EQ(Prefs::GetInt(key, -1), it == want.end() ? -1 : it->second) << key;
        }
        // The size catches what lookups by key cannot, such as an entry left behind that the index
        // no longer reaches.
        ASSERT_EQ(Prefs::All().size(), want.size());
        // Wiping halfway makes the last two rounds fill the store again after it had already
        // grown.
        if (round == 1) {
            Prefs::DeleteAll();
            want.clear();
        }
    }
    Prefs::UseMemory();
}

TEST_F(PrefsFile, ValuesOfEveryTypeSurviveReopeningExactly) {
    const std::vector<int> ints = {0, 1, -1, INT_MAX, INT_MIN, 123456789};
    float nan;
    uint32_t nanBits = 0x7fc12345u;  // a quiet NaN with a payload
    std::memcpy(&nan, &nanBits, sizeof nan);
    // Values that a detour through text or a wider type could spoil: both signs of infinity, a
    // denormal, negative zero and fractions with no exact binary form. 16777217 is 2^24 + 1, which
    // a float already rounds to 16777216 in this array. The plain 3.0f must come back as a Float
    // and not as an Int.
    const std::vector<float> floats = {0.1f,     -0.0f,     1.0f / 3.0f, FLT_MAX,     -FLT_MIN, FLT_TRUE_MIN,
                                       INFINITY, -INFINITY, nan,         16777217.0f, 3.0f};
    // The length 3 keeps the zero byte inside the string; built from the bare literal it would end
    // after "a". The quotes and the semicolon would break a statement that pasted values into its
    // SQL text.
    const std::vector<std::string> strings = {
        "", "zozuzer", "ジレドゥダー", std::string("a\0b", 3), "it's \"quoted\"; DROP TABLE prefs;", std::string(5000, 'z')};
    Open();
    for (size_t i = 0; i < ints.size(); ++i) Prefs::SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) Prefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < strings.size(); ++i) Prefs::SetString("s" + std::to_string(i), strings[i]);
    // The empty string is a key like any other and must not be taken for "no key".
    Prefs::SetInt("", 42);
    Prefs::SetInt("鍵", 43);
    Prefs::Commit();
    EXPECT_EQ(Prefs::LastError(), "");
    Reopen();

    for (size_t i = 0; i < ints.size(); ++i) {
        auto v = Prefs::Get("i" + std::to_string(i));
        ASSERT_TRUE(v && v->type == Prefs::Type::Int) << i;
        EXPECT_EQ(v->i, ints[i]);
    }
    for (size_t i = 0; i < floats.size(); ++i) {
        auto v = Prefs::Get("f" + std::to_string(i));
        ASSERT_TRUE(v && v->type == Prefs::Type::Float) << i;
        EXPECT_EQ(Bits(v->f), Bits(floats[i])) << "float " << floats[i];
    }
    for (size_t i = 0; i < strings.size(); ++i) {
        auto v = Prefs::Get("s" + std::to_string(i));
        ASSERT_TRUE(v && v->type == Prefs::Type::String) << i;
        EXPECT_EQ(v->s, strings[i]);
    }
    EXPECT_EQ(Prefs::GetInt(""), 42);
    EXPECT_EQ(Prefs::GetInt("鍵"), 43);
}

TEST_F(PrefsFile, TypeChangeReplacesTheStoredValue) {
    Open();
    Prefs::SetInt("k", 7);
    // Both keys are first committed as Int and change type in the next frame. After reopening, the
    // old type must give the default, so no trace of the earlier Int may remain in the file.
    Prefs::SetInt("same-frame", 1);
    Prefs::Commit();
    Prefs::SetString("k", "seven");
    Prefs::SetFloat("same-frame", 2.5f);
    Prefs::Commit();
    Reopen();
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k"), "seven");
    EXPECT_EQ(Prefs::GetInt("same-frame", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("same-frame"), 2.5f);
}

TEST_F(PrefsFile, DeleteKeyAndDeleteAllPersist) {
    Open();
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::SetInt("c", 3);
    Prefs::Commit();
    Prefs::DeleteKey("a");
    Prefs::SetInt("new", 4);
    Prefs::DeleteKey("new");  // set and deleted within one frame
    Prefs::Commit();
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("new"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);

    // Order inside a frame counts: the wipe removes what came before it, b and c, while d is set
    // afterwards and stays.
    Prefs::DeleteAll();
    Prefs::SetInt("d", 5);  // written after the wipe in the same frame: kept
    Prefs::Commit();
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    EXPECT_EQ(Prefs::GetInt("d"), 5);

    // A frame holding nothing but a wipe is still a change that Commit has to write.
    Prefs::DeleteAll();
    Prefs::Commit();
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("d"));
}

TEST_F(PrefsFile, WritesOfAFrameAreNotOnDiskBeforeCommit) {
    Open();
    Prefs::SetInt("a", 1);
    Prefs::Commit();
    Prefs::SetInt("a", 2);
    Prefs::SetInt("b", 3);
    // The wipe has to wait for the commit like any other write. Had it reached the file, "a" would
    // read 0 below; had the earlier set done so, it would read 2.
    Prefs::DeleteAll();
    Prefs::SetInt("c", 4);
    // Drop the store without committing, as a process ending mid-frame would.
    Prefs::UseMemory();
    Open();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
}

TEST_F(PrefsFile, CreatesMissingFolders) {
    path = dir + "/a/b/save.db";
    Open();
    Prefs::SetInt("x", 1);
    // There is no Commit before this, so Close has to write the pending change itself, or the
    // second Open would read 0.
    Prefs::Close();
    EXPECT_TRUE(fs::is_regular_file(path));
    Open();
    EXPECT_EQ(Prefs::GetInt("x"), 1);
}

// A child writes frames of many keys and commits in a loop until it is killed; every frame sets
// every key and the marker to the frame number, and some frames start with DeleteAll. After the
// kill the file must hold exactly one whole frame (or none).
TEST_F(PrefsFile, KilledProcessLeavesAWholeFrameOrNone) {
    const int kKeys = 150;
    std::mt19937 rng(20261222);
    int lastMarker = 0;
    for (int round = 0; round < 6; ++round) {
        // The child sends one byte once its save is open, so the random delay before the kill
        // falls into the writing loop and not into the start.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            std::string error;
            // The child leaves through _exit so that it never runs the test framework's or the
            // parent's exit work. Codes 3, 4 and 5 tell which step failed.
            if (!Prefs::Open(path, error)) _exit(3);
            if (write(ready[1], "r", 1) != 1) _exit(4);
            // Counting goes on from the stored marker, so frame numbers rise across rounds; a
            // fresh file reads 0 and starts with frame 1.
            for (int f = Prefs::GetInt("marker") + 1;; ++f) {
                if (f % 5 == 0) Prefs::DeleteAll();
                for (int k = 0; k < kKeys; ++k) {
                    std::string key = "k" + std::to_string(k);
                    if (k % 3 == 0)
                        Prefs::SetInt(key, f);
                    else if (k % 3 == 1)
                        Prefs::SetFloat(key, static_cast<float>(f));
                    else
                        Prefs::SetString(key, std::to_string(f));
                }
                Prefs::SetInt("marker", f);
                Prefs::Commit();
                if (!Prefs::LastError().empty()) _exit(5);
            }
        }
        // The parent gives up its own write end; otherwise the read below would wait forever if
        // the child exited without sending its byte. As it is, read returns 0 and the assertion
        // reports it.
        close(ready[1]);
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1) << "the child could not open the save";
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited early with " << WEXITSTATUS(status);

        Open();
        int marker = Prefs::GetInt("marker");
        // A committed frame must survive the kill, so the marker may stay or rise between rounds
        // but not fall.
        EXPECT_GE(marker, lastMarker);
        for (int k = 0; k < kKeys; ++k) {
            std::string key = "k" + std::to_string(k);
            if (marker == 0) {
                EXPECT_FALSE(Prefs::HasKey(key)) << key;
            } else if (k % 3 == 0) {
                EXPECT_EQ(Prefs::GetInt(key), marker) << key;
            } else if (k % 3 == 1) {
                EXPECT_EQ(Prefs::GetFloat(key), static_cast<float>(marker)) << key;
            } else {
                EXPECT_EQ(Prefs::GetString(key), std::to_string(marker)) << key;
            }
        }
        lastMarker = marker;
        // Releases the save before the next fork, because an SQLite connection must not be carried
        // into a child process.
        Prefs::UseMemory();
    }
    // Without this the test would also pass if each kill came before the first commit and the loop
    // had only ever checked an empty save.
    EXPECT_GT(lastMarker, 0) << "no frame was ever committed";
}

// Names the copy step to die at. It is set only inside a forked child, so in the parent it stays
// null and the hook does nothing.
const char* killAtStep = nullptr;
// SIGKILL cannot be caught, so no destructor or cleanup runs, just as in a real sudden end.
void KillAtStep(const char* step) {
    if (killAtStep && std::strcmp(step, killAtStep) == 0) raise(SIGKILL);
}

// The dated copy --repair makes is whole or absent however the process ends: a child repairing
// a save with its log is killed at each step of the copy; whatever bears a copy's name must
// then be the save and its log byte for byte, and the next repair clears what was left.
TEST_F(PrefsFile, ARepairKilledWhileCopyingLeavesAWholeCopyOrNone) {
    MakeSave(3000);
    // A log beside the save, as a game killed after a commit leaves it.
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        std::string error;
        if (!Prefs::Open(path, error)) _exit(3);
        Prefs::SetString("late", std::string(5000, 'l'));
        Prefs::Commit();
        // Leaving without Close is what keeps the log: SQLite folds it into the database and
        // deletes it when the last connection closes in order.
        _exit(0);
    }
    ASSERT_EQ(waitpid(writer, nullptr, 0), writer);
    ASSERT_TRUE(fs::exists(path + "-wal"));
    const std::string save = ReadFile(path), log = ReadFile(path + "-wal");
    // A check that turns down any contents, together with backupIfRefused, drives Open into making
    // the dated copy. Open itself still succeeds afterwards, as the last repair in this test
    // asserts.
    auto Refuse = [](Prefs::OpenOptions& o) {
        o.check = [](const std::map<std::string, Prefs::Value>&, std::string& why) {
            why = "  refused\n";
            return false;
        };
        o.backupIfRefused = true;
    };
    // Looks only at names of finished copies: partial files may hold anything, and a log is
    // compared along with its save. The count is ignored after the kills, where finding no copy is
    // allowed, and used only at the end.
    auto CopiesAreWhole = [&] {
        int whole = 0;
        for (const std::string& name : FileNames(dir)) {
            if (name.find(".before-repair-") == std::string::npos) continue;
            const std::string full = dir + "/" + name;
            // The size test keeps the start position from wrapping below zero on short names.
            if (name.size() > 8 && name.compare(name.size() - 8, 8, ".partial") == 0) continue;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, "-wal") == 0) continue;
            EXPECT_EQ(ReadFile(full), save) << name;
            EXPECT_EQ(ReadFile(full + "-wal"), log) << name;
            ++whole;
        }
        return whole;
    };
    for (const char* step : {"copying", "copied", "log in place", "in place"}) {
        SCOPED_TRACE(step);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            killAtStep = step;
            Prefs::SetCopyStepHook(KillAtStep);
            Prefs::OpenOptions o;
            Refuse(o);
            std::string error;
            Prefs::Open(path, error, o);
            // Reached only if the hook never saw the wanted step; the normal exit then makes the
            // parent's WIFSIGNALED check fail.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the copy never reached " << step;
        CopiesAreWhole();
        // The save and its log must come through each kill unchanged, which also gives the next
        // step the same starting point.
        EXPECT_EQ(ReadFile(path), save);
        EXPECT_EQ(ReadFile(path + "-wal"), log);
    }
    // A repair that runs to its end clears what the killed ones left, and its copy is whole.
    Prefs::OpenOptions o;
    Refuse(o);
    std::string error;
    ASSERT_TRUE(Prefs::Open(path, error, o)) << error;
    Prefs::Close();
    for (const std::string& name : FileNames(dir)) {
        EXPECT_EQ(name.find(".partial"), std::string::npos) << name;
        // A log bearing a copy's name is only of use next to that copy, so cutting off the four
        // characters "-wal" must give the name of an existing file.
        if (name.find(".before-repair-") != std::string::npos && name.size() > 4 &&
            name.compare(name.size() - 4, 4, "-wal") == 0) {
            EXPECT_TRUE(fs::exists(dir + "/" + name.substr(0, name.size() - 4))) << "a log without its copy: " << name;
        }
    }
    EXPECT_GE(CopiesAreWhole(), 2);  // the one killed after its rename, and this one
}

TEST_F(PrefsFile, SecondCopyIsRefusedWhileTheFirstHoldsTheSave) {
    // One pipe tells the child when to try, the other carries its answer back.
    int go[2], reply[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(reply), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Forked before the parent opens, so this is a separate copy with its own store.
        char c;
        if (read(go[0], &c, 1) != 1) _exit(2);
        std::string error;
        bool opened = Prefs::Open(path, error);
        std::string msg = (opened ? "opened" : error);
        if (write(reply[1], msg.data(), msg.size()) < 0) _exit(3);
        _exit(0);
    }
    close(go[0]);
    // With the parent's write end closed, the child's exit ends the stream, and that is what stops
    // the read loop below.
    close(reply[1]);
    Open();
    Prefs::SetInt("a", 1);
    Prefs::Commit();
    // Sent only after the commit, so the child makes its attempt while the save is surely held.
    ASSERT_EQ(write(go[1], "g", 1), 1);
    std::string msg;
    char buf[512];
    // A pipe may deliver the message in pieces, so reading goes on until end of stream.
    for (ssize_t n; (n = read(reply[0], buf, sizeof buf)) > 0;) msg.append(buf, static_cast<size_t>(n));
    waitpid(pid, nullptr, 0);
    close(go[1]);
    close(reply[0]);
    EXPECT_NE(msg.find(path), std::string::npos) << msg;
    EXPECT_NE(msg.find("another running copy"), std::string::npos) << msg;

    // The first copy goes on saving.
    Prefs::SetInt("b", 2);
    Prefs::Commit();
    EXPECT_EQ(Prefs::LastError(), "");
    Reopen();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(Prefs::GetInt("b"), 2);
}

TEST_F(PrefsFile, UnusableFilesGiveAClearMessageAndStayUntouched) {
    // Each case builds one bad save and names a piece of text the message must contain. The
    // messages must also give the path and an mv command.
    struct Case {
        const char* name;
        std::function<void(PrefsFile&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](PrefsFile& t) {
             std::mt19937 rng(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(rng());
             WriteFile(t.path, bytes);
         },
         "not a SQLite database"},
        {"text file", [](PrefsFile& t) { WriteFile(t.path, "PlayerName=zozuzer\n"); }, "not a SQLite database"},
        {"truncated database",
         [](PrefsFile& t) {
             t.MakeSave(400);
             fs::resize_file(t.path, fs::file_size(t.path) / 2);
         },
         "damaged"},
        {"header only",
         [](PrefsFile& t) {
             t.MakeSave(10);
             // SQLite's header is 100 bytes and begins with its signature, so 60 bytes still look
             // like SQLite but are cut off mid-header. That is why this counts as damaged and not
             // as a foreign format.
             WriteFile(t.path, ReadFile(t.path).substr(0, 60));
         },
         "damaged"},
        {"overwritten pages",
         [](PrefsFile& t) {
             t.MakeSave(400);
             std::string bytes = ReadFile(t.path);
             // Starts past the first page and stops at byte 16384, so the header stays valid and
             // the damage lies in the pages behind it. The first byte changed, at 4196, becomes
             // 4196 * 31 mod 256 = 28.
             for (size_t i = 4096 + 100; i < bytes.size() && i < 4096 * 4; ++i) bytes[i] = static_cast<char>(i * 31);
             WriteFile(t.path, bytes);
         },
         "damaged"},
        {"foreign database", [](PrefsFile& t) { Sql(t.path, "CREATE TABLE notes(x); INSERT INTO notes VALUES('mine');"); },
         "another program"},
        {"foreign database with a prefs table",
         [](PrefsFile& t) { Sql(t.path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"); }, "another program"},
        {"newer save format",
         [](PrefsFile& t) {
             t.MakeSave(3);
             Sql(t.path, "UPDATE meta SET value = 2 WHERE name = 'version';");
         },
         "newer version"},
        {"bad entry",
         [](PrefsFile& t) {
             t.MakeSave(3);
             Sql(t.path, "UPDATE prefs SET type = 9 WHERE key = 'key1';");
         },
         "key \"key1\" holds an unknown type code 9"},
        {"folder", [](PrefsFile& t) { fs::create_directory(t.path); }, "folder"},
        {"journal left without its save", [](PrefsFile& t) { WriteFile(t.path + "-wal", std::string(4096, 'w')); }, "-wal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        c.make(*this);
        // Taken after the bad file is made and before Open, so any difference later comes from the
        // store.
        auto before = Snapshot();
        std::string error;
        EXPECT_FALSE(Prefs::Open(path, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("mv "), std::string::npos) << error;
        // The store plays on in memory and its commits do not reach the file.
        Prefs::SetInt("after", 1);
        Prefs::Commit();
        EXPECT_EQ(Prefs::GetInt("after"), 1);
        auto after = Snapshot();
        // The count test has to come first: before[name] would add an empty entry for an unknown
        // name, and a newly created empty file would then pass as unchanged.
        for (auto& [name, bytes] : after)
            if (!before.count(name) || before[name] != bytes) ADD_FAILURE() << "changed or new: " << name;
        for (auto& [name, bytes] : before)
            if (!after.count(name)) ADD_FAILURE() << "removed: " << name;
        Prefs::UseMemory();
    }
}

TEST(PrefsDefaultPath, FollowsXdgDataHomeElseHome) {
    // The value is copied because a later setenv may invalidate the pointer from getenv. The
    // optional keeps "unset" apart from "set but empty", so restore can bring back either.
    auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    auto xdg = saved("XDG_DATA_HOME");
    auto home = saved("HOME");
    setenv("HOME", "/home/tester", 1);

    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(Prefs::DefaultSavePath(), "/data/xdg/vaderez/save.db");
    // An empty variable counts as unset, so the path falls back to the one under HOME.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(Prefs::DefaultSavePath(), "/home/tester/.local/share/vaderez/save.db");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Prefs::DefaultSavePath(), "/home/tester/.local/share/vaderez/save.db");

    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

}  // namespace
