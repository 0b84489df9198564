#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace engine {

namespace {

constexpr const char* Schema = "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

std::string TimestampSuffix() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

}  // namespace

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
        for (sqlite3_stmt* s : {has, get, set, remove}) sqlite3_finalize(s);
        has = get = set = remove = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
    }
    bool Exec(const char* sql, std::string& error) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return false;
    }
    bool Prepare(const char* sql, sqlite3_stmt** out, std::string& error) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK) return true;
        error = sqlite3_errmsg(db);
        return false;
    }
    // Binds key to the statement's first parameter after a reset.
    static void BindKey(sqlite3_stmt* s, std::string_view key) {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    }
};

KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::IsOpen() const { return m_Impl && m_Impl->db; }

void KeyValueStore::Close() { m_Impl.reset(); }

bool KeyValueStore::OpenFile(const std::string& path, std::string& error) {
    m_Impl = std::make_unique<Impl>();
    Impl& s = *m_Impl;
    if (sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = s.db ? sqlite3_errmsg(s.db) : "out of memory";
        return false;
    }
    sqlite3_busy_timeout(s.db, 2000);
    if (!s.Exec("PRAGMA journal_mode=WAL", error) || !s.Exec("PRAGMA synchronous=FULL", error) ||
        !s.Exec(Schema, error))
        return false;
    // A file that opens but whose pages are damaged fails here rather than on a later read.
    sqlite3_stmt* check = nullptr;
    if (!s.Prepare("PRAGMA quick_check", &check, error)) return false;
    bool ok = sqlite3_step(check) == SQLITE_ROW;
    std::string verdict = ok ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : sqlite3_errmsg(s.db);
    sqlite3_finalize(check);
    if (!ok || verdict != "ok") {
        error = "integrity check: " + verdict;
        return false;
    }
    if (!s.Exec("SELECT count(*) FROM kv", error)) return false;
    return s.Prepare("SELECT 1 FROM kv WHERE key = ?1", &s.has, error) &&
           s.Prepare("SELECT value FROM kv WHERE key = ?1", &s.get, error) &&
           s.Prepare("INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", &s.set, error) &&
           s.Prepare("DELETE FROM kv WHERE key = ?1", &s.remove, error);
}

void KeyValueStore::MoveAside(const std::string& reason) {
    namespace fs = std::filesystem;
    std::string target = m_Path + ".damaged-" + TimestampSuffix();
    for (int n = 2; fs::exists(target); ++n) target = m_Path + ".damaged-" + TimestampSuffix() + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(m_Path, target, ec);
    if (ec) {
        Log::Error("Save store {}: cannot be read ({}) and cannot be moved aside ({}); using a store in memory, progress will not be kept",
                   m_Path, reason, ec.message());
        return;
    }
    for (const char* side : {"-wal", "-shm"}) {
        if (fs::exists(m_Path + side)) fs::rename(m_Path + side, target + side, ec);
    }
    m_MovedAside = target;
    Log::Error("Save store {}: cannot be read ({}); moved it to {} and started a fresh store", m_Path, reason, target);
}

bool KeyValueStore::Open(const std::string& path) {
    m_Path = path;
    m_MovedAside.clear();
    std::string error;
    if (OpenFile(path, error)) return true;
    m_Impl.reset();
    if (path == ":memory:") {
        Log::Error("Save store in memory cannot be made: {}", error);
        return false;
    }
    MoveAside(error);
    std::string retryError;
    if (!m_MovedAside.empty() && OpenFile(path, retryError)) return true;
    m_Impl.reset();
    if (OpenFile(":memory:", retryError)) return true;
    m_Impl.reset();
    Log::Error("Save store {}: no store could be made: {}", path, retryError);
    return false;
}

bool KeyValueStore::Has(std::string_view key) const {
    if (!IsOpen()) return false;
    Impl::BindKey(m_Impl->has, key);
    bool found = sqlite3_step(m_Impl->has) == SQLITE_ROW;
    sqlite3_reset(m_Impl->has);
    return found;
}

std::string KeyValueStore::Get(std::string_view key, std::string_view fallback) const {
    if (!IsOpen()) return std::string(fallback);
    sqlite3_stmt* s = m_Impl->get;
    Impl::BindKey(s, key);
    std::string result(fallback);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_TEXT)
        result.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), size_t(sqlite3_column_bytes(s, 0)));
    else if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("Save store {}: reading key '{}' failed: {}", m_Path, key, sqlite3_errmsg(m_Impl->db));
    sqlite3_reset(s);
    return result;
}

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
bool StepWrite(sqlite3* db, sqlite3_stmt* s, const std::string& path, std::string_view key) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc == SQLITE_DONE) return true;
    Log::Error("Save store {}: writing key '{}' failed: {}", path, key, sqlite3_errmsg(db));
    return false;
}
}  // namespace

bool KeyValueStore::Set(std::string_view key, std::string_view value) {
    if (!IsOpen()) return false;
    Impl::BindKey(m_Impl->set, key);
    sqlite3_bind_text(m_Impl->set, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
    bool ok = StepWrite(m_Impl->db, m_Impl->set, m_Path, key);
    if (!ok) m_Impl->batchFailed = true;
    return ok;
}

bool KeyValueStore::Set(std::string_view key, int64_t value) {
    if (!IsOpen()) return false;
    Impl::BindKey(m_Impl->set, key);
    sqlite3_bind_int64(m_Impl->set, 2, value);
    bool ok = StepWrite(m_Impl->db, m_Impl->set, m_Path, key);
    if (!ok) m_Impl->batchFailed = true;
    return ok;
}

bool KeyValueStore::Remove(std::string_view key) {
    if (!IsOpen()) return false;
    Impl::BindKey(m_Impl->remove, key);
    return StepWrite(m_Impl->db, m_Impl->remove, m_Path, key);
}

bool KeyValueStore::Batch(const std::function<void()>& writes) {
    if (!IsOpen()) return false;
    Impl& s = *m_Impl;
    if (s.batchDepth > 0) {
        writes();
        return !s.batchFailed;
    }
    std::string error;
    if (!s.Exec("BEGIN IMMEDIATE", error)) {
        Log::Error("Save store {}: cannot start a transaction: {}", m_Path, error);
        return false;
    }
    s.batchDepth = 1;
    s.batchFailed = false;
    try {
        writes();
    } catch (...) {
        s.batchDepth = 0;
        s.Exec("ROLLBACK", error);
        throw;
    }
    s.batchDepth = 0;
    if (s.batchFailed) {
        s.Exec("ROLLBACK", error);
        Log::Error("Save store {}: a write of the batch failed; none of it was kept", m_Path);
        return false;
    }
    if (!s.Exec("COMMIT", error)) {
        Log::Error("Save store {}: commit failed: {}", m_Path, error);
        s.Exec("ROLLBACK", error);
        return false;
    }
    return true;
}

}  // namespace engine
