#include "scenes/Scenes.h"

#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "scenes/HomeScene.h"
#include "scenes/MainScene.h"
#include "scenes/OpningScene.h"
#include "state/GlobalParam.h"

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

std::string FirstScene() {
    if (SceneManager::IsRegistered("Home")) return "Home";
    // Without the safe house the program goes straight into a run: the interrupted one if the
    // store holds it, else a new run on the first floor.
    // A run left for the safe house ("ReturnCanpe" 1) is resumed from its door too.
    if (Prefs::GetInt("Restart") == 1 || Prefs::GetInt("ReturnCanpe") == 1) {
        GlobalParam.LoadGameFlg = true;
        GlobalParam.areaID = Prefs::GetInt("AreaID");
    }
    return "Main";
}
}  // namespace Scenes
