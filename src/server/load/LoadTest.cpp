// A load client for vaderez-server on the loopback: C concurrent clients share N submissions of
// the given histories and R board reads, then it reports throughput and latency. Every 201 it got
// is written to --accepted FILE; `--check FILE` later requires each of them on the board (after
// the server was killed and started again, nothing acknowledged may be missing).
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

namespace {
using nlohmann::json;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

int Check(int port, const std::string& acceptedPath) {
    // The board as it stands: every save with its best.
    std::map<std::string, int> best;  // name@score rows are not unique: compare by count per score
    std::map<int, int> onBoard;
    httplib::Client c("127.0.0.1", port);
    long long total = 1;
    for (long long offset = 0; offset < total; offset += 100) {
        auto r = c.Get(("/api/v1/boards/best?limit=100&offset=" + std::to_string(offset)).c_str());
        if (!r || r->status != 200) {
            std::cerr << "check: cannot read the board\n";
            return 1;
        }
        json j = json::parse(r->body);
        total = j["total"];
        for (const json& e : j["entries"]) ++onBoard[e["score"].get<int>()];
    }
    // Each acknowledged save must be there at its best or better: the saves acknowledged, by the
    // best score acknowledged for each, need as many rows at that score or above.
    std::ifstream f(acceptedPath);
    std::string save;
    int score = 0;
    std::map<std::string, int> acked;
    while (f >> save >> score) acked[save] = std::max(acked[save], score);
    std::map<int, int> need;
    for (const auto& [s, sc] : acked) ++need[sc];
    long long needAbove = 0, haveAbove = 0;
    for (auto it = need.rbegin(); it != need.rend(); ++it) {
        needAbove += it->second;
        haveAbove = 0;
        for (const auto& [sc, n] : onBoard)
            if (sc >= it->first) haveAbove += n;
        if (haveAbove < needAbove) {
            std::cerr << "check: LOST: " << needAbove << " saves were acknowledged at " << it->first
                      << " or more, the board has " << haveAbove << "\n";
            return 1;
        }
    }
    std::cout << "check: all " << acked.size() << " acknowledged saves are on the board (" << total << " rows)\n";
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    int port = 8080, clients = 200, submissions = 2000, reads = 2000;
    std::string accepted = "accepted.txt", check;
    std::vector<std::string> histories;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--port")
            port = std::stoi(next());
        else if (a == "--clients")
            clients = std::stoi(next());
        else if (a == "--submissions")
            submissions = std::stoi(next());
        else if (a == "--reads")
            reads = std::stoi(next());
        else if (a == "--accepted")
            accepted = next();
        else if (a == "--check")
            check = next();
        else
            histories.push_back(ReadFile(a));
    }
    if (!check.empty()) return Check(port, check);
    if (histories.empty()) {
        std::cerr << "usage: vaderez-server-load [--port N] [--clients C] [--submissions N] [--reads R] "
                     "[--accepted FILE] HISTORY...\n       vaderez-server-load --port N --check FILE\n";
        return 2;
    }
    std::atomic<int> next{0};
    const int jobs = submissions + reads;
    std::mutex m;
    std::vector<double> postMs, getMs;
    std::map<int, int> statuses;
    std::ofstream acked(accepted, std::ios::trunc);
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t)
        threads.emplace_back([&] {
            httplib::Client c("127.0.0.1", port);
            c.set_connection_timeout(5, 0);
            c.set_read_timeout(120, 0);
            for (int job; (job = next++) < jobs;) {
                // Submissions and reads interleaved.
                const bool post = (static_cast<long long>(job) * submissions / jobs) !=
                                  (static_cast<long long>(job + 1) * submissions / jobs);
                const auto t0 = Clock::now();
                httplib::Result r =
                    post ? c.Post("/api/v1/scores", histories[job % histories.size()], "application/octet-stream")
                         : c.Get(("/api/v1/boards/best?limit=20&offset=" + std::to_string(job % 3 * 20)).c_str());
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                std::lock_guard<std::mutex> lock(m);
                const int status = r ? r->status : 0;  // 0: no answer (the server was killed)
                ++statuses[status];
                if (!r) continue;
                (post ? postMs : getMs).push_back(ms);
                if (post && status == 201) {
                    json j = json::parse(r->body, nullptr, false);
                    acked << j.value("save", std::string("?")) << " " << j.value("submitted", 0) << "\n" << std::flush;
                }
            }
        });
    for (std::thread& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%d clients, %zu submissions and %zu reads answered in %.2f s: %.0f requests/s\n", clients, postMs.size(),
                getMs.size(), seconds, static_cast<double>(postMs.size() + getMs.size()) / seconds);
    std::printf("submissions: p50 %.1f ms, p99 %.1f ms; reads: p50 %.1f ms, p99 %.1f ms\n", Percentile(postMs, 0.5),
                Percentile(postMs, 0.99), Percentile(getMs, 0.5), Percentile(getMs, 0.99));
    std::printf("statuses:");
    for (const auto& [s, n] : statuses) std::printf(" %d x%d", s, n);
    std::printf("\n");
    return 0;
}
