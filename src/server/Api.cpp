/*
 * Turns HTTP requests into calls on the storage and the verifier, and their results into JSON. A
 * submission is counted against its address, read under a size bound, parsed, replayed, compared
 * with the claimed score and only then stored, so each step may rely on the ones before it. The
 * handlers keep references to the storage and the verifier, which must therefore outlive the
 * server, and httplib may run several handlers at the same time.
 */
#include "server/Api.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/Version.h"
#include "server/Submission.h"

namespace Server {
namespace {
using nlohmann::json;

// The text has a fixed width with the largest unit first, so comparing two of them as strings
// compares the times; the ranking SQL relies on that for reached_at. gmtime_r fills a local
// struct, which keeps concurrent requests apart.
std::string NowUtc() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// With the `replace` handler, bytes that are not valid UTF-8 come out as the replacement
// character; the default handler would throw while a reply is being built.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(Dump(body), "application/json");
}

void Error(httplib::Response& res, int status, const std::string& code, const std::string& reason) {
    Reply(res, status, {{"error", code}, {"reason", reason}});
}

// Picks the key the rate limit counts by. With trustForwarded and a header of "a, b" the result is
// "b"; an absent header, an empty last entry or one above 64 bytes falls back to the peer's own
// address.
std::string Address(const httplib::Request& req, const ApiConfig& config) {
    if (config.trustForwarded) {
        const std::string fwd = req.get_header_value("X-Forwarded-For");
        if (!fwd.empty()) {
            // The proxy appends the address it saw last.
            std::string last = fwd.substr(fwd.rfind(',') == std::string::npos ? 0 : fwd.rfind(',') + 1);
            while (!last.empty() && last.front() == ' ') last.erase(0, 1);
            if (!last.empty() && last.size() <= 64) return last;
        }
    }
    return req.remote_addr;
}

// A query number within [lo, hi], else `def`; false for one that is not a number.
bool QueryNumber(const httplib::Request& req, const char* key, long long def, long long lo, long long hi, long long& out) {
    // The default is not checked against the range, so a caller can pass one outside it to
    // recognise an absent parameter, as the score's -1 does.
    out = def;
    if (!req.has_param(key)) return true;
    const std::string v = req.get_param_value(key);
    // Twelve digits fit a long long, so std::stoll below cannot overflow and throw. A parameter
    // that is present but empty is an error, not the default.
    if (v.empty() || v.size() > 12) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    // A number outside the range is refused rather than clamped, and `out` then holds it: callers
    // must not use `out` after false.
    out = std::stoll(v);
    return out >= lo && out <= hi;
}

// The name as the board shows it: at most 16 characters of valid UTF-8 without controls.
std::string BoardName(const std::string& raw) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < raw.size() && chars < 16;) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        // The lead byte's high bits give the length of the sequence. 0xC3 >> 5 is 6, so "é" (C3
        // A9) takes 2 bytes, and A9 >> 6 is 2, as a continuation byte must be. A stray
        // continuation byte matches no case and gives 0.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The first bad byte ends the name and what came before it is kept: a sequence cut off by
        // the end of the input is dropped whole, never half copied.
        if (n == 0 || i + n > raw.size()) break;
        bool ok = true;
        for (size_t k = 1; k < n; ++k) ok = ok && (static_cast<unsigned char>(raw[i + k]) >> 6) == 2;
        if (!ok) break;
        if (n == 1 && (c < 0x20 || c == 0x7f)) break;
        out.append(raw, i, n);
        i += n;
        // Counts characters, not bytes, so 16 four-byte characters may make a name of 64 bytes.
        ++chars;
    }
    return out.empty() ? std::string("(no name)") : out;
}
}  // namespace

void InstallRoutes(httplib::Server& http, Storage& storage, Verifier& verifier, const ApiConfig& config) {
    http.Get("/healthz", [&storage](const httplib::Request&, httplib::Response& res) {
        std::string error;
        if (storage.Ping(error))
            Reply(res, 200, {{"status", "ok"}, {"version", Version::kText}});
        else
            Error(res, 503, "database", error);
    });

    http.Get("/api/v1/boards/best", [&storage](const httplib::Request& req, httplib::Response& res) {
        long long limit = 0, offset = 0;
        if (!QueryNumber(req, "limit", 10, 1, 100, limit) || !QueryNumber(req, "offset", 0, 0, 1000000000, offset))
            return Error(res, 400, "bad_query", "limit is 1 to 100 and offset 0 or more");
        std::vector<BoardRow> rows;
        long long total = 0;
        std::string error;
        if (!storage.Board(static_cast<int>(limit), offset, rows, total, error)) return Error(res, 503, "database", error);
        json list = json::array();
        // Ranks are numbered from the offset, not read from the database: with offset 20 the first
        // row is 21. This holds only while the board's sort order is the one the rank query counts
        // by.
        long long rank = offset;
        for (const BoardRow& r : rows)
            list.push_back({{"rank", ++rank}, {"name", r.name}, {"score", r.score}, {"date", r.date}});
        Reply(res, 200, {{"board", "best"}, {"total", total}, {"offset", offset}, {"entries", list}});
    });

    // `config` is captured by value, since the caller's object need not live as long as the route.
    // The content reader leaves the body unread until the handler asks for it, so the checks
    // before that cost no upload buffer.
    http.Post("/api/v1/scores", [&storage, &verifier, config](const httplib::Request& req, httplib::Response& res,
                                                              const httplib::ContentReader& reader) {
        // The limit counts every request, refused or not, so a flood of bad ones is limited too.
        if (config.ratePerWindow > 0) {
            // The window is an index, not a time: with 60 seconds, the times 120 to 179 all give 2
            // and 180 starts window 3. rateWindowSeconds must not be 0 while the limit is on.
            const long long window = static_cast<long long>(std::time(nullptr)) / config.rateWindowSeconds;
            long long count = 0;
            std::string error;
            // When the count cannot be stored the submission is refused with 503 instead of going
            // through uncounted.
            if (!storage.CountRequest(Address(req, config), window, count, error)) return Error(res, 503, "database", error);
            // The count includes this request: with a limit of 30 the 30th passes and the 31st
            // gets 429. Retry-After names a whole window, the longest the wait can be.
            if (count > config.ratePerWindow) {
                res.set_header("Retry-After", std::to_string(config.rateWindowSeconds));
                return Error(res, 429, "rate_limited",
                             "more than " + std::to_string(config.ratePerWindow) + " submissions in " +
                                 std::to_string(config.rateWindowSeconds) + " s from this address");
            }
        }
        const std::string type = req.get_header_value("Content-Type");
        // A missing Content-Type is accepted, and the prefix test lets parameters follow the type.
        if (!type.empty() && type.rfind("application/octet-stream", 0) != 0)
            return Error(res, 415, "unsupported_type", "the body is an exported history (application/octet-stream)");
        // Read with a bound on what the body decompresses to (a small gzip body can be huge).
        std::string body;
        // Tells a stop at the size limit from a body that failed to read, because the reader
        // returns false for both.
        bool tooLarge = false;
        const bool read = reader([&](const char* data, size_t n) {
            // Checked before appending, so the buffer never grows past maxBody; a body of exactly
            // maxBody bytes is accepted.
            if (body.size() + n > config.maxBody) {
                tooLarge = true;
                return false;
            }
            body.append(data, n);
            return true;
        });
        // httplib refuses a Content-Length above the limit itself and says so in the status.
        if (tooLarge || (!read && res.status == 413))
            return Error(res, 413, "too_large", "a history is at most " + std::to_string(config.maxBody) + " bytes");
        if (!read) return Error(res, 400, "unreadable_body", "the body could not be read (damaged compression?)");
        // -1 stands for "no claim", a value the query itself cannot produce because a minus sign
        // is refused.
        long long claimed = -1;
        if (!QueryNumber(req, "score", -1, 0, 2147483647LL, claimed))
            return Error(res, 400, "bad_query", "score is a number");

        // Malformed input answers 400, a well-formed history that is not accepted 422. The
        // verifier runs only on what passed here, and its own failure is a 503 because it says
        // nothing about the submission.
        const Submission s = ParseSubmission(body, Version::kText);
        if (s.verdict == Submission::Verdict::Malformed) return Error(res, 400, "malformed", s.reason);
        if (s.verdict == Submission::Verdict::Refused) return Error(res, 422, "refused", s.reason);
        const VerifyResult v = verifier.Verify(body);
        if (v.outcome == VerifyResult::Outcome::Failed) return Error(res, 503, "verifier", v.reason);
        if (v.outcome == VerifyResult::Outcome::Refused) return Error(res, 422, "refused", v.reason);
        // The claim can only cause a refusal; what is stored is the replayed score. A claim of 500
        // against a replay of 480 ends here.
        if (claimed >= 0 && claimed != v.score)
            return Error(res, 422, "refused",
                         "the history claims a score of " + std::to_string(claimed) + ", its replay reaches " +
                             std::to_string(v.score));
        if (v.score <= 0) return Error(res, 422, "no_score", "the replayed save has no best progress yet");
        // The name, like the score, is taken from the verifier's result and not from a request
        // parameter.
        const std::string name = BoardName(v.name);
        StoredScore stored;
        std::string error;
        // `stored` is the save's best after this submission. A save that holds 900 and submits 700
        // gets score 900, submitted 700 and the rank of the 900.
        if (!storage.Submit(s.saveId, name, v.score, NowUtc(), stored, error)) return Error(res, 503, "database", error);
        Reply(res, 201,
              {{"score", stored.score},
               {"submitted", v.score},
               {"name", name},
               {"rank", stored.rank},
               {"board", "best"},
               {"save", s.saveId}});
    });

    if (!config.allowOrigin.empty()) {
        const std::string origin = config.allowOrigin;
        // Runs on every response, errors included; without the header a browser would hide the
        // error's reason from a page of another origin.
        http.set_post_routing_handler([origin](const httplib::Request&, httplib::Response& res) {
            res.set_header("Access-Control-Allow-Origin", origin);
        });
        // The origin itself comes from the post-routing handler: a second copy ("*, *") makes
        // browsers refuse the preflight.
        http.Options(R"(/api/v1/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.status = 204;
            res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
            res.set_header("Access-Control-Allow-Headers", "Content-Type, Content-Encoding");
            res.set_header("Access-Control-Max-Age", "86400");
        });
    }
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // httplib calls this for each status of 400 and above, also for those the routes answered
        // through Error(). A body that is already there is the more precise answer and stays.
        if (!res.body.empty()) return;
        const std::string code = res.status == 413 ? "too_large" : res.status == 404 ? "not_found" : "error";
        const std::string why = res.status == 413   ? "the body is above the size limit"
                                : res.status == 404 ? "no such resource"
                                                    : "the request was refused";
        Error(res, res.status, code, why);
    });
    // The exception's own text is not sent; the client gets a fixed message in the same JSON shape
    // as other errors.
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Error(res, 500, "internal", "the server failed on this request");
    });
    // The same bound as the one in the submission's reader, so httplib can refuse a declared
    // length before the body arrives.
    http.set_payload_max_length(config.maxBody);
}

}  // namespace Server
