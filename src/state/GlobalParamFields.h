#pragma once
#include <optional>
#include <string>

#include "state/GlobalParam.h"

// Field access by name for the text front-end's `state` command and for debugging.
// Arrays read as space-separated values, grids row by row.
std::optional<std::string> GlobalParamField(const std::string& name);
const char* StepName(STEP s);
