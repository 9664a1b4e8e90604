/*
 * Implements the storage on a SQLite file with two connections: db_ for writes and migrations,
 * reader_ for the board and the ping. Each has its own mutex, held for a whole operation, so its
 * statements and its error text are not mixed with another thread's. Query() handles the
 * statements with parameters or rows, and Exec() runs plain SQL on db_. Open() must succeed before
 * anything else is called.
 */
#include <sqlite3.h>

#include <mutex>
#include <type_traits>

#include "server/Storage.h"

namespace Server {
namespace {

// `$N` parameters as SQLite's `?N`.
std::string Local(const char* sql) {
    // Every `$` is replaced, so the shared SQL cannot use that character for anything but a
    // parameter. Numbered parameters keep their meaning: $4, used twice in the upsert, becomes ?4
    // and is bound once.
    std::string s = sql;
    for (char& c : s)
        if (c == '$') c = '?';
    return s;
}

class SqliteStorage : public Storage {
public:
    // Open() may have stopped halfway, hence the null checks. sqlite3_close refuses a connection
    // with open statements, which is why Query() finalizes its own on every path.
    ~SqliteStorage() override {
        if (reader_) sqlite3_close(reader_);
        if (db_) sqlite3_close(db_);
    }
    bool Open(const std::string& path, std::string& error) {
        // A failed open can still give a handle, which carries the message and has to be closed;
        // it stays in db_ for the destructor.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            error = "cannot open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
            return false;
        }
        // Several processes may share the file: wait for a writer rather than fail.
        sqlite3_busy_timeout(db_, 10000);
        // WAL is set through the writing connection before the read-only one opens.
        // synchronous=FULL syncs the log at each commit, so an accepted score survives a power
        // loss.
        if (!Exec("PRAGMA journal_mode=WAL", error) || !Exec("PRAGMA synchronous=FULL", error)) return false;
        // Reads have a connection of their own: in WAL they do not wait for a write's sync.
        if (sqlite3_open_v2(path.c_str(), &reader_, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
            error = "cannot open " + path + " for reading: " + (reader_ ? sqlite3_errmsg(reader_) : "out of memory");
            return false;
        }
        sqlite3_busy_timeout(reader_, 10000);
        return true;
    }

    bool Migrate(std::string& error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // IMMEDIATE takes the write lock before the version is read. A second process waits here,
        // within the busy timeout, and then sees the steps the first one applied; a plain BEGIN
        // would let both read the same version.
        if (!Exec("BEGIN IMMEDIATE", error)) return false;
        bool ok = Exec(Sql::kCreateMigrations, error);
        long long done = 0;
        ok = ok && Query(
                       Sql::kAppliedMigrations, {}, [&](sqlite3_stmt* s) { done = sqlite3_column_int64(s, 0); }, error);
        const auto& steps = Migrations();
        for (size_t i = static_cast<size_t>(done); ok && i < steps.size(); ++i)
            ok = Exec(steps[i].c_str(), error) &&
                 Query(Sql::kRecordMigration, {static_cast<long long>(i + 1)}, nullptr, error);
        std::string ignored;
        // A failed commit shows only in `error`, so the result below tests that it is empty. The
        // caller must therefore pass in an empty string.
        Exec(ok ? "COMMIT" : "ROLLBACK", ok ? error : ignored);
        return ok && error.empty();
    }

    bool Submit(const std::string& saveId, const std::string& name, int score, const std::string& now, StoredScore& out,
                std::string& error) override {
        // Held over both statements, so no other thread of this process can store a score between
        // the upsert and its rank.
        std::lock_guard<std::mutex> lock(mutex_);
        std::string reached;
        if (!Query(
                Sql::kUpsert, {saveId, name, score, now},
                [&](sqlite3_stmt* s) {
                    out.score = sqlite3_column_int(s, 0);
                    reached = Text(s, 1);
                },
                error))
            return false;
        // Ranks the values the upsert returned and not the submitted ones: after a lower score the
        // save keeps the place of its best.
        return Query(
            Sql::kRank, {out.score, reached, saveId}, [&](sqlite3_stmt* s) { out.rank = sqlite3_column_int64(s, 0); }, error);
    }

    bool Board(int limit, long long offset, std::vector<BoardRow>& out, long long& total, std::string& error) override {
        // The lock covers the whole transaction, because the threads share reader_ and another
        // one's statements would otherwise land inside it.
        std::lock_guard<std::mutex> lock(readMutex_);
        out.clear();
        // One read transaction: the rows and the total agree.
        Query(reader_, "BEGIN", {}, nullptr, error);
        const bool ok = Query(
                            reader_, Sql::kBoard, {limit, offset},
                            [&](sqlite3_stmt* s) {
                                out.push_back({Text(s, 0), sqlite3_column_int(s, 1), Text(s, 2)});
                            },
                            error) &&
                        Query(
                            reader_, Sql::kCount, {}, [&](sqlite3_stmt* s) { total = sqlite3_column_int64(s, 0); }, error);
        std::string ignored;
        // Runs after a failure as well: an open transaction would keep later reads on the old
        // snapshot. Its message is dropped so that the query's error is the one reported.
        Query(reader_, "COMMIT", {}, nullptr, ignored);
        return ok;
    }

    bool CountRequest(const std::string& address, long long window, long long& count, std::string& error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!Query(
                Sql::kCountRequest, {address, window}, [&](sqlite3_stmt* s) { count = sqlite3_column_int64(s, 0); }, error))
            return false;
        // Old windows are deleted only when the count is 1, the address's first request in this
        // window; the 2nd and later skip the extra write.
        return count != 1 || Query(Sql::kForgetWindows, {address, window}, nullptr, error);
    }

    bool Ping(std::string& error) override {
        std::lock_guard<std::mutex> lock(readMutex_);
        // Reads the scores table, so it also fails on a file whose migrations have not run.
        return Query(reader_, Sql::kCount, {}, nullptr, error);
    }

private:
    static std::string Text(sqlite3_stmt* s, int col) {
        // The text is fetched before its length, since sqlite3_column_bytes then gives the size of
        // that same UTF-8 form. The pointer is valid only until the next step, so the text is
        // copied; NULL becomes an empty string.
        const unsigned char* t = sqlite3_column_text(s, col);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, col)))
                 : std::string();
    }
    // sqlite3_exec runs all statements of a string, as the first migration needs. The SQL does not
    // pass through Local(), so it must not contain parameters.
    bool Exec(const char* sql, std::string& error) {
        char* msg = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
            error = std::string("database: ") + (msg ? msg : sqlite3_errmsg(db_));
            sqlite3_free(msg);
            return false;
        }
        return true;
    }
    // Runs one statement with its parameters bound and hands each row to `row`.
    template <typename Row>
    bool Query(const char* sql, const std::vector<Param>& params, Row row, std::string& error) {
        return Query(db_, sql, params, row, error);
    }
    template <typename Row>
    bool Query(sqlite3* db, const char* sql, const std::vector<Param>& params, Row row, std::string& error) {
        sqlite3_stmt* s = nullptr;
        const std::string text = Local(sql);
        // Only the first statement of the text is compiled; SQL with several belongs in Exec().
        if (sqlite3_prepare_v2(db, text.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            error = std::string("database: ") + sqlite3_errmsg(db);
            return false;
        }
        for (size_t i = 0; i < params.size(); ++i) {
            const Param& p = params[i];
            if (p.isInt)
                sqlite3_bind_int64(s, static_cast<int>(i + 1), p.i);
            else
                sqlite3_bind_text(s, static_cast<int>(i + 1), p.s.data(), static_cast<int>(p.s.size()), SQLITE_TRANSIENT);
        }
        int rc;
        // Steps until SQLite reports the end even if no rows are wanted, because a write outside a
        // transaction commits when its statement finishes. A nullptr for `row` cannot be called,
        // so `if constexpr` leaves the call out for that type.
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            if constexpr (!std::is_same_v<Row, std::nullptr_t>) row(s);
        // The message is taken before sqlite3_finalize and only when stepping ended in something
        // other than DONE. Rows handed over before such a failure stay with the caller, who must
        // go by the result.
        if (rc != SQLITE_DONE) error = std::string("database: ") + sqlite3_errmsg(db);
        sqlite3_finalize(s);
        return rc == SQLITE_DONE;
    }

    // db_ is used under mutex_ and reader_ under readMutex_; Open() needs neither, as no other
    // thread has the object yet.
    sqlite3* db_ = nullptr;
    sqlite3* reader_ = nullptr;
    std::mutex mutex_, readMutex_;
};
}  // namespace

std::unique_ptr<Storage> OpenSqliteStorage(const std::string& path, std::string& error) {
    auto s = std::make_unique<SqliteStorage>();
    // On failure the half-opened object is destroyed here, which closes whatever handles it got.
    if (!s->Open(path, error)) return nullptr;
    return s;
}

}  // namespace Server
