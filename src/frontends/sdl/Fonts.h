#pragma once
#include <string>

namespace sdlfe {

struct FontChoice {
    std::string path;
    int faceIndex = 0;
};

// The face labels are drawn with: `overridePath` when given (it must be readable), else
// Noto Sans CJK JP as fontconfig finds it. On failure `error` says what to install.
bool FindFont(const std::string& overridePath, FontChoice& out, std::string& error);

}  // namespace sdlfe
