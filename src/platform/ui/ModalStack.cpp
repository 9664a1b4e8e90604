#include "platform/ui/ModalStack.h"

#include <algorithm>

#include "platform/ui/Widgets.h"

namespace ui {

namespace {
void Set(bool* flag, bool value) {
    if (flag) *flag = value;
}
bool Shown(const Node* n) { return n && n->active; }
// The holds that show the dimming panel's windows; covers and layers bring their own look.
bool Dims(Hold h) { return h != Hold::Cover && h != Hold::Layer; }
}  // namespace

void ModalStack::SetDimming(std::initializer_list<Node*> nodes) {
    dimming_.clear();
    for (Node* n : nodes)
        if (n && std::find(dimming_.begin(), dimming_.end(), n) == dimming_.end()) dimming_.push_back(n);
}

void ModalStack::Prune() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !Shown(e.node); }), entries_.end());
}

void ModalStack::Remove(const Node* n) {
    if (!n) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [n](const Entry& e) { return e.node == n; }), entries_.end());
}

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
        Remove(n);
        n->active = true;
        entries_.push_back({n, h});
    }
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
    Remove(n);

    Write(h, false);
    if (Dims(h)) RefreshPanel();
}

void ModalStack::Take(Hold h) { Write(h, true); }

void ModalStack::Settle(Hold h) { Write(h, false); }

void ModalStack::LetGo(Hold h) {
    if (h == Hold::Backdrop) return;
    if (h == Hold::Window || h == Hold::Cover)
        Set(flags_.windowOpen, false);
    else
        Set(flags_.question, false);
}

void ModalStack::SetActionsHeld(bool held) { Set(flags_.buttonActive, !held); }

void ModalStack::Reset(InputFlags flags) {
    Set(flags.windowOpen, false);
    Set(flags.question, false);
    Set(flags.buttonActive, false);
}

void ModalStack::Replace(Node* from, Node* to, Hold h) {
    if (from) {
        Remove(from);
        from->active = false;
    }
    Open(to, h);
}

void ModalStack::Swap(Node* from, Node* to, Hold h) {
    if (to != from) Remove(to);
    auto at = std::find_if(entries_.begin(), entries_.end(), [from](const Entry& e) { return from && e.node == from; });
    if (from) from->active = false;
    if (to) {
        to->active = true;
        if (at != entries_.end())
            *at = {to, h};
        else
            entries_.push_back({to, h});
    } else if (at != entries_.end()) {
        entries_.erase(at);
    }
    RefreshPanel();
}

void ModalStack::Adopt(Node* n, Hold h) {
    if (!Shown(n) || Contains(n)) return;
    entries_.push_back({n, h});
}

bool ModalStack::CloseAll() {
    Prune();
    // The windows behind their own backdrop stay: what covers everything is drawn over them. So
    // do the full-screen layers, which their own steps take down.
    const auto kept = std::stable_partition(entries_.begin(), entries_.end(),
                                            [](const Entry& e) { return e.hold == Hold::Backdrop || e.hold == Hold::Layer; });
    if (kept == entries_.end()) return false;
    const bool question = Holds(Hold::Question) || Holds(Hold::Prompt);
    for (auto e = kept; e != entries_.end(); ++e) e->node->active = false;
    entries_.erase(kept, entries_.end());
    Set(flags_.windowOpen, false);
    if (question) Set(flags_.question, QuestionHeld());
    RefreshPanel();
    return true;
}

Node* ModalStack::Top() {
    Prune();
    return entries_.empty() ? nullptr : entries_.back().node;
}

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

void ModalStack::RefreshPanel() {
    if (!panel_) return;
    bool any = false;
    for (const Node* n : dimming_) any = any || Shown(n);
    panel_->active = any;
}

}  // namespace ui
