// Script lines of the text front-end against the run scene on the memory store.
#include <memory>
#include <sstream>

#include "FuzzGame.h"
#include "FuzzInput.h"
#include "app/TextCommands.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "scenes/Scenes.h"
#include "state/GlobalParam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    FreshGame(1);
    GlobalParam = GlobalParamState{};
    if (!SceneManager::LoadScene("Main")) return 0;
    std::ostringstream out;
    TextCommands cmd(out);
    for (int n = 0; n < 32 && !in.Empty(); ++n) {
        std::string line = in.Line();
        // Long waits are the only slow lines; a fuzzer gains nothing from them.
        if (line.rfind("wait", 0) == 0 || line.rfind("settle", 0) == 0) line = line.substr(0, 8);
        if (cmd.Run(line) == TextCommands::Result::Quit) break;
    }
    SceneManager::Unload();
    return 0;
}
