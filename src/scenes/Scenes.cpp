#include "scenes/Scenes.h"

#include "platform/Engine.h"
#include "scenes/HomeScene.h"
#include "scenes/MainScene.h"
#include "scenes/OpningScene.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"

namespace Scenes {
namespace {
// The windows of the scene left go with it, and so do their holds on the input: a scene starts
// with none (a tap before its start-up, a data reset over a question could leave one set, and
// the next scene would ignore every tap). Each scene's start-up sets what it needs.
SceneManager::Builder WithInputFree(void (*build)(Scene&)) {
    return [build](Scene& scene) {
        ui::ModalStack::Reset(GameInputFlags());
        build(scene);
    };
}
}  // namespace

void RegisterAll() {
    SceneManager::Register("Main", WithInputFree(BuildMainScene));
    SceneManager::Register("Opning", WithInputFree(BuildOpningScene));
    SceneManager::Register("Home", WithInputFree(BuildHomeScene));
}

std::string Names() {
    std::string s;
    for (const char* n : {"Home", "Main", "Opning"})
        if (SceneManager::IsRegistered(n)) s += (s.empty() ? "" : ", ") + std::string(n);
    return s;
}

// The safe house decides where a start goes (the opening, an interrupted run, or home).
std::string FirstScene() { return "Home"; }
}  // namespace Scenes
