/*
 * Writes numbered lines through a RotatingFile in a temporary folder, then checks which lines
 * ended up in which file. When the current file is full it becomes ".1", older ones move up a
 * number, and those past the limit are dropped.
 */
#include "engine/core/RotatingFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using engine::RotatingFile;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(RotatingFile, RotatesAtTheSizeAndKeepsOnlySoManyOlderFiles) {
    fs::path dir = fs::temp_directory_path() / ("venom_rotate_" + std::to_string(::getpid()));
    // The process id keeps parallel runs apart, and this clears leftovers from a run that had the
    // same id.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "venom.log").string();
    {
        RotatingFile file;
        ASSERT_TRUE(file.Open(path, 100, 2));
        for (int i = 0; i < 40; ++i) ASSERT_TRUE(file.Write("line " + std::to_string(100 + i) + " of the log\n"));
    }
    // 40 lines of 20 bytes, 5 to a file: the last 15 are kept, in order.
    EXPECT_TRUE(fs::exists(path + ".1"));
    EXPECT_TRUE(fs::exists(path + ".2"));
    EXPECT_FALSE(fs::exists(path + ".3"));
    for (const std::string& p : {path, path + ".1", path + ".2"}) EXPECT_LE(fs::file_size(p), 100u) << p;
    EXPECT_EQ(ReadAll(path).substr(0, 9), "line 135 ");
    EXPECT_EQ(ReadAll(path + ".2").substr(0, 9), "line 125 ");
    // A file already full when opened is rotated first.
    {
        std::ofstream full(path, std::ios::trunc);
        full << std::string(100, 'x');
    }
    RotatingFile again;
    // The inner block has closed the stream, so all 100 bytes are on disk when Open looks at the
    // size.
    ASSERT_TRUE(again.Open(path, 100, 2));
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(fs::file_size(path + ".1"), 100u);
    fs::remove_all(dir);
}

}  // namespace
