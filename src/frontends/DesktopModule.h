#pragma once
#include <string>

#include "app/Options.h"

// The desktop front-end (SDL2 and its libraries) is a module the program loads only when a
// window or a screenshot is wanted, so text and script play start without it. The module
// resolves the engine's symbols from the executable and hands back this table.
struct DesktopModule {
    int version;
    int (*runWindow)(const Options& opt);
    bool (*available)(std::string& why);
    bool (*screenshot)(const Options& opt, const std::string& pngPath, std::string& error);
    bool (*fontAvailable)(const Options& opt, std::string& pathOut, std::string& error);
};

constexpr int kDesktopModuleVersion = 1;
#define VADEREZ_DESKTOP_ENTRY "vaderez_desktop_module"
