#pragma once
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/Geometry.h"

namespace ui {
class Node;
class Label;
}  // namespace ui
class SettingManerger;

// Builds the scenery of one room layout inside the room layer; the scene set-up supplies it.
struct RoomTemplate {
    virtual ~RoomTemplate() = default;
    virtual ui::Node* Instantiate(ui::Node& roomLayer) const = 0;
};

// Drives a run: rebuilds it from the store at scene start, runs the step machine every frame,
// builds the room scenery (two rooms kept for a step back), shows the area title and the first
// hints, autosaves, drops the loot of a kill, and ends the run in death or clear.
class GameControoler : public Component {
public:
    void Start() override;
    void Update(float dt) override;
    bool Busy() const override;
    bool CountsQuietly(float dt) const override;
    void CountQuietly(float dt) override;
    void CountQuietlyFor(float dt, int64_t frames) override;
    int64_t QuietFrames(float dt, int64_t max) const override;

    void BuildRoomObj();
    int GetNextRoomObjID(int nextRoomID);
    void DoAutoSave();
    void TitleShow();
    void TitmeHide0();
    void TitmeHide1();
    void ShowUI();
    void CheckEnemyDrop();
    void StartBGM();
    void MoveSoundPlay();
    void EventDataReset();
    // The step timer the current step counts and the sum past which it acts; null if none.
    float* QuietTimer(float& threshold);

    SettingManerger* setting = nullptr;
    float moveTime = 1.0f;
    float moveAddTime = 0.0f;
    float buttonActiveTime = 1.0f;
    float buttonActiveAddTime = 0.0f;
    float enemyDeadTime = 2.0f;
    float enemyDeadAddTime = 0.0f;
    float gameClearTime = 3.0f;
    float gameClearAddTime = 0.0f;
    bool showResultFlg = false;
    ui::Node* objLight = nullptr;  // tinted per area
    std::vector<ui::Color> lightColor;  // by areaID
    ui::Node* titleObj[2] = {nullptr, nullptr};  // [0] title label, [1] ornament
    ui::Node* tyutorealObj[2] = {nullptr, nullptr};  // [0] hint, [1] second marker
    ui::Label* tyutorealLabel = nullptr;  // the hint's text
    ui::Node* tmpRoomObj = nullptr;
    ui::Node* tmpOldRoomObj = nullptr;
    ui::Node* roomLayer = nullptr;
    std::vector<const RoomTemplate*> baseRoomObj;  // by room layout id; 0 is the safe room
    std::vector<const RoomTemplate*> bossRoom;  // by areaID
    int buldRoomId = -1;
    int oldRoomObjID = 0;  // layout of tmpOldRoomObj, the room a turn back returns to
    bool farstStepFlg = false;
    // While the player stands in the saved room, what is known of the room ahead is part of the
    // save (a resume offers the buttons it offered).
    void StoreNextRoomKnowledge();

private:
    void EnterStep(int step);
    void StepWork(float dt);
    void Victory();
    void ShowHint(int index);
    void RebuildDepthLists();
};
