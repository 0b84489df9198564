/*
 * Exercises a key-value store kept in an SQLite file, mostly by closing it and opening it again to
 * see what survived. Each test gets its own folder, and a store is closed by leaving its block
 * before the file is inspected, altered or reopened. The central distinction is between a damaged
 * file, which is renamed and replaced by a fresh store, and a file that is merely not writable,
 * which stays in place and is still read. In the damage cases shown here Open succeeds, so callers
 * learn what happened from MovedAsidePath, Persistent, Problem and the log.
 */
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class StoreFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together make the folder unique, so tests can run side by side
        // without sharing a database.
        dir = fs::temp_directory_path() / ("venom_store_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes leftovers of an interrupted run; an old save.db would break tests that expect a
        // first start.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "save.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // Looks only at the folder's direct entries and compares the start of the name, because a
    // damaged file's new name has a varying end.
    int FilesStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with(prefix)) ++n;
        return n;
    }
    fs::path dir;
    std::string path;
};

}  // namespace

TEST_F(StoreFiles, FirstAndSecondStartKeepValuesOfBothKinds) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_FALSE(store.Has("PlayerInfo"));
        EXPECT_EQ(store.Get("PlayerInfo", "fallback"), "fallback");
        // The type of the fallback selects the text or the integer form of Get.
        EXPECT_EQ(store.Get("PlayTime", 7), 7);
        EXPECT_TRUE(store.Set("PlayerInfo", R"({"Level":3})"));
        // 2 to the power of 40 does not fit in 32 bits, so this catches a value being narrowed on
        // its way in or out.
        EXPECT_TRUE(store.Set("PlayTime", int64_t(1) << 40));
        EXPECT_TRUE(store.Set("PlayerInfo", R"({"Level":4})"));  // replaces
    }
    // The first store went out of scope above, so what is read now comes from the file and not
    // from its memory.
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_TRUE(store.MovedAsidePath().empty());
    EXPECT_TRUE(store.Has("PlayerInfo"));
    EXPECT_EQ(store.Get("PlayerInfo", ""), R"({"Level":4})");
    EXPECT_EQ(store.Get("PlayTime", int64_t(0)), int64_t(1) << 40);
    // Asking for the other kind of value gives the fallback rather than a conversion.
    EXPECT_EQ(store.Get("PlayTime", "none"), "none");
    EXPECT_EQ(store.Get("PlayerInfo", 5), 5);
}

TEST_F(StoreFiles, BatchLandsTogetherOrNotAtAll) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_TRUE(store.Batch([&] {
        store.Set("a", "1");
        store.Set("b", 2);
    }));
    // An exception inside the batch undoes its writes and then reaches the caller. "a" had already
    // been set to "changed" when it was thrown, yet reads back as "1".
    EXPECT_THROW(store.Batch([&] {
        store.Set("a", "changed");
        throw std::runtime_error("interrupted");
    }),
                 std::runtime_error);
    EXPECT_EQ(store.Get("a", ""), "1");
    EXPECT_EQ(store.Get("b", 0), 2);
}

TEST_F(StoreFiles, DamagedFileIsMovedAsideReportedAndReplaced) {
    {
        std::ofstream junk(path, std::ios::binary);
        // An SQLite file begins with a fixed text header; a run of x has none, so the file is not
        // recognised as a database.
        junk << std::string(8192, 'x');
    }
    // Has to exist before Open, which is where the damage is found and logged.
    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("moved it to"));
    ASSERT_FALSE(store.MovedAsidePath().empty());
    // The damaged bytes are kept, untouched, next to the fresh store.
    EXPECT_EQ(fs::file_size(store.MovedAsidePath()), 8192u);
    EXPECT_EQ(FilesStartingWith("save.db.damaged-"), 1);
    EXPECT_FALSE(store.Has("anything"));
    EXPECT_TRUE(store.Set("k", "v"));
    // Closed explicitly so that the second store reads the replacement from disk, proving that it
    // is a lasting file.
    store.Close();
    KeyValueStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.Get("k", ""), "v");
}

TEST_F(StoreFiles, FileWithDamagedPagesIsMovedAside) {
    // A real store whose header is intact but whose table pages were overwritten: it opens,
    // so only the check at open catches it before a read would.
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        store.Batch([&] {
            // 400 values of 200 bytes make at least 80,000 bytes, so the table is spread over many
            // pages and the overwritten one belongs to the store's data.
            for (int i = 0; i < 400; ++i) store.Set("key" + std::to_string(i), std::string(200, 'v'));
        });
    }
    {
        // Opening for both input and output keeps the existing content; output alone would
        // truncate the file and test something else.
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        // With pages of 4096 bytes, page 1 covers offsets 0 to 4095 and is left alone. The write
        // covers offsets 4096 to 7095.
        file.seekp(4096);  // page 2, header included
        file << std::string(3000, '\x7f');
    }
    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_FALSE(store.MovedAsidePath().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(store.Has("key1"));
    EXPECT_TRUE(store.Set("k", 1));
}

TEST_F(StoreFiles, StoreThatCannotBeWrittenIsNeverMovedAsideAndItsValuesAreRead) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        ASSERT_TRUE(store.Set("PlayerInfo", R"({"Level":7})"));
    }
    const auto sizeBefore = fs::file_size(path);
    // None of these faults says anything about the stored content. Treating them as damage would
    // put a good save out of reach, so the file has to stay where it is and remain readable.
    for (auto fault : {KeyValueStore::OpenFault::DiskIo, KeyValueStore::OpenFault::DiskFull, KeyValueStore::OpenFault::ReadOnly}) {
        SCOPED_TRACE(int(fault));
        // The fault is a static setting shared by all stores, so it is put back to None right
        // after Open; otherwise the store opened at the end would meet it too.
        KeyValueStore::InjectOpenFault = fault;
        LogCapture log;
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        KeyValueStore::InjectOpenFault = KeyValueStore::OpenFault::None;
        EXPECT_FALSE(store.Persistent());
        EXPECT_NE(store.Problem().find("nothing new will be kept"), std::string::npos) << store.Problem();
        EXPECT_TRUE(log.Contains("cannot be written"));
        EXPECT_TRUE(store.MovedAsidePath().empty());
        EXPECT_EQ(FilesStartingWith("save.db.damaged"), 0);
        EXPECT_EQ(store.Get("PlayerInfo", ""), R"({"Level":7})");
        // Returns true although nothing reaches the disk. Callers that need to know whether a
        // value will last have to check Persistent.
        EXPECT_TRUE(store.Set("PlayerInfo", R"({"Level":8})"));  // kept in memory only
    }
    // The unchanged size, and Level still being 7 on the next start, show that the in-memory
    // writes never touched the file.
    EXPECT_EQ(fs::file_size(path), sizeBefore);
    KeyValueStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_TRUE(again.Persistent());
    EXPECT_EQ(again.Get("PlayerInfo", ""), R"({"Level":7})");
}

TEST_F(StoreFiles, FullDiskKeepsTheLastGoodSaveAndCountsTheFailedWrites) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        ASSERT_TRUE(store.Batch([&] {
            store.Set("PlayerInfo", "good");
            store.Set("GameData", "good");
        }));
        // Makes SQLite report a full disk without filling one. The 64 KiB value below needs at
        // least 16 pages of 4096 bytes, well over this limit.
        store.SetMaxPageCount(4);
        LogCapture log;
        EXPECT_FALSE(store.Batch([&] {
            store.Set("PlayerInfo", std::string(64 * 1024, 'x'));
            // Small enough to fit by itself, but it belongs to the failed batch, so it must not
            // replace the old value. Otherwise the two keys would come from different saves.
            store.Set("GameData", "newer");
        }));
        EXPECT_GE(store.FailedWrites(), 1);
        EXPECT_TRUE(log.Contains("database or disk is full"));
        EXPECT_EQ(store.Get("PlayerInfo", ""), "good");
        EXPECT_EQ(store.Get("GameData", ""), "good");
    }
    KeyValueStore again;
    ASSERT_TRUE(again.Open(path));
    // The count belongs to the store object and is not saved, so a new one starts at zero.
    EXPECT_EQ(again.FailedWrites(), 0);
    EXPECT_EQ(again.Get("PlayerInfo", ""), "good");
}

TEST_F(StoreFiles, EmptyFileOrMissingTableIsReportedAndStartsFresh) {
    {
        // Opening the stream creates a file of 0 bytes. SQLite accepts that as a new, empty
        // database, so the store has to notice the loss itself to be able to report it.
        std::ofstream empty(path, std::ios::binary);
    }
    {
        LogCapture log;
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(log.Contains("the file is empty (0 bytes)"));
        EXPECT_TRUE(store.Persistent());
        EXPECT_TRUE(store.Set("k", "v"));
    }
    {
        // A database whose table was dropped: another program's file, or a damaged tool run.
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Done through SQLite directly. The file stays a valid database that holds another table,
        // which separates a missing table from damaged pages.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE other(x); DROP TABLE kv", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_TRUE(log.Contains("its table is missing"));
    // A sound database is not moved aside; the store starts fresh inside the same file, and the
    // old key is gone with its table.
    EXPECT_TRUE(store.MovedAsidePath().empty());
    EXPECT_FALSE(store.Has("k"));
}
