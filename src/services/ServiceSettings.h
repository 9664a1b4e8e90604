#pragma once
#include <functional>
#include <string>

#include "state/BoardIds.h"  // the leaderboard ids

// The product's settings for outside services: web addresses (and the leaderboard ids of
// state/BoardIds.h). Change them here, nowhere else.
namespace WebAddresses {
// The game's store page, opened by the review prompt.
extern const char* const StorePage;
// The privacy policy, opened from the help window.
extern const char* const PrivacyPolicy;

// True for an http:// or https:// address without spaces or control characters.
bool IsWebAddress(const std::string& url);
// Opens the address in the device's browser when it is a web address (never through a shell);
// false when it is not one or the device could not open it.
bool Open(const std::string& url);
// Who opens a web address: the device by default; tests and scripts install their own.
using Opener = std::function<bool(const std::string&)>;
void UseOpener(Opener opener);  // an empty opener restores the device's
// The last web address handed to the opener ("" if none).
const std::string& LastOpened();
}  // namespace WebAddresses
