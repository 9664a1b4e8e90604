#pragma once
#include <string>

// The shared ranking of a server (`--ranking URL`, docs/server.md) for the native front-ends: the
// best progress goes with the save's history to the server from a thread of its own, retried
// while the server cannot be reached; the board window shows the server's board.
// false with a message for an address that is not http(s)://host[:port].
bool StartRankingClient(const std::string& url, std::string& error);
void StopRankingClient();
