#pragma once
#include <array>

#include "state/Modes.h"

namespace ui {
class Node;
class Label;
class Sprite;
class Button;
}  // namespace ui
class HomeControoler;
class ParkWindow;

// One perk in the perk window's list, or the plate of the perk in the chosen equip slot (its
// button takes the perk off).
class ParkPlate {
public:
    void InstancePlate();
    void InstanceEquipPlate();
    int BuyPoint() const;  // grow points for discarding: rarity^2 * 10 + 10
    void Button();

    int parkIndex = 0;  // position in haveParkDataList
    int posIndex = 0;  // position on screen
    int parkDataIndex = -1;  // store slot
    int parkEquipPos = 0;  // the equip slot the window was opened for
    bool BuyFlg = false;  // discard mode
    PerkPlateKind type = PerkPlateKind::Listed;
    int rearty = 0;
    std::array<ui::Label*, 4> text{};  // 0 name, 1 effects, 3 rarity
    std::array<ui::Sprite*, 2> iconSprite{};  // 0 icon, 1 frame
    ui::Button* button = nullptr;
    ui::Node* root = nullptr;
    HomeControoler* homeControoler = nullptr;
    ParkWindow* parkWindow = nullptr;

    float plateMargin = 0.265f;
    int skipCount = 7;
    float upDateTime = 0.1f;

private:
    void Fill(int slot, const char* drawbackBreak);
};

#include <string>

#include "platform/ui/Geometry.h"

// How a perk record reads on every perk window.
namespace ParkView {
// "[ffe7bd]bonus[-]" and, with a drawback, `drawbackBreak` + "[a9ccff]drawback[-]".
std::string EffectsText(int buffID, int buffNum, int debuffID, int debuffNum, const char* drawbackBreak);
ui::Color RarityColor(const HomeControoler* hub, int rearty);
std::string RarityName(const HomeControoler* hub, int rearty);
// The store slot of the perk in equip slot `e`, -1 when it holds none (-1 stored, or a store
// slot without a perk). A missing key reads 0, as everywhere the equip slots are read.
int EquippedSlot(int e);
}  // namespace ParkView
