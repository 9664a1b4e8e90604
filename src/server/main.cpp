// vaderez-server: the shared ranking. Every submitted score is checked by replaying the save's
// exported history (docs/server.md).
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <iostream>
#include <string>

#include "server/Api.h"
#include "server/Storage.h"
#include "server/Verifier.h"

namespace {
// The defaults here are plain text; a change to the initial values in main, VerifyLimits or
// ApiConfig must be repeated by hand.
const char* kUsage =
    "usage: vaderez-server [--port N] [--db URL] [options]\n"
    "  --port N            listen on port N (default 8080; 0 picks a free one and prints it)\n"
    "  --host ADDR         listen address (default 127.0.0.1)\n"
    "  --db URL            sqlite:PATH (default sqlite:vaderez-board.db) or postgresql://...\n"
    "  --workers N         replays at once (default 4)\n"
    "  --replay-seconds S  time bound of one replay (default 20)\n"
    "  --replay-memory MB  memory bound of one replay (default 1024)\n"
    "  --max-body BYTES    largest history accepted, decompressed (default 8388608)\n"
    "  --rate N            submissions per address and window (default 30; 0: no limit)\n"
    "  --rate-window S     the window of the rate limit in seconds (default 60)\n"
    "  --threads N         request threads (default 64)\n"
    "  --trust-forwarded   take the address from X-Forwarded-For (only behind a proxy)\n"
    "  --allow-origin O    the CORS origin allowed to call the API (default *; '' for none)\n";

// The whole text must be a number: "80x" fails because parsing stops at the x, and an empty string
// fails on its first character. errno is cleared first because strtoll sets it on overflow but
// never resets it. The output is written even on failure, so use it only after true.
bool Number(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text, &end, 10);
    return *text && *end == '\0' && errno == 0 && out >= lo && out <= hi;
}
}  // namespace

int main(int argc, char** argv) {
    // The verifier starts this same binary with this flag. Handling it first keeps the child from
    // parsing server options or opening the storage.
    if (argc == 3 && std::string(argv[1]) == "--verify-child") return Server::VerifyChildMain(argv[2]);
    long long port = 8080;
    std::string host = "127.0.0.1", db = "sqlite:vaderez-board.db";
    Server::VerifyLimits limits;
    Server::ApiConfig config;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps over the value only once it is accepted, and ends the program with code 2
        // otherwise, so callers need no check of their own.
        auto num = [&](long long lo, long long hi, long long& out) {
            if (i + 1 >= argc || !Number(argv[i + 1], lo, hi, out)) {
                std::cerr << "vaderez-server: " << a << " wants a number from " << lo << " to " << hi << "\n";
                std::exit(2);
            }
            ++i;
        };
        // Holds a value between the range check and its cast. The upper bounds of options stored
        // as int fit an int, so those casts lose nothing; keep that when raising one.
        long long n = 0;
        if (a == "--port")
            num(0, 65535, port);
        else if (a == "--host" && i + 1 < argc)
            host = argv[++i];
        else if (a == "--db" && i + 1 < argc)
            db = argv[++i];
        else if (a == "--workers")
            num(1, 256, n), limits.workers = static_cast<int>(n);
        else if (a == "--replay-seconds")
            num(1, 3600, n), limits.seconds = static_cast<int>(n);
        else if (a == "--replay-memory")
            num(64, 65536, n), limits.memoryMb = n;
        else if (a == "--max-body")
            num(1024, 1LL << 32, n), config.maxBody = static_cast<size_t>(n);
        else if (a == "--rate")
            num(0, INT_MAX, n), config.ratePerWindow = static_cast<int>(n);
        else if (a == "--rate-window")
            num(1, 1LL << 30, n), config.rateWindowSeconds = static_cast<int>(n);
        else if (a == "--threads")
            num(2, 4096, n), config.threads = static_cast<int>(n);
        else if (a == "--trust-forwarded")
            config.trustForwarded = true;
        else if (a == "--allow-origin" && i + 1 < argc)
            config.allowOrigin = argv[++i];
        else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            // An option such as --db given last, without its value, fails its own test above and
            // lands here too.
            std::cerr << "vaderez-server: unknown option '" << a << "'\n" << kUsage;
            return 2;
        }
    }
    // Writing to a connection the client has closed would otherwise kill the server; now the write
    // returns an error. An ignored signal stays ignored across exec, so the replay children
    // inherit this.
    signal(SIGPIPE, SIG_IGN);
    std::string error;
    std::unique_ptr<Server::Storage> storage = Server::OpenStorage(db, error);
    if (!storage || !storage->Migrate(error)) {
        std::cerr << "vaderez-server: " << error << "\n";
        return 1;
    }
    char self[PATH_MAX];
    // readlink does not terminate the string, so one byte is held back for the zero added below.
    // The link gives an absolute path, whatever argv[0] or the working directory is.
    const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0) {
        std::cerr << "vaderez-server: cannot find its own program to run replays\n";
        return 1;
    }
    self[len] = '\0';
    // Declared before http and so destroyed after it; the routes are handed this object.
    Server::Verifier verifier(self, limits);
    httplib::Server http;
    const int threads = config.threads;
    // httplib calls this when it starts to listen and takes ownership of the pool returned.
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    Server::InstallRoutes(http, *storage, verifier, config);
    // httplib listens with a backlog of 5, which drops the connections of a crowd of clients
    // arriving together (each then waits a second for its retry): listen again with a long one.
    int listening = -1;
    // This callback replaces httplib's default one, so address reuse has to be set here. It runs
    // while binding, which is why the descriptor is known by the time listen is repeated.
    http.set_socket_options([&listening](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = sock;
    });
    // The two bind calls report differently, one with a port and the other with a bool; both
    // failures end up as -1.
    int bound = static_cast<int>(port);
    if (port == 0)
        bound = http.bind_to_any_port(host);
    else if (!http.bind_to_port(host, bound))
        bound = -1;
    if (bound < 0) {
        std::cerr << "vaderez-server: cannot listen on " << host << ":" << port << "\n";
        return 1;
    }
    // On a socket that already listens this just changes the backlog, which the kernel may cap at
    // its own limit.
    if (listening >= 0) ::listen(listening, 4096);
    // Prints the port actually bound, which matters for port 0, and flushes so that a waiting
    // script sees it at once.
    std::cout << "vaderez-server listening on http://" << host << ":" << bound << " (" << db << ")" << std::endl;
    // Blocks here serving requests until the server stops.
    return http.listen_after_bind() ? 0 : 1;
}
