#pragma once
#include <string>

namespace ui {
class Node;
class Label;
class Sprite;
class Button;
}  // namespace ui
class SettingManerger;
class AdMoviewWindow;

// One row of the shop: an item, its price and, for a time-sale item, the time left. Plates are
// made and destroyed by the shop window, which also drives their one-second countdown.
class SpecialItemPlate {
public:
    static constexpr int kSaleSeconds = 3600;

    void ShowPlate();
    void ShowSprite(int itemID);
    void ByuButton();
    // One step of the countdown: hides the plate once the sale's hour is over.
    void CountDown();
    bool IsSaleItem() const { return itemID != 40 && itemID != 41; }
    // "mm:ss" of the time left in a sale `elapsed` seconds old.
    static std::string TimeLeftText(long long elapsed);

    int itemID = 0;
    int salePoint = 0;
    ui::Label* text[2] = {nullptr, nullptr};  // 0 name, 1 description
    ui::Sprite* iconSprite = nullptr;
    ui::Label* saleLabel = nullptr;
    ui::Label* timeSaleLabel = nullptr;
    ui::Button* button = nullptr;
    ui::Node* root = nullptr;
    SettingManerger* setting = nullptr;
    AdMoviewWindow* shop = nullptr;
};
