#pragma once

class Scene;

// The safe house: the room with its tappable objects, the status bar, the hub's windows and the
// shared windows, wired to one HomeControoler.
void BuildHomeScene(Scene& scene);
