/*
 * Checks that a window placement survives a save and load, and that files which are missing,
 * malformed or out of range are refused with an error naming the file, leaving the placement as it
 * was.
 */
#include "engine/window/Window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace engine;

namespace {

std::string TempFile(const char* name, const char* text) {
    std::string path = ::testing::TempDir() + name;
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // path is returned. Null text removes any leftover file instead, for the missing-file case.
    if (text) std::ofstream(path) << text;
    else std::remove(path.c_str());
    return path;
}

TEST(WindowPlacement, SavesAndLoadsAndRejectsBadFiles) {
    WindowPlacement saved{100, 50, 600, 1000, true};
    std::string path = TempFile("window-good.cfg", nullptr);
    std::string error;
    ASSERT_TRUE(saved.Save(path, &error)) << error;
    WindowPlacement loaded;
    ASSERT_TRUE(loaded.Load(path, &error)) << error;
    EXPECT_EQ(loaded.x, 100);
    EXPECT_EQ(loaded.height, 1000);
    EXPECT_TRUE(loaded.fullscreen);

    struct Case {
        const char* file;
        const char* text;
        const char* error;
    } cases[] = {
        {"window-missing.cfg", nullptr, "cannot be read"},
        {"window-words.cfg", "left top wide tall", ":1: expected"},
        {"window-tiny.cfg", "0 0 10 10 0", "out of range"},
    };
    for (const Case& c : cases) {
        std::string bad = TempFile(c.file, c.text);
        // A fresh placement for each case, so the width of 540 below is the default.
        WindowPlacement p;
        error.clear();
        EXPECT_FALSE(p.Load(bad, &error)) << c.file;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find(c.file), std::string::npos) << "names the file: " << error;
        EXPECT_EQ(p.width, 540) << "a bad file leaves the placement alone";
    }
}

}  // namespace
