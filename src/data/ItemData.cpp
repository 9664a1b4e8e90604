// The item catalogue and its texts; row i is item i.
#include "data/ItemData.h"


namespace ItemData {

// itemID, itemType, effectNum, minPower, maxPower, useNum, physicalFlg, hitPar, attackEffect, soundID, iconScale
const int ItemDatas[ITEM_NUM][ITEM_COLUMN_NUM] = {
    {  0,   2,   0,  20,  30,  -1,   1, 100,   0,  26, 100},  // Fist
    {  1,   0,  10,   0,   0,   1,   0,   0,   0,  13, 100},  // Fruit of healing
    {  2,   0,  25,   0,   0,   1,   0,   0,   0,  13, 100},  // Herbs
    {  3,   0,  60,   0,   0,   1,   0,   0,   0,  13, 100},  // Potion
    {  4,   0, 100,   0,   0,   1,   0,   0,   0,  13, 100},  // Hi-Potion
    {  5,   0, 200,   0,   0,   1,   0,   0,   0,  13, 100},  // Mega-Potion
    {  6,   1,   2,   0,   0,   1,   0,   0,   0,  11, 100},  // Water
    {  7,   1,   5,   0,   0,   1,   0,   0,   0,  12, 100},  // Broken Bread
    {  8,   1,  10,   0,   0,   1,   0,   0,   0,  12, 100},  // Dryfish
    {  9,   1,  15,   0,   0,   1,   0,   0,   0,  12, 100},  // Dried Meat
    { 10,   1,  20,   0,   0,   1,   0,   0,   0,  12, 100},  // Mature Cheese
    { 11,   1,  20,   0,   0,   1,   0,   0,   0,  12, 100},  // Bread Soup
    { 12,   1,  30,   0,   0,   1,   0,   0,   0,  11, 100},  // Energy Water
    { 13,   1,  40,   0,   0,   1,   0,   0,   0,  12, 100},  // Large Bread
    { 14,   1,  45,   0,   0,   1,   0,   0,   0,  11, 100},  // Fish Soup
    { 15,   1,  50,   0,   0,   1,   0,   0,   0,  12, 100},  // Sauteed fish
    { 16,   1,  55,   0,   0,   1,   0,   0,   0,  11, 100},  // Simmered Meat
    { 17,   1,  70,   0,   0,   1,   0,   0,   0,  12, 100},  // Steak
    { 18,   1,  80,   0,   0,   1,   0,   0,   0,  12, 100},  // Cheese Sandwich
    { 19,   1, 100,   0,   0,   1,   0,   0,   0,  12, 100},  // Special Meal
    { 20,  13,   0,   0,   0,   1,   0,   0,   0,  13, 100},  // Hemostatic Agent
    { 21,  12,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Gold Coin
    { 22,   4,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Master Key
    { 23,   3,   0,   0,   0,   1,   0,   0,   0,  37, 100},  // Weapons Repair Tool
    { 24,   7,   0,   0,   0,   1,   0,   0,   0,  37, 100},  // Armor Repair Tool
    { 25,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Copper Ingot
    { 26,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Elemental Stone of Steel
    { 27,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Iron Ingot
    { 28,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Elemental Stone of Silver
    { 29,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Black Iron Ingot
    { 30,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Elemental Stone of Gold
    { 31,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Mithril Ingot
    { 32,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Elemental Stone of Crystal
    { 33,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Magical Piece
    { 34,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Magical Crystal
    { 35,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Magical Big Crystals
    { 36,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Super Magical Stone
    { 37,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Element of Heat
    { 38,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Element of Healing
    { 39,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Crystals of Ether
    { 40,   8,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Perk Machine Ticket
    { 41,   9,   0,   0,   0,   1,   0,   0,   0,  38, 100},  // Transfer Ring
    { 42,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Orichalcum
    { 43,   6,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // Dark matter
    { 44,   0, 400,   0,   0,   1,   0,   0,   0,  13, 100},  // Elixir
    { 45,   8,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // ?
    { 46,   8,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // ?
    { 47,   8,   0,   0,   0,   1,   0,   0,   0,  -1, 100},  // ?
    { 48,   2,   0,  25,  40,   6,   1,  95,   0,  26, 100},  // Club
    { 49,   5,   5,   0,   0,   5,   1,   0,   0,  -1, 100},  // Tree Shield
    { 50,   2,   0,  35,  60,  10,   1, 100,   1,  27, 100},  // Iron Sword
    { 51,   2,   0,  30,  45,   8,   1, 120,   1,  27, 100},  // Iron Knife
    { 52,   2,   0,  25,  90,  12,   1,  85,   0,  26, 100},  // Iron Hammer
    { 53,   2,   0,  65,  80,  13,   1, 110,   2,  28, 100},  // Iron Spear
    { 54,   2,   0,  60, 100,  14,   1, 100,   1,  27, 100},  // Two-Hand Sword
    { 55,   2,   0,  46,  78,  11,   1, 100,   1,  27, 100},  // Samurai Sword
    { 56,   2,   0,  39,  59,   9,   1, 120,   1,  27, 100},  // Kunai
    { 57,   2,   0,  33, 117,  13,   1,  85,   0,  26, 100},  // Morningstar
    { 58,   2,   0,  85, 104,  14,   1, 110,   2,  28, 100},  // Crescent Spear
    { 59,   2,   0,  78, 130,  15,   1, 100,   1,  27, 100},  // Claymore
    { 60,   2,   0,  56,  96,  12,   1, 100,   1,  27, 100},  // Broad Sword
    { 61,   2,   0,  48,  72,  10,   1, 120,   1,  27, 100},  // Kris
    { 62,   2,   0,  40, 144,  14,   1,  85,   0,  26, 100},  // Warhammer
    { 63,   2,   0, 104, 128,  15,   1, 110,   2,  28, 100},  // Halberd
    { 64,   2,   0,  96, 160,  16,   1, 100,   1,  27, 100},  // Ice Sword
    { 65,   2,   0,  67, 114,  13,   1, 100,   1,  27, 100},  // Mithril Sword
    { 66,   2,   0,  57,  86,  11,   1, 120,   1,  27, 100},  // Assassin Knife
    { 67,   2,   0,  48, 171,  15,   1,  85,   0,  26, 100},  // Giant's Hammer
    { 68,   2,   0, 124, 152,  16,   1, 110,   2,  28, 100},  // Trident
    { 69,   2,   0, 114, 190,  17,   1, 100,   1,  27, 100},  // Alchemic Sword
    { 70,   2,   0,  80, 120,   3,   0, 100,   3,  30, 100},  // Book of Fire
    { 71,   2,   0, 120, 180,   1,   0, 110,   4,  31, 100},  // Book of Icicle
    { 72,   2,   0,  60, 160,   3,   0,  90,   5,  32, 100},  // Book of Thunder
    { 73,   2,   0, 130, 200,   3,   0,  95,   6,  33, 100},  // Book of Storm
    { 74,   2,   0, 180, 220,   3,   0, 105,   7,  34, 100},  // Book of Gravity
    { 75,   2,   0, 104, 156,   3,   0, 100,   3,  30, 100},  // Book of Mega-Fire
    { 76,   2,   0, 156, 234,   1,   0, 110,   4,  31, 100},  // Book of Mega-Icicle
    { 77,   2,   0,  78, 208,   3,   0,  90,   5,  32, 100},  // Book of Mega-Thunder
    { 78,   2,   0, 169, 260,   3,   0,  95,   6,  33, 100},  // Book of Mega-Storm
    { 79,   2,   0, 234, 286,   3,   0, 105,   7,  34, 100},  // Book of Mega-Gravity
    { 80,   2,   0, 128, 192,   3,   0, 100,   3,  30, 100},  // Book of Giga-Fire
    { 81,   2,   0, 192, 288,   1,   0, 110,   4,  31, 100},  // Book of Giga-Icicle
    { 82,   2,   0,  96, 256,   3,   0,  90,   5,  32, 100},  // Book of Giga-Thunder
    { 83,   2,   0, 204, 314,   3,   0,  95,   6,  33, 100},  // Book of Giga-Storm
    { 84,   2,   0, 283, 345,   3,   0, 105,   7,  34, 100},  // Book of Giga-Gravity
    { 85,   2,   0, 152, 228,   3,   0, 100,   3,  30, 100},  // Book of Meteor
    { 86,   2,   0, 228, 342,   1,   0, 110,   4,  31, 100},  // Book of Blizzard
    { 87,   2,   0, 114, 304,   3,   0,  90,   5,  32, 100},  // Book of Lightning
    { 88,   2,   0, 241, 370,   3,   0,  95,   6,  33, 100},  // Book of Tempest
    { 89,   2,   0, 333, 407,   3,   0, 105,   7,  34, 100},  // Book of Blackhole
    { 90,   5,  10,   0,   0,   8,   1,   0,   0,  -1, 100},  // Leather Cloak
    { 91,   5,  14,   0,   0,  10,   1,   0,   0,  -1, 100},  // Buckler
    { 92,   5,  18,   0,   0,  12,   1,   0,   0,  -1, 100},  // Iron Vest
    { 93,   5,  24,   0,   0,  14,   1,   0,   0,  -1, 100},  // Iron Armor
    { 94,   5,  16,   0,   0,   9,   1,   0,   0,  -1, 100},  // Scout Wear
    { 95,   5,  22,   0,   0,  11,   1,   0,   0,  -1, 100},  // Steel Buckler
    { 96,   5,  29,   0,   0,  13,   1,   0,   0,  -1, 100},  // Steel Vest
    { 97,   5,  38,   0,   0,  15,   1,   0,   0,  -1, 100},  // Steel Armor
    { 98,   5,  24,   0,   0,  10,   1,   0,   0,  -1, 100},  // Battle Cloak
    { 99,   5,  33,   0,   0,  12,   1,   0,   0,  -1, 100},  // Shield of the Emblem
    {100,   5,  42,   0,   0,  14,   1,   0,   0,  -1, 100},  // Crimson Vest
    {101,   5,  56,   0,   0,  16,   1,   0,   0,  -1, 100},  // Battle Armor
    {102,   5,  35,   0,   0,  11,   1,   0,   0,  -1, 100},  // Crimson Cloak
    {103,   5,  49,   0,   0,  13,   1,   0,   0,  -1, 100},  // Mythril Shield
    {104,   5,  63,   0,   0,  15,   1,   0,   0,  -1, 100},  // Millrill Vest
    {105,   5,  84,   0,   0,  17,   1,   0,   0,  -1, 100},  // Alchemic Armor
    {106,   2,   0, 140, 230,  18,   1, 100,   1,  27, 100},  // Blue Moon
    {107,   2,   0,  90, 310,  22,   1,  90,   1,  27, 100},  // Bloody Axe
    {108,   2,   0, 210, 265,  16,   1, 105,   1,  27, 100},  // Dragon Buster
    {109,   2,   0, 180, 290,  17,   1, 125,   2,  28, 100},  // JUDGEMENT
    {110,   2,   0, 370, 460,   3,   0, 100,   5,  32, 100},  // Book of Thunderbird
    {111,   2,   0, 295, 395,   6,   0, 105,   3,  30, 100},  // Book of Flame Beast
    {112,   2,   0, 480, 600,   2,   0,  95,   4,  31, 100},  // Book of Ice Golem
    {113,   5,  98,   0,   0,  18,   1,   0,   0,  -1, 100},  // Soul Frame
    {114,   5, 130,   0,   0,  10,   1,   0,   0,  -1, 100},  // Demons Shield
    {115,   5, 115,   0,   0,  24,   1,   0,   0,  -1, 100},  // Magic Robe
    {116,   5, 138,   0,   0,  18,   1,   0,   0,  -1, 100},  // Immortal Armor
};

// The position in the list is the item id; the number in front of each entry is only a comment and
// the compiler does not check it. Inserting or removing a line in the middle would therefore shift
// the names of all later items against ItemDatas. Too many entries fail to compile, but too few
// leave null pointers at the end, which GetItemName would hand out because it checks the id and
// not the pointer. The length of a string in bytes is not the number of characters shown.
const char* const ItemNameJp[ITEM_NUM] = {
    /*   0 */ "拳",
    /*   1 */ "癒しの実",
    /*   2 */ "薬草",
    /*   3 */ "ポーション",
    /*   4 */ "ハイポーション",
    /*   5 */ "メガポーション",
    /*   6 */ "水",
    /*   7 */ "パン切れ",
    /*   8 */ "ドライフィッシュ",
    /*   9 */ "干し肉",
    /*  10 */ "熟成チーズ",
    /*  11 */ "パン粥",
    /*  12 */ "エナジーウォーター",
    /*  13 */ "大きなパン",
    /*  14 */ "魚スープ",
    /*  15 */ "魚のソテー",
    /*  16 */ "肉煮込み",
    /*  17 */ "ステーキ",
    /*  18 */ "チーズサンド",
    /*  19 */ "スペシャルディナー",
    /*  20 */ "止血剤",
    /*  21 */ "金貨",
    /*  22 */ "万能鍵",
    /*  23 */ "武器修理道具",
    /*  24 */ "防具修理道具",
    /*  25 */ "銅のインゴット",
    /*  26 */ "鋼のエレメンタルストーン",
    /*  27 */ "鉄のインゴット",
    /*  28 */ "銀のエレメンタルストーン",
    /*  29 */ "黒鉄のインゴット",
    /*  30 */ "金のエレメンタルストーン",
    /*  31 */ "ミスリルのインゴット",
    /*  32 */ "クリスタルのエレメンタルストーン",
    /*  33 */ "魔力の欠片",
    /*  34 */ "魔力の結晶",
    /*  35 */ "魔力の大結晶",
    /*  36 */ "超魔力石",
    /*  37 */ "熱のエレメント",
    /*  38 */ "癒しのエレメント",
    /*  39 */ "エーテルの結晶",
    /*  40 */ "パークガチャチケット",
    /*  41 */ "転送の指輪",
    /*  42 */ "オリハルコン",
    /*  43 */ "ダークマター",
    /*  44 */ "エリクサー",
    /*  45 */ "???",
    /*  46 */ "???",
    /*  47 */ "???",
    /*  48 */ "棘棍棒",
    /*  49 */ "木の盾",
    /*  50 */ "アイアンソード",
    /*  51 */ "アイアンナイフ",
    /*  52 */ "アイアンハンマー",
    /*  53 */ "アイアンスピア",
    /*  54 */ "トゥハンドソード",
    /*  55 */ "サムライソード",
    /*  56 */ "クナイ",
    /*  57 */ "モーニングスター",
    /*  58 */ "クレセントスピア",
    /*  59 */ "クレイモア",
    /*  60 */ "ブロードソード",
    /*  61 */ "クリス",
    /*  62 */ "ウォーハンマー",
    /*  63 */ "ハルバート",
    /*  64 */ "アイスソード",
    /*  65 */ "ミスリルソード",
    /*  66 */ "アサシンナイフ",
    /*  67 */ "巨人の槌",
    /*  68 */ "トライデント",
    /*  69 */ "アルケミックソード",
    /*  70 */ "ファイアの書",
    /*  71 */ "アイシクルの書",
    /*  72 */ "サンダーの書",
    /*  73 */ "ストームの書",
    /*  74 */ "グラビティの書",
    /*  75 */ "メガファイアの書",
    /*  76 */ "メガアイシクルの書",
    /*  77 */ "メガサンダーの書",
    /*  78 */ "メガストームの書",
    /*  79 */ "メガグラビティの書",
    /*  80 */ "ギガファイアの書",
    /*  81 */ "ギガアイシクルの書",
    /*  82 */ "ギガサンダーの書",
    /*  83 */ "ギガストームの書",
    /*  84 */ "ギガグラビティの書",
    /*  85 */ "メテオの書",
    /*  86 */ "ブリザードの書",
    /*  87 */ "ライトニングの書",
    /*  88 */ "テンペストの書",
    /*  89 */ "ブラックホールの書",
    /*  90 */ "レザークローク",
    /*  91 */ "バックラー",
    /*  92 */ "アイアンベスト",
    /*  93 */ "アイアンアーマー",
    /*  94 */ "スカウトウェア",
    /*  95 */ "スティールバックラー",
    /*  96 */ "スティールベスト",
    /*  97 */ "スティールアーマー",
    /*  98 */ "バトルクローク",
    /*  99 */ "紋章の盾",
    /* 100 */ "クリムゾンベスト",
    /* 101 */ "バトルアーマー",
    /* 102 */ "クリムゾンクローク",
    /* 103 */ "ミスリルシールド",
    /* 104 */ "ミスリルベスト",
    /* 105 */ "アルケミックアーマー",
    /* 106 */ "ブルームーン",
    /* 107 */ "ブラッディアクス",
    /* 108 */ "ドラゴンバスター",
    /* 109 */ "ジャッジメント",
    /* 110 */ "サンダーバードの書",
    /* 111 */ "フレイムビーストの書",
    /* 112 */ "アイスゴーレムの書",
    /* 113 */ "ソウルフレーム",
    /* 114 */ "デモンズシールド",
    /* 115 */ "マジッククローク",
    /* 116 */ "不死の鎧",
};

// Must stay in step with ItemNameJp entry by entry, because GetItemName uses one id and one range
// check for both. The id is the only link between the languages: item 115 is a cloak in Japanese
// and a robe in English. A name is no key for finding an item either, since 45, 46 and 47 share
// one. Item 0 has the real name "Fist", so a caller that wants to show the bare hand for an
// unequipped slot has to ask for id 0; an id of -1 gives an empty string instead.
const char* const ItemNameEn[ITEM_NUM] = {
    /*   0 */ "Fist",
    /*   1 */ "Fruit of healing",
    /*   2 */ "Herbs",
    /*   3 */ "Potion",
    /*   4 */ "Hi-Potion",
    /*   5 */ "Mega-Potion",
    /*   6 */ "Water",
    /*   7 */ "Broken Bread",
    /*   8 */ "Dryfish",
    /*   9 */ "Dried Meat",
    /*  10 */ "Mature Cheese",
    /*  11 */ "Bread Soup",
    /*  12 */ "Energy Water",
    /*  13 */ "Large Bread",
    /*  14 */ "Fish Soup",
    /*  15 */ "Sauteed fish",
    /*  16 */ "Simmered Meat",
    /*  17 */ "Steak",
    /*  18 */ "Cheese Sandwich",
    /*  19 */ "Special Meal",
    /*  20 */ "Hemostatic Agent",
    /*  21 */ "Gold Coin",
    /*  22 */ "Master Key",
    /*  23 */ "Weapons Repair Tool",
    /*  24 */ "Armor Repair Tool",
    /*  25 */ "Copper Ingot",
    /*  26 */ "Elemental Stone of Steel",
    /*  27 */ "Iron Ingot",
    /*  28 */ "Elemental Stone of Silver",
    /*  29 */ "Black Iron Ingot",
    /*  30 */ "Elemental Stone of Gold",
    /*  31 */ "Mithril Ingot",
    /*  32 */ "Elemental Stone of Crystal",
    /*  33 */ "Magical Piece",
    /*  34 */ "Magical Crystal",
    /*  35 */ "Magical Big Crystals",
    /*  36 */ "Super Magical Stone",
    /*  37 */ "Element of Heat",
    /*  38 */ "Element of Healing",
    /*  39 */ "Crystals of Ether",
    /*  40 */ "Perk Machine Ticket",
    /*  41 */ "Transfer Ring",
    /*  42 */ "Orichalcum",
    /*  43 */ "Dark matter",
    /*  44 */ "Elixir",
    /*  45 */ "?",
    /*  46 */ "?",
    /*  47 */ "?",
    /*  48 */ "Club",
    /*  49 */ "Tree Shield",
    /*  50 */ "Iron Sword",
    /*  51 */ "Iron Knife",
    /*  52 */ "Iron Hammer",
    /*  53 */ "Iron Spear",
    /*  54 */ "Two-Hand Sword",
    /*  55 */ "Samurai Sword",
    /*  56 */ "Kunai",
    /*  57 */ "Morningstar",
    /*  58 */ "Crescent Spear",
    /*  59 */ "Claymore",
    /*  60 */ "Broad Sword",
    /*  61 */ "Kris",
    /*  62 */ "Warhammer",
    /*  63 */ "Halberd",
    /*  64 */ "Ice Sword",
    /*  65 */ "Mithril Sword",
    /*  66 */ "Assassin Knife",
    /*  67 */ "Giant's Hammer",
    /*  68 */ "Trident",
    /*  69 */ "Alchemic Sword",
    /*  70 */ "Book of Fire",
    /*  71 */ "Book of Icicle",
    /*  72 */ "Book of Thunder",
    /*  73 */ "Book of Storm",
    /*  74 */ "Book of Gravity",
    /*  75 */ "Book of Mega-Fire",
    /*  76 */ "Book of Mega-Icicle",
    /*  77 */ "Book of Mega-Thunder",
    /*  78 */ "Book of Mega-Storm",
    /*  79 */ "Book of Mega-Gravity",
    /*  80 */ "Book of Giga-Fire",
    /*  81 */ "Book of Giga-Icicle",
    /*  82 */ "Book of Giga-Thunder",
    /*  83 */ "Book of Giga-Storm",
    /*  84 */ "Book of Giga-Gravity",
    /*  85 */ "Book of Meteor",
    /*  86 */ "Book of Blizzard",
    /*  87 */ "Book of Lightning",
    /*  88 */ "Book of Tempest",
    /*  89 */ "Book of Blackhole",
    /*  90 */ "Leather Cloak",
    /*  91 */ "Buckler",
    /*  92 */ "Iron Vest",
    /*  93 */ "Iron Armor",
    /*  94 */ "Scout Wear",
    /*  95 */ "Steel Buckler",
    /*  96 */ "Steel Vest",
    /*  97 */ "Steel Armor",
    /*  98 */ "Battle Cloak",
    /*  99 */ "Shield of the Emblem",
    /* 100 */ "Crimson Vest",
    /* 101 */ "Battle Armor",
    /* 102 */ "Crimson Cloak",
    /* 103 */ "Mythril Shield",
    /* 104 */ "Millrill Vest",
    /* 105 */ "Alchemic Armor",
    /* 106 */ "Blue Moon",
    /* 107 */ "Bloody Axe",
    /* 108 */ "Dragon Buster",
    /* 109 */ "JUDGEMENT",
    /* 110 */ "Book of Thunderbird",
    /* 111 */ "Book of Flame Beast",
    /* 112 */ "Book of Ice Golem",
    /* 113 */ "Soul Frame",
    /* 114 */ "Demons Shield",
    /* 115 */ "Magic Robe",
    /* 116 */ "Immortal Armor",
};

// Descriptions in item id order, read through GetItemText. They are separate from the names: item
// 0 is called 拳 but described as なし, so a screen that shows both gets a weapon name with a "none"
// text. The prose repeats facts whose numbers live in ItemDatas, and nothing ties the two
// together. Item 71, for instance, is described as good for a single use, which matches its useNum
// of 1; raising that number would make this line and its English counterpart untrue.
const char* const ItemTextJp[ITEM_NUM] = {
    /*   0 */ "なし",
    /*   1 */ "小さな赤い実。潰して傷口に塗ることで痛みを和らげてくれる",
    /*   2 */ "苦みのある野草。噛むと体の奥から力が湧いてくる",
    /*   3 */ "錬金術で作られた回復薬。城の兵士は常に携帯していた",
    /*   4 */ "濃度を高めたポーション。深い傷もたちまち塞がる",
    /*   5 */ "王宮の錬金術師だけが調合できた秘薬。瀕死の者さえ立ち上がらせる",
    /*   6 */ "澄んだ水。乾いた喉を潤してくれる",
    /*   7 */ "固くなったパンの切れ端。空腹が少しだけ紛れる",
    /*   8 */ "塩をまぶして干した魚。日持ちがよく旅の供に向いている",
    /*   9 */ "固く干した獣の肉。よく噛めば腹持ちがよい",
    /*  10 */ "長い時間をかけて熟成されたチーズ。濃い味が疲れを忘れさせる",
    /*  11 */ "パンを水で煮込んだ粥。弱った体にも優しい",
    /*  12 */ "熱のエレメントを溶かし込んだ水。飲むと体が火照ってくる",
    /*  13 */ "ずっしりと重い大きなパン。一つあればしばらくは飢えずに済む",
    /*  14 */ "干し魚から出汁をとった温かいスープ。冷えた体に染み渡る",
    /*  15 */ "香草と一緒に焼いた魚。城の厨房で好まれた一品",
    /*  16 */ "干し肉をじっくり煮込んだ料理。柔らかく滋味深い",
    /*  17 */ "厚く切った肉を焼いたもの。食べれば力がみなぎる",
    /*  18 */ "チーズと干し肉をパンで挟んだもの。歩きながらでも食べられる",
    /*  19 */ "王の食卓に並んだという豪華な料理。一皿で心も体も満たされる",
    /*  20 */ "傷口に振りかける粉薬。出血をすぐに止めてくれる",
    /*  21 */ "王国の紋章が刻まれた金貨。生存者との取引に使える",
    /*  22 */ "どんな錠前にも合うように作られた鍵。鍵のかかった箱を開けられる",
    /*  23 */ "砥石と槌の一式。装備中の武器の耐久度を回復する",
    /*  24 */ "革紐と鋲の一式。装備中の防具の耐久度を回復する",
    /*  25 */ "精錬された銅の塊。簡単な武具の材料になる",
    /*  26 */ "鋼の力が宿った石。金属に混ぜると硬さが増す",
    /*  27 */ "精錬された鉄の塊。丈夫な武具の材料になる",
    /*  28 */ "銀の力が宿った石。鍛えた刃に鋭さを与える",
    /*  29 */ "黒く光る重い金属の塊。熟練の錬金術師が好んで使った",
    /*  30 */ "金の力が宿った石。武具に魔力を通しやすくする",
    /*  31 */ "軽くて硬い伝説の金属。並の鍛冶では扱えない",
    /*  32 */ "透き通った結晶の力が宿った石。最上の武具に欠かせない",
    /*  33 */ "微かな魔力を帯びた欠片。魔導書の材料になる",
    /*  34 */ "魔力が固まってできた結晶。手にすると指先が痺れる",
    /*  35 */ "大きく育った魔力の結晶。強力な魔導書に使われる",
    /*  36 */ "途方もない魔力を秘めた石。扱いを誤れば身を滅ぼす",
    /*  37 */ "熱を閉じ込めたエレメント。料理に使うと体を温める",
    /*  38 */ "癒しの力を閉じ込めたエレメント。薬の効き目を高める",
    /*  39 */ "大気に漂うエーテルが結晶したもの。あらゆる錬金術の触媒になる",
    /*  40 */ "パークガチャを一回引けるチケット。何が出るかは運次第",
    /*  41 */ "転送の魔法が込められた指輪。はめると隠れ家へ帰還できる",
    /*  42 */ "神話に語られる幻の金属。王だけがその精錬法を知っていた",
    /*  43 */ "異界からもたらされた黒い物質。触れると冷たい気配がする",
    /*  44 */ "錬金術の到達点とされる霊薬。どんな傷もたちどころに癒す",
    /*  45 */ "",
    /*  46 */ "",
    /*  47 */ "",
    /*  48 */ "棘を打ち付けた木の棍棒。粗末だが素手よりはまし",
    /*  49 */ "木の板を組んだ盾。すぐに壊れてしまう",
    /*  50 */ "鉄で鍛えた片手剣。扱いやすく兵士に広く使われた",
    /*  51 */ "鉄の短剣。軽く、狙った場所を外さない",
    /*  52 */ "鉄の大槌。当たれば重いが狙いが定まりにくい",
    /*  53 */ "鉄の穂先の槍。間合いの外から急所を突ける",
    /*  54 */ "両手で振るう大剣。一撃で敵をなぎ倒す",
    /*  55 */ "東方の国から伝わった反りのある剣。鋭い切れ味を誇る",
    /*  56 */ "東方の密偵が使った投げ刃。素早く急所を切り裂く",
    /*  57 */ "棘付きの鉄球を柄に付けた武器。当たり所によって威力が大きく変わる",
    /*  58 */ "三日月形の刃を持つ槍。突いても払っても強い",
    /*  59 */ "巨大な両手剣。城の近衛兵の象徴だった",
    /*  60 */ "幅広の刃を持つ剣。鎧ごと敵を断ち切る",
    /*  61 */ "波打つ刃の短剣。その傷口は塞がりにくい",
    /*  62 */ "戦のために作られた鉄槌。重い鎧も叩き潰す",
    /*  63 */ "槍と斧を合わせた長柄の武器。熟練の戦士が好んだ",
    /*  64 */ "冷気をまとった剣。斬りつけた傷口を凍らせる",
    /*  65 */ "ミスリルで鍛えた剣。羽のように軽く、鋼より硬い",
    /*  66 */ "暗殺者が使った黒塗りの短剣。音もなく命を奪う",
    /*  67 */ "巨人が振るったと言われる大槌。人の手には余る重さ",
    /*  68 */ "三つ又の槍。海の神の武器を模して作られた",
    /*  69 */ "王が錬金術の粋を集めて鍛えた剣。刃が淡く光っている",
    /*  70 */ "炎の魔法が記された魔導書。敵を火に包む",
    /*  71 */ "氷柱の魔法が記された魔導書。一度きりだが強力",
    /*  72 */ "雷の魔法が記された魔導書。威力にむらがある",
    /*  73 */ "嵐の魔法が記された魔導書。風の刃が敵を切り刻む",
    /*  74 */ "重力の魔法が記された魔導書。敵を地に押し潰す",
    /*  75 */ "強力な炎の魔法が記された魔導書。燃え盛る炎が敵を焼き尽くす",
    /*  76 */ "強力な氷柱の魔法が記された魔導書。巨大な氷柱が敵を貫く",
    /*  77 */ "強力な雷の魔法が記された魔導書。落雷が敵を打ち据える",
    /*  78 */ "強力な嵐の魔法が記された魔導書。竜巻が敵を飲み込む",
    /*  79 */ "強力な重力の魔法が記された魔導書。周りの空間ごと敵を歪める",
    /*  80 */ "極大の炎の魔法が記された魔導書。大地をも溶かす炎を呼ぶ",
    /*  81 */ "極大の氷柱の魔法が記された魔導書。辺り一面が凍りつく",
    /*  82 */ "極大の雷の魔法が記された魔導書。天を裂く雷鳴が轟く",
    /*  83 */ "極大の嵐の魔法が記された魔導書。荒れ狂う風が全てを吹き飛ばす",
    /*  84 */ "極大の重力の魔法が記された魔導書。敵の骨まで押し潰す",
    /*  85 */ "隕石を呼び寄せる禁断の魔導書。空から燃える岩が降り注ぐ",
    /*  86 */ "吹雪を呼ぶ禁断の魔導書。凍てつく風が命を奪う",
    /*  87 */ "稲妻を操る禁断の魔導書。光より速く敵を貫く",
    /*  88 */ "大嵐を呼ぶ禁断の魔導書。城の塔さえ揺るがす",
    /*  89 */ "全てを飲み込む闇を生む禁断の魔導書。異界の神の力に最も近い",
    /*  90 */ "なめし革の外套。身を守るには心もとない",
    /*  91 */ "腕に付ける小さな丸盾。攻撃を受け流すのに使う",
    /*  92 */ "鉄板を縫い付けた胴着。急所を守ってくれる",
    /*  93 */ "全身を覆う鉄の鎧。重いが頼りになる",
    /*  94 */ "斥候が着ていた軽い服。動きやすさを損なわない",
    /*  95 */ "鋼で作られた小盾。鉄より硬く軽い",
    /*  96 */ "鋼板を仕込んだ胴着。刃を通さない",
    /*  97 */ "鋼で作られた全身鎧。城の騎士が身に着けていた",
    /*  98 */ "戦場のために作られた外套。布地に鎖が編み込まれている",
    /*  99 */ "王国の紋章が描かれた盾。かつての騎士団の誇り",
    /* 100 */ "深紅に染められた胴着。返り血が目立たない",
    /* 101 */ "戦のために作られた重鎧。大抵の攻撃は跳ね返す",
    /* 102 */ "深紅の外套。魔力を帯びた糸で織られている",
    /* 103 */ "ミスリルで作られた盾。軽く、どんな刃も受け止める",
    /* 104 */ "ミスリルの鎖を編んだ胴着。絹のように軽い",
    /* 105 */ "王が錬金術の粋を集めて作った鎧。着た者を淡い光が包む",
    /* 106 */ "青く輝く月の名を持つ剣。刃は夜空の色をしている",
    /* 107 */ "血を吸ったように赤い大斧。振るう者の力を引き出す",
    /* 108 */ "竜を屠るために鍛えられた剣。どんな鱗も切り裂く",
    /* 109 */ "「裁き」の名を冠した聖なる槍。狙った敵を決して逃さない",
    /* 110 */ "雷の霊鳥を呼び出す魔導書。雷をまとった翼が敵を打つ",
    /* 111 */ "炎の獣を呼び出す魔導書。燃え盛る牙が敵を噛み砕く",
    /* 112 */ "氷の巨人を呼び出す魔導書。その拳は全てを凍らせて砕く",
    /* 113 */ "魂の炎をまとう鎧。着た者の心を奮い立たせる",
    /* 114 */ "魔族の顔が浮かぶ盾。強固だが長くはもたない",
    /* 115 */ "魔法の糸で織られた衣。攻撃の勢いを和らげる",
    /* 116 */ "不死の力を宿すと言われる鎧。どんな攻撃にも耐える",
};

// Apart from the plain "None" entries (0 and 45 to 47), each text ends in a space after the full
// stop, and GetItemText does not trim it. Code that appends something gets its separator for free,
// while code that compares or measures the text has to count it. As in Japanese, the wording leans
// on ItemDatas: the uneven power of item 72 is its wide 60 to 160 range, "better than bare hands"
// for item 48 is 25 to 40 against the fist's 20 to 30, and the short life of item 114 is 10 uses
// against 18 for item 113.
const char* const ItemTextEn[ITEM_NUM] = {
    /*   0 */ "None",
    /*   1 */ "Small red fruit. Smash and rub on a wound for pain relief. ",
    /*   2 */ "A bitter wild herb. Chewing it brings strength back from deep inside. ",
    /*   3 */ "A healing draught made by alchemy. Castle soldiers always carried one. ",
    /*   4 */ "A concentrated potion. Even deep wounds close in an instant. ",
    /*   5 */ "A secret remedy only the royal alchemists could brew. It raises even the dying. ",
    /*   6 */ "Clear water. It soothes a dry throat. ",
    /*   7 */ "A hard scrap of bread. It takes the edge off hunger, a little. ",
    /*   8 */ "Salted and dried fish. It keeps well on a long journey. ",
    /*   9 */ "Tough dried meat. Chew it well and it fills the stomach. ",
    /*  10 */ "Cheese aged for a long time. Its rich taste makes you forget your fatigue. ",
    /*  11 */ "Bread simmered in water. Gentle on a weakened body. ",
    /*  12 */ "Water with the Element of Heat dissolved in it. Drinking it warms the whole body. ",
    /*  13 */ "A large, heavy loaf. With one of these you will not starve for a while. ",
    /*  14 */ "A warm soup made from dried fish. It seeps into a chilled body. ",
    /*  15 */ "Fish grilled with herbs. A favourite dish of the castle kitchen. ",
    /*  16 */ "Dried meat slowly simmered. Tender and nourishing. ",
    /*  17 */ "A thick cut of meat, grilled. Eat it and strength surges through you. ",
    /*  18 */ "Cheese and dried meat between slices of bread. You can eat it on the move. ",
    /*  19 */ "A feast once served at the king's table. One plate fills both body and soul. ",
    /*  20 */ "A powder to sprinkle on a wound. It stops bleeding at once. ",
    /*  21 */ "A gold coin stamped with the kingdom's crest. Survivors will trade for it. ",
    /*  22 */ "A key made to fit any lock. It opens locked chests. ",
    /*  23 */ "A whetstone and hammer set. Restores the durability of the equipped weapon. ",
    /*  24 */ "A set of straps and rivets. Restores the durability of the equipped armor. ",
    /*  25 */ "A block of refined copper. Material for simple arms. ",
    /*  26 */ "A stone holding the power of steel. Mixed into metal, it hardens it. ",
    /*  27 */ "A block of refined iron. Material for sturdy arms. ",
    /*  28 */ "A stone holding the power of silver. It gives a forged blade its edge. ",
    /*  29 */ "A heavy block of black, shining metal. Skilled alchemists favoured it. ",
    /*  30 */ "A stone holding the power of gold. It lets magic flow through arms and armor. ",
    /*  31 */ "A legendary metal, light and hard. An ordinary smith cannot work it. ",
    /*  32 */ "A stone holding the power of clear crystal. Essential for the finest arms. ",
    /*  33 */ "A shard faintly charged with magic. Material for spell books. ",
    /*  34 */ "Crystallised magic. Holding it makes your fingertips tingle. ",
    /*  35 */ "A large crystal of magic. Used for powerful spell books. ",
    /*  36 */ "A stone with tremendous magic sealed inside. Handle it wrongly and it will destroy you. ",
    /*  37 */ "An element with heat sealed inside. Used in cooking, it warms the body. ",
    /*  38 */ "An element with healing power sealed inside. It strengthens medicines. ",
    /*  39 */ "Ether from the air, crystallised. A catalyst for every kind of alchemy. ",
    /*  40 */ "A ticket for one draw of the perk machine. What comes out is up to luck. ",
    /*  41 */ "A ring charged with a transfer spell. Put it on to return to the safe house. ",
    /*  42 */ "The phantom metal of myth. Only the king knew how to refine it. ",
    /*  43 */ "A black substance brought from another world. Touching it, you feel a cold presence. ",
    /*  44 */ "An elixir said to be the summit of alchemy. It heals any wound on the spot. ",
    /*  45 */ "None",
    /*  46 */ "None",
    /*  47 */ "None",
    /*  48 */ "A wooden club studded with spikes. Crude, but better than bare hands. ",
    /*  49 */ "A shield of wooden boards. It breaks easily. ",
    /*  50 */ "A one-handed iron sword. Easy to handle and widely used by soldiers. ",
    /*  51 */ "An iron dagger. Light, and it rarely misses its mark. ",
    /*  52 */ "An iron sledgehammer. Heavy when it lands, but hard to aim. ",
    /*  53 */ "A spear with an iron head. It strikes vital points from beyond reach. ",
    /*  54 */ "A great sword swung with both hands. One blow mows the enemy down. ",
    /*  55 */ "A curved sword from an eastern land. Its edge is famously sharp. ",
    /*  56 */ "A throwing blade of eastern spies. It swiftly slices vital points. ",
    /*  57 */ "A spiked iron ball on a handle. Its power varies greatly with where it lands. ",
    /*  58 */ "A spear with a crescent blade. Strong whether thrusting or sweeping. ",
    /*  59 */ "A huge two-handed sword. It was the emblem of the castle guard. ",
    /*  60 */ "A sword with a broad blade. It cuts through the enemy, armor and all. ",
    /*  61 */ "A dagger with a wavy blade. Its wounds are slow to close. ",
    /*  62 */ "A hammer made for war. It crushes even heavy armor. ",
    /*  63 */ "A pole weapon joining spear and axe. Veteran warriors favoured it. ",
    /*  64 */ "A sword wreathed in cold. It freezes the wounds it cuts. ",
    /*  65 */ "A sword forged of mithril. Light as a feather and harder than steel. ",
    /*  66 */ "A blackened dagger of assassins. It takes a life without a sound. ",
    /*  67 */ "A great hammer said to have been swung by a giant. Almost too heavy for human hands. ",
    /*  68 */ "A three-pronged spear. Made in the image of the sea god's weapon. ",
    /*  69 */ "A sword the king forged with the essence of alchemy. Its blade glows faintly. ",
    /*  70 */ "A spell book of fire magic. It engulfs the enemy in flames. ",
    /*  71 */ "A spell book of icicle magic. Only one cast, but a strong one. ",
    /*  72 */ "A spell book of thunder magic. Its power is uneven. ",
    /*  73 */ "A spell book of storm magic. Blades of wind cut the enemy to pieces. ",
    /*  74 */ "A spell book of gravity magic. It crushes the enemy into the ground. ",
    /*  75 */ "A spell book of strong fire magic. Raging flames burn the enemy away. ",
    /*  76 */ "A spell book of strong icicle magic. A giant icicle pierces the enemy. ",
    /*  77 */ "A spell book of strong thunder magic. Lightning strikes the enemy down. ",
    /*  78 */ "A spell book of strong storm magic. A whirlwind swallows the enemy. ",
    /*  79 */ "A spell book of strong gravity magic. It warps the enemy along with the space around it. ",
    /*  80 */ "A spell book of supreme fire magic. It calls flames that melt the earth itself. ",
    /*  81 */ "A spell book of supreme icicle magic. Everything around freezes solid. ",
    /*  82 */ "A spell book of supreme thunder magic. Thunder splits the sky. ",
    /*  83 */ "A spell book of supreme storm magic. A raging wind blows everything away. ",
    /*  84 */ "A spell book of supreme gravity magic. It crushes the enemy to the bone. ",
    /*  85 */ "A forbidden spell book that summons meteors. Burning rocks rain from the sky. ",
    /*  86 */ "A forbidden spell book that calls a blizzard. Freezing wind steals life away. ",
    /*  87 */ "A forbidden spell book that commands lightning. It pierces the enemy faster than light. ",
    /*  88 */ "A forbidden spell book that calls a tempest. It shakes even the castle towers. ",
    /*  89 */ "A forbidden spell book that opens a darkness swallowing all. The closest thing to the power of the otherworldly god. ",
    /*  90 */ "A cloak of tanned leather. Poor protection, but better than none. ",
    /*  91 */ "A small round shield worn on the arm. Used to turn blows aside. ",
    /*  92 */ "A vest with iron plates sewn in. It guards your vital points. ",
    /*  93 */ "Iron armor covering the whole body. Heavy, but reliable. ",
    /*  94 */ "Light clothes worn by scouts. They do not hinder movement. ",
    /*  95 */ "A small shield of steel. Harder and lighter than iron. ",
    /*  96 */ "A vest lined with steel plates. Blades do not pass through. ",
    /*  97 */ "Full armor made of steel. The castle knights wore it. ",
    /*  98 */ "A cloak made for the battlefield. Chains are woven into its cloth. ",
    /*  99 */ "A shield painted with the kingdom's crest. The pride of the former knighthood. ",
    /* 100 */ "A vest dyed deep crimson. Blood does not show on it. ",
    /* 101 */ "Heavy armor made for war. It turns back most attacks. ",
    /* 102 */ "A crimson cloak. Woven with thread charged with magic. ",
    /* 103 */ "A shield made of mithril. Light, and it stops any blade. ",
    /* 104 */ "A vest of woven mithril chain. Light as silk. ",
    /* 105 */ "Armor the king made with the essence of alchemy. A faint light surrounds whoever wears it. ",
    /* 106 */ "A sword named after the blue-shining moon. Its blade is the colour of the night sky. ",
    /* 107 */ "A great axe as red as if it had drunk blood. It draws out the strength of its wielder. ",
    /* 108 */ "A sword forged to slay dragons. It cleaves any scale. ",
    /* 109 */ "A holy spear that bears the name \"Judgement\". It never lets its target escape. ",
    /* 110 */ "A spell book that summons the thunderbird. Its wings of lightning strike the enemy. ",
    /* 111 */ "A spell book that summons the flame beast. Its blazing fangs crush the enemy. ",
    /* 112 */ "A spell book that summons the ice golem. Its fists freeze and shatter everything. ",
    /* 113 */ "Armor wrapped in the flame of the soul. It rouses the heart of its wearer. ",
    /* 114 */ "A shield with a demon's face upon it. Very strong, but it does not last long. ",
    /* 115 */ "A robe woven of magic thread. It softens the force of every blow. ",
    /* 116 */ "Armor said to hold the power of immortality. It endures any attack. ",
};

// The one guard that the lookups below share before they index a table, so a change of the range
// rule belongs here. Passing it means only that a row exists. It does not mean the id is something
// a player can hold: the bare hand (0) and the nameless rows 45 to 47 pass as well. A caller that
// uses -1 for an empty slot can hand it over directly and gets false.
bool IsValidItemID(int itemID) {
    // Both ends are needed because the id is signed: without the lower test, -1 would read in
    // front of the tables. The upper test is strict, since the last row is ITEM_NUM - 1. With the
    // 117 rows listed, 0 and 116 pass while -1 and 117 fail.
    return itemID >= 0 && itemID < ITEM_NUM;
}

// An id without a row gives -1 and not 0, because 0 is a real type: the healing items 1 to 5 and
// the elixir 44 have it. With 0 as the failure value, an empty slot would look like a healing
// item. Examples from the table are 2 for the club (48), 5 for the wooden shield (49) and 1 for
// water (6). Asking GetItemColumn for the same column is not equivalent, since that returns 0 for
// a bad id.
int GetItemType(int itemID) {
    // The conditional operator evaluates only the branch it selects, so ItemDatas is not indexed
    // at all when the id is out of range. The type is returned as the raw number of the table;
    // code that switches on it must use the same numbering as the second value of each row, and
    // has to cope with -1 too.
    return IsValidItemID(itemID) ? ItemDatas[itemID][COL_ITEM_TYPE] : -1;
}

// Reads one number of an item by id and column, for callers that do not need a lookup of their
// own. Failure is reported as 0, which is also a common stored value: a weapon's effectNum and an
// armor's minPower are 0. A caller that must tell "no such item" from "the value is 0" has to call
// IsValidItemID first. For the iron sword (50), columns 3 and 4 give its damage range, 35 and 60,
// and column 7 gives its hitPar, 100.
int GetItemColumn(int itemID, int column) {
    // The column needs its own check because the rows lie one after another in memory. A column
    // equal to ITEM_COLUMN_NUM would point at the first number of the next row, so a wrong index
    // could quietly yield the next item's id as if it were a property of this one. The tests run
    // from left to right and stop at the first that holds, and a failure of either index leads to
    // the same 0.
    if (!IsValidItemID(itemID) || column < 0 || column >= ITEM_COLUMN_NUM) return 0;
    // The number comes back unprocessed. For the use count this is the base value without the
    // alchemy bonus, which only GetMaxUseNum adds. Negative markers come through as well: the bare
    // hand has a useNum of -1, and items such as the gold coin (21) have a soundID of -1. Callers
    // must test for these before they count down or use the value as an index.
    return ItemDatas[itemID][column];
}

// Chooses the table by language and the entry by id. The result points to a string constant that
// lives as long as the program, so callers may keep the pointer and must not free it. For item 3
// it gives "Potion" in English and ポーション in Japanese. There is no fallback to the bare hand for a
// bad id; a caller that wants one must replace the id with 0 before calling.
const char* GetItemName(int itemID, data::Lang lang) {
    // An empty string is returned and not a null pointer, so the result can go straight into a
    // std::string or an output stream; building a std::string from null is undefined. The cost is
    // that a wrong id shows up as a blank name on the screen and not as an error.
    if (!IsValidItemID(itemID)) return "";
    // Only En is compared, so each other language value falls through to Japanese. Adding a
    // language to data::Lang would compile without complaint and show Japanese names until this
    // choice and the one in GetItemText are extended.
    return lang == data::Lang::En ? ItemNameEn[itemID] : ItemNameJp[itemID];
}

// Works like GetItemName, but on the description tables, and under the same rules for lifetime and
// language. The caller passes the same id and language to both to get a matching pair: item 23 in
// English gives "Weapons Repair Tool" here's counterpart and a text about restoring the equipped
// weapon's durability. The text is one unbroken line, so wrapping it to a window is left to
// whoever draws it.
const char* GetItemText(int itemID, data::Lang lang) {
    // A bad id and the bare hand give different results: -1 yields an empty string, while 0 is a
    // valid row and yields "None" or なし. A caller that wants the word "None" for an empty slot
    // must therefore pass 0 and not -1.
    if (!IsValidItemID(itemID)) return "";
    // The single check above covers both languages because both arrays are declared with ITEM_NUM
    // entries. An array with a length of its own would need a check of its own here.
    return lang == data::Lang::En ? ItemTextEn[itemID] : ItemTextJp[itemID];
}

// Gives the number of uses of an item, with alchemyAbirty as a percentage on top of the table's
// base count. The iron sword (50) has 10 uses; with 25 the bonus is 2.5, cut to 2, and the result
// is 12. The item type is not looked at, so food and materials with one use get the bonus as well
// once it reaches a whole use, which for them takes 100. The percentage is not limited here: a
// negative one lowers the count, so 10 uses with -25 become 8.
int GetMaxUseNum(int itemID, int alchemyAbirty) {
    // An unknown item has 0 uses. Returning -1 here would give it the marker of the bare hand, and
    // a wrong id would then pass for a weapon that never wears out. Callers thus have three cases
    // to tell apart: negative for no wear, 0 for no item, and a positive count.
    if (!IsValidItemID(itemID)) return 0;
    // The base count is read once and kept, because it serves three times: for the marker test, as
    // the start of the sum and as the base of the percentage. In the table only row 0 is negative.
    // Without the early return, a bonus of 100 would make its -1 into -2, which code that compares
    // with exactly -1 would no longer recognise.
    const int useNum = ItemDatas[itemID][COL_USE_NUM];
    // The bare hand's -1 means "never wears"; a bonus would turn it into a real count.
    if (useNum < 0) return useNum;
    // The cast to int cuts the fraction off, so a bonus counts only once it makes a full use. A
    // book with 3 uses gains nothing at 33 (0.99 becomes 0) and one use at 34 (1.02 becomes 1),
    // and a book with a single use stays at 1 until 100. Multiplying before dividing keeps the
    // product a whole number: 10 uses at 30 give 300 / 100, exactly 3. Dividing first would round
    // 0.3, and the cut could then lose a use.
    return useNum + static_cast<int>(static_cast<float>(useNum) * static_cast<float>(alchemyAbirty) / 100.0f);
}

}  // namespace ItemData
