#pragma once
#include <string>

// The first look at a submitted history, before anything is replayed: is it a recording of this
// version, made by play alone? Cheap and without side effects (the fuzz target calls it).
namespace Server {

struct Submission {
    enum class Verdict { Ok, Malformed, Refused };
    Verdict verdict = Verdict::Malformed;
    std::string reason;  // why it is malformed or refused
    std::string saveId;  // stable for a save however long its history grows
    size_t sessions = 0;
    long long lastFrame = 0;  // the frames the longest session claims (a bound on the replay)
};

// `version` is the game version the replay will run (a recording of another is refused).
Submission ParseSubmission(const std::string& bytes, const std::string& version);

}  // namespace Server
