#pragma once
#include <memory>
#include <string>

#include "server/Storage.h"
#include "server/Verifier.h"

namespace httplib {
class Server;
}

namespace Server {

struct ApiConfig {
    size_t maxBody = 8u << 20;  // bytes of a history, after decompression
    int ratePerWindow = 30;  // submissions one address may make in a window (0: no limit)
    int rateWindowSeconds = 60;
    bool trustForwarded = false;  // take the address from X-Forwarded-For (behind a proxy)
    int threads = 64;
    // Pages of another origin (the web build's site) may read the board and submit: the board is
    // public and every submission is replayed, so "*" by default; "" sends no CORS headers.
    std::string allowOrigin = "*";
};

// The routes of API version 1 and /healthz on `http`, answered from `storage`.
void InstallRoutes(httplib::Server& http, Storage& storage, Verifier& verifier, const ApiConfig& config);

}  // namespace Server
