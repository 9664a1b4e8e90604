#pragma once
#include <memory>
#include <vector>

#include "run/GameControoler.h"
#include "state/Modes.h"

class SettingManerger;

// The room layouts of the run scene. Layouts come in families of three sharing a theme
// (library, kitchen, armoury, chapel, cells ...); each layout arranges its own objects.
// Layout 0 is the safe room with the item box; each area has a boss room.
struct RoomObjSpec {
    const char* sprite;
    ObjKind kind;
    float x, y, w, h;
};

struct RoomLayout : RoomTemplate {
    const char* background = "room_safe";
    std::vector<RoomObjSpec> objects;
    SettingManerger* setting = nullptr;
    ui::Node* Instantiate(ui::Node& roomLayer) const override;
};

struct RoomSet {
    std::vector<std::unique_ptr<RoomLayout>> layouts;  // by layout id, 79
    std::vector<std::unique_ptr<RoomLayout>> bosses;  // by area, 6 (survival has none)
};

// Builds every layout; the set must outlive the scene that uses it.
std::unique_ptr<RoomSet> BuildRoomSet(SettingManerger* setting);
// Theme of a layout family (0-25), for tests and tools.
const char* RoomFamilyBackground(int family);
