// The one table of every stored key the game reads, one row a key (no include guard: it is
// read once for the accessors of SaveKeys.h and once for the save's check in SaveKeys.cpp).
//
// VZ_KEY(name, first, last, form, lo, hi, fix, default)
//   name     the stored key, and the name of its accessor in namespace Keys
//   first    -1: the key is the name alone; else the first index appended to the name
//            ("HaveItem0" ... "HaveItem29"): the accessor is a list, indexed by it
//   last     the last index
//   form     what the key holds (SaveKeys::Form): its type and shape
//   lo, hi   the range of an Int or Float key (others: 0, 0)
//   fix      what --repair does with a refused value (Remove, NewGame, Life, Stamina)
//   default  what an absent key reads as
// VZ_KEY_MORE: a further index range of the key of the row above, with its own range.
// character and progress
VZ_KEY(PlayerDataInstance, -1, -1, Presence, 0, 0, Remove, 0)
VZ_KEY(PlayerName, -1, -1, Name, 0, 0, NewGame, "")
VZ_KEY(PlayerBaseAbirtyPoints, 0, 0, Int, 0, 1, Remove, 0)
VZ_KEY_MORE(PlayerBaseAbirtyPoints, 1, 8, Int, 0, kMaxAbility, NewGame, 0)
VZ_KEY(PlayerAddAbirtyPoints, 1, 8, Int, 0, kMaxAbility, Remove, 0)
VZ_KEY(AbirtyPoints, -1, -1, Int, 0, kMaxAbirtyPoints, NewGame, 0)
VZ_KEY(GrowPoints, -1, -1, Int, 0, INT_MAX, Remove, 0)
VZ_KEY(PlayerPower, 0, 6, Int, 0, 0, Remove, 0)  // per-upgrade limits: see PowerLimit
VZ_KEY(PlayerLevel, -1, -1, Int, 0, kMaxLevel, Remove, 0)
VZ_KEY(PlayerEXP, -1, -1, Int, 0, kMaxEXP, Remove, 0)
VZ_KEY(PlayerHP, -1, -1, Int, 0, 10000000, Life, 0)  // capped at the maximum (about 3 million at most) when read
VZ_KEY(PlayerHangryNum, -1, -1, Int, 0, 1000000, Stamina, 0)  // capped at the maximum (at most 1084) when read
VZ_KEY(MainWeaponID, -1, -1, Int, -1, 29, NewGame, 0)
VZ_KEY(MainArmerID, -1, -1, Int, -1, 29, NewGame, 0)
VZ_KEY(EquipPark, 0, 3, Int, -1, 49, NewGame, 0)
VZ_KEY(ParkData, 0, 49, Perk, 0, 0, Remove, "")
VZ_KEY(ParkGatyaTcikets, -1, -1, Int, 0, kMaxCount, Remove, 0)
VZ_KEY(GatyaBuyNum, -1, -1, Int, 0, kMaxCount, Remove, 0)
VZ_KEY(ItemResipi, 0, ItemData::ITEM_NUM - 1, Presence, 0, 0, Remove, 0)
VZ_KEY(HaveItem, 0, 29, Item, 0, 0, Remove, "")
VZ_KEY(ItemBox_ItemID, 0, 19, Int, 0, ItemData::ITEM_NUM - 1, Remove, 0)
VZ_KEY(ItemBox_ItemUseNum, 0, 19, Int, -1, kMaxUses, Remove, 0)
VZ_KEY(ClearRoom, 0, GameData::AREA_NUM - 1, Int, 0, kMaxRoom, Remove, 0)
VZ_KEY(ClreaAreaID, 1, GameData::AREA_NUM, Int, 0, 1, Remove, 0)
VZ_KEY(Score, -1, -1, Int, 0, kMaxRoom, Remove, 0)
// the run in progress
VZ_KEY(Restart, -1, -1, Int, 0, 1, Remove, 0)
VZ_KEY(ReturnCanpe, -1, -1, Int, 0, 1, Remove, 0)
VZ_KEY(AreaID, -1, -1, Int, 0, GameData::AREA_NUM - 1, Remove, 0)
VZ_KEY(NowRoomID, -1, -1, Int, 0, kMaxRoom, Remove, 0)
VZ_KEY(NextEventID, -1, -1, Int, -1, 4, Remove, 0)
VZ_KEY(NextRoomCheckID, -1, -1, Int, -1, 2, Remove, 0)
VZ_KEY(EnemyID, -1, -1, Int, -1, 50, Remove, 0)
VZ_KEY(RoomID, -1, -1, Int, 0, GameData::ROOM_LAYOUT_NUM - 1, Remove, 0)
VZ_KEY(HumanKillCount, -1, -1, Int, 0, kMaxKills, Remove, 0)
VZ_KEY(MonsterKillCount, -1, -1, Int, 0, kMaxKills, Remove, 0)
VZ_KEY(BloodStateFlg, -1, -1, Int, 0, 1, Remove, 0)
VZ_KEY(BloodRecoverPar, -1, -1, Int, 0, 1000, Remove, 0)  // +5 a room until a draw below it stops it
VZ_KEY(HideRoom, -1, -1, Int, 0, kMaxRoom, Remove, 0)
VZ_KEY(SuvevleMode, -1, -1, Int, 0, 1, Remove, 0)
// survival stash
VZ_KEY(TmpHaveItem, 0, 29, Item, 0, 0, Remove, "")
VZ_KEY(TmpItemBox_ItemID, 0, 19, Int, 0, ItemData::ITEM_NUM - 1, Remove, 0)
VZ_KEY(TmpItemBox_ItemUseNum, 0, 19, Int, -1, kMaxUses, Remove, 0)
VZ_KEY(TmpPlayerLevel, -1, -1, Int, 0, kMaxLevel, Remove, 0)
VZ_KEY(TmpPlayerEXP, -1, -1, Int, 0, kMaxEXP, Remove, 0)
VZ_KEY(TmpMainWeaponID, -1, -1, Int, -1, 29, NewGame, 0)  // absent reads as slot 0
VZ_KEY(TmpMainArmerID, -1, -1, Int, -1, 29, NewGame, 0)
// safe house, services and settings
VZ_KEY(Tyutoreal, 0, 4, Int, 0, 1, Remove, 0)
VZ_KEY(EndingFlg, -1, -1, Presence, 0, 0, Remove, 0)
VZ_KEY(ExtraDungenClearInfo, -1, -1, Presence, 0, 0, Remove, 0)
VZ_KEY(GetLoginBunasTime, -1, -1, Ticks, 0, 0, Remove, "")
VZ_KEY(ReviewWindowFlg, -1, -1, Int, 0, 1, Remove, 0)
VZ_KEY(Sinin, -1, -1, Presence, 0, 0, Remove, 0)
VZ_KEY(SpecialPoints, -1, -1, Int, 0, INT_MAX, Remove, 0)
VZ_KEY(ItemSaleTime, -1, -1, DateTime, 0, 0, Remove, "")
VZ_KEY(SaleItemID, 0, 2, Int, 0, ItemData::ITEM_NUM - 1, Remove, 0)
VZ_KEY(SaleItemPoint, 0, 2, Int, 0, kMaxCount, Remove, 0)
VZ_KEY(AdButtonTime, -1, -1, DateTime, 0, 0, Remove, "")
VZ_KEY(GameOverAdButtonTime, -1, -1, DateTime, 0, 0, Remove, "")
VZ_KEY(ADCount, -1, -1, Int, 0, kMaxCount, Remove, 0)
VZ_KEY(sortNum, -1, -1, Int, 0, 1, Remove, 0)
VZ_KEY(DevelopOnlyFlg, -1, -1, Int, 0, 1, Remove, 0)
VZ_KEY(BGMVol, -1, -1, Float, 0, 100, NewGame, 0.0f)
VZ_KEY(SEVol, -1, -1, Float, 0, 100, NewGame, 0.0f)
VZ_KEY(Sound, -1, -1, Sound, 0, 0, Remove, "")
VZ_KEY(TextSize, -1, -1, Int, 0, kTextSizeSteps - 1, Remove, 0)
