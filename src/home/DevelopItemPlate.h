/*
 * Ties one visible crafting row to its list entry and widgets; the widgets belong to the node
 * tree, and the plate only points at them.
 */
#pragma once
#include <array>

namespace ui {
class Node;
class Label;
class Sprite;
class Button;
}  // namespace ui
class DeveropConrooler;

// One recipe in the crafting list.
class DevelopItemPlate {
public:
    DevelopItemPlate();
    void InstancePlate();
    void ShowSprite(int itemID);
    void Button();

    // Index into GetState::developItemDataList; changing it needs another InstancePlate call.
    int posIndex = 0;
    int itemDataIndex = 0;  // recipe row
    DeveropConrooler* deveropConrooler = nullptr;
    ui::Node* root = nullptr;
    std::array<ui::Label*, 2> text{};  // 0 product name, 1 description
    ui::Sprite* iconSprite = nullptr;
    ui::Button* button = nullptr;
    ui::Node* noBuildLavel = nullptr;
    bool buildOkFlg = false;

    float plateMargin = 0.285f;
    int skipCount = 7;
    float upDateTime = 0.1f;
};
