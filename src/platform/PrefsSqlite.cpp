// The desktop backend of the preference store: one SQLite file.
//
// Layout: table `meta` holds a format marker and version, table `prefs` one row per key
// (type 0 int in ival; 1 float with its exact IEEE bits in ival and a readable copy in fval;
// 2 string in sval). The header's application_id marks the file as ours too.
//
// Opening never changes a file it has not recognised: it locks the file, checks it through a
// read-only connection, and only then opens it for writing.
#include "platform/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/Utf8.h"

namespace Prefs {
namespace {

constexpr int kApplicationId = 0x5644525A;  // "VDRZ"
constexpr const char* kFormatMarker = "vaderez-prefs";
constexpr int kFormatVersion = 1;

// Type codes on disk; fixed here rather than taken from the enum's order.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

const char* const kSchema =
    "CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
    " ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS history(seq INTEGER PRIMARY KEY, entries BLOB NOT NULL);";

// The save's own history (Recording.h): rows of recording entries in the order they were
// committed, each row in the transaction of the frame it belongs to. Saves made before the
// table existed get it with their first history row.
const char* const kHistoryTableSql = "CREATE TABLE IF NOT EXISTS history(seq INTEGER PRIMARY KEY, entries BLOB NOT NULL)";
const char* const kHistoryPutSql = "INSERT INTO history(entries) VALUES(?1)";

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Quotes a path for the shell command in a message, only when it needs it: '...' for plain
// text, $'...' with escapes when it holds control characters or bytes that are not UTF-8, so
// that the message never sends them to the terminal raw.
std::string ShellQuote(const std::string& s) {
    bool plain = !s.empty();
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  std::strchr("/._-+,:@%", c) != nullptr;
        if (!ok) plain = false;
    }
    if (plain) return s;
    if (utf8::CountPrintable(s) >= 0) {
        std::string out = "'";
        for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    static const char* const hex = "0123456789abcdef";
    std::string out = "$'";
    for (unsigned char c : s) {
        if (c == '\'' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "'";
}

// "mv PATH PATH.broken", with a name that is free, and the side files SQLite would
// otherwise replay into (or delete beside) the new save.
std::string MoveAsideCommand(const std::string& path) {
    std::string target = path + ".broken";
    for (int n = 2; Exists(target) || Exists(target + "-wal"); ++n) target = path + ".broken" + std::to_string(n);
    // "--": a name that starts with '-' is not an option.
    std::string cmd = "mv -- " + ShellQuote(path) + " " + ShellQuote(target);
    for (const char* side : {"-wal", "-journal"}) {
        if (Exists(path + side)) cmd += " && mv -- " + ShellQuote(path + side) + " " + ShellQuote(target + side);
    }
    return cmd;
}

// A path as it is printed: control characters and bytes that are not UTF-8 escaped, so that a
// name cannot send escape sequences to the terminal.
std::string Shown(const std::string& path) { return Quote(path, 4096); }

std::string Problem(const std::string& path, const std::string& what, const std::string& advice) {
    return "cannot open the save file " + Shown(path) + ": " + what + ". " + advice;
}

std::string Untouched(const std::string& path) {
    return "The file was left untouched; to start a new save, move it aside: " + MoveAsideCommand(path);
}

std::string InUse(const std::string& path, const std::string& by) {
    return Problem(path, "it is in use by " + by,
                   "Close that first, or play with another file (--save PATH) or without saving (--memory).");
}

std::string Folder(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

bool ReadOnlyMount(const std::string& dir) {
    struct statvfs vfs {};
    return ::statvfs(dir.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
}

bool DiskFull(const std::string& dir) {
    struct statvfs vfs {};
    return ::statvfs(dir.c_str(), &vfs) == 0 && (vfs.f_bavail == 0 || vfs.f_favail == 0);
}

// Advice for a file we cannot use: the mount, the folder (SQLite writes its log beside the
// save) or the file itself, whichever is the cause.
std::string Unreadable(const std::string& path, const std::string& what) {
    const std::string dir = Folder(path);
    const std::string others = "play with another file (--save PATH) or without saving (--memory)";
    if (ReadOnlyMount(dir))
        return Problem(path, what + "; the disk holding it is mounted read-only", "Mount it writable, or " + others + ".");
    if (::access(dir.c_str(), W_OK | X_OK) != 0 && errno == EACCES)
        return Problem(path, what + "; its folder " + Shown(dir) + " cannot be written, and the save keeps its log there",
                       "Give yourself access to the folder (chmod u+rwx -- " + ShellQuote(dir) + "), or " + others + ".");
    if (DiskFull(dir)) return Problem(path, what + "; the disk is full", "Free some space on it, or " + others + ".");
    return Problem(path, what,
                   "Give yourself access to it (chmod u+rw -- " + ShellQuote(path) +
                       "), or move it aside: " + MoveAsideCommand(path));
}

std::string Damaged(const std::string& path, const std::string& detail) {
    return Problem(path, "it is damaged (" + detail + ")", Untouched(path));
}

// Turns a SQLite failure while checking or opening the file into a message.
std::string SqliteProblem(const std::string& path, sqlite3* db, int rc) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int sys = db ? sqlite3_system_errno(db) : 0;
    switch (rc & 0xff) {
        case SQLITE_NOTADB: return Problem(path, "it is not a SQLite database", Untouched(path));
        case SQLITE_CORRUPT: return Damaged(path, msg);
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return InUse(path, "another program (the database is locked)");
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_IOERR:
        case SQLITE_AUTH:
            if (sys == ENOSPC || (rc & 0xff) == SQLITE_FULL)
                return Problem(path, "the disk is full",
                               "Free some space on it and start again, or play without saving (--memory).");
            return Unreadable(path, "it cannot be opened (" + (sys ? std::string(std::strerror(sys)) : msg) + ")");
        case SQLITE_READONLY: return Unreadable(path, "it cannot be written (" + msg + ")");
        case SQLITE_FULL:
            return Problem(path, "the disk is full",
                           "Free some space on it and start again, or play without saving (--memory).");
        default: return Problem(path, "SQLite failed (" + msg + ")", Untouched(path));
    }
}

struct Db {
    sqlite3* p = nullptr;
    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db() {
        if (p) sqlite3_close(p);
    }
    sqlite3* release() {
        sqlite3* r = p;
        p = nullptr;
        return r;
    }
};

struct Stmt {
    sqlite3_stmt* p = nullptr;
    Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt() { sqlite3_finalize(p); }
};

struct Fd {
    int fd = -1;
    Fd() = default;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// A row no value can be read from, and how to find it again to drop it.
struct BadRow {
    std::string key;
    bool keyIsBlob = false;
    std::string what;
};

// Result of the read-only check.
struct Checked {
    bool fresh = false;  // empty database: the schema is still to be written
    std::map<std::string, Value> contents;
    std::vector<BadRow> bad;  // rows of a sound file that hold no readable value
};

const char* const kPutSql = "INSERT OR REPLACE INTO prefs(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)";
const char* const kDelSql = "DELETE FROM prefs WHERE key = ?1";
const char* const kClearSql = "DELETE FROM prefs";

// Runs a one-value query; returns the SQLite code of a failure, SQLITE_OK otherwise.
int QueryInt(sqlite3* db, const char* sql, long long& out, bool& gotRow) {
    Stmt st;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st.p, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st.p);
    gotRow = rc == SQLITE_ROW;
    if (gotRow) out = sqlite3_column_int64(st.p, 0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnBytes(sqlite3_stmt* st, int col) {
    const void* p = sqlite3_column_blob(st, col);
    int n = sqlite3_column_bytes(st, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

std::string FileUri(const std::string& path, const char* query) {
    static const char* const hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("/._-~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

// Checks that the file is our save and undamaged, and reads it, without writing anything.
bool CheckReadOnly(const std::string& path, long long fileSize, long long pageSize, Checked& out, std::string& error) {
    Db db;
    // Without a log beside it the file holds the whole database, and "immutable" reads it without
    // creating the -wal and -shm files that a plain read-only connection leaves next to a WAL
    // database. A log left by a killed process must be read through, which needs the -shm.
    std::string uri = FileUri(path, Exists(path + "-wal") ? "mode=ro" : "mode=ro&immutable=1");
    int rc = sqlite3_open_v2(uri.c_str(), &db.p, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        error = SqliteProblem(path, db.p, rc);
        return false;
    }
    sqlite3_extended_result_codes(db.p, 1);
    sqlite3_busy_timeout(db.p, 250);

    long long appId = 0, tables = 0;
    bool row = false;
    if ((rc = QueryInt(db.p, "PRAGMA application_id", appId, row)) != SQLITE_OK ||
        (rc = QueryInt(db.p, "SELECT count(*) FROM sqlite_master", tables, row)) != SQLITE_OK) {
        error = SqliteProblem(path, db.p, rc);
        return false;
    }
    // Checked first: a file that looks new must be sound too before anything writes to it.
    {
        Stmt st;
        std::string report;
        rc = sqlite3_prepare_v2(db.p, "PRAGMA quick_check(5)", -1, &st.p, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st.p)) == SQLITE_ROW) {
                if (!report.empty()) report += "; ";
                report += ColumnBytes(st.p, 0);
            }
        }
        if (rc != SQLITE_DONE) {
            error = SqliteProblem(path, db.p, rc);
            return false;
        }
        if (report != "ok") {
            error = Damaged(path, report);
            return false;
        }
    }

    if (tables == 0 && (appId == 0 || appId == kApplicationId)) {
        // A new file, or one whose creation was cut short before its schema was committed: it
        // holds no page past the first. A longer file without a schema held data once and lost
        // its first page; taking it for new would overwrite what may still be recovered.
        if (fileSize > pageSize) {
            error = Damaged(path, "its first page, which lists what it holds, is empty or unreadable, yet the file is " +
                                      std::to_string(fileSize) + " bytes long");
            return false;
        }
        out.fresh = true;
        return true;
    }
    if (appId != kApplicationId) {
        error = Problem(path, "it is a SQLite database of another program, not a Vaderez save", Untouched(path));
        return false;
    }

    {
        Stmt st;
        rc = sqlite3_prepare_v2(db.p, "SELECT name, value FROM meta", -1, &st.p, nullptr);
        if (rc != SQLITE_OK) {
            error = (rc & 0xff) == SQLITE_ERROR ? Damaged(path, "its format record is missing")
                                                : SqliteProblem(path, db.p, rc);
            return false;
        }
        std::string marker;
        long long version = -1;
        while ((rc = sqlite3_step(st.p)) == SQLITE_ROW) {
            std::string name = ColumnBytes(st.p, 0);
            if (name == "format") marker = ColumnBytes(st.p, 1);
            if (name == "version" && sqlite3_column_type(st.p, 1) == SQLITE_INTEGER) version = sqlite3_column_int64(st.p, 1);
        }
        if (rc != SQLITE_DONE) {
            error = SqliteProblem(path, db.p, rc);
            return false;
        }
        if (marker != kFormatMarker || version < 1) {
            error = Damaged(path, "its format record is wrong");
            return false;
        }
        if (version > kFormatVersion) {
            error = Problem(path,
                            "it was written by a newer version of Vaderez (save format " + std::to_string(version) +
                                "; this one reads format " + std::to_string(kFormatVersion) + ")",
                            "The file was left untouched; play it with that version, or move it aside to "
                            "start a new save: " +
                                MoveAsideCommand(path));
            return false;
        }
    }

    // The statements the store writes with must compile against this file's tables now: a table
    // of the wrong shape found only after the file was opened for writing would leave it changed.
    for (const char* sql : {kPutSql, kDelSql, kClearSql}) {
        Stmt probe;
        rc = sqlite3_prepare_v2(db.p, sql, -1, &probe.p, nullptr);
        if (rc != SQLITE_OK) {
            error = (rc & 0xff) == SQLITE_ERROR ? Damaged(path, "its table of values has the wrong shape")
                                                : SqliteProblem(path, db.p, rc);
            return false;
        }
    }

    Stmt st;
    rc = sqlite3_prepare_v2(db.p, "SELECT key, type, ival, sval FROM prefs", -1, &st.p, nullptr);
    if (rc != SQLITE_OK) {
        error = (rc & 0xff) == SQLITE_ERROR ? Damaged(path, "its table of values is missing or wrong")
                                            : SqliteProblem(path, db.p, rc);
        return false;
    }
    // A row that holds no readable value is set aside rather than refusing the whole file: the
    // file itself passed SQLite's check, so --repair can drop the row and keep the rest.
    while ((rc = sqlite3_step(st.p)) == SQLITE_ROW) {
        BadRow bad;
        bad.key = ColumnBytes(st.p, 0);
        bad.keyIsBlob = sqlite3_column_type(st.p, 0) != SQLITE_TEXT;
        const int typeKind = sqlite3_column_type(st.p, 1);
        const long long type = sqlite3_column_int64(st.p, 1);
        const int ivalKind = sqlite3_column_type(st.p, 2);
        const long long i = sqlite3_column_int64(st.p, 2);
        auto KindOf = [](int kind) -> std::string {
            switch (kind) {
                case SQLITE_TEXT: return "text";
                case SQLITE_FLOAT: return "a real number";
                case SQLITE_BLOB: return "binary data";
                case SQLITE_NULL: return "nothing";
                default: return "an integer";
            }
        };
        Value v;
        if (bad.keyIsBlob) {
            bad.what = "a key stored as binary data";
        } else if (typeKind != SQLITE_INTEGER) {
            bad.what = "a type code that is " + KindOf(typeKind) + ", not a number";
        } else if (type == kTypeInt) {
            v.type = Type::Int;
            v.i = static_cast<int>(i);
            if (ivalKind != SQLITE_INTEGER)
                bad.what = "an int row holding " + KindOf(ivalKind) + " where its integer belongs";
            else if (i < INT32_MIN || i > INT32_MAX)
                bad.what = "an int row holding " + std::to_string(i) + ", wider than 32 bits";
        } else if (type == kTypeFloat) {
            v.type = Type::Float;
            const uint32_t bits = static_cast<uint32_t>(i);
            std::memcpy(&v.f, &bits, sizeof v.f);
            if (ivalKind != SQLITE_INTEGER)
                bad.what = "a float row holding " + KindOf(ivalKind) + " where its bits belong";
            else if (i < 0 || i > UINT32_MAX)
                bad.what = "a float row whose bits " + std::to_string(i) + " are no 32-bit pattern";
        } else if (type == kTypeString) {
            v.type = Type::String;
            v.s = ColumnBytes(st.p, 3);
            if (sqlite3_column_type(st.p, 3) != SQLITE_TEXT)
                bad.what = "a string row holding " + KindOf(sqlite3_column_type(st.p, 3)) + " where its text belongs";
        } else {
            bad.what = "an unknown type code " + std::to_string(type);
        }
        if (!bad.what.empty())
            out.bad.push_back(std::move(bad));
        else
            out.contents[bad.key] = std::move(v);
    }
    if (rc != SQLITE_DONE) {
        error = SqliteProblem(path, db.p, rc);
        return false;
    }
    return true;
}

class SqliteBackend final : public Backend {
public:
    SqliteBackend(std::string path, sqlite3* db, int lockFd) : path_(std::move(path)), db_(db), lockFd_(lockFd) {}

    ~SqliteBackend() override {
        sqlite3_finalize(historyPut_);
        sqlite3_finalize(put_);
        sqlite3_finalize(del_);
        sqlite3_finalize(clear_);
        sqlite3_close(db_);
        // Only after SQLite has closed its descriptors: closing any descriptor of the file
        // drops the process's POSIX locks on it, SQLite's included.
        ::close(lockFd_);
    }

    bool Prepare(std::string& error) {
        const unsigned flags = SQLITE_PREPARE_PERSISTENT;
        if (sqlite3_prepare_v3(db_, kPutSql, -1, flags, &put_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(db_, kDelSql, -1, flags, &del_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(db_, kClearSql, -1, flags, &clear_, nullptr) != SQLITE_OK) {
            error = SqliteProblem(path_, db_, sqlite3_extended_errcode(db_));
            return false;
        }
        return true;
    }

    // A new file stays in rollback-journal mode until its first commit, so that a process that
    // ends before writing anything leaves no log files beside it.
    void SetWalPending() { walPending_ = true; }

    // Rows to drop in the next commit, in the same transaction as the values written to mend them.
    void DropRows(std::vector<BadRow> rows) { drop_ = std::move(rows); }
    bool HasWork() const override { return !drop_.empty(); }

    bool Apply(const Batch& batch, std::string& error) override {
        if (walPending_) {
            Stmt mode;
            int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode.p, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_step(mode.p);
            if (rc != SQLITE_ROW) return Fail(error);
            walPending_ = false;
        }
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(error);
        if (batch.clearAll && !Run(clear_)) return Fail(error);
        for (const BadRow& row : drop_) {
            if (row.keyIsBlob)
                sqlite3_bind_blob(del_, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
            else
                sqlite3_bind_text(del_, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
            if (!Run(del_)) return Fail(error);
        }
        for (const Change& c : batch.changes) {
            bool ok;
            if (!c.value) {
                sqlite3_bind_text(del_, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
                ok = Run(del_);
            } else {
                const Value& v = *c.value;
                sqlite3_bind_text(put_, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
                switch (v.type) {
                    case Type::Int:
                        sqlite3_bind_int(put_, 2, kTypeInt);
                        sqlite3_bind_int(put_, 3, v.i);
                        break;
                    case Type::Float: {
                        uint32_t bits;
                        std::memcpy(&bits, &v.f, sizeof bits);
                        sqlite3_bind_int(put_, 2, kTypeFloat);
                        sqlite3_bind_int64(put_, 3, bits);
                        sqlite3_bind_double(put_, 4, v.f);
                        break;
                    }
                    case Type::String:
                        sqlite3_bind_int(put_, 2, kTypeString);
                        sqlite3_bind_text(put_, 5, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC);
                        break;
                }
                ok = Run(put_);
            }
            if (!ok) return Fail(error);
        }
        if (!batch.history.empty()) {
            if (!historyPut_ &&
                (sqlite3_exec(db_, kHistoryTableSql, nullptr, nullptr, nullptr) != SQLITE_OK ||
                 sqlite3_prepare_v3(db_, kHistoryPutSql, -1, SQLITE_PREPARE_PERSISTENT, &historyPut_, nullptr) != SQLITE_OK))
                return Fail(error);
            sqlite3_bind_blob(historyPut_, 1, batch.history.data(), static_cast<int>(batch.history.size()), SQLITE_STATIC);
            if (!Run(historyPut_)) return Fail(error);
        }
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(error);
        drop_.clear();
        return true;
    }

    bool KeepsHistory() const override { return true; }

    bool HasHistory() override {
        Stmt st;
        if (sqlite3_prepare_v2(db_, "SELECT 1 FROM history LIMIT 1", -1, &st.p, nullptr) != SQLITE_OK) return false;
        return sqlite3_step(st.p) == SQLITE_ROW;
    }

    bool ReadHistory(std::string& out, std::string& error) override {
        out.clear();
        Stmt exists;
        if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='history'", -1, &exists.p,
                               nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        if (sqlite3_step(exists.p) != SQLITE_ROW) return true;  // a save from before the history
        Stmt rows;
        if (sqlite3_prepare_v2(db_, "SELECT entries FROM history ORDER BY seq", -1, &rows.p, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(rows.p)) == SQLITE_ROW) out += ColumnBytes(rows.p, 0);
        if (rc != SQLITE_DONE) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        return true;
    }

    std::string Describe() const override { return Shown(path_); }
    std::string Reason() const override { return reason_; }

private:
    bool Run(sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE;
    }

    bool Fail(std::string& error) {
        error = sqlite3_errmsg(db_);
        const int rc = sqlite3_extended_errcode(db_);
        const int sys = sqlite3_system_errno(db_);
        if ((rc & 0xff) == SQLITE_FULL || sys == ENOSPC || sys == EDQUOT)
            reason_ = "disk full";
        else if ((rc & 0xff) == SQLITE_READONLY || sys == EROFS || sys == EACCES || sys == EPERM)
            reason_ = "the file or its folder cannot be written";
        else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
            reason_ = "the file is locked by another program";
        else if ((rc & 0xff) == SQLITE_IOERR)
            reason_ = std::string("the disk failed to write (") + (sys ? std::strerror(sys) : error.c_str()) + ")";
        else
            reason_ = "SQLite failed (" + error + ")";
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    std::string path_;
    sqlite3* db_;
    int lockFd_;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    sqlite3_stmt* historyPut_ = nullptr;
    bool walPending_ = false;
    std::vector<BadRow> drop_;
    std::string reason_ = "the save could not be written";
};

// "PATH.before-repair-20261224-013000" (and "-2", "-3"... when taken), beside the file.
std::string DatedCopyName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = path + ".before-repair-" + stamp;
    for (int n = 2; Exists(name) || Exists(name + "-wal"); ++n)
        name = path + ".before-repair-" + stamp + "-" + std::to_string(n);
    return name;
}

void (*copyStepHook)(const char*) = nullptr;
void CopyStep(const char* step) {
    if (copyStepHook) copyStepHook(step);
}

// Writes the bytes of `from` into the new file `to`, flushed to the disk.
bool CopyFile(const std::string& from, const std::string& to, std::string& why) {
    Fd in, out;
    in.fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    out.fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, (st.st_mode & 0777) | 0600);
    if (out.fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    char buf[1 << 16];
    bool first = true;
    for (;;) {
        const ssize_t n = ::read(in.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.fd, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                why = std::strerror(errno);
                return false;
            }
            done += w;
        }
        if (first) CopyStep("copying");
        first = false;
    }
    if (::fsync(out.fd) != 0 || ::close(out.fd) != 0) {
        out.fd = -1;
        why = std::strerror(errno);
        return false;
    }
    out.fd = -1;
    return true;
}

// Copies the save (and its log, which holds its latest frames) byte for byte, so that the copy
// is whole or absent whenever the process ends: each file is written under a ".partial" name
// and flushed, the log is renamed into place first and the save last, then the folder is
// flushed. Only the save's name says a copy exists; RemoveUnfinishedCopies clears what a
// process that ended before that left behind.
bool CopySave(const std::string& path, const std::string& to, std::string& error) {
    const bool log = Exists(path + "-wal");
    const std::string partial = to + ".partial", logPartial = to + "-wal.partial";
    std::string why;
    bool ok = CopyFile(path, partial, why) && (!log || CopyFile(path + "-wal", logPartial, why));
    if (ok) CopyStep("copied");
    if (ok && log) {
        ok = ::rename(logPartial.c_str(), (to + "-wal").c_str()) == 0;
        if (ok) CopyStep("log in place");
    }
    if (ok) {
        ok = ::rename(partial.c_str(), to.c_str()) == 0;
        if (!ok) ::unlink((to + "-wal").c_str());
    }
    if (!ok && why.empty()) why = std::strerror(errno);
    if (ok) {
        CopyStep("in place");
        Fd dir;
        dir.fd = ::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir.fd >= 0) ::fsync(dir.fd);
        return true;
    }
    ::unlink(partial.c_str());
    ::unlink(logPartial.c_str());
    error = "cannot copy the save file " + Shown(path) + " to " + Shown(to) + " before repairing it (" + why +
            "); nothing was changed.";
    return false;
}

// What a copy cut short by the end of its process left beside the save: ".partial" files, and a
// copied log whose save never got its name. Ours by their names, and no other copy of the game
// writes them while this one holds the save's lock.
void RemoveUnfinishedCopies(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string prefix = fs::path(path).filename().string() + ".before-repair-";
    std::error_code ec;
    for (fs::directory_iterator it(Folder(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        auto endsWith = [&](const std::string& tail) {
            return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
        };
        const std::string full = it->path().string();
        if (endsWith(".partial") || (endsWith("-wal") && !Exists(full.substr(0, full.size() - 4)))) ::unlink(full.c_str());
    }
}

std::unique_ptr<Backend> OpenFile(const std::string& path, std::map<std::string, Value>& contents, std::string& error,
                                  OpenOptions& options) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        error = "cannot open the save file: no path was given";
        return nullptr;
    }
    if (path.back() == '/') {
        // Checked before any folder is made: the path names a folder, never a save.
        error = Problem(path, "it names a folder, not a file",
                        "Name a file in it, such as " + ShellQuote(path + "save.db") + ".");
        return nullptr;
    }
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            error = "cannot create the folder " + Shown(parent.string()) + " for the save file " + Shown(path) + " (" +
                    ec.message() + "). Create it yourself, or play with another file (--save PATH) or " +
                    "without saving (--memory).";
            return nullptr;
        }
    }

    struct stat st {};
    bool exists = ::stat(path.c_str(), &st) == 0;
    const int statError = exists ? 0 : errno;
    struct stat link {};
    if (!exists && (statError == ENOENT || statError == ELOOP) && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // Creating the save would fail on the link's own name ("File exists").
        const bool loop = statError == ELOOP;
        char target[4096];
        const ssize_t len = ::readlink(path.c_str(), target, sizeof target - 1);
        const std::string to = len > 0 ? std::string(target, static_cast<size_t>(len)) : std::string("?");
        error = Problem(path,
                        "it is a symbolic link to " + Shown(to) +
                            (loop ? ", which leads round in a loop" : ", which does not exist"),
                        "Point the link at a save file or remove it (rm -- " + ShellQuote(path) +
                            "), or play with another file (--save PATH) or without saving (--memory).");
        return nullptr;
    }
    if (!exists && statError != ENOENT) {
        error = Unreadable(path, std::string("it cannot be read (") + std::strerror(statError) + ")");
        return nullptr;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        error = Problem(path, S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file",
                        "Move it aside: " + MoveAsideCommand(path));
        return nullptr;
    }
    if (!exists) {
        // A journal without its database belongs to a save that was moved or deleted; SQLite
        // would drop or replay it into the new file.
        for (const char* side : {"-wal", "-journal"}) {
            if (Exists(path + side)) {
                error = Problem(path, "it is missing but " + Shown(path + side) + " of an earlier save is still there",
                                "Move that file next to its save, or aside: mv -- " + ShellQuote(path + side) + " " +
                                    ShellQuote(path + ".broken" + side));
                return nullptr;
            }
        }
    }

    // The lock against a second copy of the game: a flock on the database itself, held for as long
    // as the store is open. SQLite's own locks only cover single transactions, and its exclusive
    // locking mode does not keep WAL readers out.
    Fd lock;
    lock.fd = ::open(path.c_str(), exists ? O_RDONLY | O_CLOEXEC : O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (lock.fd < 0) {
        const int e = errno;
        std::string why = std::strerror(e);
        if (exists)
            error = Unreadable(path, "it cannot be read (" + why + ")");
        else if (e == ENOSPC || e == EDQUOT)
            error = "cannot create the save file " + Shown(path) + ": the disk is full. Free some space on it, or play " +
                    "with another file (--save PATH) or without saving (--memory).";
        else
            error = Unreadable(path, "it cannot be created (" + why + ")");
        return nullptr;
    }
    // A file this call created and then refused is removed again, with anything SQLite put
    // beside it: a refused open leaves the folder as it found it.
    struct CreatedFile {
        std::string path;
        bool armed;
        ~CreatedFile() {
            if (!armed) return;
            for (const char* side : {"", "-journal", "-wal", "-shm"}) ::unlink((path + side).c_str());
        }
    } created{path, !exists};
    if (::flock(lock.fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? InUse(path, "another running copy of Vaderez")
                                     : Unreadable(path, std::string("it cannot be locked (") + std::strerror(errno) + ")");
        return nullptr;
    }

    // Tell other data from a damaged database before SQLite sees it.
    unsigned char head[100];
    ssize_t n = ::pread(lock.fd, head, sizeof head, 0);
    if (n < 0) {
        error = Unreadable(path, std::string("it cannot be read (") + std::strerror(errno) + ")");
        return nullptr;
    }
    if (n > 0 && std::memcmp(head, "SQLite format 3", static_cast<size_t>(n < 15 ? n : 15)) != 0) {
        error = Problem(path, "it is not a SQLite database", Untouched(path));
        return nullptr;
    }
    if (n > 0 && (n < 100 || st.st_size < 512)) {
        error = Damaged(path, "the file is cut short");
        return nullptr;
    }
    long long pageSize = 0;
    if (n > 0) {
        pageSize = (head[16] << 8) | head[17];
        if (pageSize == 1) pageSize = 65536;
        // Bytes 18 and 19 are the versions needed to write and to read the file; SQLite opens a
        // file with a newer write version read-only, and every save would then fail.
        if (head[18] > 2 || head[19] > 2) {
            error = Problem(path,
                            "its header says it needs a newer SQLite to be written (file format " + std::to_string(head[18]) +
                                "/" + std::to_string(head[19]) + "), so it could only be opened read-only",
                            Untouched(path));
            return nullptr;
        }
    }

    Checked checked;
    if (n == 0 && !Exists(path + "-wal")) {
        checked.fresh = true;  // an empty file: nothing to read, nothing to lose
    } else if (!CheckReadOnly(path, st.st_size, pageSize, checked, error)) {
        return nullptr;
    }
    // A file that holds no data yet gets our schema written into it; should that fail, it is put
    // back as it was (it is at most one page), so that a refused file is always left unchanged.
    struct RestoreFile {
        std::string path, bytes;
        bool armed = false;
        ~RestoreFile() {
            if (!armed) return;
            for (const char* side : {"-journal", "-wal", "-shm"}) ::unlink((path + side).c_str());
            const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd < 0) return;
            ssize_t w = ::write(fd, bytes.data(), bytes.size());
            (void)w;
            ::fsync(fd);
            ::close(fd);
        }
    } restore;
    if (checked.fresh && exists && n > 0 && st.st_size <= 65536) {
        restore.path = path;
        restore.bytes.resize(static_cast<size_t>(st.st_size));
        restore.armed = ::pread(lock.fd, restore.bytes.data(), restore.bytes.size(), 0) == st.st_size;
    }
    options.checkFailed = false;
    options.damagedRows.clear();
    for (const BadRow& row : checked.bad) options.damagedRows.push_back(DamagedRow{row.key, row.what});
    if (!checked.fresh && (options.check || !checked.bad.empty())) {
        std::string why;
        bool refused = !checked.bad.empty();
        if (options.check && !options.check(checked.contents, why)) refused = true;
        // A check that passes said nothing of the damaged rows: they are listed here.
        if (refused && why.empty())
            for (const BadRow& row : checked.bad) why += "  key \"" + Quote(row.key) + "\" holds " + row.what + "\n";
        if (refused) {
            options.checkFailed = true;
            if (!options.backupIfRefused) {
                if (!why.empty() && why.back() != '\n') why += '\n';
                error = "cannot open the save file " + Shown(path) + ": it holds values this version cannot use:\n" + why +
                        "The file was left untouched. To reset only these values and keep the rest, run again "
                        "with --repair (it first copies the file beside itself); or move it aside: " +
                        MoveAsideCommand(path);
                return nullptr;
            }
            RemoveUnfinishedCopies(path);
            options.backupPath = DatedCopyName(path);
            if (!CopySave(path, options.backupPath, error)) return nullptr;
        }
    }

    Db db;
    int rc = sqlite3_open_v2(path.c_str(), &db.p, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        error = SqliteProblem(path, db.p, rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(db.p, 1);
    sqlite3_busy_timeout(db.p, 250);
    if (sqlite3_db_readonly(db.p, "main") == 1) {
        error = Unreadable(path, "it cannot be written (no write permission)");
        return nullptr;
    }
    // WAL: a commit is one append to the log, made valid by its final frame, so a process killed
    // mid-commit leaves the whole batch or none of it. synchronous=FULL syncs the log at every
    // commit, so even a power cut loses at most the frame being written; commits come only from
    // frames that changed something (see the benchmark for the cost). A new file leaves WAL
    // again once its schema is in, until its first commit (see SetWalPending).
    auto journal = [&](const char* want) {
        Stmt mode;
        const std::string sql = std::string("PRAGMA journal_mode=") + want;
        rc = sqlite3_prepare_v2(db.p, sql.c_str(), -1, &mode.p, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(mode.p);
        if (rc != SQLITE_ROW) {
            error = SqliteProblem(path, db.p, sqlite3_extended_errcode(db.p));
            return false;
        }
        if (ColumnBytes(mode.p, 0) != want) {
            error = Problem(path, "SQLite cannot keep a write-ahead log beside it",
                            "Play with a file on a local disk (--save PATH) or without saving (--memory).");
            return false;
        }
        return true;
    };
    if (!journal("wal")) return nullptr;
    if (sqlite3_exec(db.p, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = SqliteProblem(path, db.p, sqlite3_extended_errcode(db.p));
        return nullptr;
    }
    if (checked.fresh) {
        // The schema goes in through the log, so a process killed while writing it leaves a file
        // that still reads as new; then the log is folded in and removed until the first commit.
        std::string sql = std::string("BEGIN IMMEDIATE;") + kSchema + "INSERT INTO meta VALUES('format', '" + kFormatMarker +
                          "'), ('version', " + std::to_string(kFormatVersion) + ");" +
                          "PRAGMA application_id=" + std::to_string(kApplicationId) + ";COMMIT;";
        if (sqlite3_exec(db.p, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = SqliteProblem(path, db.p, sqlite3_extended_errcode(db.p));
            return nullptr;
        }
        if (!journal("delete")) return nullptr;
    }

    auto backend = std::make_unique<SqliteBackend>(path, db.release(), lock.fd);
    lock.fd = -1;
    if (!backend->Prepare(error)) return nullptr;
    if (checked.fresh) backend->SetWalPending();
    if (options.checkFailed) backend->DropRows(std::move(checked.bad));
    created.armed = false;
    restore.armed = false;
    contents = std::move(checked.contents);
    return backend;
}

}  // namespace

void SetCopyStepHook(void (*hook)(const char* step)) { copyStepHook = hook; }

bool Open(const std::string& path, std::string& error) {
    OpenOptions none;
    return Open(path, error, none);
}

bool Open(const std::string& path, std::string& error, OpenOptions& options) {
    Close();
    std::map<std::string, Value> contents;
    std::unique_ptr<Backend> backend = OpenFile(path, contents, error, options);
    if (!backend) {
        UseMemory();
        return false;
    }
    UseBackend(std::move(backend), std::move(contents));
    error.clear();
    return true;
}

}  // namespace Prefs
