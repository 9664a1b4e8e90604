#pragma once
#include <memory>
#include <vector>

#include "home/ParkPlate.h"
#include "platform/Engine.h"
#include "platform/ui/BuildOnce.h"
#include "state/Modes.h"

namespace ui {
class Node;
class Label;
class Grid;
}  // namespace ui
class HomeControoler;

// The perk window: the unequipped perks as a recycled list, equipped into the slot the window
// was opened for (Equip) or discarded for grow points (Discard).
class ParkWindow : public Component {
public:
    // The window's widgets, made when it first opens (see ui::BuildOnce).
    ui::BuildOnce buildWidgets;
    ~ParkWindow() override;
    void OpenWindow(int parkEquipPos, PerkWindowMode type);
    void OpenBuyParkWindow();
    void SortButton();
    void WindowModeChangeButton();
    void DellListPlate();
    void ScrollPlates(int plates);
    // Moves the plates that left the view and names the visible ones perk0, perk1, ...
    void LayoutPlates();

    ui::Node* window = nullptr;
    ui::Grid* gridObj = nullptr;
    ui::Node* listContent = nullptr;
    ParkPlate equipParkPlate;
    ui::Label* sortText = nullptr;
    ui::Label* parkChangeButtonLabel = nullptr;
    ui::Label* emptyLabel = nullptr;  // shown when the list has nothing to offer
    HomeControoler* homeControoler = nullptr;
    float platePixels = 170.0f;

    float margin = 0.265f;
    PerkWindowMode type = PerkWindowMode::Equip;
    int tmpParkEquipPos = 0;
    std::vector<std::unique_ptr<ParkPlate>> plates;

private:
    void BuildPlate(int posIndex);
};

// Builds the widgets of the window's equipped-perk plate under `root`.
void BuildEquipParkPlate(ParkWindow& w, ui::Node& root);
