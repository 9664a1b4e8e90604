#include <fstream>
#include <iostream>

#include "frontends/Options.h"
#include "frontends/text/App.h"
#ifdef VADEREZ_HAVE_SDL
#include "frontends/sdl/SdlFrontend.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (auto& a : args)
        if (a == "--help" || a == "-h") {
            std::cout << UsageText();
            return 0;
        }
    Options opt;
    std::string error;
    if (!ParseOptions(args, opt, error)) {
        std::cerr << "vaderez: " << error << "\n" << UsageText();
        return 2;
    }
#ifndef VADEREZ_HAVE_SDL
    if (!opt.screenshotPath.empty()) {
        std::cerr << "vaderez: --screenshot needs the desktop build (SDL2)\n";
        return 2;
    }
#endif
    if (opt.mode == Options::Mode::Window) {
#ifdef VADEREZ_HAVE_SDL
        std::string why, fontPath;
        if (!SdlAvailable(why)) {
            std::cerr << "vaderez: no display (" << why << "); playing in the terminal instead\n";
            opt.mode = Options::Mode::Text;
        } else if (!FontAvailable(opt, fontPath, why)) {
            std::cerr << "vaderez: " << why << "; playing in the terminal instead\n";
            opt.mode = Options::Mode::Text;
        }
#else
        std::cerr << "vaderez: built without the desktop window; playing in the terminal\n";
        opt.mode = Options::Mode::Text;
#endif
    }
    if (!SetUpApp(opt, error)) {
        std::cerr << "vaderez: " << error << "\n";
        return 1;
    }
    int rc = 0;
    if (opt.mode == Options::Mode::Script) {
        if (opt.scriptPath == "-") {
            rc = RunScript(std::cin, std::cout);
        } else {
            std::ifstream f(opt.scriptPath);
            if (!f) {
                std::cerr << "vaderez: cannot read script " << opt.scriptPath << "\n";
                ShutDownApp();
                return 1;
            }
            rc = RunScript(f, std::cout);
        }
#ifdef VADEREZ_HAVE_SDL
        if (!opt.screenshotPath.empty()) {
            if (!RenderScreenshot(opt, opt.screenshotPath, error)) {
                std::cerr << "vaderez: screenshot failed: " << error << "\n";
                rc = rc ? rc : 1;
            }
        }
#endif
    } else if (opt.mode == Options::Mode::Text) {
        rc = RunInteractive(std::cin, std::cout);
    } else {
#ifdef VADEREZ_HAVE_SDL
        rc = RunSdlWindow(opt);
#endif
    }
    // Quitting while the save cannot be written says what is lost, and the status tells.
    if (!ShutDownApp(error)) {
        std::cerr << "vaderez: " << error << "\n";
        if (rc == 0) rc = 1;
    }
    return rc;
}
