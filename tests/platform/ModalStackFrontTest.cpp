// The modal node in front as the stack of a tree knows it: the windows it opened and the panels
// its tree made known, in the order they are drawn (not the order they opened), and none left
// behind once destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ModalStack.h"
#include "platform/ui/Widgets.h"

namespace {

std::string Names(const std::vector<ui::Node*>& nodes) {
    std::string out;
    for (const ui::Node* n : nodes) out += n->name + " ";
    return out;
}

ui::Node* Modal(ui::Node& parent, const std::string& name, int depth) {
    auto* n = parent.AddChild<ui::Node>(name);
    n->blocksInput = true;
    n->depth = depth;
    n->active = false;
    return n;
}

TEST(ModalStackFront, FollowsTheDrawOrderOfWindowsAndKnownPanels) {
    bool windowOpen = false, buttons = true, question = false;
    ui::Node root("root");
    ui::ModalStack stack;
    stack.Bind({&windowOpen, &buttons, &question});
    stack.SetRoot(&root);
    ASSERT_EQ(ui::ModalStack::OfRoot(&root), &stack);

    ui::Node* list = Modal(root, "list", 10);
    ui::Node* fade = Modal(root, "fade", 100);
    ui::Node* frame = root.AddChild<ui::Node>("frame");  // a window whose panel holds the taps
    frame->depth = 20;
    frame->active = false;
    ui::Node* panel = Modal(*frame, "frame.panel", 0);
    panel->active = true;
    ui::ModalStack::Know(fade);
    ui::ModalStack::Know(panel);
    ui::Node other("other");  // another tree's panel is no part of this stack
    ui::Node* elsewhere = Modal(other, "elsewhere", 500);
    elsewhere->active = true;
    ui::ModalStack::Know(elsewhere);

    EXPECT_EQ(stack.Top(), nullptr);
    fade->active = true;
    stack.Open(list, ui::Hold::Window);
    EXPECT_EQ(Names(stack.Modals()), "list fade ") << "opened last, drawn under the fade";
    stack.Open(frame, ui::Hold::Window);
    EXPECT_EQ(Names(stack.Modals()), "list frame.panel fade ");
    fade->Destroy();
    EXPECT_EQ(stack.Top(), panel) << "a destroyed node is forgotten";
    stack.Close(frame, ui::Hold::Window);
    EXPECT_EQ(stack.Top(), list);
    list->alpha = 0;
    EXPECT_EQ(stack.Top(), nullptr) << "faded out of sight";
    EXPECT_TRUE(windowOpen) << "the known panels leave the flags to the windows";
}

TEST(ModalStackFront, ADestroyedStackLeavesItsRoot) {
    ui::Node root("root");
    {
        ui::ModalStack stack;
        stack.SetRoot(&root);
        EXPECT_EQ(ui::ModalStack::OfRoot(&root), &stack);
    }
    EXPECT_EQ(ui::ModalStack::OfRoot(&root), nullptr);
}

}  // namespace
