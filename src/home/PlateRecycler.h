#pragma once
#include <functional>
#include <string>
#include <vector>

namespace ui {
class Node;
class Grid;
}  // namespace ui

// Seven plates serve a scrolling list of any length: a plate that has left the view jumps
// `skip` positions on (or back), if that position exists, and is refilled. The visible plates'
// buttons are named prefix0, prefix1, ... top to bottom so that a script names what it sees.
namespace PlateRecycler {
struct Entry {
    int* posIndex;
    ui::Node* root;  // child of the grid's content node
    ui::Node* button;  // renamed by position on screen
    std::function<void()> refill;
    int skip;
};
// Sizes the grid's one content child for `count` plates of `platePixels` each.
void SizeContent(ui::Grid* grid, ui::Node* content, float platePixels, int count);
void Layout(ui::Grid* grid, float platePixels, int count, std::vector<Entry>& entries, const std::string& prefix);
}  // namespace PlateRecycler
