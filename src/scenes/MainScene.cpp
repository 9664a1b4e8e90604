#include "scenes/MainScene.h"

#include "platform/Engine.h"

void BuildMainScene(Scene&) {}
