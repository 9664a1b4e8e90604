/*
 * Works out what of a node tree a player can see and tap, and describes the tappable part by name,
 * role and caption. One draw-order walk makes a Seen record per visible node and marks later
 * modals onto earlier records. ShownNodes indexes those records, adds the cover of ancestors,
 * filters and sorts by position; ScreenTargets builds on its list. No result is kept between
 * calls, and the node pointers returned still belong to the tree.
 */
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ModalStack.h"
#include "platform/ui/Widgets.h"

namespace ui {
namespace {

bool Covers(const Node& modal, const Node& n) {
    // Only the centre of `n` counts, not overlap: against a modal spanning x 100 to 300, a node 30
    // wide at x 280 has its centre at 295, within the span, while one at x 290 has it at 305 and
    // is not covered.
    Rect r = modal.WorldRect(), nr = n.WorldRect();
    return r.Contains(nr.x + nr.w / 2, nr.y + nr.h / 2);
}

// A modal named "hint" still sets `coveredBy`, which keeps targets out of ShownNodes, but does not
// itself remove the labels behind it.
bool HidesWhatIsBehind(const Node& modal) { return modal.name != "hint"; }

void Walk(Node& n, std::vector<Seen>& out) {
    if (!n.active || n.WorldAlpha() <= 0.004f) return;
    if (n.blocksInput)
        for (Seen& s : out) {
            // Ancestors are drawn before the modal but contain it. Marking them would pass the
            // cover through CoverOf to the modal itself and its siblings.
            bool ancestor = false;
            for (Node* p = n.Parent(); p && !ancestor; p = p->Parent()) ancestor = p == s.node;
            if (!ancestor && Covers(n, *s.node)) {
                // Later modals overwrite this, so the last drawn one stays, while `hidden` never
                // goes back to false: a hint over a dialog does not bring back what the dialog
                // hid.
                s.coveredBy = &n;
                if (HidesWhatIsBehind(n)) s.hidden = true;
            }
        }
    // Added after the loop, so a modal cannot cover itself; its children come later still and
    // escape it too.
    out.push_back({&n, nullptr, false});
    for (Node* c : DrawOrder(n)) Walk(*c, out);
}

bool InsideButton(const Node& n) {
    for (Node* p = n.Parent(); p; p = p->Parent())
        if (p->Kind() == NodeKind::Button) return true;
    return false;
}
}  // namespace

std::string OneLine(const std::string& s) {
    std::string out;
    for (char c : s) out += (c == '\n') ? std::string(" / ") : std::string(1, c);
    return out;
}

std::vector<Seen> WalkShown(Node& root) {
    std::vector<Seen> all;
    Walk(root, all);
    return all;
}

Cover CoverOf(Node* n, const std::unordered_map<Node*, const Seen*>& seen) {
    Cover c;
    for (; n; n = n->Parent()) {
        auto it = seen.find(n);
        if (it == seen.end()) continue;
        // The nearest covered node on the way up gives `by`, while `hidden` is gathered from the
        // whole chain.
        if (!c.by) c.by = it->second->coveredBy;
        c.hidden = c.hidden || it->second->hidden;
    }
    return c;
}

// The map points into `all`, which must outlive it and not grow or be reordered meanwhile.
std::unordered_map<Node*, const Seen*> SeenMap(const std::vector<Seen>& all) {
    std::unordered_map<Node*, const Seen*> m;
    m.reserve(all.size());
    for (const Seen& s : all) m[s.node] = &s;
    return m;
}

std::vector<Node*> ShownNodes(Node& root) {
    const std::vector<Seen> all = WalkShown(root);
    const auto seen = SeenMap(all);
    std::vector<Node*> out;
    for (const Seen& s : all) {
        if (InsideButton(*s.node)) continue;
        const bool label = s.node->Kind() == NodeKind::Label && !static_cast<Label*>(s.node)->Text().empty();
        if (!label && !s.node->tappable) continue;
        // A panel that only swallows taps (a fade, a video break's backing) is no target.
        if (!label && s.node->blocksInput && !s.node->RespondsNow()) continue;
        const Cover cover = CoverOf(s.node, seen);
        // Out of reach is out of the list; out of sight is out of the text too.
        if (cover.hidden || (cover.by && !label)) continue;
        out.push_back(s.node);
    }
    std::stable_sort(out.begin(), out.end(), [](Node* a, Node* b) {
        Rect ra = a->WorldRect(), rb = b->WorldRect();
        if (std::fabs(ra.y - rb.y) > 0.5f) return ra.y < rb.y;
        return ra.x < rb.x;
    });
    return out;
}

std::vector<Node*> ModalsOf(const std::vector<Seen>& all) {
    std::vector<Node*> out;
    for (const Seen& s : all)
        if (s.node->blocksInput) out.push_back(s.node);
    return out;
}

std::vector<Node*> ShownModals(Node& root) { return ModalsOf(WalkShown(root)); }

std::vector<Node*> ModalsInFront(Node& root) {
    if (ModalStack* stack = ModalStack::OfRoot(&root)) return stack->Modals();
    return ShownModals(root);
}

namespace {
// A button with a sibling NAME.tick (a mark shown while the option is on) is a checkbox.
const Node* TickOf(const Node& n) {
    if (!n.Parent()) return nullptr;
    const std::string tick = n.name + ".tick";
    // An inactive tick is found too, so an option that is off is still a checkbox, only unchecked.
    for (auto& c : n.Parent()->Children())
        if (c->name == tick) return c.get();
    return nullptr;
}
}  // namespace

std::vector<TargetInfo> ScreenTargets(Node& root) {
    std::vector<TargetInfo> out;
    const std::vector<Node*> shown = ShownNodes(root);
    std::unordered_map<std::string, std::string> labels;
    for (Node* n : shown)
        if (n->Kind() == NodeKind::Label) labels.emplace(n->name, OneLine(static_cast<Label*>(n)->PlainText()));
    for (Node* n : shown) {
        if (!n->tappable) continue;
        TargetInfo t;
        t.node = n;
        t.name = n->name;
        t.rect = n->WorldRect();
        t.enabled = n->RespondsNow();
        if (n->Kind() == NodeKind::Button) {
            auto* b = static_cast<Button*>(n);
            t.caption = b->caption ? OneLine(b->caption->PlainText()) : OneLine(n->description);
            if (b->subCaption && b->subCaption->active && !b->subCaption->Text().empty())
                t.subCaption = OneLine(b->subCaption->PlainText());
            if (t.caption.empty()) t.caption = OneLine(n->description);
            if (const Node* tick = TickOf(*n)) {
                t.role = TargetRole::Checkbox;
                t.checked = tick->active;
            } else if (n->name.size() == 4 && n->name.compare(0, 3, "tab") == 0 && n->name[3] >= '0' && n->name[3] <= '9') {
                // Exactly "tab" and one digit: "tab3" is a tab, "tab10" stays a plain button.
                t.role = TargetRole::Tab;
            }
        } else if (n->Kind() == NodeKind::TextInput) {
            auto* in = static_cast<TextInput*>(n);
            t.role = TargetRole::TextField;
            t.caption = n->description.empty() ? in->placeholder : OneLine(n->description);
            t.subCaption = in->text;
        } else {
            t.role = TargetRole::Object;
            t.caption = OneLine(n->description.empty() ? n->name : n->description);
        }
        if (t.caption.empty()) t.caption = n->name;
        out.push_back(std::move(t));
    }
    // Captions that repeat ("+1" on every row) are told apart by their row's name and value
    // (the labels ROW.name and ROW.value beside the targets ROW.something).
    std::unordered_map<std::string, int> seen;
    // All captions are counted before any is changed, so every one of a repeated set gets its
    // row's prefix, the last included.
    for (const TargetInfo& t : out) ++seen[t.caption + "\n" + t.subCaption];
    for (TargetInfo& t : out) {
        if (seen[t.caption + "\n" + t.subCaption] < 2) continue;
        const size_t dot = t.name.rfind('.');
        if (dot == std::string::npos) continue;
        // For a target "hp.plus" captioned "+1", the row is "hp"; with "hp.name" reading "Health"
        // and "hp.value" reading "12", the caption becomes "Health 12: +1". Without a shown name
        // label it stays as it is.
        const std::string row = t.name.substr(0, dot);
        auto name = labels.find(row + ".name");
        if (name == labels.end()) continue;
        auto value = labels.find(row + ".value");
        t.caption = name->second + (value != labels.end() ? " " + value->second : "") + ": " + t.caption;
    }
    return out;
}

}  // namespace ui
