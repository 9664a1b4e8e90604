#pragma once
#include <string>

// The shared ranking for the web build: the site's setting names the server (docs/web.md), the
// page passes it as `--ranking URL`. Requests go to the page's queue (library_vaderez.js), which
// fetches in the background and answers through vz_ranking_board / vz_ranking_sent: nothing
// waits for the network inside a frame.
// false with a message for an address that is not http(s)://...
bool StartWebRanking(std::string url, std::string& error);
