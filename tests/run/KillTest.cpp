// A kill at any moment loses no change to the belongings whose frame completed: a child
// `vaderez --script -` plays a seeded script that takes a found item and moves items between
// the bag and the room's box, printing the bag and the box after each change has had a frame;
// the parent kills it (SIGKILL) at a random seeded moment, then opens the save as a start
// would (the open check included) and finds the last state the child printed or the one after
// it (the child may have committed a change and been killed before printing it).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Prefs.h"
#include "state/SaveKeys.h"

namespace fs = std::filesystem;

namespace {

// The bag and the box as the child printed them: "itemData = ..." and "itemBoxData = ...".
struct Kept {
    std::vector<int> bag, box;
    bool operator==(const Kept& o) const { return bag == o.bag && box == o.box; }
};

std::vector<int> Numbers(const std::string& line) {
    std::vector<int> out;
    std::istringstream in(line.substr(line.find('=') + 1));
    int v;
    while (in >> v) out.push_back(v);
    return out;
}

// Complete states in the order printed; a state cut off by the kill is left out.
std::vector<Kept> States(const std::string& output) {
    std::vector<Kept> out;
    std::istringstream in(output);
    std::string line;
    std::vector<int> bag;
    bool haveBag = false;
    while (std::getline(in, line)) {
        if (in.eof() && output.back() != '\n') break;  // a line the kill cut short
        if (line.rfind("itemData = ", 0) == 0) {
            bag = Numbers(line);
            haveBag = bag.size() == 60;
        } else if (line.rfind("itemBoxData = ", 0) == 0 && haveBag) {
            std::vector<int> box = Numbers(line);
            if (box.size() == 40) out.push_back(Kept{bag, box});
            haveBag = false;
        }
    }
    return out;
}

// What the save holds, in the same form (rows past the box's capacity of 10 are not stored).
Kept Stored() {
    Kept k{std::vector<int>(60, -1), std::vector<int>(40, 0)};
    for (int i = 0; i < 30; ++i) {
        const std::string key = "HaveItem" + std::to_string(i);
        if (!Prefs::HasKey(key)) continue;
        int id = 0, uses = 0;
        if (std::sscanf(Prefs::GetString(key).c_str(), "%d:%d:", &id, &uses) == 2) {
            k.bag[2 * i] = id;
            k.bag[2 * i + 1] = uses;
        }
    }
    for (int i = 0; i < 10; ++i) {
        k.box[2 * i] = Prefs::GetInt("ItemBox_ItemID" + std::to_string(i));
        k.box[2 * i + 1] = Prefs::GetInt("ItemBox_ItemUseNum" + std::to_string(i));
    }
    return k;
}

// A printed state as the save holds it: a free bag row keeps its id in memory but is absent
// from the store, and box rows past the capacity are not stored.
Kept AsStored(Kept k) {
    for (int i = 0; i < 30; ++i)
        if (k.bag[2 * i] <= 0 || k.bag[2 * i + 1] < 0) k.bag[2 * i] = k.bag[2 * i + 1] = -1;
    for (int i = 10; i < 20; ++i) k.box[2 * i] = k.box[2 * i + 1] = 0;
    return k;
}

std::string Script() {
    std::string s =
        "setpref PlayerDataInstance int 1\n"
        "setpref Tyutoreal0 int 1\nsetpref Tyutoreal1 int 1\nsetpref Tyutoreal2 int 1\n"
        "setpref Tyutoreal3 int 1\nsetpref Tyutoreal4 int 1\n"
        "setpref MainWeaponID int -1\nsetpref MainArmerID int -1\n"
        "setpref PlayerHP int 100\nsetpref PlayerHangryNum int 100\n"
        "setpref HaveItem0 string 50:7:\nsetpref HaveItem1 string 70:2:\n"
        "setpref HaveItem2 string 3:1:\nsetpref HaveItem3 string 23:1:\n"
        "wait 4\nsettle\n";
    const std::string show = "wait 0.02\nstate itemData\nstate itemBoxData\n";
    s += show;
    s += "tap obj1\nwait 0.5\ntap page.main\n" + show;  // the found copper ingot
    s += "tap obj0\nwait 0.2\n";
    // Into the box and out again, in orders that never bring back an earlier state.
    const std::vector<std::vector<int>> rounds = {{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {4, 2, 0, 3, 1}, {3, 0, 4, 1, 2}};
    for (size_t r = 0; r < rounds.size(); ++r) {
        const bool in = r % 2 == 0;
        s += in ? "tap yes\n" : "tap no\n";
        for (int cell : rounds[r]) s += "tap cell" + std::to_string(cell) + "\ntap page.main\n" + show;
        s += "tap list.close\n";
    }
    return s + "quit\n";
}

struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child Start(const std::string& save, const std::string& script) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(in[0]), close(in[1]), close(out[0]), close(out[1]), close(null);
        execl(VADEREZ_BINARY, VADEREZ_BINARY, "--script", "-", "--save", save.c_str(), "--seed", "3", "--lang", "en",
              "--clock", "2026-12-22T10:00:00", "--scene", "Main", "--area", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    // The whole script at once: the child flushes what it printed before it reads each line.
    const char* p = script.data();
    size_t left = script.size();
    while (left > 0) {
        const ssize_t n = write(in[1], p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
    }
    close(in[1]);
    return Child{pid, out[0]};
}

// Reads until `states` complete states have arrived (or the child ends); returns what was read.
std::string ReadStates(int fd, size_t states) {
    std::string got;
    char buf[4096];
    while (states == 0 || States(got).size() < states) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

void Remove(const std::string& save) {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(save + suffix);
}

}  // namespace

TEST(KillTest, AKilledPlayKeepsEveryChangeToTheBelongingsWhoseFrameEnded) {
    const std::string save = (fs::temp_directory_path() / ("vaderez-kill-" + std::to_string(::getpid()) + ".db")).string();
    const std::string script = Script();

    // The whole play once: the states every kill is measured against.
    Remove(save);
    Child whole = Start(save, script);
    ASSERT_GT(whole.pid, 0);
    const std::vector<Kept> reference = States(ReadStates(whole.out, 0));
    close(whole.out);
    int status = 0;
    waitpid(whole.pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the script itself fails";
    ASSERT_EQ(reference.size(), 22u);
    // Losing a change must show: no state may come back within the two a kill is checked against.
    for (size_t k = 1; k < reference.size(); ++k) {
        ASSERT_FALSE(AsStored(reference[k]) == AsStored(reference[k - 1])) << "state " << k << " changes nothing";
        if (k >= 2) {
            ASSERT_FALSE(AsStored(reference[k]) == AsStored(reference[k - 2])) << "state " << k << " comes back";
        }
    }

    std::mt19937 rng(20261226);
    int kills = 0, ahead = 0;
    for (int round = 0; round < 240; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Remove(save);
        Child c = Start(save, script);
        ASSERT_GT(c.pid, 0);
        const size_t waitFor = std::uniform_int_distribution<size_t>(1, reference.size() - 2)(rng);
        std::string got = ReadStates(c.out, waitFor);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
        kill(c.pid, SIGKILL);
        got += ReadStates(c.out, 0);
        close(c.out);
        waitpid(c.pid, &status, 0);
        if (WIFSIGNALED(status)) ++kills;

        const std::vector<Kept> printed = States(got);
        ASSERT_FALSE(printed.empty());
        const size_t k = printed.size() - 1;
        ASSERT_LT(k, reference.size());
        ASSERT_TRUE(printed.back() == reference[k]) << "the play is not repeatable";

        std::string error;
        Prefs::OpenOptions open;
        open.check = SaveKeys::OpenCheck();
        ASSERT_TRUE(Prefs::Open(save, error, open)) << error;
        const Kept stored = Stored();
        Prefs::UseMemory();
        const bool last = stored == AsStored(reference[k]);
        const bool next = k + 1 < reference.size() && stored == AsStored(reference[k + 1]);
        EXPECT_TRUE(last || next) << "killed after state " << k << " was printed: the save holds neither it nor the next";
        if (next) ++ahead;
    }
    Remove(save);
    // How many rounds were really cut short depends on the machine; a round that was not still
    // had to leave its last state whole.
    EXPECT_GT(kills, 0);
    std::printf("%d kills, %d with the next change committed but not yet printed\n", kills, ahead);
}
