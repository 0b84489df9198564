// The key-value save store: text values (usually JSON) and 64-bit integers by key, kept in
// one SQLite database file (WAL journal, synchronous=FULL, so a finished write survives a
// crash). Owns its database connection. Not thread-safe; not for large blobs or per-frame
// writes.
//
// Open tells a damaged file from one that cannot be reached:
//   - damaged (not a database, pages that fail the check): moved aside under a timestamped
//     name, reported, and replaced by a fresh store; never silently overwritten;
//   - empty (0 bytes) or without the store's table: reported, and the store starts fresh in it;
//   - cannot be opened for writing (a read-only folder or file, a full disk, an I/O error):
//     never moved aside. A readable file is loaded into a store in memory (the saved values
//     are there, nothing is written back); otherwise the store starts empty in memory. Either
//     way Persistent() is false and Problem() says why.
// Writes that fail (a full disk) are logged and counted (FailedWrites); a failed batch
// leaves the last committed values in place.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
public:
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (or creates) the store at path; ":memory:" gives a store that is never written
    // to disk. See above for a damaged file or one that cannot be written. Returns false only
    // when not even a store in memory could be made.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;
    const std::string& Path() const { return m_Path; }
    // Where the damaged file went at the last Open; empty when nothing was moved.
    const std::string& MovedAsidePath() const { return m_MovedAside; }
    // False when a file was asked for but the values live only in memory (see Problem).
    bool Persistent() const { return m_Persistent; }
    // Why the file could not be used for writing ("" when it could, or for ":memory:").
    const std::string& Problem() const { return m_Problem; }
    // Writes (Set, Remove, batch commits) that failed since Open.
    int FailedWrites() const { return m_FailedWrites; }
    // Caps the database file at this many pages (of 4 KiB); writes beyond fail as on a full
    // disk. For tests and tools that need to see that path.
    void SetMaxPageCount(int pages);

    // Tests: makes the next Open's read-write open fail as the named condition would.
    enum class OpenFault { None, DiskIo, DiskFull, ReadOnly };
    static inline OpenFault InjectOpenFault = OpenFault::None;

    bool Has(std::string_view key) const;
    // The value under key, or fallback when the key is missing, holds the other kind of
    // value, or cannot be read (the last is logged).
    std::string Get(std::string_view key, std::string_view fallback) const;
    std::string Get(std::string_view key, const char* fallback) const { return Get(key, std::string_view(fallback)); }
    int64_t Get(std::string_view key, int64_t fallback) const;
    int Get(std::string_view key, int fallback) const { return int(Get(key, int64_t(fallback))); }
    // Replaces what was under key. Returns false (and logs) when the write failed.
    bool Set(std::string_view key, std::string_view value);
    bool Set(std::string_view key, const char* value) { return Set(key, std::string_view(value)); }
    bool Set(std::string_view key, int64_t value);
    bool Set(std::string_view key, int value) { return Set(key, int64_t(value)); }
    bool Remove(std::string_view key);

    // Runs writes inside one transaction: all of its Sets land together or none does.
    // Nested batches join the outer one. Returns false when the commit failed.
    bool Batch(const std::function<void()>& writes);

private:
    struct Impl;
    enum class OpenResult { Ok, Damaged, Unavailable };
    OpenResult OpenFile(const std::string& path, std::string& error);
    bool OpenReadOnlyCopy(const std::string& path, std::string& error);
    bool PrepareStatements(std::string& error);
    void MoveAside(const std::string& reason);
    std::unique_ptr<Impl> m_Impl;
    std::string m_Path;
    std::string m_MovedAside;
    std::string m_Problem;
    bool m_Persistent = false;
    int m_FailedWrites = 0;
};

}  // namespace engine
