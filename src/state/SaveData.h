#pragma once

// Run-level save and load: everything that outlives the process goes to the preference
// store under its own key the moment a rule decides to. The carried items and the item box
// are stored by ItemState.h.
#include "state/Modes.h"

namespace GetState {

// Clear the run fields of GlobalParam at run scene start; empties both item grids.
// Level, vitals, equipment, layout, area and LoadGameFlg are left alone.
void GameDataReset();

// Store the run; WithRoom also stores the room, the next event, the next-room knowledge and
// the enemy.
void SaveState(SaveScope saveType);

// Read the stored run back on resume.
void LoadState();

// Store the values of a new game.
void GameDataInstance();

// Store life, stamina and both item lists at the safe house.
void HomeStateSave();

// End the run as a death: bank grow points, drop level and experience, keep the box,
// delete the stored carried items (the grid in memory keeps them for the result's video).
void SaveResultData();

// End the run as a clear: bank grow points plus the area's clear bonus and store both lists.
// Level and experience keep their values of the last save of the run.
void SaveGameClearData();

// Survival run start: stash the stored belongings, level and equipment, and start from nothing.
void TmpItemDataIn();

// Survival run end: give the stash back; whatever was found during the run is dropped.
void TmpItemDataOut();

}  // namespace GetState
