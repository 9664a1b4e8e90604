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
// The same fields where they live, for a checkpoint that formats a field again only when its
// bytes changed: `read` gives the field's text, which depends on those bytes alone.
struct GlobalParamFieldBytes {
    const char* name;
    const void* bytes;
    size_t size;
    std::string (*read)();
};
size_t GlobalParamFieldCount();
GlobalParamFieldBytes GlobalParamFieldAt(size_t i);
