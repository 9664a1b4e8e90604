#pragma once
#include <cstdint>
#include <string>

#include "state/SaveKeys.h"

// Date-times kept in the save store as text ("yyyy/MM/dd HH:mm:ss", which reads back exactly),
// and the whole time elapsed since one of them, days included.
namespace StoredTime {

// An elapsed time for a key that is missing or unreadable: "long ago".
constexpr int64_t kLongAgo = INT64_C(1) << 40;

// Reads our own form, ISO (2026-12-22T10:00:00) and the common device forms
// ("12/22/2026 10:00:00 AM", "2026/12/22 10:00"). False for anything else.
bool Parse(const std::string& text, int64_t& ticks);
// Whole seconds from the stored date-time to now; kLongAgo when the key is missing or unreadable.
// Negative when the stored time lies ahead of the clock.
// The keys are the store's date-time keys (`Keys::ItemSaleTime`, `Keys::AdButtonTime`, ...).
using DateKey = Keys::Key<std::string, const char*>;
int64_t SecondsSince(const DateKey& key);
void StoreNow(const DateKey& key);

}  // namespace StoredTime
