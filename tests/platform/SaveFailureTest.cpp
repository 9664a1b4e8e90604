// Saving that fails is never silent and loses nothing that can still be written; files we
// cannot safely write are refused unchanged; web addresses are checked and their opener reaped.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/Device.h"
#include "platform/Prefs.h"
#include "../support/SaveFiles.h"

namespace fs = std::filesystem;

namespace {

// A backend whose writes fail while `full` is set; it records what reached it.
struct FlakyBackend : Prefs::Backend {
    // The test owns all three targets and keeps them as locals, so it can flip the failure and
    // look at the results after the backend itself has been moved into the store.
    bool* full;
    std::map<std::string, Prefs::Value>* disk;
    int* attempts;
    // An attempt is counted even when it fails, and a failing one leaves the disk map untouched,
    // so a batch lands whole or not at all.
    bool Apply(const Prefs::Batch& batch, std::string& error) override {
        ++*attempts;
        if (*full) {
            error = "database or disk is full";
            return false;
        }
        // The wipe goes before the changes, since a batch may hold keys that were set after a
        // DeleteAll.
        if (batch.clearAll) disk->clear();
        for (const auto& c : batch.changes) {
            // A change without a value stands for a deleted key.
            if (c.value)
                (*disk)[c.key] = *c.value;
            else
                disk->erase(c.key);
        }
        return true;
    }
    // This text and the Reason below end up in the player's notice, as "disk full" followed by the
    // path.
    std::string Describe() const override { return "/saves/save.db"; }
    std::string Reason() const override { return "disk full"; }
};

TEST(SaveFailure, FailedCommitsAreKeptRetriedAndShownUntilOneSucceeds) {
    bool full = false;
    int attempts = 0;
    std::map<std::string, Prefs::Value> disk;
    auto b = std::make_unique<FlakyBackend>();
    // The pointers must be filled in before the move below, after which the test no longer holds
    // the backend.
    b->full = &full;
    b->disk = &disk;
    b->attempts = &attempts;
    Prefs::UseBackend(std::move(b), {});

    Prefs::SetInt("GrowPoints", 10);
    Prefs::Commit();
    EXPECT_EQ(Prefs::SaveProblem(), "");

    full = true;
    // Set, delete and set again on one key melt into one waiting change that keeps the last value,
    // 30. With HaveItem0 and PlayerLevel that makes the 3 changes expected in the summary.
    Prefs::SetInt("GrowPoints", 20);
    Prefs::DeleteKey("GrowPoints");
    Prefs::SetInt("GrowPoints", 30);
    Prefs::SetString("HaveItem0", "7:1:");
    Prefs::Commit();
    EXPECT_EQ(Prefs::SaveProblem(), "Progress is not being saved: disk full \xe2\x80\x94 /saves/save.db");
    // Every frame tries again, and later writes join the batch that waits.
    const int before = attempts;
    Prefs::SetInt("PlayerLevel", 2);
    for (int frame = 0; frame < 3; ++frame) Prefs::Commit();
    // Each Commit with waiting changes makes exactly one attempt, so three frames add three.
    EXPECT_EQ(attempts, before + 3);
    EXPECT_TRUE(Prefs::HasPendingChanges());
    EXPECT_NE(Prefs::PendingSummary().find("3 changes (GrowPoints, HaveItem0, PlayerLevel)"), std::string::npos)
        << Prefs::PendingSummary();
    // The disk still has the value of the last commit that worked.
    EXPECT_EQ(disk["GrowPoints"].i, 10);

    full = false;
    // No value is set again here: this one commit must deliver what the failed ones left waiting.
    Prefs::Commit();
    EXPECT_EQ(Prefs::SaveProblem(), "");
    EXPECT_FALSE(Prefs::HasPendingChanges());
    EXPECT_EQ(disk["GrowPoints"].i, 30);
    EXPECT_EQ(disk["HaveItem0"].s, "7:1:");
    EXPECT_EQ(disk["PlayerLevel"].i, 2);
    Prefs::UseMemory();
}

// A small tmpfs of our own, where the machine lets us mount one (root with CAP_SYS_ADMIN).
class SmallDisk : public ::testing::Test {
protected:
    void Mount(const char* options, unsigned long flags = 0) {
        dir_ = fs::temp_directory_path() / ("vaderez-disk-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        if (::mount("tmpfs", dir_.c_str(), "tmpfs", flags, options) != 0) {
            // Saved at once, because the cleanup below may overwrite errno before the message is
            // built.
            const int e = errno;
            fs::remove(dir_);
            // An empty path tells TearDown that there is no folder left to remove.
            dir_.clear();
            GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(e) << ")";
        }
        mounted_ = true;
    }
    // A save holding one stored level on a fresh disk, closed. Empty when there is none (the
    // disk could not be mounted and the test is skipped, or the save did not open).
    std::string SaveOnDisk(const char* options) {
        Mount(options);
        // The skip inside Mount returns from Mount alone, so the outcome has to be read from the
        // flag.
        if (!mounted_) return "";
        const std::string path = (dir_ / "save.db").string();
        std::string error;
        if (!Prefs::Open(path, error)) {
            ADD_FAILURE() << error;
            return "";
        }
        Prefs::SetInt("PlayerLevel", 1);
        Prefs::Close();
        return path;
    }
    void TearDown() override {
        Prefs::UseMemory();
        // MNT_DETACH takes the mount away even if something still has a file open on it; the
        // folder beneath can then be deleted like any other.
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // Fills the disk with a file until no byte fits.
    void Fill() {
        // Works in two passes: whole 4096-byte blocks until one no longer fits, then single bytes
        // in a second file for whatever is left. Each write is flushed, because stdio would
        // otherwise hold the data in its buffer and report the full disk too late.
        std::FILE* f = std::fopen((dir_ / "filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
        std::FILE* g = std::fopen((dir_ / "filler2").c_str(), "wb");
        if (g) {
            while (std::fputc('x', g) != EOF && std::fflush(g) == 0) {
            }
            std::fclose(g);
        }
    }
    void Free() {
        // Removing a file that does not exist is no error for fs::remove, so this also works if
        // the second filler was never created.
        fs::remove(dir_ / "filler");
        fs::remove(dir_ / "filler2");
    }
    fs::path dir_;
    bool mounted_ = false;
};

TEST_F(SmallDisk, FullDiskShowsTheNoticeAndLosesNothingOnceSpaceReturns) {
    Mount("size=512k");
    const std::string path = (dir_ / "save.db").string();
    std::string error;
    ASSERT_TRUE(Prefs::Open(path, error)) << error;
    Prefs::SetInt("PlayerLevel", 1);
    Prefs::Commit();
    ASSERT_EQ(Prefs::SaveProblem(), "");

    Fill();
    const std::string big(100000, 'g');
    // The large value and the new level share a batch. The level alone is tiny, but it must wait
    // together with the value that does not fit.
    Prefs::SetString("PlayerName", big);
    Prefs::SetInt("PlayerLevel", 2);
    Prefs::Commit();
    EXPECT_EQ(Prefs::SaveProblem(), "Progress is not being saved: disk full \xe2\x80\x94 " + path);
    // Another change made while the disk is full joins the waiting batch and must be written with
    // it later.
    Prefs::SetInt("GrowPoints", 77);
    Prefs::Commit();
    EXPECT_TRUE(Prefs::HasPendingChanges());

    Free();
    Prefs::Commit();
    EXPECT_EQ(Prefs::SaveProblem(), "");
    Prefs::Close();
    // Opened anew so that the values are read from the disk and not from memory.
    ASSERT_TRUE(Prefs::Open(path, error)) << error;
    EXPECT_EQ(Prefs::GetString("PlayerName"), big);
    EXPECT_EQ(Prefs::GetInt("PlayerLevel"), 2);
    EXPECT_EQ(Prefs::GetInt("GrowPoints"), 77);
}

TEST_F(SmallDisk, QuittingWithUnsavedProgressSaysWhatIsLostAndFails) {
    const std::string path = SaveOnDisk("size=512k");
    if (path.empty()) return;
    // Room for the game to open its save (its log and shared-memory files), not for the write.
    WriteFile((dir_ / "reserve").string(), std::string(96 * 1024, 'r'));
    // Uses up all the space but the reserve. Deleting the reserve then hands back 96 KiB, or
    // 98,304 bytes, far less than the 300,000 characters the script stores.
    Fill();
    fs::remove(dir_ / "reserve");
    // The script and both output files lie outside the small disk, so its lack of space cannot
    // stop them from being written.
    const std::string script = (fs::temp_directory_path() / ("vaderez-full-" + std::to_string(::getpid()) + ".vzs")).string();
    WriteFile(script, "setpref TestNote string " + std::string(300000, 'n') + "\nwait 0.1\nscreen\nquit\n");
    const std::string out = script + ".out", err = script + ".err";
    // The game runs as a process of its own, because its exit code and its two output streams are
    // what is checked.
    const std::string cmd = std::string(VADEREZ_BINARY) + " --save " + path + " --scene Main --seed 1 --script " + script +
                            " > " + out + " 2> " + err;
    // std::system returns a wait status and not the exit code itself, hence the macros below.
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(ReadFile(out).find("notice: Progress is not being saved: disk full \xe2\x80\x94 " + path), std::string::npos)
        << ReadFile(out).substr(0, 300);
    const std::string said = ReadFile(err);
    EXPECT_NE(said.find("Quitting now loses"), std::string::npos) << said;
    EXPECT_NE(said.find("changes ("), std::string::npos) << said;
    for (const std::string& f : {script, out, err}) fs::remove(f);
}

TEST_F(SmallDisk, AFullDiskAtStartIsToldAsAFullDisk) {
    const std::string path = SaveOnDisk("size=256k");
    if (path.empty()) return;
    std::string error;
    Fill();
    const std::string before = ReadFile(path);
    EXPECT_FALSE(Prefs::Open(path, error));
    EXPECT_NE(error.find("disk is full"), std::string::npos) << error;
    // Advice about chmod would send the player after file permissions, which have nothing to do
    // with a full disk.
    EXPECT_EQ(error.find("chmod"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), before);
    // A new save on the full disk says the same.
    EXPECT_FALSE(Prefs::Open((dir_ / "other.db").string(), error));
    EXPECT_NE(error.find("disk is full"), std::string::npos) << error;
    // A refused new save must not leave an empty file behind.
    EXPECT_FALSE(fs::exists(dir_ / "other.db"));
}

TEST_F(SmallDisk, ReadOnlyMountIsToldAsSuchNotAsFilePermissions) {
    const std::string path = SaveOnDisk("size=256k");
    if (path.empty()) return;
    std::string error;
    // A remount changes only the flags and keeps the contents, so the save written before is still
    // there but can no longer be changed.
    ASSERT_EQ(::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k"), 0) << std::strerror(errno);
    const std::string before = ReadFile(path);
    EXPECT_FALSE(Prefs::Open(path, error));
    EXPECT_NE(error.find("mounted read-only"), std::string::npos) << error;
    EXPECT_EQ(error.find("chmod"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), before);
    ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT, "size=256k");
}

class SaveFileShape : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vaderez-shape-" + std::to_string(::getpid()));
        // The name depends only on the process id, so a folder left by an earlier run or test may
        // be in the way and is cleared first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "save.db").string();
    }
    void TearDown() override {
        Prefs::UseMemory();
        fs::remove_all(dir_);
    }
    // Returns the bytes of a closed save, with its log already folded in. The 400 values of 40
    // characters come to 16,000 bytes, enough to pass the two pages of 4096 that the damage test
    // asks for.
    std::string SavedFile() {
        std::string error;
        EXPECT_TRUE(Prefs::Open(path_, error)) << error;
        for (int i = 0; i < 400; ++i) Prefs::SetString("ParkData" + std::to_string(i), std::string(40, 'p'));
        Prefs::Close();
        return ReadFile(path_);
    }
    // Compared with the exact list of names, so a log or shared-memory file left next to the save
    // is noticed too.
    std::vector<std::string> Beside() { return FileNames(dir_); }
    fs::path dir_;
    std::string path_;
};

TEST_F(SaveFileShape, FilesThatCannotBeSafelyWrittenAreRefusedUnchanged) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* said;
    };
    // Byte 18 of an SQLite header is the format version needed for writing; 1 and 2 are known, and
    // a higher number such as 3 permits reading only. The other two cases keep the 100-byte
    // header, so the file still passes for SQLite and the damage shows only in what follows.
    const Case cases[] = {
        {"header asks for a newer SQLite to write it", [](std::string& b) { b[18] = 3; }, "read-only"},
        {"first page wiped, data pages still there",
         [](std::string& b) { std::fill(b.begin() + 100, b.begin() + 4096, '\0'); }, "damaged"},
        {"schema page garbled", [](std::string& b) { std::fill(b.begin() + 200, b.begin() + 4000, '\x5a'); }, "damaged"},
    };
    const std::string good = SavedFile();
    ASSERT_GT(good.size(), 8192u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages its own copy of the good bytes, so the damage does not add up from
        // case to case.
        std::string bytes = good;
        c.damage(bytes);
        WriteFile(path_, bytes);
        std::string error;
        EXPECT_FALSE(Prefs::Open(path_, error));
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_EQ(ReadFile(path_), bytes);
        EXPECT_EQ(Beside(), std::vector<std::string>{"save.db"});
    }
}

TEST_F(SaveFileShape, AValuesTableOfTheWrongShapeIsRefusedBeforeAnythingIsWritten) {
    // Ours by its marks, but the store's writes could not run against it: found only after opening
    // for writing, the switch to WAL would already have changed the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // The id and the meta rows mark the file as one of ours, so the refusal has to come from the
    // shape of the prefs table and not from the test for foreign databases.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA application_id=1447318106;"
                           "CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                           "INSERT INTO meta VALUES('format','vaderez-prefs'),('version',1);"
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER,"
                           " sval TEXT) WITHOUT ROWID;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string before = ReadFile(path_);
    std::string error;
    EXPECT_FALSE(Prefs::Open(path_, error));
    EXPECT_NE(error.find("wrong shape"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path_), before);
    EXPECT_EQ(Beside(), std::vector<std::string>{"save.db"});
}

TEST_F(SaveFileShape, OnlyAnEmptyFileIsNewAndANewSaveLeavesNoLogUntilItsFirstWrite) {
    // A file of zero length holds nothing that could be lost, so it is accepted as a new save,
    // unlike one with a wiped first page.
    WriteFile(path_, "");
    std::string error;
    ASSERT_TRUE(Prefs::Open(path_, error)) << error;
    // A process killed now would leave the folder holding only the save.
    EXPECT_EQ(Beside(), std::vector<std::string>{"save.db"});
    Prefs::SetInt("PlayerLevel", 4);
    Prefs::Commit();
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(path_, error)) << error;
    EXPECT_EQ(Prefs::GetInt("PlayerLevel"), 4);
}

TEST(OpenURL, OnlyHttpAddressesWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    // Accepted hosts include a bracketed IPv6 address and one with a port. Refused are an empty
    // host, a user name before the host, a space or a leading hyphen in the host, a colon with no
    // port after it, and schemes other than http and https.
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org:8080/a?b#c", true},
        {"https://[2001:db8::1]/x", true},
        {"https://", false},
        {"https:///path", false},
        {"http://:80/", false},
        {"https://user@example.org/", false},
        {"https://exa mple.org/", false},
        {"https://example.org:/", false},
        {"https://-x.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Device::IsOpenableURL(c.url), c.ok) << c.url;
}

// Finds children by reading the parent id of each process under /proc. A child that has ended but
// was not waited for is still listed there, so a zombie counts as a child.
bool HasChildren() {
    const std::string me = std::to_string(::getpid());
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::ifstream stat(e.path() / "stat");
        std::string line;
        // Skips entries that are no process and processes that ended between the listing and the
        // read.
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid ...: the comm may hold spaces, so read after the last ')'.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid == me) return true;
    }
    return false;
}

TEST(OpenURL, TheOpenerIsReapedWhenItEnds) {
    const fs::path bin = fs::temp_directory_path() / ("vaderez-opener-" + std::to_string(::getpid()));
    fs::create_directories(bin);
    WriteFile((bin / "xdg-open").string(), "#!/bin/sh\nexit 0\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied before PATH is changed, since setenv may invalidate the pointer from getenv.
    const std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);
    // With a child already running, the wait below could not tell whether the opener was reaped.
    ASSERT_FALSE(HasChildren());
    EXPECT_TRUE(Device::OpenURL("https://example.org/"));
    ::setenv("PATH", saved.c_str(), 1);
    // The opener exits at once; its zombie would stay a child of ours forever if unreaped.
    bool gone = false;
    // Polls every 10 ms, up to 1000 times, so it gives up after about ten seconds and stops as
    // soon as the child is gone.
    for (int i = 0; i < 1000 && !gone; ++i) {
        gone = !HasChildren();
        if (!gone) ::usleep(10000);
    }
    EXPECT_TRUE(gone);
    fs::remove_all(bin);
}

}  // namespace
