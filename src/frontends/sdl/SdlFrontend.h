#pragma once
#include <string>

#include "app/Options.h"

// The desktop front-end on SDL2. The caller has set up the store, language, seed and first
// scene before any of these run.

// The desktop main loop; returns the process exit code.
int RunSdlWindow(const Options& opt);
// Whether a display can be opened; `why` says what is missing when it cannot.
bool SdlAvailable(std::string& why);
// Draws the current scene's widget tree into a PNG without any display.
bool RenderScreenshot(const Options& opt, const std::string& pngPath, std::string& error);
// Finds the font labels are drawn with (--font, else Noto Sans CJK JP through fontconfig).
bool FontAvailable(const Options& opt, std::string& pathOut, std::string& error);
