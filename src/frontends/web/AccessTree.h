#pragma once
#include <functional>
#include <string>

#include "platform/ui/Geometry.h"

// What the page's accessible layer shows (app.js builds real buttons and live regions from it),
// from the same listing as the text front-end's `screen`: the targets a tap could act on now in
// reading order with their captions in the game's language, the window in front and its texts,
// the vitals, and the message log line by line.
namespace access {
// The screen as JSON: {"lang","window","texts":[...],"vitals","targets":[{"n","r","c","s","e","k","f","x","y","w","h"}]}
// (rects as `toPage` maps design pixels).
std::string ScreenJson(const std::function<ui::Rect(const ui::Rect&)>& toPage);
// Starts collecting the message log's lines.
void ListenToLog();
// The log's lines from number `from` on, as {"next":N,"lines":[...]} (at most the last 200 kept).
std::string LogSince(int from);
// LIFE, stamina and (in a run) the room, in the game's language.
std::string Vitals();
}  // namespace access
