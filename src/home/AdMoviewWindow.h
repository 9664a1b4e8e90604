#pragma once
#include <memory>
#include <vector>

#include "home/SpecialItemPlate.h"
#include "platform/Engine.h"

namespace ui {
class Node;
class Label;
}  // namespace ui
class SettingManerger;

// The shop: two fixed entries and the hour-long time sale, paid in special points.
class AdMoviewWindow : public Component {
public:
    static constexpr int kTicketItem = 40;
    static constexpr int kTicketPoint = 50;
    static constexpr int kReturnItem = 41;
    static constexpr int kReturnPoint = 100;
    static constexpr int kRewardPoints = 100;

    void Start() override;
    void Update(float dt) override;
    bool Busy() const override;
    void OpenWindow();
    void DellListPlate();
    void InstancePlate(int itemID, int salePoint);
    void CheckSaleItem();
    void GetSaleItemID();
    void Counter();
    void GetReword();
    const std::vector<std::unique_ptr<SpecialItemPlate>>& Plates() const { return plates_; }

    ui::Label* SPLabel = nullptr;
    ui::Node* gridObj = nullptr;  // the plates' parent
    ui::Node* StartPlate = nullptr;  // where the first plate goes
    ui::Node* window = nullptr;
    SettingManerger* setting = nullptr;
    float margin = 0.285f;  // plate spacing in scene units
    float unit = 560.0f;  // design pixels per scene unit
    int tmpSPPoint = 0;
    int instanceCount = 0;

private:
    void ShowPoints();
    std::vector<std::unique_ptr<SpecialItemPlate>> plates_;
};
