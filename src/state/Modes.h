#pragma once

// The named modes of the windows, the room objects and the effect sounds. Each value is the
// number the rules use: recordings, the save and the tests hold these numbers, so an
// enumerator is never renumbered. Where a number comes from stored data or a table (an item's
// sound column, a room layout), it is converted once, where it is read.

// The confirmation dialog's questions (YesNoButtonControoler `type`).
enum class DialogType : int {
    ItemBox = 0,  // put items away or take them out; stays open as a small menu
    LockedChest = 1,  // pick the lock or use a master key
    Trade = 2,  // a survivor's trade offer
    StartArea = 3,  // param1 = area; area 5 is survival mode
    PerkDraw = 4,  // "Gatya"; param1 = the free perk slot
    BuyAbilityPoints = 5,  // power upgrades 5..11: power row = type - 5, param1 = cost
    BuyDamage = 6,
    BuyLife = 7,
    BuyBagSlot = 8,
    BuyBoxSlot = 9,
    BuyPerkSlot = 10,
    ResetAbilities = 11,
    CommitBuild = 12,  // ability points at the safe house
    CommitFirstBuild = 13,  // the first character, in the opening
    Dismantle = 14,  // param1 = item id
    TreatInjuries = 15,
    ResumeRun = 16,
    Rest = 17,  // or leave survival mode
    TransferRing = 18,  // param1 = the ring's carried slot
};
constexpr int kDialogTypeCount = 19;

// The power upgrade question of power row `row` (0..6).
constexpr DialogType PowerUpDialog(int row) {
    return static_cast<DialogType>(static_cast<int>(DialogType::BuyAbilityPoints) + row);
}

// The item lists' modes (itemIcon `type`): which grid, which instruction and which page a tap opens.
enum class ItemListMode : int {
    Bag = 0,  // the carried items; while an item waits, the give-up list
    PutAway = 1,  // choose a carried item to put into the box
    BoxFullTakeOut = 2,  // the box is full: choose a box item to take out in exchange
    BagFullPutAway = 4,  // the bag is full: choose a carried item to put into the box in exchange
    TakeOut = 5,  // choose a box item to take out
    Repair = 6,  // the safe house's repair and dismantle list
};

// The item box list's modes (ItemWindow `itemBoxType`).
enum class BoxListMode : int {
    TakeOut = 0,  // list mode TakeOut
    BoxFull = 1,  // list mode BoxFullTakeOut
};

// The item page's kinds (ItemDetealWindow `buttonType`).
enum class ItemPage : int {
    None = -1,  // closed without returning to a list
    Found = 0,  // an item found in a room object
    Carried = 1,  // use or equip a carried item
    GiveUp = 2,  // the bag is full: throw this one away for the found item
    PutAway = 4,  // put into the box
    BoxFullSwap = 5,  // exchange a box item with the chosen carried one (box full)
    TakeOut = 6,  // take out of the box
    BagFullSwap = 7,  // exchange a carried item with the chosen box one (bag full)
    Repair = 8,  // repair or dismantle at the safe house
};

// The room objects' kinds (ItemObj `objType`).
enum class ObjKind : int {
    None = 0,
    Shatters = 1,  // "breakable": pots, vases, urns, jars
    Opens = 2,  // "openable": a lid or a door
    ItemBox = 3,
    Loose = 4,  // an item lying loose, thrown away or dropped
    LockedChest = 5,  // half of them become Opens when the room is built
    Breaks = 6,  // "breakable (second kind)": barrels, crates, bones
    OpensLarge = 7,  // "openable (second kind)": wardrobes, cabinets, trunks, bookcases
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
    Purchased = 12,  // param = the item bought
    VideoFailedAfterDeath = 15,  // hides the game-over window meanwhile
    CapRaised = 16,
    TicketsAwarded = 17,
    SpecialPointsAwarded = 18,
    ItemsReturned = 19,
};

// The effect sounds the rules ask for (SoundController `SoundPlay`). The item table's sound
// column names further numbers, converted where the column is read.
enum class Sfx : int {
    Tap = 0,  // a button, opening a window, a player action
    Confirm = 1,
    Close = 2,
    Alert = 3,  // also closing a help page
    UseItem = 4,
    LevelUp = 5,
    PowerUp = 6,
    Chime = 7,  // an alert variant; a common perk drawn
    Fanfare = 8,  // an alert variant; a rare perk drawn
    Sleep = 9,
    Craft = 10,  // also an alert variant
    Treat = 13,
    Step = 14,  // footsteps alternate between Step and Step2
    Step2 = 15,
    Surprise = 16,  // a monster's surprise; a survivor turning hostile
    AreaCleared = 18,
    Death = 19,
    EnemyMiss = 20,
    Critical = 21,
    EnemyDrop = 22,  // an enemy drops an item
    Unlocked = 23,
    PlayerMiss = 25,
    Hurt = 35,  // the opponent's blow lands
    EnemyDies = 36,
    Recover = 37,  // recovery from an item, a repair
    LeaveResult = 38,
    Hide = 39,
    Shatter = 40,
    EquipPerk = 41,
    Heartbeat = 42,
    Picking = 43,
    PickFailed = 44,
    OpenLid = 45,
    ItemsBack = 46,  // items given back; an alert variant
    Break = 47,
};

// The scene's music (SoundController `bgmType`); each scene other than a run has only Explore.
enum class Music : int {
    None = -1,  // nothing requested yet, or stopped
    Explore = 0,  // "normal": walking the rooms; the other scenes' own music
    Encounter = 1,  // "battle": a monster or a survivor met
    FloorBoss = 2,  // the boss room of castle floors 1F-3F
    TopBoss = 3,  // the boss room of the top floor and beyond
};

// The help window's topics (HelpButton `helpID`, HelpControoler `nowID`); a page's topic is
// the number in the page table's second column.
enum class HelpTopic : int {
    HowToPlay = 0,
    Abilities = 1,
    Stamina = 2,
    ItemBox = 3,
    Level = 4,
    Crafting = 5,  // "item creation"
    Perks = 6,
    Searching = 7,
    Explorers = 8,
    GameOver = 9,
    Survival = 10,
};
constexpr int kHelpTopicCount = 11;

// The character build window's modes (PlayerStateBuildWindow `type`).
enum class BuildMode : int {
    Home = 0,  // more points later, at the safe house; closable
    Creation = 1,  // the first character, at the end of the opening; names it
};

// The build window's step buttons (AbirtyButton `type`).
enum class AbilityStep : int {
    Plus10 = 0,
    Plus1 = 1,
    Minus10 = 2,
    Minus1 = 3,
    Male = 4,
    Female = 5,
};

// The perk window's modes (ParkWindow `type`).
enum class PerkWindowMode : int {
    Equip = 0,  // equip a perk into the slot the window was opened for
    Discard = 1,  // give perks up for grow points
};

// The perk plates' kinds (ParkPlate `type`).
enum class PerkPlateKind : int {
    Listed = 0,  // one perk of the list
    Equipped = 1,  // the perk in the chosen slot; its button takes it off
};

// The crafting window's tabs (DeveropConrooler `type`).
enum class CraftTab : int {
    None = -1,  // no tab: a product of none; as a request, keep the tab shown
    MagicWeapons = 0,
    PhysicalWeapons = 1,
    Armour = 2,
    Other = 3,  // food, medicine and the rest
};
constexpr int kCraftTabCount = 4;

// What the floor window is opened for (HomeControoler `OpenFloorWindow`); there is one.
enum class FloorWindowMode : int {
    ChooseFloor = 0,
};

// The ranking's submissions (LeaderBoardController `ScorePost`).
enum class ScoreBoard : int {
    Score = 0,  // the best progress ("Score")
};

// How the enemy picture appears (EventControoler `ShowEnemySprite`); as a stored number it is
// `nextRoomCheckID`, what searching ahead found out.
enum class EnemyShow : int {
    Surprise = 0,  // it strikes first
    Sensed = 1,  // a survivor, or a monster sensed ahead
    Known = 2,  // a monster that has not noticed the player
};

// How the enemy picture goes away (EventControoler `HideEnemySprite`).
enum class EnemyHide : int {
    Fade = 0,  // over 2 s: it dies
    SlowFade = 1,  // over 3 s: it leaves, or the player gets away
};

// The hit effects shown on the player's blow (UIView `ShowPlayerAttackEff`); 0..7 are the item
// table's attackEffect column, converted where it is read.
enum class AttackEffect : int {
    Blunt = 0,
    Blade = 1,
    Thrust = 2,
    Fire = 3,
    Ice = 4,
    Thunder = 5,
    Wind = 6,
    Gravity = 7,
    Critical = 8,  // added on a critical hit
};

// A survivor's lines (EventTextControoler `HumaChat`), each a situation of its chat character.
enum class SurvivorLine : int {
    Attacked = 0,  // the player struck first
    Dies = 1,
    TradeAccepted = 2,
    TradeRefused = 3,
    Talk = 4,  // plain talk
    Present = 5,  // gives something
    WantsTrade = 6,
    TurnsHostile = 7,
};

// How much of the run the save keeps (GetState `SaveState`).
enum class SaveScope : int {
    WithRoom = 0,  // autosave, return home: also the room, the event ahead and the opponent
    WithoutRoom = 1,  // the transfer ring
};

// The rules' number of a mode, for stored data, recordings and the audio interface.
template <typename E>
constexpr int Num(E e) {
    return static_cast<int>(e);
}
