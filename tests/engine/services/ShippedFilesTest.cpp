/*
 * Checks asynchronous reading of files from a folder given to the service. Read returns a shared
 * request at once, a later world tick completes it, and the result is then found in the request
 * and passed to an optional callback. The tests build a small folder on disk and cover the
 * accepted path forms, the kinds of failure and reads started from inside a callback.
 */
#include "engine/services/ShippedFiles.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float Frame = 0.02f;

// A shipped-files folder with one binary file, an empty file and a subfolder.
struct ShippedFolder {
    // The process id keeps runs at the same time apart. The path is set before the constructor
    // body uses it.
    fs::path root = fs::temp_directory_path() / ("venom-shipped-" + std::to_string(::getpid()));
    std::vector<uint8_t> bytes;

    ShippedFolder() {
        fs::remove_all(root);
        // Also creates the root. It has to come before the streams below, because opening a file
        // for writing does not create its parent folder.
        fs::create_directories(root / "Data");
        // The low byte of i * 7 repeats after 256 steps, and the XOR with the block number makes
        // neighbouring blocks differ: indexes 0, 256 and 512 hold 0, 1 and 2. A block that was
        // lost or read twice would therefore show in the comparison.
        for (int i = 0; i < 70000; ++i) bytes.push_back(uint8_t((i * 7) ^ (i >> 8)));  // zeros included
        // Binary mode keeps the bytes unchanged, and the temporary stream is closed at the end of
        // the statement, so the whole file is there before a test reads it.
        std::ofstream(root / "Data" / "Config.bin", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::ofstream(root / "empty.txt");
    }
    ~ShippedFolder() {
        // Errors go into ec because a destructor must not throw.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

}  // namespace

TEST(ShippedFiles, APresentFileArrivesWholeOnALaterFrame) {
    ShippedFolder folder;
    World world;
    ShippedFiles& files = world.AddSystem<ShippedFiles>(folder.root.string());
    int callbacks = 0;
    auto relative = files.Read("Data/Config.bin", [&](const ShippedFileRequest& r) {
        ++callbacks;
        EXPECT_TRUE(r.Succeeded());
    });
    // Absolute paths and file URLs are accepted next to paths relative to the root; the callback
    // is optional.
    auto absolute = files.Read((folder.root / "Data" / "Config.bin").string());
    auto url = files.Read("file://" + (folder.root / "Data" / "Config.bin").string());
    auto empty = files.Read("empty.txt");
    EXPECT_FALSE(relative->IsDone()) << "like a web request, never done at once";
    world.Tick(Frame);
    for (const auto& request : {relative, absolute, url}) {
        ASSERT_TRUE(request->Succeeded()) << request->Error();
        EXPECT_EQ(folder.bytes, request->Bytes());
        EXPECT_TRUE(request->Error().empty());
    }
    EXPECT_EQ(1, callbacks);
    // An empty file is a success with no bytes, so callers have to test Succeeded rather than
    // whether Bytes is empty.
    EXPECT_TRUE(empty->Succeeded());
    EXPECT_TRUE(empty->Bytes().empty());
    EXPECT_EQ(0, files.InFlight());
    // A further tick shows that a completed request is not delivered again.
    world.Tick(Frame);
    EXPECT_EQ(1, callbacks);
}

TEST(ShippedFiles, FailuresNameThePathAndCarryNoBytes) {
    ShippedFolder folder;
    World world;
    ShippedFiles& files = world.AddSystem<ShippedFiles>(folder.root.string());
    // The error text is matched only in part, since the full message also contains the resolved
    // path.
    struct Case {
        std::string path;
        FileReadResult result;
        std::string errorPart;
    };
    const std::vector<Case> cases = {
        {"Data/Missing.bin", FileReadResult::NotFound, "no such file"},
        {"Data", FileReadResult::IsDirectory, "directory"},
        {(folder.root / "nowhere" / "x.bin").string(), FileReadResult::NotFound, "no such file"},
        {"", FileReadResult::IsDirectory, "directory"},  // the folder itself
        {"/dev/null", FileReadResult::Unreadable, "not a regular file"},
        {"/proc/self/status", FileReadResult::ShortRead, "changed"},  // its size reads as 0
    };
    std::vector<ShippedFileRequestPtr> requests;
    // Kept in the same order as the cases, so one index pairs a request with its expectation
    // below.
    for (const Case& c : cases) requests.push_back(files.Read(c.path));
    files.Read("Data/Missing.bin");  // dropped by its caller: still completes harmlessly
    world.Tick(Frame);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ShippedFileRequest& r = *requests[i];
        EXPECT_TRUE(r.IsDone()) << cases[i].path;
        EXPECT_FALSE(r.Succeeded()) << cases[i].path;
        EXPECT_EQ(cases[i].result, r.Result()) << cases[i].path;
        // The message names the path actually tried, after resolving against the root, not just
        // the text the caller passed.
        EXPECT_NE(std::string::npos, r.Error().find(r.ResolvedPath())) << r.Error();
        EXPECT_NE(std::string::npos, r.Error().find(cases[i].errorPart)) << r.Error();
        EXPECT_TRUE(r.Bytes().empty());
    }
}

TEST(ShippedFiles, AReadStartedByACallbackCompletesOnTheNextFrame) {
    ShippedFolder folder;
    World world;
    ShippedFiles& files = world.AddSystem<ShippedFiles>(folder.root.string());
    ShippedFileRequestPtr second;
    // Starts a new read while the service is delivering results. It has to wait for the next tick,
    // so a callback that keeps asking for files cannot hold up a single frame forever.
    files.Read("empty.txt", [&](const ShippedFileRequest&) { second = files.Read("Data/Config.bin"); });
    world.Tick(Frame);
    // Set only by the callback, so this also proves that the callback ran before the pointer is
    // used.
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->IsDone());
    world.Tick(Frame);
    EXPECT_TRUE(second->Succeeded());
}
