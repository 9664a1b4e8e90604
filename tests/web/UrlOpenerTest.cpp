// The browser opens addresses with window.open: only the http(s) addresses the device accepts
// may reach a front-end's opener (a "javascript:" address there would run in the game's page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Device.h"

TEST(UrlOpener, OnlyAcceptedAddressesReachTheFrontEndsOpener) {
    std::vector<std::string> opened;
    Device::SetURLOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true}, {"http://example.org/store?id=1", true},
        {"javascript:alert(1)", false},        {"data:text/html,<script>x</script>", false},
        {"file:///etc/passwd", false},         {"https://exa mple.org", false},
        {"https://example.org/\n", false},     {"", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_EQ(Device::OpenURL(c.url), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
    Device::SetURLOpener(nullptr);
}
