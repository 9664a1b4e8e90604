/*
 * Tracks which windows are open, each with the kind of hold it has, and derives from that the
 * input flags, the backdrop and the dimming panel. Most changes edit entries_, then call Write for
 * the flags, then RefreshPanel; that order matters because Write recomputes from the entries left.
 * Two process-wide lists sit beside the stacks: Roots finds the stack of a tree, and Known holds
 * extra input-blocking nodes. Modals merges entries and known nodes into drawing order, and Forget
 * takes a node out of these lists.
 */
#include "platform/ui/ModalStack.h"

#include <algorithm>

#include "platform/ui/Widgets.h"

namespace ui {

namespace {
// A flag pointer may be null; that flag is then simply not kept.
void Set(bool* flag, bool value) {
    if (flag) *flag = value;
}
// Looks at the node's own flag only, so an entry under a hidden parent still counts as open;
// InSight is the stricter test.
bool Shown(const Node* n) { return n && n->active; }
// The holds that show the dimming panel's windows; covers and layers bring their own look.
bool Dims(Hold h) { return h != Hold::Cover && h != Hold::Layer; }

struct Rooted {
    const Node* root;
    ModalStack* stack;
};
std::vector<Rooted>& Roots() {
    // Never freed, because a stack destroyed during exit still calls Unroot on this list.
    static auto* roots = new std::vector<Rooted>;
    return *roots;
}
// Shown with every ancestor, and not faded out: what a player sees.
bool InSight(const Node* n) {
    // Only the active flags are read here; the fade is tested in Modals through WorldAlpha.
    for (; n; n = n->Parent())
        if (!n->active) return false;
    return true;
}
std::vector<const Node*> Chain(const Node* n) {
    std::vector<const Node*> out;
    for (; n; n = n->Parent()) out.push_back(n);
    std::reverse(out.begin(), out.end());
    return out;
}
// Whether `a` is drawn before `b` (a parent before its children).
bool DrawnBefore(const Node* a, const Node* b) {
    // Both paths start at the root, so the first place they differ holds two siblings, and their
    // parent's draw order decides. If one path ends first, that node is the ancestor and comes
    // first. A node against itself, or nodes of different trees, give false.
    const std::vector<const Node*> ca = Chain(a), cb = Chain(b);
    size_t i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
    if (i == ca.size()) return i < cb.size();
    if (i == cb.size() || i == 0) return false;
    for (const Node* c : DrawOrder(*ca[i - 1])) {
        if (c == ca[i]) return true;
        if (c == cb[i]) return false;
    }
    return false;
}
std::vector<Node*>& Known() {
    static auto* known = new std::vector<Node*>;  // outlives every tree, also at exit
    return *known;
}
const Node* RootOf(const Node* n) {
    while (n && n->Parent()) n = n->Parent();
    return n;
}
void Unroot(const ModalStack* stack) {
    auto& r = Roots();
    r.erase(std::remove_if(r.begin(), r.end(), [stack](const Rooted& e) { return e.stack == stack; }), r.end());
}
}  // namespace

// A copy takes the windows and flags, not the root: the root names one stack.
ModalStack& ModalStack::operator=(const ModalStack& o) {
    flags_ = o.flags_;
    panel_ = o.panel_;
    backdrop_ = o.backdrop_;
    entries_ = o.entries_;
    dimming_ = o.dimming_;
    return *this;
}

ModalStack::~ModalStack() { Unroot(this); }

void ModalStack::SetRoot(Node* root) {
    if (root == root_) return;
    // Keeps the pairing one to one: this stack drops its former root here, and below the root
    // drops any stack that had claimed it.
    Unroot(this);
    root_ = root;
    if (!root) return;
    root->modalTracked = true;
    auto& r = Roots();
    r.erase(std::remove_if(r.begin(), r.end(), [root](const Rooted& e) { return e.root == root; }), r.end());
    r.push_back({root, this});
}

ModalStack* ModalStack::OfRoot(const Node* root) {
    for (const Rooted& e : Roots())
        if (e.root == root) return e.stack;
    return nullptr;
}

void ModalStack::SetDimming(std::initializer_list<Node*> nodes) {
    dimming_.clear();
    for (Node* n : nodes)
        if (n && std::find(dimming_.begin(), dimming_.end(), n) == dimming_.end()) dimming_.push_back(n);
}

void ModalStack::Prune() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !Shown(e.node); }),
                   entries_.end());
}

void ModalStack::Remove(const Node* n) {
    if (!n) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [n](const Entry& e) { return e.node == n; }),
                   entries_.end());
}

// Opening only raises what the hold stands for, while closing recomputes from the entries that
// remain. With a Window and a Cover open, closing the Window leaves windowOpen true for the Cover
// but sets buttonActive true, since only a Window holds the buttons back.
void ModalStack::Write(Hold changed, bool opened) {
    if (changed == Hold::Backdrop) {
        Prune();
        if (backdrop_) backdrop_->active = opened || Holds(Hold::Backdrop);
        return;
    }
    if (opened) {
        if (changed == Hold::Cover) {
            Set(flags_.windowOpen, true);
        } else if (changed != Hold::Window) {
            Set(flags_.question, true);
        } else {
            Set(flags_.windowOpen, true);
            Set(flags_.buttonActive, false);
        }
        return;
    }
    // Nodes hidden without going through Close leave here, before the remaining holds are counted.
    Prune();
    if (changed == Hold::Prompt || changed == Hold::Layer) {
        Set(flags_.question, QuestionHeld());
        return;
    }
    const bool window = Holds(Hold::Window);
    if (changed == Hold::Cover) {
        Set(flags_.windowOpen, window || Holds(Hold::Cover));
        return;
    }
    if (changed == Hold::Question) Set(flags_.question, QuestionHeld());
    Set(flags_.windowOpen, window || Holds(Hold::Cover));
    Set(flags_.buttonActive, !window);
}

void ModalStack::Open(Node* n, Hold h) {
    if (n) {
        // Removing first means a reopened node moves to the end with its new hold instead of being
        // listed twice.
        Remove(n);
        n->active = true;
        n->modalTracked = true;
        entries_.push_back({n, h});
    }
    // Runs for a null node as well, so the flags can be raised with no entry behind them.
    Write(h, true);
    if (Dims(h)) RefreshPanel();
}

void ModalStack::Close(Node* n, Hold h) {
    if (n) {
        Remove(n);
        n->active = false;
    }
    Write(h, false);
    if (Dims(h)) RefreshPanel();
}

void ModalStack::Release(Node* n, Hold h) {
    // Unlike Close, the node stays visible. It has to leave the list before Write, or it would
    // still count as a shown holder.
    Remove(n);

    Write(h, false);
    if (Dims(h)) RefreshPanel();
}

// Adds no entry, so the flag lasts only until a closing Write for that flag finds no shown holder;
// Settle is such a Write without removing anything.
void ModalStack::Take(Hold h) { Write(h, true); }

void ModalStack::Settle(Hold h) { Write(h, false); }

// Lowers the flag even while entries still hold it. They stay listed, so a later recomputation can
// raise it again.
void ModalStack::LetGo(Hold h) {
    if (h == Hold::Backdrop) return;
    if (h == Hold::Window || h == Hold::Cover)
        Set(flags_.windowOpen, false);
    else
        Set(flags_.question, false);
}

void ModalStack::SetActionsHeld(bool held) { Set(flags_.buttonActive, !held); }

// Works on the flags passed in, not on flags_. buttonActive also goes false, so actions start out
// held.
void ModalStack::Reset(InputFlags flags) {
    Set(flags.windowOpen, false);
    Set(flags.question, false);
    Set(flags.buttonActive, false);
}

// The new node goes to the end of the list, whereas Swap keeps the old one's place. No closing
// Write is made for `from`, so a different hold it had is not recomputed here.
void ModalStack::Replace(Node* from, Node* to, Hold h) {
    if (from) {
        Remove(from);
        from->active = false;
    }
    Open(to, h);
}

void ModalStack::Swap(Node* from, Node* to, Hold h) {
    // Must precede the search, as erasing would invalidate `at`. Swapping B for D in A, B, C gives
    // A, D, C. When both are the same node its entry stays, and it is hidden and then shown again.
    if (to != from) Remove(to);
    auto at = std::find_if(entries_.begin(), entries_.end(), [from](const Entry& e) { return from && e.node == from; });
    if (from) from->active = false;
    if (to) {
        to->active = true;
        to->modalTracked = true;
        if (at != entries_.end())
            *at = {to, h};
        else
            entries_.push_back({to, h});
    } else if (at != entries_.end()) {
        entries_.erase(at);
    }
    // Only the panel follows a swap; the input flags keep their values.
    RefreshPanel();
}

// Lists a node that is already on screen, without touching flags or panel. One already listed
// keeps its hold.
void ModalStack::Adopt(Node* n, Hold h) {
    if (!Shown(n) || Contains(n)) return;
    n->modalTracked = true;
    entries_.push_back({n, h});
}

bool ModalStack::CloseAll() {
    Prune();
    // The windows behind their own backdrop stay: what covers everything is drawn over them. So
    // do the full-screen layers, which their own steps take down.
    const auto kept = std::stable_partition(entries_.begin(), entries_.end(),
                                            [](const Entry& e) { return e.hold == Hold::Backdrop || e.hold == Hold::Layer; });
    if (kept == entries_.end()) return false;
    // Read before the entries go, so a question flag with no Question or Prompt behind it is left
    // alone. Afterwards only a remaining Layer can keep the flag up.
    const bool question = Holds(Hold::Question) || Holds(Hold::Prompt);
    for (auto e = kept; e != entries_.end(); ++e) e->node->active = false;
    entries_.erase(kept, entries_.end());
    Set(flags_.windowOpen, false);
    if (question) Set(flags_.question, QuestionHeld());
    RefreshPanel();
    return true;
}

// Topmost by drawing order, not the last one opened.
Node* ModalStack::Top() {
    const std::vector<Node*> modals = Modals();
    return modals.empty() ? nullptr : modals.back();
}

// The node is only compared by address, never read, so this can run while it is being destroyed.
void ModalStack::Forget(const Node* n) {
    for (const Rooted& r : Roots()) {
        ModalStack& m = *r.stack;
        if (r.root == n) m.root_ = nullptr;
        m.Remove(n);
    }
    Known().erase(std::remove(Known().begin(), Known().end(), n), Known().end());
    Roots().erase(std::remove_if(Roots().begin(), Roots().end(), [n](const Rooted& e) { return e.root == n; }), Roots().end());
}

void ModalStack::Know(Node* n) {
    if (!n) return;
    n->modalTracked = true;
    if (std::find(Known().begin(), Known().end(), n) == Known().end()) Known().push_back(n);
}

std::vector<Node*> ModalStack::Modals() {
    Prune();
    std::vector<Node*> out;
    auto add = [&out](Node* n) {
        // A window's own node may only frame the panel that holds the taps: the panel is known.
        if (n->blocksInput && InSight(n) && n->WorldAlpha() > 0.004f && std::find(out.begin(), out.end(), n) == out.end())
            out.push_back(n);
    };
    for (const Entry& e : entries_) add(e.node);
    // Known is shared by every tree, so only nodes under this stack's root are taken; without a
    // root none are.
    if (root_)
        for (Node* n : Known())
            if (RootOf(n) == root_) add(n);
    std::stable_sort(out.begin(), out.end(), DrawnBefore);
    return out;
}

// These three holds share one flag, so closing one must not lower it while another is shown.
bool ModalStack::QuestionHeld() { return Holds(Hold::Question) || Holds(Hold::Prompt) || Holds(Hold::Layer); }

bool ModalStack::Holds(Hold h) {
    for (const Entry& e : entries_)
        if (e.hold == h && Shown(e.node)) return true;
    return false;
}

bool ModalStack::Contains(const Node* n) {
    for (const Entry& e : entries_)
        if (e.node == n && Shown(e.node)) return true;
    return false;
}

size_t ModalStack::Size() {
    Prune();
    return entries_.size();
}

// Depends on the nodes given to SetDimming, not on entries_: an open window outside that list does
// not bring the panel up.
void ModalStack::RefreshPanel() {
    if (!panel_) return;
    bool any = false;
    for (const Node* n : dimming_) any = any || Shown(n);
    panel_->active = any;
}

}  // namespace ui
