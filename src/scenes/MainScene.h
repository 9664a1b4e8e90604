#pragma once
class Scene;

// The run scene: room view, message log, four action buttons, HUD, overlays.
void BuildMainScene(Scene& scene);
