#pragma once
#include <string>

// The storage key of a save named by --save (a native file path falls back to the default).
std::string WebSaveKey(const std::string& path);

// The save in the browser beyond the store's own reads and writes (docs/web.md).
namespace WebSave {
// The history's entries that wait for a store write are written with the next commit (the page
// is being hidden or closed).
void FlushHistory();
// The save's history as a recording file: the bytes `vaderez --export-history` writes.
bool History(std::string& recording, std::string& error);
// The save as a file to download: the record and its history (SaveRecord::ExportFile).
std::string ExportFile();
// Replaces the save with an imported file (checked as an opened save is): the save it replaces
// is kept whole under KEY.before-import-DATE. `note` says why a history the file holds was left
// out. The page starts again on the new save afterwards.
bool Import(const std::string& file, bool japanese, std::string& note, std::string& error);
}  // namespace WebSave
