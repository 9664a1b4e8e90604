#pragma once
#include <cstdint>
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
//   h <TAB> generation <TAB> chunks <TAB> last chunk's bytes <TAB> its CRC-32 <TAB> total bytes
//   end <TAB> 3
//
// The closing count catches a record cut short; anything unexpected makes the whole record
// unreadable rather than partly loaded. The `h` line (at most one, before the end mark) says
// how much of the save's history (docs/web.md) belongs to this record: the history is kept
// under keys of its own, written before the record, so the record is the commit point.
namespace SaveRecord {

struct HistoryLink {
    int64_t generation = 0;  // chunks are KEY.history.GENERATION.N
    int64_t chunks = 0;
    int64_t lastBytes = 0;  // the bytes of the last chunk that were committed
    uint32_t lastCrc = 0;  // their CRC-32
    int64_t totalBytes = 0;
};

std::string Encode(const std::map<std::string, Prefs::Value>& values, const HistoryLink* link = nullptr);
// Fills `out` (and `link`, when given; a record without one links no history) from a record;
// on any fault returns false with a message naming the line (in Japanese with `japanese`).
bool Decode(const std::string& record, std::map<std::string, Prefs::Value>& out, std::string& error, bool japanese = false,
            HistoryLink* link = nullptr);

// An exported save file: the record (without its link), then, when the save has a history, a
// line "history <TAB> DIGEST" (the store digest of the record, as a recording's checkpoints
// write it) and the history as a recording file (the bytes --export-history writes). A file
// that is only a record (exports made before histories) is one too.
std::string ExportFile(const std::map<std::string, Prefs::Value>& values, const std::string& recording);
struct Import {
    std::map<std::string, Prefs::Value> values;
    std::string record;  // the record part
    std::string recording;  // the history, when the file brings one that continues the record
    std::string note;  // why a history the file holds is left out ("" when none was)
};
// A save file brought in from outside: readable, and every value one the game can use (the check
// a save passes when it is opened). On a fault returns false with what is wrong, in Japanese with
// `japanese`. A history that is damaged or does not lead to the record's values is left out
// (with a note); the save itself is still taken.
bool ReadImport(const std::string& file, bool japanese, Import& out, std::string& error);
bool CheckImport(const std::string& file, bool japanese, std::string& error);
// Applies one commit's changes to a map (what the store itself holds after the commit).
void Apply(std::map<std::string, Prefs::Value>& values, const Prefs::Batch& batch);

}  // namespace SaveRecord
