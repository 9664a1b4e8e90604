/*
 * Exports one C-linkage function that hands out a static table of a version and four function
 * pointers.
 */
#include "frontends/DesktopModule.h"

#include "frontends/sdl/SdlFrontend.h"

extern "C" __attribute__((visibility("default"))) const DesktopModule* vaderez_desktop_module() {
    static const DesktopModule module{kDesktopModuleVersion, &RunSdlWindow, &SdlAvailable, &RenderScreenshot, &FontAvailable};
    return &module;
}
