#pragma once
// The game's version: the one place it is written (CMake reads it from here). A recording names
// the version that made it, and another version refuses to play it back: the same inputs may
// play out differently.
#define VADEREZ_VERSION "0.9.0"

namespace Version {
constexpr const char* kText = VADEREZ_VERSION;
}
