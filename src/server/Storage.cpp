/*
 * Holds the schema and SQL shared by both backends and picks the backend from the URL's scheme.
 * The rank query, the board query and the index repeat one order (score descending, then
 * reached_at, then save_id) and must change together.
 */
#include "server/Storage.h"

namespace Server {

std::unique_ptr<Storage> OpenSqliteStorage(const std::string& path, std::string& error);
std::unique_ptr<Storage> OpenPostgresStorage(const std::string& url, std::string& error);

// A step's version is its position plus 1, and a database at version 1 resumes at index 1. Only
// append: an edited step does not run again where it was applied, and an inserted one shifts the
// versions after it.
const std::vector<std::string>& Migrations() {
    static const std::vector<std::string> steps = {
        // 1: the board, one row per save at its best.
        "CREATE TABLE scores(save_id TEXT PRIMARY KEY, name TEXT NOT NULL, score INTEGER NOT NULL, "
        "reached_at TEXT NOT NULL, submitted_at TEXT NOT NULL);"
        "CREATE INDEX scores_order ON scores(score DESC, reached_at, save_id)",
        // 2: requests per address and window, for the rate limit shared by every process.
        "CREATE TABLE request_counts(address TEXT NOT NULL, window_start BIGINT NOT NULL, "
        "hits INTEGER NOT NULL, PRIMARY KEY(address, window_start))",
    };
    return steps;
}

namespace Sql {
const char* const kCreateMigrations = "CREATE TABLE IF NOT EXISTS schema_migrations(version INTEGER PRIMARY KEY)";
// COALESCE turns the NULL of an empty table into 0, the index of the first step.
const char* const kAppliedMigrations = "SELECT COALESCE(MAX(version), 0) FROM schema_migrations";
const char* const kRecordMigration = "INSERT INTO schema_migrations(version) VALUES($1)";
// Name and submitted_at change every time, score and reached_at only on a strictly higher score:
// 500 after 500 keeps the earlier date. Both CASEs see the row as it was before the update.
const char* const kUpsert =
    "INSERT INTO scores(save_id, name, score, reached_at, submitted_at) VALUES($1, $2, $3, $4, $4) "
    "ON CONFLICT(save_id) DO UPDATE SET name = excluded.name, submitted_at = excluded.submitted_at, "
    "reached_at = CASE WHEN excluded.score > scores.score THEN excluded.reached_at ELSE scores.reached_at END, "
    "score = CASE WHEN excluded.score > scores.score THEN excluded.score ELSE scores.score END "
    "RETURNING score, reached_at";
// Counts the rows ahead and adds 1: behind a 900 and an earlier 700, a second 700 is third.
const char* const kRank =
    "SELECT COUNT(*) + 1 FROM scores WHERE score > $1 OR (score = $1 AND (reached_at < $2 OR "
    "(reached_at = $2 AND save_id < $3)))";
const char* const kBoard = "SELECT name, score, reached_at FROM scores ORDER BY score DESC, reached_at, save_id LIMIT $1 OFFSET $2";
const char* const kCount = "SELECT COUNT(*) FROM scores";
const char* const kCountRequest =
    "INSERT INTO request_counts(address, window_start, hits) VALUES($1, $2, 1) "
    "ON CONFLICT(address, window_start) DO UPDATE SET hits = request_counts.hits + 1 RETURNING hits";
const char* const kForgetWindows = "DELETE FROM request_counts WHERE address = $1 AND window_start < $2";
}  // namespace Sql

std::unique_ptr<Storage> OpenStorage(const std::string& url, std::string& error) {
    if (url.rfind("sqlite:", 0) == 0) {
        std::string path = url.substr(7);
        if (path.rfind("//", 0) == 0) path = path.substr(2);
        if (path.empty()) {
            error = "sqlite: wants a file, as in sqlite:board.db";
            return nullptr;
        }
        return OpenSqliteStorage(path, error);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return OpenPostgresStorage(url, error);
    error = "unknown database '" + url + "' (sqlite:PATH or postgresql://...)";
    return nullptr;
}

}  // namespace Server
