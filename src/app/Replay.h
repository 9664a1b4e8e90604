#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/Recording.h"

// Playing recordings back (docs/recording.md). The store is chosen by the options (--save
// PATH plays into that file, otherwise memory); every session of the recording is set up as
// the program set it up when it was recorded, and the engine delivers its inputs.
class Replay {
public:
    Replay() = default;
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;
    ~Replay();  // stops a session still playing (it plays from this object's entries)
    // Reads the recording and opens the store; false with a message (a damaged file, another
    // version, a store that is not the one the recording starts from).
    bool Load(const Options& opt, std::string& error);
    size_t Sessions() const { return sessions_.size(); }
    // Sets session i up and starts playing it (checkpoints compared when `check`).
    bool StartSession(size_t i, bool check, std::string& error, std::ostream* watch = nullptr);
    // Ends the session being played: the scene goes, the store commits.
    void EndSession();
    bool TornTail() const { return parsed_.tornTail; }

    // --verify: plays every session as fast as time jumps allow. Returns the exit code and
    // prints the outcome (`out of sync at frame N: FIELD expected X, got Y` on `err`).
    int Verify(std::ostream& out, std::ostream& err);
    // --replay --text: plays in the terminal at `speed` (0: at once), printing the log and each
    // input; Enter pauses and resumes.
    int Watch(double speed, std::ostream& out, std::ostream& err);

    int64_t checkpoints = 0;
    int64_t frames = 0;

private:
    Recording::Parsed parsed_;
    std::vector<Recording::Session> sessions_;
    std::string path_;
    Options base_;
    bool playing_ = false;
};

// --export-history: writes the history of the open save as a recording.
bool ExportHistory(const std::string& path, std::string& error);
// The command: opens the save of the options (checked as for play), exports, closes. Exit code.
int ExportHistoryCommand(const Options& opt, std::ostream& err);
