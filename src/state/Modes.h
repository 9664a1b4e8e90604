#pragma once

// The named modes of the windows, the room objects and the effect sounds. Each value is the
// number the rules use: recordings, the save and the tests hold these numbers, so an
// enumerator is never renumbered. Where a number comes from stored data or a table (an item's
// sound column, a room layout), it is converted once, where it is read.

// The confirmation dialog's questions (YesNoButtonControoler `type`).
enum class DialogType : int {
    ItemBox = 0,           // put items away or take them out; stays open as a small menu
    LockedChest = 1,       // pick the lock or use a master key
    Trade = 2,             // a survivor's trade offer
    StartArea = 3,         // param1 = area; area 5 is survival mode
    PerkDraw = 4,          // "Gatya"; param1 = the free perk slot
    BuyAbilityPoints = 5,  // power upgrades 5..11: power row = type - 5, param1 = cost
    BuyDamage = 6,
    BuyLife = 7,
    BuyBagSlot = 8,
    BuyBoxSlot = 9,
    BuyPerkSlot = 10,
    ResetAbilities = 11,
    CommitBuild = 12,       // ability points at the safe house
    CommitFirstBuild = 13,  // the first character, in the opening
    Dismantle = 14,         // param1 = item id
    TreatInjuries = 15,
    ResumeRun = 16,
    Rest = 17,           // or leave survival mode
    TransferRing = 18,   // param1 = the ring's carried slot
};
constexpr int kDialogTypeCount = 19;

// The power upgrade question of power row `row` (0..6).
constexpr DialogType PowerUpDialog(int row) { return static_cast<DialogType>(static_cast<int>(DialogType::BuyAbilityPoints) + row); }

// The item lists' modes (itemIcon `type`): which grid, which instruction and which page a tap opens.
enum class ItemListMode : int {
    Bag = 0,             // the carried items; while an item waits, the give-up list
    PutAway = 1,         // choose a carried item to put into the box
    BoxFullTakeOut = 2,  // the box is full: choose a box item to take out in exchange
    BagFullPutAway = 4,  // the bag is full: choose a carried item to put into the box in exchange
    TakeOut = 5,         // choose a box item to take out
    Repair = 6,          // the safe house's repair and dismantle list
};

// The item box list's modes (ItemWindow `itemBoxType`).
enum class BoxListMode : int {
    TakeOut = 0,  // list mode TakeOut
    BoxFull = 1,  // list mode BoxFullTakeOut
};

// The item page's kinds (ItemDetealWindow `buttonType`).
enum class ItemPage : int {
    None = -1,       // closed without returning to a list
    Found = 0,       // an item found in a room object
    Carried = 1,     // use or equip a carried item
    GiveUp = 2,      // the bag is full: throw this one away for the found item
    PutAway = 4,     // put into the box
    BoxFullSwap = 5, // exchange a box item with the chosen carried one (box full)
    TakeOut = 6,     // take out of the box
    BagFullSwap = 7, // exchange a carried item with the chosen box one (bag full)
    Repair = 8,      // repair or dismantle at the safe house
};

// The room objects' kinds (ItemObj `objType`).
enum class ObjKind : int {
    None = 0,
    Shatters = 1,     // "breakable": pots, vases, urns, jars
    Opens = 2,        // "openable": a lid or a door
    ItemBox = 3,
    Loose = 4,        // an item lying loose, thrown away or dropped
    LockedChest = 5,  // half of them become Opens when the room is built
    Breaks = 6,       // "breakable (second kind)": barrels, crates, bones
    OpensLarge = 7,   // "openable (second kind)": wardrobes, cabinets, trunks, bookcases
};

// The alert window's messages (ArratWindow `type`); 13 and 14 have no text.
enum class AlertType : int {
    None = -1,
    TradeDone = 0,
    PerkSlotsFull = 1,
    PerkAlreadyEquipped = 2,
    GrowPointsShort = 3,
    RepairNeedsStamina = 4,
    TreatNeedsStamina = 5,
    CraftNeedsStamina = 6,
    DismantleNeedsStamina = 7,
    ReturnNeedsStamina = 8,
    DismantleResult = 9,  // param = the item got, -1 none
    VideoFailed = 10,
    BagFull = 11,
    Purchased = 12,              // param = the item bought
    VideoFailedAfterDeath = 15,  // hides the game-over window meanwhile
    CapRaised = 16,
    TicketsAwarded = 17,
    SpecialPointsAwarded = 18,
    ItemsReturned = 19,
};

// The effect sounds the rules ask for (SoundController `SoundPlay`). The item table's sound
// column names further numbers, converted where the column is read.
enum class Sfx : int {
    Tap = 0,          // a button, opening a window, a player action
    Confirm = 1,
    Close = 2,
    Alert = 3,        // also closing a help page
    UseItem = 4,
    LevelUp = 5,
    PowerUp = 6,
    Chime = 7,        // an alert variant; a common perk drawn
    Fanfare = 8,      // an alert variant; a rare perk drawn
    Sleep = 9,
    Craft = 10,       // also an alert variant
    Treat = 13,
    Step = 14,        // footsteps alternate between Step and Step2
    Step2 = 15,
    Surprise = 16,    // a monster's surprise; a survivor turning hostile
    AreaCleared = 18,
    Death = 19,
    EnemyMiss = 20,
    Critical = 21,
    EnemyDrop = 22,   // an enemy drops an item
    Unlocked = 23,
    PlayerMiss = 25,
    Hurt = 35,        // the opponent's blow lands
    EnemyDies = 36,
    Recover = 37,     // recovery from an item, a repair
    LeaveResult = 38,
    Hide = 39,
    Shatter = 40,
    EquipPerk = 41,
    Heartbeat = 42,
    Picking = 43,
    PickFailed = 44,
    OpenLid = 45,
    ItemsBack = 46,   // items given back; an alert variant
    Break = 47,
};

// The rules' number of a mode, for stored data, recordings and the audio interface.
template <typename E>
constexpr int Num(E e) {
    return static_cast<int>(e);
}
