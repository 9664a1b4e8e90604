/*
 * Checks web addresses and hands them to a replaceable opener, or to the device when none is
 * installed.
 */
#include "services/ServiceSettings.h"

#include "platform/Device.h"

namespace WebAddresses {
// Settings: the only place these addresses are written.
const char* const StorePage = "https://play.google.com/store/apps/details?id=com.vaderez.game";
const char* const PrivacyPolicy = "https://vaderez.github.io/vaderez/privacy.html";

bool IsWebAddress(const std::string& url) {
    const bool http = url.rfind("http://", 0) == 0 && url.size() > 7;
    const bool https = url.rfind("https://", 0) == 0 && url.size() > 8;
    if (!http && !https) return false;
    // The unsigned cast keeps bytes above 0x7F from comparing as negative and being refused.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

namespace {
Opener opener;
std::string lastOpened;
}  // namespace

void UseOpener(Opener o) { opener = std::move(o); }
const std::string& LastOpened() { return lastOpened; }

bool Open(const std::string& url) {
    if (!IsWebAddress(url)) return false;
    // Recorded before the attempt, so it stays even if opening fails.
    lastOpened = url;
    return opener ? opener(url) : Device::OpenURL(url);
}
}  // namespace WebAddresses
