#pragma once
#include <map>
#include <string>

#include "platform/Prefs.h"

// The browser keeps the whole save as one text record under one storage key, so a commit is a
// single write that lands entirely or not at all. The record is line based:
//
//   vaderez-save 1
//   i <TAB> key <TAB> 42
//   f <TAB> key <TAB> 0.5
//   s <TAB> key <TAB> text with \t \n \r \\ escaped
//   end <TAB> 3
//
// The closing count catches a record cut short; anything unexpected makes the whole record
// unreadable rather than partly loaded.
namespace SaveRecord {

std::string Encode(const std::map<std::string, Prefs::Value>& values);
// Fills `out` from a record; on any fault returns false with a message naming the line (in
// Japanese with `japanese`).
bool Decode(const std::string& record, std::map<std::string, Prefs::Value>& out, std::string& error,
            bool japanese = false);
// A record brought in from outside (an imported save file): readable, and every value one the
// game can use (the check a save passes when it is opened). On a fault returns false with
// what is wrong, in Japanese with `japanese`.
bool CheckImport(const std::string& record, bool japanese, std::string& error);
// Applies one commit's changes to a map (what the store itself holds after the commit).
void Apply(std::map<std::string, Prefs::Value>& values, const Prefs::Batch& batch);

}  // namespace SaveRecord
