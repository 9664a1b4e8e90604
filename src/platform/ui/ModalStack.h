#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ui {

class Node;

// What an open window holds of the scene's input.
enum class Hold : uint8_t {
    // A window (a list, a page, help): "a window is open" set and the action buttons held.
    Window,
    // The confirmation dialog: "a question is up" set. It leaves the buttons as they are when
    // it opens; when it closes, the buttons and "a window is open" are what the windows still
    // open say.
    Question,
    // The dialog over windows that hold the input through their own backdrop (the safe
    // house's): "a question is up" set, and when it closes, set while another such question is.
    Prompt,
    // A window that holds the input through a backdrop of its own (the safe house's windows,
    // which its openers guard by the backdrop being shown): no flag, the backdrop shown while
    // such a window is.
    Backdrop,
    // A screen over the scene that turns the other openers away but leaves the action buttons as
    // they are (the alert, an advert playing, the safe house's crafting, power and perk-draw
    // windows, the login bonus): "a window is open" set, and when it closes, set while a window
    // or another such screen still is. It brings its own look: the dimming panel is left alone.
    Cover,
    // A full-screen layer that takes every tap (a hint, the rest's fade, the review prompt, the
    // login bonus's question, the story's dialog): "a question is up" set, and when it closes,
    // set while a question, a prompt or another layer still is. The dimming panel is left alone.
    Layer,
};

// Where a scene keeps its three input flags. The stack knows no game state: the scene hands it
// the flags it reads elsewhere (the game keeps them in its global record).
struct InputFlags {
    bool* windowOpen = nullptr;
    bool* buttonActive = nullptr;
    bool* question = nullptr;
};

// The windows open in one scene, bottom to top. Opening and closing through it are the one
// place the input flags change for a window, and they are written from what the stack holds
// after the change, so closing the top gives back what the windows below hold and closing the
// last one frees the input: a window cannot leave the input held once it is gone.
//
// A window hidden by other means (its own component hides it) has left the stack: entries
// whose node is no longer shown are dropped before the flags are worked out. The dimming panel
// is shown while any node the scene marked as dimming is shown.
class ModalStack {
public:
    ModalStack() = default;
    ModalStack(const ModalStack&) = delete;
    ModalStack& operator=(const ModalStack& o);
    ~ModalStack();
    void Bind(InputFlags flags) { flags_ = flags; }
    // The stack of the scene whose tree `root` is: what the keyboard focus and the accessible
    // layer read the window in front from. One stack per root; a stack destroyed leaves.
    void SetRoot(Node* root);
    static ModalStack* OfRoot(const Node* root);
    // A node is being destroyed: every rooted stack lets go of it.
    static void Forget(const Node* n);
    void SetPanel(Node* panel) { panel_ = panel; }
    void SetBackdrop(Node* backdrop) { backdrop_ = backdrop; }
    // The nodes whose being shown shows the dimming panel (windows opened through the stack and
    // windows their components show themselves). Replaces the previous set.
    void SetDimming(std::initializer_list<Node*> nodes);

    // Shows `n` on top (moved there when already open) and takes its hold. A null node still
    // takes the hold: a scene may lack a window's widgets and keep its behaviour.
    void Open(Node* n, Hold h);
    // Hides `n`, takes it off the stack, and writes the flags of `h` from what is left.
    void Close(Node* n, Hold h);
    // `to` takes the place of `from` (closed without writing anything) and opens with `h`.
    void Replace(Node* from, Node* to, Hold h);
    // `to` takes the place of `from` and keeps its hold: nothing is written (a list that turns
    // into another list, its hold unchanged).
    void Swap(Node* from, Node* to, Hold h);
    // The hold `h` taken, or given back, without a node: for a screen its component shows and
    // hides itself, or a phase with no window. Only the flags change (Settle writes them from
    // what the stack still holds, as a close does); the panel is left as it is.
    void Take(Hold h);
    void Settle(Hold h);
    // A modal node (a window's panel, a full-screen layer, a fade, an advert break's panel, also
    // one whose hold is taken through Take or that holds taps without a flag): known to the
    // stack of its tree for as long as it lasts, in front while it is shown. The flags never
    // count it. Static, since scenes build their nodes before their stack exists.
    static void Know(Node* n);
    // The flag `h` sets is cleared now, whatever the stack still holds (a scene on its way out,
    // a step that takes the input over before its windows close): the entries stay for their
    // own closes, and the buttons are left to the caller.
    void LetGo(Hold h);
    // The hold of `n` ends now and `n` leaves the stack, but stays shown: its component hides it
    // once its close has done what it leads to (the alert's follow-ups run first).
    void Release(Node* n, Hold h);
    // Puts a node its own component has shown on the stack, without writing anything, so that
    // CloseAll closes it too.
    void Adopt(Node* n, Hold h);
    // Closes every window but those behind their own backdrop and the layers at once (the end of a run covers
    // them all): "a window is open" is cleared when anything was open, "a question is up" when a
    // question was. The buttons are left to the caller, which takes the input over. Returns
    // whether anything was closed.
    bool CloseAll();

    // The run's own hold on its action buttons (a blow, a move, a message being told, the
    // result): the step machine takes them and hands them back through this alone, and nothing
    // else of the stack changes.
    void SetActionsHeld(bool held);
    // The flags a scene (or a fresh game) starts with: each flag given is cleared. Static, since
    // it runs before the scene's own stack exists.
    static void Reset(InputFlags flags);

    // The last of Modals(), or null.
    Node* Top();
    // Every modal node (one that holds taps, `blocksInput`) in sight, in draw order (the last
    // one holds the input).
    std::vector<Node*> Modals();
    bool Holds(Hold h);
    bool Contains(const Node* n);
    size_t Size();
    // Shows the dimming panel while any dimming node is shown.
    void RefreshPanel();

private:
    struct Entry {
        Node* node;
        Hold hold;
    };
    void Prune();
    // Whether anything still shown holds "a question is up".
    bool QuestionHeld();
    void Remove(const Node* n);
    void Write(Hold changed, bool opened);
    InputFlags flags_;
    Node* panel_ = nullptr;
    Node* backdrop_ = nullptr;
    std::vector<Entry> entries_;
    std::vector<Node*> dimming_;
    Node* root_ = nullptr;
};

}  // namespace ui
