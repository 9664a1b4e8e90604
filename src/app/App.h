#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"

// Process set-up shared by every front-end: store, language, clock, seed, scenes, first scene.
// Returns false with a message when the run cannot start (a damaged save, a bad clock).
bool SetUpApp(const Options& opt, std::string& error);
// The part of the set-up after the store: the game's state, the scenes and the first scene.
// A replay calls it for each recorded session.
bool StartGame(const Options& opt, std::string& error);
// Recording: starts the session's recording (--record, the data folder's last-session.vzr, the
// save's history) with the options that decide how it plays.
bool BeginRecording(const Options& opt, uint64_t seed, std::string& error);
std::vector<std::pair<std::string, std::string>> SessionOptions(const Options& opt, uint64_t seed);
// What a recording's checkpoints compare besides the store.
void ProbeGameState(std::vector<std::pair<std::string, std::string>>& out);
// Where this session's recording for a bug report is kept ("" when none is).
const std::string& SessionRecordingPath();
// Ends the process state: the store commits (retrying writes that failed once more) and
// closes. Returns false with a message naming what was not saved.
bool ShutDownApp(std::string& error);
// The same, printing that message on standard error.
void ShutDownApp();
