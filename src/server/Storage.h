#pragma once
#include <memory>
#include <string>
#include <vector>

// Where the board lives. Every answer comes from the database, so several server processes on
// one database answer alike. Two backends, one schema and one set of migrations (Migrations()),
// every statement with bound parameters.
namespace Server {

struct BoardRow {
    std::string name;
    int score = 0;
    std::string date;  // UTC, ISO 8601: when the save first reached this score
};

struct StoredScore {
    int score = 0;  // the save's best (the one kept when the new one is not better)
    long long rank = 0;
};

class Storage {
public:
    virtual ~Storage() = default;
    // Applies the migrations not applied yet (safe to run from several processes at once).
    virtual bool Migrate(std::string& error) = 0;
    // Keeps the save at its best and answers its rank (1 = first).
    virtual bool Submit(const std::string& saveId, const std::string& name, int score, const std::string& now,
                        StoredScore& out, std::string& error) = 0;
    virtual bool Board(int limit, long long offset, std::vector<BoardRow>& out, long long& total, std::string& error) = 0;
    // Counts one request of `address` in the window that starts at `window`; answers the count.
    virtual bool CountRequest(const std::string& address, long long window, long long& count, std::string& error) = 0;
    virtual bool Ping(std::string& error) = 0;
};

// "sqlite:PATH" or "postgresql://..." (also "postgres://..."); null with a message otherwise.
std::unique_ptr<Storage> OpenStorage(const std::string& url, std::string& error);

// The schema's steps, in order; written once in SQL both backends take (`$N` parameters; the
// SQLite backend reads them as `?N`).
const std::vector<std::string>& Migrations();

// A bound parameter: a number or a text.
struct Param {
    Param(long long v) : isInt(true), i(v) {}
    Param(int v) : isInt(true), i(v) {}
    Param(std::string v) : s(std::move(v)) {}
    Param(const char* v) : s(v) {}
    bool isInt = false;
    long long i = 0;
    std::string s;
    std::string Text() const { return isInt ? std::to_string(i) : s; }
};

// The statements both backends run.
namespace Sql {
extern const char* const kCreateMigrations;
extern const char* const kAppliedMigrations;
extern const char* const kRecordMigration;
extern const char* const kUpsert;  // $1 save, $2 name, $3 score, $4 now -> score, reached_at
extern const char* const kRank;  // $1 score, $2 reached_at, $3 save -> rank
extern const char* const kBoard;  // $1 limit, $2 offset -> name, score, reached_at
extern const char* const kCount;
extern const char* const kCountRequest;  // $1 address, $2 window -> hits
extern const char* const kForgetWindows;  // $1 address, $2 window
}  // namespace Sql

}  // namespace Server
