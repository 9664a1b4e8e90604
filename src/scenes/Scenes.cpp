#include "scenes/Scenes.h"

#include "platform/Engine.h"
#include "scenes/HomeScene.h"
#include "scenes/MainScene.h"
#include "scenes/OpningScene.h"

namespace Scenes {
void RegisterAll() {
    SceneManager::Register("Main", BuildMainScene);
    SceneManager::Register("Opning", BuildOpningScene);
    SceneManager::Register("Home", BuildHomeScene);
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
