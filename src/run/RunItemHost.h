#pragma once
#include "items/ItemWindowHost.h"

// The run's side of the item windows' host: the HUD's openers and closers, the action buttons,
// the log, the dialog and the room objects, each found through the scene's SettingManerger.
ItemWindowHost::Host& RunItemHost();
