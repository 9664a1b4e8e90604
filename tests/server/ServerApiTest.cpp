// The ranking server's API on each database: histories made by the game itself (the seeded bot
// with --export-history) are replayed by the server before a score is kept.
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "../support/SaveFiles.h"
#include "platform/Recording.h"
#include "server/Api.h"
#include "server/Storage.h"
#include "server/Verifier.h"

namespace {
using nlohmann::json;
namespace fs = std::filesystem;

fs::path WorkDir() {
    // The directory is made on the first call and shared by the whole process. mkdtemp writes the
    // final name into its argument, so the template has to be a writable array.
    static fs::path dir = [] {
        char tmpl[] = "/tmp/vaderez-server-test-XXXXXX";
        return fs::path(mkdtemp(tmpl));
    }();
    // Constructed after dir and therefore destroyed before it at exit, while the path can still be
    // read.
    static struct Remove {
        ~Remove() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } remove;
    return dir;
}

int Run(const std::string& cmd) { return std::system((cmd + " > /dev/null 2>&1").c_str()); }

// Plays `args` with the game on save NAME (kept between calls) and exports its history.
std::string Play(const std::string& name, const std::string& args) {
    const std::string save = (WorkDir() / (name + ".db")).string();
    const std::string out = (WorkDir() / (name + ".vzr")).string();
    // A non-zero exit is recorded as a test failure but does not stop the export. The save is
    // named after NAME, so a later call with the same name goes on from the same store.
    EXPECT_EQ(Run(std::string(VADEREZ_BINARY) + " --clock 2026-12-22T10:00:00 --lang en --save " + save + " " + args), 0)
        << args;
    EXPECT_EQ(Run(std::string(VADEREZ_BINARY) + " --save " + save + " --export-history " + out), 0);
    return ReadFile(out);
}

// The "Score" a played save holds, as the game stored it (-1 when absent).
int StoredScore(const std::string& name) {
    const std::string save = (WorkDir() / (name + ".db")).string();
    sqlite3* f = nullptr;
    // Stays -1 when the file does not open, the query fails or the key has no row.
    int score = -1;
    if (sqlite3_open_v2(save.c_str(), &f, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(f, "SELECT ival FROM prefs WHERE key = 'Score'", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            score = sqlite3_column_int(st, 0);
        // st is still null if the prepare failed, which sqlite3_finalize accepts.
        sqlite3_finalize(st);
    }
    // SQLite usually hands back a handle even when opening fails, so the close runs on both paths.
    sqlite3_close(f);
    return score;
}

// Histories, made once per process.
const std::string& Survival() {
    // The bot plays only once and later callers get the same text. The play also leaves
    // survival.db in WorkDir, so a test must call this before it reads or copies that save.
    static std::string h = Play("survival", "--bot 150 --seed 7 --scene Main --area 5");
    return h;
}

// Rewrites the entries of a history for which `edit` returns true (the framing made whole again,
// so only the replay can tell).
std::string Edit(const std::string& history, const std::function<bool(std::string&)>& edit) {
    Recording::Parsed p;
    std::string error;
    EXPECT_TRUE(Recording::Parse(history, p, error)) << error;
    // The output opens with a header line built from the same constants as a real recording, then
    // carries one framed line for each entry.
    std::string out = Recording::FrameLine(std::string(Recording::kMagic) + " " + std::to_string(Recording::kFormat));
    bool changed = false;
    for (const Recording::Entry& e : p.entries) {
        std::string payload = Recording::EntryPayload(e);
        // Only the first entry that `edit` accepts is changed, after which `edit` is no longer
        // called. An `edit` that returns false must leave the payload as it was, since the string
        // is written out either way.
        if (!changed && edit(payload)) changed = true;
        out += Recording::FrameLine(payload);
    }
    // If nothing matched, the server would get the untouched history and the case would prove
    // nothing.
    EXPECT_TRUE(changed);
    return out;
}

std::string PostgresAdminUrl() {
    const char* u = std::getenv("VADEREZ_TEST_POSTGRES");
    return u ? u : "";
}

// A database of its own for each test (tests run side by side).
struct Database {
    std::string url;
    std::string pgName;
    explicit Database(const std::string& kind) {
        static int counter = 0;
        // The process id separates test processes and the counter separates databases within one.
        // The tag holds only digits and an underscore, so it can stand unquoted in an SQL name.
        const std::string tag = std::to_string(getpid()) + "_" + std::to_string(++counter);
        if (kind == "sqlite") {
            url = "sqlite:" + (WorkDir() / ("board" + tag + ".db")).string();
            // pgName stays empty for SQLite, which tells the destructor that there is nothing to
            // drop. The file disappears with WorkDir.
            return;
        }
        pgName = "vz_test_" + tag;
        Admin("CREATE DATABASE " + pgName);
        const std::string admin = PostgresAdminUrl();
        const size_t q = admin.find('?');
        // Searching backwards from the query keeps a slash inside the query from being taken for
        // the one before the database name. A URL ending in /postgres?a=/b thus becomes one ending
        // in /vz_test_12_1?a=/b, and without a query the last slash of the whole URL is used.
        const size_t slash = admin.rfind('/', q);
        url = admin.substr(0, slash + 1) + pgName + (q == std::string::npos ? "" : admin.substr(q));
    }
    ~Database() {
        // PostgreSQL refuses to drop a database that still has sessions; FORCE ends them first.
        if (!pgName.empty()) Admin("DROP DATABASE IF EXISTS " + pgName + " WITH (FORCE)");
    }
    static void Admin(const std::string& sql) {
        // CREATE DATABASE and DROP DATABASE cannot run inside a transaction block, so each goes
        // out as a single statement. The connection is to the admin database, because a session
        // cannot drop the database it is connected to.
        PGconn* c = PQconnectdb(PostgresAdminUrl().c_str());
        ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
        PGresult* r = PQexec(c, sql.c_str());
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
        PQclear(r);
        PQfinish(c);
    }
};

// One server process's worth: storage, verifier and routes on a free port of the loopback.
struct Instance {
    // Storage and verifier are declared before the HTTP server, so they are destroyed after it.
    // The routes are given both by dereferenced pointer and must not outlive them.
    std::unique_ptr<Server::Storage> storage;
    std::unique_ptr<Server::Verifier> verifier;
    httplib::Server http;
    std::thread thread;
    int port = 0;
    Instance(const std::string& url, const Server::ApiConfig& config) {
        std::string error;
        storage = Server::OpenStorage(url, error);
        EXPECT_TRUE(storage) << error;
        EXPECT_TRUE(storage && storage->Migrate(error)) << error;
        Server::VerifyLimits limits;
        limits.seconds = 30;
        verifier = std::make_unique<Server::Verifier>(VADEREZ_SERVER_BINARY, limits);
        Server::InstallRoutes(http, *storage, *verifier, config);
        // Binding happens before the thread starts, so the port is known when the constructor
        // returns. The system picks a free one, which lets several instances and test processes
        // run side by side.
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        // The socket listens from bind on: a client that connects first waits in its backlog.
    }
    ~Instance() {
        // stop() makes listen_after_bind return; without it the join would wait forever.
        http.stop();
        thread.join();
    }
};

// The outcome of one request. A status of 0 means that no HTTP response came back, and an answer
// that is not JSON leaves a discarded value in body instead of throwing.
struct Reply {
    int status = 0;
    json body;
};

// Runs each test once for each database kind, the kind being the test parameter. SetUp makes a
// fresh database, and a test then starts as many instances on it as it needs.
class ServerApi : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql" && PostgresAdminUrl().empty())
            GTEST_SKIP() << "VADEREZ_TEST_POSTGRES names no PostgreSQL server (scripts/test starts one)";
        db = std::make_unique<Database>(GetParam());
    }
    Instance& Start(Server::ApiConfig config = {}) {
        // Instances are held by pointer, so a reference returned earlier stays valid when a second
        // Start makes the vector grow.
        instances.push_back(std::make_unique<Instance>(db->url, config));
        return *instances.back();
    }
    static Reply Send(Instance& at, const std::string& path, const std::string& body, httplib::Headers headers = {}) {
        httplib::Client c("127.0.0.1", at.port);
        // Longer than the 30 seconds given to the verifier, since the answer waits for the replay
        // to finish.
        c.set_read_timeout(60, 0);
        auto r = c.Post(path.c_str(), headers, body, "application/octet-stream");
        Reply out;
        if (!r) return out;
        out.status = r->status;
        out.body = json::parse(r->body, nullptr, false);
        return out;
    }
    static Reply Get(Instance& at, const std::string& path) {
        httplib::Client c("127.0.0.1", at.port);
        auto r = c.Get(path.c_str());
        Reply out;
        if (!r) return out;
        out.status = r->status;
        out.body = json::parse(r->body, nullptr, false);
        return out;
    }
    std::unique_ptr<Database> db;
    // Declared after db so that the servers stop and let go of their storage before the database
    // is dropped.
    std::vector<std::unique_ptr<Instance>> instances;
};

TEST_P(ServerApi, RecordedPlayIsAcceptedOnceAtItsBestAndEveryInstanceAgrees) {
    Instance& a = Start();
    Instance& b = Start();  // a second process on the same database
    const std::string first = Survival();
    const Reply r = Send(a, "/api/v1/scores", first);
    ASSERT_EQ(r.status, 201) << r.body;
    // The expected value comes from the save that the game wrote, not from the server's answer, so
    // the two are compared independently.
    const int best = StoredScore("survival");  // the best room of the bot's survival runs
    ASSERT_GT(best, 0);
    EXPECT_EQ(r.body["score"], best);
    EXPECT_EQ(r.body["name"], "Ziredudar");
    EXPECT_EQ(r.body["rank"], 1);

    // The same save played on, exported again: still one row, at its new best.
    static int round = 0;  // each run plays on a copy of the save (both databases run in one process)
    const std::string copy = "survival-on" + std::to_string(++round);
    // Playing on a copy leaves survival.db in step with the cached history, which the run on the
    // other database needs again.
    fs::copy_file(WorkDir() / "survival.db", WorkDir() / (copy + ".db"));
    const std::string later = Play(copy, "--bot 150 --seed 8 --scene Main --area 5 --new-run");
    const Reply again = Send(b, "/api/v1/scores", later);
    ASSERT_EQ(again.status, 201) << again.body;
    EXPECT_EQ(again.body["save"], r.body["save"]);
    // The second run may end above or below the first; the larger of the two is right in both
    // cases.
    EXPECT_EQ(again.body["score"].get<int>(), std::max(best, StoredScore(copy)));
    // The earlier, lower history keeps the best.
    const Reply old = Send(a, "/api/v1/scores", first);
    ASSERT_EQ(old.status, 201);
    EXPECT_EQ(old.body["score"], again.body["score"]);
    // "submitted" is the score of this upload, while "score" is the best one kept for the save.
    EXPECT_EQ(old.body["submitted"], best);

    // The better history went in through b only, so a can show it only by reading the shared
    // database.
    for (Instance* at : {&a, &b}) {
        const Reply board = Get(*at, "/api/v1/boards/best");
        ASSERT_EQ(board.status, 200);
        EXPECT_EQ(board.body["total"], 1);
        ASSERT_EQ(board.body["entries"].size(), 1u);
        EXPECT_EQ(board.body["entries"][0]["score"], again.body["score"]);
        EXPECT_EQ(board.body["entries"][0]["name"], "Ziredudar");
    }

    // Compressed bodies are the same history.
    httplib::Headers gz = {{"Content-Encoding", "gzip"}};
    std::string packed;
    // The whole history goes in as one block marked as the last, which finishes the gzip stream.
    // Output arrives in pieces, and returning true asks for the next one.
    ASSERT_TRUE(httplib::detail::gzip_compressor().compress(first.data(), first.size(), true, [&](const char* d, size_t n) {
        packed.append(d, n);
        return true;
    }));
    EXPECT_EQ(Send(a, "/api/v1/scores", packed, gz).status, 201);
}

// Builds histories that differ from honest play in one respect each and expects every one to be
// refused with 422 and its own reason. Two come from real sessions with a changed store; the
// others are edits of the good history or a false claim in the query.
TEST_P(ServerApi, HistoriesChangedOutsidePlayAreRefusedWithTheirReason) {
    Instance& at = Start();
    const std::string good = Survival();
    // The script's setpref mid-session, recorded as a store write with a frame.
    const std::string script = (WorkDir() / "edit.txt").string();
    WriteFile(script, "wait 2\nsetpref Score int 900\nwait 1\nquit\n");
    static int round = 0;  // each test run makes new saves (both databases run in one process)
    const std::string tag = std::to_string(++round);
    const std::string setpref = Play("setpref" + tag, "--seed 3 --script " + script);
    // The save file edited between two sessions: the next session continues another store.
    const std::string save = (WorkDir() / ("edited" + tag + ".db")).string();
    Play("edited" + tag, "--bot 60 --seed 9 --scene Main --area 5");
    sqlite3* f = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &f), SQLITE_OK);
    // The value changes in the file while the game is not running, so no recorded session accounts
    // for it. The handle is closed before the next Play opens the same save.
    ASSERT_EQ(sqlite3_exec(f, "UPDATE prefs SET ival = 900 WHERE key = 'Score'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(f);
    const std::string edited = Play("edited" + tag, "--bot 20 --seed 10 --scene Main --area 5 --new-run");

    struct Case {
        const char* what;
        std::string body;
        std::string path;
        const char* reason;  // part of the reason given
    };
    const Case cases[] = {
        {"setpref", setpref, "/api/v1/scores", "changes the store outside play"},
        {"edited save", edited, "/api/v1/scores", "continues a store other"},
        {"forged score in a checkpoint",
         Edit(good,
              [](std::string& p) {
                  const size_t at = p.find("p.Score=i:");
                  // rfind with position 0 looks only at the start, so this is a prefix test. The
                  // entry must both begin with @ and hold the score.
                  if (p.rfind("@", 0) != 0 || at == std::string::npos) return false;
                  // Replaces up to the next space, or to the end when the score is the last field:
                  // "p.Score=i:12 p.X=i:1" becomes "p.Score=i:400 p.X=i:1".
                  p.replace(at, p.find(' ', at) == std::string::npos ? std::string::npos : p.find(' ', at) - at,
                            "p.Score=i:400");
                  return true;
              }),
         "/api/v1/scores", "out of sync"},
        {"claimed score", good, "/api/v1/scores?score=400", "claims a score of 400"},
        {"tampered input",
         Edit(good,
              [n = 0](std::string& p) mutable {
                  // n belongs to the lambda and counts only entries with a tap, so the first 39
                  // stay as played and the 40th is changed.
                  if (p.find(" tap ") == std::string::npos || ++n < 40) return false;
                  // Keeps everything before the tap and swaps its target, so "5 tap action0" turns
                  // into "5 tap door".
                  p = p.substr(0, p.find(" tap ")) + " tap door";
                  return true;
              }),
         "/api/v1/scores", ""},
        {"another version",
         Edit(good,
              [](std::string& p) {
                  const size_t at = p.find("version=");
                  if (p.rfind("session ", 0) != 0 || at == std::string::npos) return false;
                  // The value runs to the next space; the fields around it stay as recorded.
                  p.replace(at, p.find(' ', at) - at, "version=0.0.1");
                  return true;
              }),
         "/api/v1/scores", "version 0.0.1"},
        {"debug panel",
         Edit(good,
              [](std::string& p) {
                  const size_t at = p.find("debug=0");
                  if (at == std::string::npos) return false;
                  p.replace(at, 7, "debug=1");
                  return true;
              }),
         "/api/v1/scores", "debug panel"},
        {"dump start",
         Edit(good,
              [](std::string& p) {
                  const size_t at = p.find("start=new");
                  if (at == std::string::npos) return false;
                  // The nine characters of "start=new" give way to a longer text. The line length
                  // may change because Edit frames the payload afterwards.
                  p.replace(at, 9, "start=dump");
                  return true;
              }),
         "/api/v1/scores", "copy of an existing store"},
    };
    for (const Case& c : cases) {
        const Reply r = Send(at, c.path, c.body);
        EXPECT_EQ(r.status, 422) << c.what << ": " << r.body;
        EXPECT_NE(r.body.value("reason", std::string()).find(c.reason), std::string::npos) << c.what << ": " << r.body;
    }
    // Checked once after all the cases: the database belongs to this test alone, so a single
    // wrongly kept score would show here.
    EXPECT_EQ(Get(at, "/api/v1/boards/best").body["total"], 0);
}

TEST_P(ServerApi, MalformedOversizedAndTooFrequentRequestsHaveTheirCodes) {
    Server::ApiConfig config;
    // 2 << 20 is 2,097,152 bytes, or 2 MiB.
    config.maxBody = 2 << 20;
    config.ratePerWindow = 6;
    config.rateWindowSeconds = 1 << 30;  // one window for the whole test
    // The caller's address is taken from X-Forwarded-For, which lets one loopback client appear as
    // many callers to the rate limit.
    config.trustForwarded = true;
    Instance& at = Start(config);
    const std::string good = Survival();
    std::string damaged = good.substr(0, 200);
    damaged[60] ^= 1;  // a CRC that no longer matches, followed by whole lines
    damaged += good.substr(200, 2000);
    std::string bomb;  // small compressed, far above the limit when inflated
    // Despite its name this holds 64 MiB of the letter a, 32 times maxBody. One repeated byte
    // packs to far less than maxBody, so only the inflated size can bring the 413.
    const std::string zeros(64 << 20, 'a');
    httplib::detail::gzip_compressor().compress(zeros.data(), zeros.size(), true, [&](const char* d, size_t n) {
        bomb.append(d, n);
        return true;
    });
    struct Case {
        const char* what;
        std::string body;
        httplib::Headers headers;
        int status;
    };
    const Case cases[] = {
        {"garbage", "hello", {}, 400},
        {"damaged line", damaged, {}, 400},
        {"empty", "", {}, 400},
        {"not gzip", "plainly not gzip", {{"Content-Encoding", "gzip"}}, 400},
        {"too large", std::string(config.maxBody + 1, 'x'), {}, 413},
        {"gzip bomb", bomb, {{"Content-Encoding", "gzip"}}, 413},
    };
    for (const Case& c : cases) {
        httplib::Headers h = c.headers;
        h.emplace("X-Forwarded-For", std::string("10.0.0.") + c.what);  // each case from its own address
        const Reply r = Send(at, "/api/v1/scores", c.body, h);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        // contains() is false for a discarded value too, so an error answer that is not a JSON
        // object also fails here.
        EXPECT_TRUE(r.body.contains("reason")) << c.what;
    }
    // One address: six requests, then 429 (refused ones count too).
    httplib::Headers one = {{"X-Forwarded-For", "192.0.2.7"}};
    for (int i = 0; i < config.ratePerWindow; ++i) EXPECT_EQ(Send(at, "/api/v1/scores", "x", one).status, 400);
    // This history is valid, so only the rate limit can refuse it. The next line sends the same
    // body from another address and has it accepted, which shows that the count is kept for each
    // address.
    EXPECT_EQ(Send(at, "/api/v1/scores", good, one).status, 429);
    EXPECT_EQ(Send(at, "/api/v1/scores", good, {{"X-Forwarded-For", "192.0.2.8"}}).status, 201);

    // Values just outside the range and one that is no number are refused rather than clamped; the
    // paging test uses limit=100, which is still accepted.
    for (const char* q : {"limit=0", "limit=101", "offset=-1", "limit=x"})
        EXPECT_EQ(Get(at, std::string("/api/v1/boards/best?") + q).status, 400) << q;
    EXPECT_EQ(Get(at, "/healthz").status, 200);

    // A page of another origin (the web build) may call the API: preflight and answers say so.
    httplib::Client c("127.0.0.1", at.port);
    // This client sends no Origin header of its own, so the headers checked below have to come
    // without one.
    auto pre = c.Options("/api/v1/scores");
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->status, 204);
    EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Origin"), "*");
    // A browser refuses a preflight that names the origin twice ("*, *").
    EXPECT_EQ(pre->get_header_value_count("Access-Control-Allow-Origin"), 1u);
    // Browsers ask leave for this header before a cross-origin request; without it in the list,
    // gzip uploads from a web page would be blocked.
    EXPECT_NE(pre->get_header_value("Access-Control-Allow-Headers").find("Content-Encoding"), std::string::npos);
    auto board = c.Get("/api/v1/boards/best");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(board->get_header_value_count("Access-Control-Allow-Origin"), 1u);
}

TEST_P(ServerApi, BoardIsOrderedBestFirstAndPages) {
    Instance& at = Start();
    // Scores kept straight through the storage (each replayed history takes a bot play to make).
    struct Row {
        const char* save;
        const char* name;
        int score;
        const char* when;
    };
    // Rows go in out of score order, and Ann and Cid tie at 30 with Cid's date a day earlier
    // though stored later. Neither insertion order nor name order would give the expected board.
    const Row rows[] = {{"s1", "Ann", 30, "2026-12-01T00:00:00Z"},
                        {"s2", "Bob", 50, "2026-12-02T00:00:00Z"},
                        {"s3", "Cid", 30, "2026-11-30T00:00:00Z"},
                        {"s4", "Dee", 10, "2026-12-03T00:00:00Z"},
                        {"s5", "Eve", 70, "2026-12-04T00:00:00Z"}};
    for (const Row& r : rows) {
        Server::StoredScore s;
        std::string error;
        ASSERT_TRUE(at.storage->Submit(r.save, r.name, r.score, r.when, s, error)) << error;
    }
    Server::StoredScore s;
    std::string error;
    ASSERT_TRUE(at.storage->Submit("s1", "Ann", 20, "2026-12-09T00:00:00Z", s, error));  // lower: kept at 30
    EXPECT_EQ(s.score, 30);
    EXPECT_EQ(s.rank, 4);  // 70, 50, then Cid reached 30 first
    const Reply all = Get(at, "/api/v1/boards/best?limit=100");
    ASSERT_EQ(all.status, 200);
    std::vector<std::string> names;
    for (const json& e : all.body["entries"]) names.push_back(e["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"Eve", "Bob", "Cid", "Ann", "Dee"}));
    // The offset counts skipped rows from zero and the rank counts from one over the whole board,
    // so offset 2 begins at rank 3.
    const Reply page = Get(at, "/api/v1/boards/best?limit=2&offset=2");
    ASSERT_EQ(page.body["entries"].size(), 2u);
    EXPECT_EQ(page.body["entries"][0]["name"], "Cid");
    EXPECT_EQ(page.body["entries"][0]["rank"], 3);
    // Ann's date is still that of her 30: the later, lower score changed neither the points nor
    // the date.
    EXPECT_EQ(page.body["entries"][1]["date"], "2026-12-01T00:00:00Z");
    EXPECT_EQ(page.body["total"], 5);
    // An offset equal to the total is valid and gives an empty page, not an error.
    EXPECT_EQ(Get(at, "/api/v1/boards/best?offset=5").body["entries"].size(), 0u);
}

// The parameter doubles as the suffix of the test name, so a failure shows which database it
// happened on.
INSTANTIATE_TEST_SUITE_P(Databases, ServerApi, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
