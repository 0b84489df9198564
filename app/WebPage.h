// The page around the browser build: its URL's options, its folders, the write-through of
// the save folder to IndexedDB, the messages it shows, and the browser's frame callback.
// Only app/WebMain.cpp uses this; the game itself does not know it runs in a page.
#pragma once

#include <cstdint>
#include <string>

namespace app {

inline constexpr const char* SaveFolder = "/save";            // kept in IndexedDB (web/pre.js)
inline constexpr const char* ContentFolder = "/content";      // packaged with the page
inline constexpr const char* ShippedFolder = "/StreamingAssets";

struct PageOptions {
    int autoplayLevels = 0;  // ?autoplay=N: the bot plays N run levels
    uint64_t seed = 1;       // ?seed=S
    int level = -1;          // ?level=N (1-based map)
    std::string quality;     // ?quality=auto|low|high ("" = the saved setting)
    std::string ads = "ready";  // ?ads=ready|never|fail
    bool acceptOffers = false;  // ?ads=ready given: the bot watches the offered videos
    std::string buy = "balanced";  // ?buy=none|cheapest|balanced
    std::string gates = "best";    // ?gates=best|worst|random
    int cssWidth = 540, cssHeight = 960;  // the page's size in CSS pixels
    std::string error;  // a bad value, naming the parameter and what it takes
};

// Reads the page's URL query ("?autoplay=3&seed=5") and size.
PageOptions ReadPageOptions();
// Parses a query string without its "?"; for ReadPageOptions and the tests.
PageOptions ParsePageQuery(const std::string& query);

// Starts writing the save folder through to IndexedDB (asynchronous; a write asked for
// while one runs follows it).
void PersistSaveFolder();
// The bot's report (JSON text) and a fatal message, shown by the page and kept for its tests.
void PageReport(const std::string& json);
void PageError(const std::string& message);
// Notes the time (performance.now()) of a first event of the page ("firstFrame", ...); once each.
void PageMark(const char* name);

// Hands the frame function to the browser, which calls it once per display frame; returns
// at once (the program lives on after main).
void RunPageFrames(void (*frame)());

}  // namespace app
