#pragma once
#include <functional>
#include <utility>

namespace ui {

// The widgets of a window that are made when it first opens, not with its scene: most visits
// to a scene never open most of its windows. The scene makes the window's frame node at once
// (so the tree keeps its order and the hub can show and hide it) and hands the rest here; the
// window's opener runs it before it refreshes itself. Running it again does nothing.
class BuildOnce {
public:
    BuildOnce& operator=(std::function<void()> build) {
        build_ = std::move(build);
        return *this;
    }
    void operator()() {
        if (!build_) return;
        const std::function<void()> build = std::move(build_);
        build_ = nullptr;
        build();
    }
    bool Pending() const { return static_cast<bool>(build_); }

private:
    std::function<void()> build_;
};

}  // namespace ui
