#pragma once
#include <string>

// Scene set-up: builds each scene's widget tree and components and wires its SettingManerger.
namespace Scenes {
void RegisterAll();
std::string Names();  // registered scene names, for messages
std::string FirstScene();  // where the program starts
}  // namespace Scenes
