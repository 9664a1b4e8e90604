#pragma once
#include <string>

// The storage key of a save named by --save (a native file path falls back to the default).
std::string WebSaveKey(const std::string& path);
