/*
 * Describes the rooms of a run as data and turns that data into nodes. BuildRoomSet combines a
 * theme (a background and four props) with an arrangement (which prop stands on which spot) for
 * each ordinary layout, and adds the safe room and the boss rooms. The result holds no nodes:
 * RoomLayout::Instantiate creates fresh ones under the room layer whenever a room is entered, so
 * one layout can serve many times. Positions are in the coordinates of the 750 x 600 room view.
 */
#include "scenes/RoomTemplates.h"

#include <string>

#include "data/GameData.h"
#include "platform/ui/Widgets.h"
#include "run/ItemObj.h"

namespace {
struct Prop {
    const char* sprite;
    ObjKind kind;
    float w, h;
};
using K = ObjKind;
const Prop kPot{"obj_pot", K::Shatters, 120, 150}, kVase{"obj_vase", K::Shatters, 120, 150},
    kUrn{"obj_urn", K::Shatters, 120, 150}, kJar{"obj_jar", K::Shatters, 120, 150},
    kBarrel{"obj_barrel", K::Breaks, 160, 160}, kCrate{"obj_crate", K::Breaks, 160, 160},
    kBones{"obj_bones", K::Breaks, 160, 160}, kDrawer{"obj_drawer", K::Opens, 150, 170},
    kCupboard{"obj_cupboard", K::Opens, 150, 170}, kSack{"obj_sack", K::Opens, 150, 170},
    kCoffin{"obj_coffin", K::Opens, 220, 140}, kWardrobe{"obj_wardrobe", K::OpensLarge, 170, 220},
    kCabinet{"obj_cabinet", K::OpensLarge, 170, 220}, kTrunk{"obj_trunk", K::OpensLarge, 170, 220},
    kBookcase{"obj_bookcase", K::OpensLarge, 170, 220}, kChest{"obj_chest", K::LockedChest, 180, 140};

// The order of the props matters, because kArrangements picks them by index. Prop 3 appears in the
// second and third layout of a family but not in the first.
struct Theme {
    const char* background;
    Prop props[4];
};

// One theme per family of three layouts.
const Theme kThemes[26] = {
    {"room_entrance", {kPot, kUrn, kCrate, kChest}},        {"room_library", {kBookcase, kDrawer, kVase, kChest}},
    {"room_kitchen", {kJar, kBarrel, kCupboard, kSack}},    {"room_armoury", {kCrate, kBarrel, kTrunk, kChest}},
    {"room_chapel", {kUrn, kVase, kCabinet, kCoffin}},      {"room_cells", {kBones, kSack, kPot, kTrunk}},
    {"room_dining", {kVase, kCupboard, kJar, kDrawer}},     {"room_laboratory", {kJar, kCabinet, kCrate, kChest}},
    {"room_barracks", {kTrunk, kBarrel, kWardrobe, kSack}}, {"room_storeroom", {kCrate, kBarrel, kSack, kJar}},
    {"room_cellar", {kBarrel, kJar, kCrate, kChest}},       {"room_bedchamber", {kWardrobe, kDrawer, kVase, kChest}},
    {"room_antechamber", {kUrn, kVase, kCabinet, kTrunk}},  {"room_gallery", {kVase, kUrn, kCabinet, kDrawer}},
    {"room_treasury", {kChest, kUrn, kTrunk, kPot}},        {"room_conservatory", {kPot, kJar, kSack, kCupboard}},
    {"room_bath", {kJar, kPot, kCabinet, kBarrel}},         {"room_forge", {kBarrel, kCrate, kTrunk, kBones}},
    {"room_crypt", {kCoffin, kBones, kUrn, kChest}},        {"room_observatory", {kBookcase, kCabinet, kVase, kDrawer}},
    {"room_music", {kCabinet, kVase, kTrunk, kUrn}},        {"room_torture", {kBones, kBarrel, kSack, kCoffin}},
    {"room_servants", {kSack, kWardrobe, kJar, kDrawer}},   {"room_study", {kBookcase, kDrawer, kPot, kChest}},
    {"room_menagerie", {kBones, kSack, kCrate, kBarrel}},   {"room_clocktower", {kCrate, kCabinet, kTrunk, kUrn}},
};

// Floor spots of the room view (750 x 600): the back wall line, the two sides and the front.
// Every arrangement keeps its objects apart and clear of the HUD's help and bag buttons, which
// lie over the lower right of the view (x 550-720, y 515-595 here).
struct Spot {
    float x, y;
};
// Some spots lie too close to be used together, such as 2 and 3, which are 80 apart, or 0 and 4.
// Each arrangement takes at most one of such a group; check this when changing the indices below.
const Spot kSpots[] = {{95, 430}, {200, 260}, {500, 300}, {580, 300}, {120, 480}, {330, 440}, {360, 480}, {375, 360}};

// Which props stand on which spots, per layout of a family: each layout of a family has its
// own count and arrangement.
struct Arrangement {
    // Only the first count entries of prop and spot are read; the zeros after them are padding.
    // The first arrangement puts props 0, 1 and 2 on spots 0, 2 and 5, that is at (95, 430), (500,
    // 300) and (330, 440).
    int count;
    int prop[4];
    int spot[4];
};
const Arrangement kArrangements[3] = {
    {3, {0, 1, 2, 0}, {0, 2, 5, 0}},
    {4, {1, 2, 3, 0}, {1, 3, 4, 6}},
    {3, {3, 0, 2, 0}, {7, 4, 3, 0}},
};

void AddObj(RoomLayout& l, const Prop& p, const Spot& s) { l.objects.push_back({p.sprite, p.kind, s.x, s.y, p.w, p.h}); }
}  // namespace

const char* RoomFamilyBackground(int family) {
    // A family outside 0-25 gets the safe room's background instead of reading past the table.
    return family >= 0 && family < 26 ? kThemes[family].background : "room_safe";
}

// Leaves the layout unchanged and returns the new room node, which is a child of roomLayer.
// setting must already point at the current scene's settings, because it is passed on to every
// object.
ui::Node* RoomLayout::Instantiate(ui::Node& roomLayer) const {
    auto* room = roomLayer.AddChild<ui::Node>("roomScene");
    room->pivot = {0, 0};
    room->size = roomLayer.size;
    auto* bg = room->AddChild<ui::Sprite>("roomBackground");
    bg->spriteName = background;
    bg->pivot = {0, 0};
    bg->size = roomLayer.size;
    int n = 0;
    for (auto& o : objects) {
        // Objects are numbered in list order: the first is "obj0" and its glow "obj0.glow".
        const std::string name = "obj" + std::to_string(n++);
        auto* glow = room->AddChild<ui::Sprite>(name + ".glow");
        glow->spriteName = "fx_glow";
        glow->pos = {o.x, o.y};
        // The glow is 1.35 times the object's size and lies below it (depth 5 against 10), so it
        // shows as a rim. A pot of 120 x 150 gets a glow of 162 x 202.5.
        glow->size = {o.w * 1.35f, o.h * 1.35f};
        glow->depth = 5;
        auto* obj = room->AddChild<ItemObj>(name, o.sprite, o.kind, setting);
        obj->pos = {o.x, o.y};
        obj->size = {o.w, o.h};
        obj->depth = 10;
        obj->glow = glow;
        // Comes last, when position, size and glow are all in place.
        obj->InitObj();
    }
    return room;
}

std::unique_ptr<RoomSet> BuildRoomSet(SettingManerger* setting) {
    auto set = std::make_unique<RoomSet>();
    auto safe = std::make_unique<RoomLayout>();
    safe->background = "room_safe";
    safe->objects.push_back({"obj_itembox", ObjKind::ItemBox, 250, 470, 200, 150});
    AddObj(*safe, kJar, {470, 420});
    safe->setting = setting;
    // Must be the first one pushed, so that the position in the vector equals the layout id.
    set->layouts.push_back(std::move(safe));
    for (int id = 1; id < GameData::ROOM_LAYOUT_NUM; ++id) {
        const Theme& th = kThemes[GameData::RoomFamily(id)];
        // Layouts 1, 2 and 3 take arrangements 0, 1 and 2, and layout 4 starts again at 0. The -1
        // skips the safe room, which belongs to no family.
        const Arrangement& a = kArrangements[(id - 1) % 3];
        auto l = std::make_unique<RoomLayout>();
        l->background = th.background;
        l->setting = setting;
        for (int k = 0; k < a.count; ++k) AddObj(*l, th.props[a.prop[k]], kSpots[a.spot[k]]);
        set->layouts.push_back(std::move(l));
    }
    const Prop bossProps[5][2] = {{kUrn, kCrate}, {kVase, kTrunk}, {kBones, kCoffin}, {kUrn, kCabinet}, {kBones, kJar}};
    for (int area = 0; area < GameData::AREA_NUM; ++area) {
        auto l = std::make_unique<RoomLayout>();
        l->setting = setting;
        // An area without a boss still gets an entry, with the default background and no objects,
        // so that the index into bosses stays the area number. The check also keeps area inside
        // the five rows of bossProps.
        if (area < 5) {
            // The layout stores just the pointer, so these names have to be literals; text put
            // together at run time would be gone when the room is built.
            l->background = area == 0   ? "room_boss0"
                            : area == 1 ? "room_boss1"
                            : area == 2 ? "room_boss2"
                            : area == 3 ? "room_boss3"
                                        : "room_boss4";
            AddObj(*l, bossProps[area][0], kSpots[0]);
            AddObj(*l, bossProps[area][1], kSpots[3]);
        }
        set->bosses.push_back(std::move(l));
    }
    return set;
}
