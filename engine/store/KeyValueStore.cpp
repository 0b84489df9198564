/*
 * Keeps text and integer values in one SQLite table, through statements prepared once per open.
 * Open falls back by kind of failure: a damaged file is renamed and a fresh one made, an
 * unavailable one is copied into memory if it can be read, and the last resort is an empty store
 * in memory. m_Persistent and m_Problem record how that ended. While no store is open, reads give
 * the fallback and writes return false. Batch groups writes into one transaction and shares a
 * failure flag with Set through Impl.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace engine {

namespace {

// The value column has no declared type, so SQLite keeps text as text and integers as integers;
// the two Get overloads rely on that to tell them apart.
constexpr const char* Schema = "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// UTC with the year first, so names sort by time. Two calls within one second give the same text,
// which is why MoveAside adds a number when needed.
std::string TimestampSuffix() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

}  // namespace

// Owns the connection and its four prepared statements. Destroying it releases them all, which is
// how Close and the failed paths of Open clean up.
struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    int batchDepth = 0;
    bool batchFailed = false;

    ~Impl() { Close(); }
    void Close() {
        // Statements go before the connection, because sqlite3_close refuses to close while one is
        // left. Finalizing null does nothing, so a half-prepared Impl can be closed too.
        for (sqlite3_stmt* s : {has, get, set, remove}) sqlite3_finalize(s);
        has = get = set = remove = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
    }
    bool Exec(const char* sql, std::string& error) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        error = message ? message : sqlite3_errmsg(db);
        // The message was allocated by SQLite and must go back through its own free, after the
        // copy into error; null is accepted.
        sqlite3_free(message);
        return false;
    }
    // True when the last failure says the file's contents are bad, rather than that the
    // file cannot be reached or written (permissions, space, I/O).
    bool LastFailureIsDamage() const {
        // The low byte of an extended code is its primary code: 267 (SQLITE_CORRUPT_VTAB) & 0xff
        // gives 11, SQLITE_CORRUPT. The code belongs to the connection's latest call, so ask
        // before making another one.
        int code = sqlite3_errcode(db) & 0xff;
        return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
    }
    bool Prepare(const char* sql, sqlite3_stmt** out, std::string& error) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK) return true;
        error = sqlite3_errmsg(db);
        return false;
    }
    // Binds key to the statement's first parameter after a reset.
    static void BindKey(sqlite3_stmt* s, std::string_view key) {
        // SQLite rejects new bindings on a statement that is in the middle of a run, so the reset
        // comes first.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call.
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    }
};

KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::IsOpen() const { return m_Impl && m_Impl->db; }

void KeyValueStore::Close() { m_Impl.reset(); }

namespace {

// "file:" URI of a path, for SQLite's read-only and immutable opens.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        // These three characters have a meaning in a URI and must be escaped to stay part of the
        // name: "a#1.db" with "mode=ro" becomes "file:a%231.db?mode=ro".
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

const char* FaultText(KeyValueStore::OpenFault fault) {
    switch (fault) {
    case KeyValueStore::OpenFault::DiskIo: return "disk I/O error";
    case KeyValueStore::OpenFault::DiskFull: return "database or disk is full";
    case KeyValueStore::OpenFault::ReadOnly: return "attempt to write a readonly database";
    case KeyValueStore::OpenFault::None: break;
    }
    return "";
}

}  // namespace

// Stops at the first statement that fails, so error describes that one; those already prepared
// stay in Impl and are released with it.
bool KeyValueStore::PrepareStatements(std::string& error) {
    Impl& s = *m_Impl;
    return s.Prepare("SELECT 1 FROM kv WHERE key = ?1", &s.has, error) &&
           s.Prepare("SELECT value FROM kv WHERE key = ?1", &s.get, error) &&
           s.Prepare("INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", &s.set, error) &&
           s.Prepare("DELETE FROM kv WHERE key = ?1", &s.remove, error);
}

// Opens or creates the store, checks it and prepares the statements. The result decides which
// fallback Open takes, so Damaged must be kept for bad contents: it gets the file moved away. On
// failure m_Impl is left half open and the caller must reset it.
KeyValueStore::OpenResult KeyValueStore::OpenFile(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    m_Impl = std::make_unique<Impl>();
    Impl& s = *m_Impl;
    const bool inMemory = path == ":memory:";
    // An injected fault spares the in-memory store, so the last fallback of Open still works while
    // one is set.
    if (!inMemory && InjectOpenFault != OpenFault::None) {
        error = FaultText(InjectOpenFault);
        return OpenResult::Unavailable;
    }
    std::error_code ec;
    // Looked up before the open, which creates a missing file; afterwards a new store could not be
    // told from an empty file that was already there.
    const bool existed = !inMemory && fs::exists(path, ec);
    const uintmax_t size = existed ? fs::file_size(path, ec) : 0;
    if (sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = s.db ? sqlite3_errmsg(s.db) : "out of memory";
        return s.db && s.LastFailureIsDamage() ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    // Waits up to 2000 ms for a lock held by another connection before giving up as busy.
    sqlite3_busy_timeout(s.db, 2000);
    auto failed = [&] { return s.LastFailureIsDamage() ? OpenResult::Damaged : OpenResult::Unavailable; };
    // SQLite reads the file lazily, so one that is not a database tends to show up at these first
    // statements rather than at the open.
    if (!s.Exec("PRAGMA journal_mode=WAL", error) || !s.Exec("PRAGMA synchronous=FULL", error)) return failed();
    // SQLite may silently open a write-protected file read-only even when asked for read and write
    // access, so this has to be asked separately.
    if (sqlite3_db_readonly(s.db, "main") == 1) {
        error = "the file is read-only";
        return OpenResult::Unavailable;
    }
    // Say what was found when a file is there but holds no store.
    if (existed && size == 0) {
        Log::Warning("Save store {}: the file is empty (0 bytes); starting a fresh store in it", path);
    } else if (existed) {
        sqlite3_stmt* table = nullptr;
        if (!s.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'", &table, error)) return failed();
        int step = sqlite3_step(table);
        bool hasTable = step == SQLITE_ROW && sqlite3_column_int(table, 0) > 0;
        if (step != SQLITE_ROW) error = sqlite3_errmsg(s.db);
        sqlite3_finalize(table);
        if (step != SQLITE_ROW) return failed();
        if (!hasTable)
            Log::Warning("Save store {}: the file holds no saved values (its table is missing); starting a fresh store in it", path);
    }
    if (!s.Exec(Schema, error)) return failed();
    // A file that opens but whose pages are damaged fails here rather than on a later read.
    sqlite3_stmt* check = nullptr;
    // Yields the single row "ok" for a sound file and otherwise rows describing problems, of which
    // only the first is used.
    if (!s.Prepare("PRAGMA quick_check", &check, error)) return failed();
    bool ok = sqlite3_step(check) == SQLITE_ROW;
    // Copied out before the finalize below, which frees the column text.
    std::string verdict = ok ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : sqlite3_errmsg(s.db);
    bool damage = !ok && s.LastFailureIsDamage();
    sqlite3_finalize(check);
    // A check that could not run for another reason, such as a lock, says nothing about the
    // contents, so the file must not be treated as damaged.
    if (!ok && !damage) {
        error = verdict;
        return OpenResult::Unavailable;
    }
    if (!ok || verdict != "ok") {
        error = "integrity check: " + verdict;
        return OpenResult::Damaged;
    }
    if (!s.Exec("SELECT count(*) FROM kv", error)) return failed();
    return PrepareStatements(error) ? OpenResult::Ok : failed();
}

// Loads what the file holds into a database in memory, so that reads see the saved values and
// later writes succeed without touching the file. On failure no store is left open.
bool KeyValueStore::OpenReadOnlyCopy(const std::string& path, std::string& error) {
    sqlite3* source = nullptr;
    bool opened = false;
    // Read-only first (sees a journal not yet folded in); immutable when not even the
    // journal's index can be made beside the file (a read-only folder).
    for (const char* query : {"mode=ro", "immutable=1"}) {
        // Opening alone does not prove the file readable, so a real query has to succeed as well
        // before this way of opening is accepted.
        if (sqlite3_open_v2(FileUri(path, query).c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
            sqlite3_exec(source, "SELECT count(*) FROM kv", nullptr, nullptr, nullptr) == SQLITE_OK) {
            opened = true;
            break;
        }
        error = source ? sqlite3_errmsg(source) : "out of memory";
        // A failed open can still hand back a connection that needs closing; closing null does
        // nothing.
        sqlite3_close(source);
        source = nullptr;
    }
    if (!opened) return false;
    m_Impl = std::make_unique<Impl>();
    Impl& s = *m_Impl;
    bool copied = false;
    if (sqlite3_open_v2(":memory:", &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        if (sqlite3_backup* backup = sqlite3_backup_init(s.db, "main", source, "main")) {
            // A page count of -1 copies the whole database in one step.
            copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            sqlite3_backup_finish(backup);
        }
        if (!copied) error = sqlite3_errmsg(s.db);
    }
    sqlite3_close(source);
    if (!copied || !s.Exec(Schema, error) || !PrepareStatements(error)) {
        m_Impl.reset();
        return false;
    }
    return true;
}

// Writes that would grow the database past the cap then fail as if the disk were full. With
// 4096-byte pages, 100 pages allow 409600 bytes. The cap belongs to the connection and must be set
// again after another Open.
void KeyValueStore::SetMaxPageCount(int pages) {
    if (!IsOpen()) return;
    std::string error;
    std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
    if (!m_Impl->Exec(sql.c_str(), error)) Log::Warning("Save store {}: cannot cap its size: {}", m_Path, error);
}

// Renames the file so that its contents are kept and its path is free. The connection must already
// be closed. m_MovedAside is filled only on success, and Open reads it to decide whether to try
// the path again.
void KeyValueStore::MoveAside(const std::string& reason) {
    namespace fs = std::filesystem;
    std::string target = m_Path + ".damaged-" + TimestampSuffix();
    // A second file moved within the same second gets the ending "-2", the next "-3", so an
    // earlier one is not overwritten.
    for (int n = 2; fs::exists(target); ++n) target = m_Path + ".damaged-" + TimestampSuffix() + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(m_Path, target, ec);
    if (ec) {
        Log::Error("Save store {}: cannot be read ({}) and cannot be moved aside ({}); using a store in memory, progress will not be kept",
                   m_Path, reason, ec.message());
        return;
    }
    // The journal files belong to the old database; left behind, they would lie beside the fresh
    // file under the names SQLite uses for its journal.
    for (const char* side : {"-wal", "-shm"}) {
        if (fs::exists(m_Path + side)) fs::rename(m_Path + side, target + side, ec);
    }
    m_MovedAside = target;
    Log::Error("Save store {}: cannot be read ({}); moved it to {} and started a fresh store", m_Path, reason, target);
}

// Returns true whenever some store is usable, even one in memory that will be lost, and false only
// when none could be made. The result alone does not tell whether progress is being saved.
bool KeyValueStore::Open(const std::string& path) {
    m_Path = path;
    m_MovedAside.clear();
    m_Problem.clear();
    m_FailedWrites = 0;
    m_Persistent = path != ":memory:";
    std::string error;
    OpenResult result = OpenFile(path, error);
    if (result == OpenResult::Ok) return true;
    // The failed connection has to be closed before the file is renamed or opened again.
    m_Impl.reset();
    if (path == ":memory:") {
        Log::Error("Save store in memory cannot be made: {}", error);
        return false;
    }
    m_Persistent = false;
    if (result == OpenResult::Damaged) {
        MoveAside(error);
        std::string retryError;
        if (!m_MovedAside.empty()) {
            if (OpenFile(path, retryError) == OpenResult::Ok) {
                m_Persistent = true;
                return true;
            }
            m_Impl.reset();
        }
        m_Problem = "cannot be read (" + error + ") and no fresh store could be made in its place";
    } else {
        // The file may be perfectly good: it is never moved aside. What it holds is used,
        // in memory, when it can at least be read.
        std::string readError;
        if (OpenReadOnlyCopy(path, readError)) {
            m_Problem = "cannot be written (" + error + "); the saved progress is loaded, but nothing new will be kept";
            Log::Error("Save store {}: {}", path, m_Problem);
            return true;
        }
        std::error_code ec;
        m_Problem = std::filesystem::exists(path, ec)
                        ? "cannot be opened (" + error + "; reading it failed too: " + readError + ")"
                        : "cannot be created (" + error + ")";
        Log::Error("Save store {}: {}; using a store in memory, progress will not be kept", path, m_Problem);
    }
    std::string memoryError;
    // This store starts empty. m_Path still holds the requested path, so later messages name the
    // file the player's progress belongs to.
    if (OpenFile(":memory:", memoryError) == OpenResult::Ok) return true;
    m_Impl.reset();
    Log::Error("Save store {}: no store could be made: {}", path, memoryError);
    return false;
}

bool KeyValueStore::Has(std::string_view key) const {
    if (!IsOpen()) return false;
    Impl::BindKey(m_Impl->has, key);
    bool found = sqlite3_step(m_Impl->has) == SQLITE_ROW;
    // A statement left in the middle of a run would keep its read transaction open.
    sqlite3_reset(m_Impl->has);
    return found;
}

// Gives the fallback for a missing key, a failed read and a value of another type: a stored
// integer 5 is not converted to "5".
std::string KeyValueStore::Get(std::string_view key, std::string_view fallback) const {
    if (!IsOpen()) return std::string(fallback);
    sqlite3_stmt* s = m_Impl->get;
    Impl::BindKey(s, key);
    std::string result(fallback);
    int rc = sqlite3_step(s);
    // The length comes from SQLite rather than from a terminator, so text with embedded zero bytes
    // is returned whole.
    if (rc == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_TEXT)
        result.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), size_t(sqlite3_column_bytes(s, 0)));
    else if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("Save store {}: reading key '{}' failed: {}", m_Path, key, sqlite3_errmsg(m_Impl->db));
    sqlite3_reset(s);
    return result;
}

// Mirrors the text overload: a stored text "5" gives the fallback, not 5.
int64_t KeyValueStore::Get(std::string_view key, int64_t fallback) const {
    if (!IsOpen()) return fallback;
    sqlite3_stmt* s = m_Impl->get;
    Impl::BindKey(s, key);
    int64_t result = fallback;
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_INTEGER)
        result = sqlite3_column_int64(s, 0);
    else if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("Save store {}: reading key '{}' failed: {}", m_Path, key, sqlite3_errmsg(m_Impl->db));
    sqlite3_reset(s);
    return result;
}

namespace {
// Runs a bound write once and resets it for the next use. The error text is copied before the
// reset, and failures refers to the store's m_FailedWrites.
bool StepWrite(sqlite3* db, sqlite3_stmt* s, const std::string& path, std::string_view key, int& failures) {
    int rc = sqlite3_step(s);
    std::string message = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
    sqlite3_reset(s);
    if (rc == SQLITE_DONE) return true;
    ++failures;
    Log::Error("Save store {}: writing key '{}' failed: {}", path, key, message);
    return false;
}
}  // namespace

bool KeyValueStore::Set(std::string_view key, std::string_view value) {
    if (!IsOpen()) return false;
    // Once a write of a batch failed, SQLite may already have rolled the transaction back:
    // later writes of that batch must not land on their own.
    if (m_Impl->batchDepth > 0 && m_Impl->batchFailed) return false;
    Impl::BindKey(m_Impl->set, key);
    // Must follow BindKey, which clears both parameters.
    sqlite3_bind_text(m_Impl->set, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
    bool ok = StepWrite(m_Impl->db, m_Impl->set, m_Path, key, m_FailedWrites);
    // Outside a batch the flag has no effect, since it is read only at a depth above 0 and Batch
    // clears it at the start.
    if (!ok) m_Impl->batchFailed = true;
    return ok;
}

bool KeyValueStore::Set(std::string_view key, int64_t value) {
    if (!IsOpen()) return false;
    if (m_Impl->batchDepth > 0 && m_Impl->batchFailed) return false;
    Impl::BindKey(m_Impl->set, key);
    sqlite3_bind_int64(m_Impl->set, 2, value);
    bool ok = StepWrite(m_Impl->db, m_Impl->set, m_Path, key, m_FailedWrites);
    if (!ok) m_Impl->batchFailed = true;
    return ok;
}

// Removing a key that is not there also returns true, because the DELETE completes without
// matching a row.
bool KeyValueStore::Remove(std::string_view key) {
    if (!IsOpen()) return false;
    Impl::BindKey(m_Impl->remove, key);
    return StepWrite(m_Impl->db, m_Impl->remove, m_Path, key, m_FailedWrites);
}

// Runs writes inside one transaction and commits unless a Set in it failed. A nested call joins
// the outer transaction, so its true is provisional: the outermost commit decides.
bool KeyValueStore::Batch(const std::function<void()>& writes) {
    if (!IsOpen()) return false;
    Impl& s = *m_Impl;
    if (s.batchDepth > 0) {
        writes();
        return !s.batchFailed;
    }
    std::string error;
    // IMMEDIATE takes the write lock up front, so a conflict with another connection shows before
    // any of the writes has run.
    if (!s.Exec("BEGIN IMMEDIATE", error)) {
        ++m_FailedWrites;
        Log::Error("Save store {}: cannot start a transaction: {}", m_Path, error);
        return false;
    }
    s.batchDepth = 1;
    s.batchFailed = false;
    try {
        writes();
    } catch (...) {
        // The depth is put back before the exception travels on; otherwise later batches would
        // count as nested and never commit.
        s.batchDepth = 0;
        s.Exec("ROLLBACK", error);
        throw;
    }
    s.batchDepth = 0;
    if (s.batchFailed) {
        // The batch counts as a failure of its own: one failed Set inside it raises m_FailedWrites
        // by 2 in all, while Sets skipped after it add nothing.
        ++m_FailedWrites;
        // SQLite may have rolled back by itself already, in which case this fails harmlessly and
        // its result is ignored.
        s.Exec("ROLLBACK", error);
        Log::Error("Save store {}: a write of the batch failed; none of it was kept", m_Path);
        return false;
    }
    if (!s.Exec("COMMIT", error)) {
        ++m_FailedWrites;
        Log::Error("Save store {}: commit failed: {}", m_Path, error);
        // A failed commit can leave the transaction open, and the next BEGIN would then be
        // refused.
        s.Exec("ROLLBACK", error);
        return false;
    }
    return true;
}

}  // namespace engine
