#pragma once
class Scene;

// The story scene "Opning": the opening or the ending page by page, then the first
// character's build window or the closing message. Names: `page`, `skip`, `ending.ok`.
void BuildOpningScene(Scene& scene);
