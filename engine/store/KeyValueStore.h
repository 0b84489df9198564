// The key-value save store: text values (usually JSON) and 64-bit integers by key, kept in
// one SQLite database file (WAL journal, synchronous=FULL, so a finished write survives a
// crash). Owns its database connection. A file that cannot be opened or read is moved
// aside under a timestamped name, reported, and replaced by a fresh store; it is never
// silently overwritten. Not thread-safe; not for large blobs or per-frame writes.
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
    // to disk. A damaged file is moved aside (see MovedAsidePath) and a fresh one started.
    // Returns false only when not even a fresh store could be made.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;
    const std::string& Path() const { return m_Path; }
    // Where the damaged file went at the last Open; empty when nothing was moved.
    const std::string& MovedAsidePath() const { return m_MovedAside; }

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
    bool OpenFile(const std::string& path, std::string& error);
    void MoveAside(const std::string& reason);
    std::unique_ptr<Impl> m_Impl;
    std::string m_Path;
    std::string m_MovedAside;
};

}  // namespace engine
