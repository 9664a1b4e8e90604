#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The device: language, clock, screen and web addresses.
namespace Device {

// --lang override, else LC_ALL / LC_MESSAGES / LANG (the first that is set) starting with "ja".
void SetLanguageOverride(const std::string& lang);  // "ja", "en" or "" for the environment
bool IsJapanese();

struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
// Fixes the clock (--clock 2026-12-22T10:00:00); it then advances with game time.
bool FixClock(const std::string& iso);
void UseSystemClock();
DateTime Now();
// .NET-style ticks: 100 ns since 0001-01-01 00:00:00 of the local clock.
int64_t Ticks();
std::string NowText();  // "yyyy/MM/dd HH:mm:ss"
bool ParseDateTime(const std::string& text, DateTime& out);
int64_t ToTicks(const DateTime& dt);

// Opens an http(s) address with the desktop's opener (no shell); anything else is refused.
bool OpenURL(const std::string& url);
// What OpenURL accepts: http:// or https://, a host (name or [IPv6]), an optional port, no
// user part, no spaces or control characters.
bool IsOpenableURL(const std::string& url);
// Replaces the opener (tests record what would be opened); it is given only addresses OpenURL
// accepted. nullptr restores the platform's own, SystemOpenURL.
void SetURLOpener(std::function<bool(const std::string&)> opener);
// The platform's own opener for an accepted address, used when none is installed: the native
// build starts xdg-open without a shell (UrlOpenerPosix.cpp); the web build opens a new tab.
bool SystemOpenURL(const std::string& url);

}  // namespace Device
