#pragma once

#include "state/Points.h"  // GetGrowPoints
#include "state/SaveKeys.h"

// The character's numbers: maxima and capacities from the stored abilities,
// experience and levels, grow points, and what hunger, bleeding and
// regeneration do as the player acts. Everything works on GlobalParam.

namespace GetState {

// Recompute the ability slots and every derived field from the preference store.
void GetPlayerStasts();

// The maximum LIFE and stamina of the statistics in the store, as GetPlayerStasts computes them;
// GlobalParam is left as it was. The save's repair sets refused vitals to these.
SaveKeys::VitalMaxima StoredVitalMaxima();

// Experience for the current opponent GlobalParam.enemyID.
int GetEXP();

// Experience needed for the next level: playerLevel * 10 + 5.
int NeedNextLevelUPEXP();

// Grow points for reaching `level`.
int GetLevelUpGrowPoint(int level);

// The stamina an action of nominal cost `num` really costs.
int GetHangryNum(int num);

// Spend stamina; in the run scene also starvation and, with SubFlg, bleeding
// and regeneration. Requests the game-over step when LIFE reaches 0.
void HangryNumMainus(int num, bool SubFlg);

// Levelling after a defeat of the current opponent: experience, chained
// level-ups (+3 maximum LIFE each), grow points into getGrowPoint, the kill
// count and the stamina for the kill. Returns the grow points earned by
// levels; the caller shows the level-up effect when it is above 0.
int AddDefeatReward();

}  // namespace GetState
