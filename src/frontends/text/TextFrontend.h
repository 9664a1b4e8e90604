#pragma once
#include <iosfwd>

// The text front-end. Script mode reads commands from `in` and prints what they ask for;
// interactive mode prints what changed and what can be tapped. Both return the exit code.
int RunScript(std::istream& in, std::ostream& out);
int RunInteractive(std::istream& in, std::ostream& out);
