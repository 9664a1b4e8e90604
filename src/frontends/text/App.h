#pragma once
#include <iosfwd>
#include <string>

#include "frontends/Options.h"

// Process set-up shared by every front-end: store, language, clock, seed, scenes, first scene.
// Returns false with a message when the run cannot start (a damaged save, a bad clock).
bool SetUpApp(const Options& opt, std::string& error);
// Ends the process state: the store commits (retrying writes that failed once more) and
// closes. Returns false with a message naming what was not saved.
bool ShutDownApp(std::string& error);
// The same, printing that message on standard error.
void ShutDownApp();

// The text front-end. Script mode reads commands from `in` and prints what they ask for;
// interactive mode prints what changed and what can be tapped. Both return the exit code.
int RunScript(std::istream& in, std::ostream& out);
int RunInteractive(std::istream& in, std::ostream& out);
