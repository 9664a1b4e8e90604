#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Geometry.h"

// What a player sees and can tap now: the one source for the text front-end's `screen`, the
// keyboard focus and the browser's accessible layer. A modal node (`blocksInput`) drawn above
// others hides them (its centre-in-rect test); the tutorial hint holds every tap but hides
// nothing.
namespace ui {

class Node;

struct Seen {
    Node* node;
    Node* coveredBy;  // the top-most modal in front of it, or null
    bool hidden;  // a modal in front of it hides it from sight
};

// The modal in front of a node or of any of its ancestors, or null; and whether one hides it.
struct Cover {
    Node* by = nullptr;
    bool hidden = false;
};

// Every visible node in draw order, each with the top-most modal drawn after it that covers it.
std::vector<Seen> WalkShown(Node& root);
std::unordered_map<Node*, const Seen*> SeenMap(const std::vector<Seen>& all);
Cover CoverOf(Node* n, const std::unordered_map<Node*, const Seen*>& seen);
// Labels with text and tappable nodes not hidden by a modal (targets also in reach), top to
// bottom, then left to right.
std::vector<Node*> ShownNodes(Node& root);
// The modal panels shown, in draw order (the last one holds the input).
std::vector<Node*> ShownModals(Node& root);
std::vector<Node*> ModalsOf(const std::vector<Seen>& all);
// The modal panels in front as the modal stack of the tree knows them (a tree without a stack,
// built on its own, is searched): what the keyboard focus and the accessible layer follow.
std::vector<Node*> ModalsInFront(Node& root);

enum class TargetRole { Button, Checkbox, Tab, TextField, Object };

// One target of the screen as an assistive layer names it.
struct TargetInfo {
    Node* node = nullptr;
    std::string name;  // the widget name taps use
    TargetRole role = TargetRole::Button;
    std::string caption;  // plain text, lines joined with " / "
    std::string subCaption;  // plain text, "" when none
    bool enabled = true;  // a tap would act now (not disabled, not busy)
    bool checked = false;  // for a checkbox: its tick shows
    Rect rect;
};
// The tappable targets of ShownNodes in reading order.
std::vector<TargetInfo> ScreenTargets(Node& root);
// What a player reads of a label or caption: markup removed, lines joined with " / ".
std::string OneLine(const std::string& s);

}  // namespace ui
