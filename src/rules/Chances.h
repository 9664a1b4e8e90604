#pragma once

// Every chance and damage number of the game. The functions read the
// current opponent GlobalParam.enemyID (the enemyID arguments are accepted
// but not read), the tables and the player's ability slots and perk totals.
// Chances are percentages; the Check functions draw r in [0, 100) and
// succeed when the chance is greater than r.

namespace GetState {

// Integer draw in [0, maxRand).
int GetRandNum(int maxRand);

// Scouting the next room.
float GetCheckNextRoomPar();
bool CheckNextRoom();  // presence; sets nextRoomCheckID 1
bool CheckNextRoomEvent();  // identity; sets nextRoomCheckID 2

// Hiding from the current opponent; one attempt per room ("HideRoom").
float GetHidePar(int enemyID);
bool CheckHideEvent();

// Passing by the current opponent undetected while hidden.
float GetThrowPar(int enemyID);
bool CheckThrow();

// Running away.
float GetEscapePar(int enemyID);
bool CheckEscape();

// Survivors: trade acceptance (draws on every call) and presents.
float GetTreadSuccesePar();
float GetPlezentPar();

// Lock picking without a key.
float GetPicckingSuccesePar();
bool CheckPicking();

// The player's attack: hit chance, damage range ends and one damage roll.
// targetPos: 0 head, 1 body, 2 legs. itemId -1 rates the equipped weapon.
float GetAttackPar(int enemyID, int targetPos);
int GetDamageNum(int maxFlg, int targetPos, int itemId);
int GetAttackDamageNum(int enemyID, int targetPos);

// The opponent's attack: hit chance (no upper bound) and one damage roll.
float GetEnemyAttackPar();
int GetEnemyAttackDamageNum();

// Low LIFE: PlayerMaxHP * 0.3 > PlayerHP in single precision.
bool IsLowLife();

}  // namespace GetState
