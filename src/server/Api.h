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
    size_t maxBody = 8u << 20;    // bytes of a history, after decompression
    int ratePerWindow = 30;       // submissions one address may make in a window (0: no limit)
    int rateWindowSeconds = 60;
    bool trustForwarded = false;  // take the address from X-Forwarded-For (behind a proxy)
    int threads = 64;
};

// The routes of API version 1 and /healthz on `http`, answered from `storage`.
void InstallRoutes(httplib::Server& http, Storage& storage, Verifier& verifier, const ApiConfig& config);

}  // namespace Server
