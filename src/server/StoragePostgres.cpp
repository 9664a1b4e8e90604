/*
 * Implements the storage on PostgreSQL through libpq with a fixed pool of connections. Each public
 * operation passes its work to With(), which lends it one connection for the whole of that work
 * and takes it back afterwards. Run() sends a single statement with parameters and Exec() plain
 * SQL; both turn a failure into a message and false, so the steps of an operation chain with &&
 * and stop at the first that fails.
 */
#include <libpq-fe.h>

#include <condition_variable>
#include <functional>
#include <mutex>

#include "server/Storage.h"

namespace Server {
namespace {

// A few connections shared by the request threads; one that broke is reset before its next use.
class PostgresStorage : public Storage {
public:
    // Closes by all_, which owns the connections; idle_ lacks those on loan. No operation may
    // still be running.
    ~PostgresStorage() override {
        for (PGconn* c : all_) PQfinish(c);
    }
    bool Open(const std::string& url, int connections, std::string& error) {
        for (int i = 0; i < connections; ++i) {
            PGconn* c = PQconnectdb(url.c_str());
            if (PQstatus(c) != CONNECTION_OK) {
                // The message belongs to the connection, so it is copied before PQfinish. This
                // connection is not in all_ yet and must be closed here; the earlier ones are left
                // to the destructor.
                error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(c);
                PQfinish(c);
                return false;
            }
            all_.push_back(c);
            idle_.push_back(c);
        }
        return true;
    }

    bool Migrate(std::string& error) override {
        return With(error, [&](PGconn* c) {
            // The advisory lock lasts until the transaction ends, and it comes before the CREATE
            // because two sessions creating the same table at once can collide even with IF NOT
            // EXISTS. PostgreSQL rolls back schema changes too, so a failed step leaves none of
            // this run's steps behind.
            if (!Exec(c, "BEGIN", error)) return false;
            // One process migrates at a time; the others then find the steps applied.
            bool ok = Run(c, "SELECT pg_advisory_xact_lock(726173)", {}, nullptr, error) &&
                      Exec(c, Sql::kCreateMigrations, error);
            // The highest applied version is also the index of the next step: 1 applied means
            // steps[1] is next.
            long long done = 0;
            ok = ok && Run(
                           c, Sql::kAppliedMigrations, {}, [&](PGresult* r, int row) { done = Int(r, row, 0); }, error);
            const auto& steps = Migrations();
            for (size_t i = static_cast<size_t>(done); ok && i < steps.size(); ++i)
                ok = Exec(c, steps[i].c_str(), error) &&
                     Run(c, Sql::kRecordMigration, {static_cast<long long>(i + 1)}, nullptr, error);
            std::string ignored;
            // A rollback's own message goes to `ignored`, so `error` keeps the cause. A successful
            // rollback still returns false through `&& ok`.
            return Exec(c, ok ? "COMMIT" : "ROLLBACK", ok ? error : ignored) && ok;
        });
    }

    bool Submit(const std::string& saveId, const std::string& name, int score, const std::string& now, StoredScore& out,
                std::string& error) override {
        // The && matters beyond errors: the rank's parameters are built only after the upsert's
        // row has filled out.score and `reached`. They are the stored best, which may be older
        // than this submission.
        return With(error, [&](PGconn* c) {
            std::string reached;
            return Run(
                       c, Sql::kUpsert, {saveId, name, score, now},
                       [&](PGresult* r, int row) {
                           out.score = static_cast<int>(Int(r, row, 0));
                           reached = PQgetvalue(r, row, 1);
                       },
                       error) &&
                   Run(
                       c, Sql::kRank, {out.score, reached, saveId}, [&](PGresult* r, int row) { out.rank = Int(r, row, 0); },
                       error);
        });
    }

    bool Board(int limit, long long offset, std::vector<BoardRow>& out, long long& total, std::string& error) override {
        return With(error, [&](PGconn* c) {
            out.clear();
            return Run(
                       c, Sql::kBoard, {limit, offset},
                       [&](PGresult* r, int row) {
                           out.push_back({PQgetvalue(r, row, 0), static_cast<int>(Int(r, row, 1)), PQgetvalue(r, row, 2)});
                       },
                       error) &&
                   Run(
                       c, Sql::kCount, {}, [&](PGresult* r, int row) { total = Int(r, row, 0); }, error);
        });
    }

    bool CountRequest(const std::string& address, long long window, long long& count, std::string& error) override {
        return With(error, [&](PGconn* c) {
            if (!Run(
                    c, Sql::kCountRequest, {address, window}, [&](PGresult* r, int row) { count = Int(r, row, 0); }, error))
                return false;
            // A count of 1 means the address's first request in this window, so its older rows are
            // deleted once per window and not on each request.
            return count != 1 || Run(c, Sql::kForgetWindows, {address, window}, nullptr, error);
        });
    }

    bool Ping(std::string& error) override {
        return With(error, [&](PGconn* c) { return Run(c, "SELECT 1", {}, nullptr, error); });
    }

private:
    using RowFn = std::function<void(PGresult*, int)>;
    // Run() asks for results in text format, so numbers arrive as decimal strings.
    static long long Int(PGresult* r, int row, int col) { return std::strtoll(PQgetvalue(r, row, col), nullptr, 10); }

    // Blocks while every connection is on loan. `work` must not call With() again: it would hold
    // one connection while waiting for another, and enough such calls would wait for each other
    // forever.
    bool With(std::string& error, const std::function<bool(PGconn*)>& work) {
        PGconn* c = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            free_.wait(lock, [this] { return !idle_.empty(); });
            c = idle_.back();
            idle_.pop_back();
        }
        // PQstatus reports what the client last noticed. A connection that breaks during `work`
        // fails that call, and the next borrower resets it here; if the reset fails too, it still
        // goes back to the pool for a later try.
        if (PQstatus(c) != CONNECTION_OK) PQreset(c);
        bool ok = PQstatus(c) == CONNECTION_OK;
        if (!ok)
            error = std::string("database: ") + PQerrorMessage(c);
        else
            ok = work(c);
        // A connection left inside a failed transaction is rolled back before it is reused.
        if (PQtransactionStatus(c) != PQTRANS_IDLE && PQstatus(c) == CONNECTION_OK) PQclear(PQexec(c, "ROLLBACK"));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            idle_.push_back(c);
        }
        // One connection came back, so one waiter is enough. The lock is already released, so the
        // woken thread can take it at once.
        free_.notify_one();
        return ok;
    }

    // PQexec accepts several statements separated by semicolons, which the first migration needs;
    // PQexecParams in Run() takes only one.
    static bool Exec(PGconn* c, const char* sql, std::string& error) {
        PGresult* r = PQexec(c, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok) error = std::string("database: ") + PQerrorMessage(c);
        PQclear(r);
        return ok;
    }

    static bool Run(PGconn* c, const char* sql, const std::vector<Param>& params, const RowFn& row, std::string& error) {
        std::vector<std::string> texts;
        texts.reserve(params.size());
        for (const Param& p : params) texts.push_back(p.Text());
        // These pointers refer to the strings in `texts`, which must stay alive and unchanged
        // until PQexecParams returns.
        std::vector<const char*> values;
        for (const std::string& t : texts) values.push_back(t.c_str());
        // Without parameter types the server infers them from the statement, so a number sent as
        // text still compares as an integer.
        PGresult* r = PQexecParams(c, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        const ExecStatusType st = PQresultStatus(r);
        const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
        if (!ok)
            error = std::string("database: ") + PQerrorMessage(c);
        else if (row)
            for (int i = 0; i < PQntuples(r); ++i) row(r, i);
        // The values handed to `row` point into this result, so a row handler must copy what it
        // keeps.
        PQclear(r);
        return ok;
    }

    // all_ is filled in Open() and not changed afterwards; idle_ is used by the request threads
    // and needs mutex_.
    std::vector<PGconn*> all_, idle_;
    std::mutex mutex_;
    std::condition_variable free_;
};
}  // namespace

std::unique_ptr<Storage> OpenPostgresStorage(const std::string& url, std::string& error) {
    auto s = std::make_unique<PostgresStorage>();
    // All 8 connections must open or the storage is not created. A ninth simultaneous operation
    // waits in With().
    if (!s->Open(url, 8, error)) return nullptr;
    return s;
}

}  // namespace Server
