#pragma once
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace ui {
class Node;
}

// The testers' panel: buttons that edit the save store directly. It exists only when the
// program was started with --debug; normal play never builds it.
class DebugScript : public Component {
public:
    void ShowDebug();
    void DetaReset();
    void GetGropPoint();
    void GetAbirtyPoint();
    void MAXHP();
    void MAXHungre();
    void SPP();
    void ItemSetGet();
    void SetAdventer();

    // The eight store commands by name, in panel order (the toggle is ShowDebug).
    static const std::vector<std::string>& CommandNames();
    // Runs a command by its name; false for an unknown name.
    bool Run(const std::string& command);

    ui::Node* debugObj = nullptr;
    bool showFlg = true;
};

// Whether the process was started with --debug (the panel and its hidden key exist only then).
namespace DebugMode {
void Enable(bool on);
bool Enabled();
}  // namespace DebugMode
