#pragma once
#include <functional>
#include <optional>
#include <string>

#include "state/GlobalParam.h"

// Field access by name for the text front-end's `state` command and for debugging.
// Arrays read as space-separated values, grids row by row.
std::optional<std::string> GlobalParamField(const std::string& name);
const char* StepName(STEP s);
// Every field with its value as `state` prints it, in declaration order.
void ForEachGlobalParamField(const std::function<void(const char* name, const std::string& value)>& visit);
