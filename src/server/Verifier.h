#pragma once
#include <condition_variable>
#include <mutex>
#include <string>

// Replays submitted histories, each in a child process of its own with a bound on memory and
// time (a looping or huge recording kills only its child), at most `workers` at once.
namespace Server {

struct VerifyLimits {
    int workers = 4;
    int seconds = 20;  // wall time for one replay (CPU time is bound to the same)
    long long memoryMb = 1024;  // address space of the child
};

struct VerifyResult {
    enum class Outcome { Verified, Refused, Failed };  // Failed: the server could not run it
    Outcome outcome = Outcome::Failed;
    std::string reason;
    int score = 0;
    std::string name;
};

class Verifier {
public:
    // `program` is this server's binary (the child runs it as `--verify-child FILE`).
    Verifier(std::string program, VerifyLimits limits);
    VerifyResult Verify(const std::string& history);

private:
    VerifyResult RunChild(const std::string& history);
    std::string program_;
    VerifyLimits limits_;
    std::mutex mutex_;
    std::condition_variable free_;
    int busy_ = 0;
};

// The child's side: replays FILE headless and prints one JSON object on standard output
// ({"ok":true,"score":N,"name":"..."} or {"ok":false,"reason":"..."}). Exit code 0 either way.
int VerifyChildMain(const std::string& path);

}  // namespace Server
