/*
 * Joins the C++ program to the JavaScript of its page. ReadPageOptions() copies the URL query out
 * of the browser, has ParsePageQuery() turn it into options, then adds the window size. Parsing
 * starts from the defaults in PageOptions and goes on after a bad value, leaving the caller to
 * check the error text before using the result. In the other direction, thin wrappers pass text to
 * functions on Module, which the page must have defined before they are called.
 */
#include "app/WebPage.h"

#include <emscripten.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace app {
namespace {

// clang-format off
EM_JS(char*, PageQuery, (), {
    return stringToNewUTF8(window.location.search.slice(1));
});
// The floor of 16 keeps the size usable when the window reports 0.
EM_JS(int, PageCssWidth, (), { return Math.max(16, Math.round(window.innerWidth)); });
EM_JS(int, PageCssHeight, (), { return Math.max(16, Math.round(window.innerHeight)); });
EM_JS(void, PagePersist, (), { Module.venomPersist(); });
// UTF8ToString makes a JavaScript copy, so the C++ text need only live until this call returns.
EM_JS(void, PageSetReport, (const char* json), { Module.venomSetReport(UTF8ToString(json)); });
EM_JS(void, PageSetError, (const char* message), { Module.venomSetError(UTF8ToString(message)); });
EM_JS(void, PageSetMark, (const char* name), { Module.venomMark(UTF8ToString(name)); });
// clang-format on

std::string Decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') out += ' ';
        else if (text[i] == '%' && i + 2 < text.size()) {
            // "%41" gives the byte 0x41, 'A'; a UTF-8 character of several bytes is rebuilt one
            // escape at a time. A '%' with fewer than two characters after it is kept as it
            // stands, so "50%" is unchanged.
            out += char(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else out += text[i];
    }
    return out;
}

// Accepts the text only if the number runs to its end and lies in range; otherwise out is left
// alone. "12x" stops at the 'x' and fails. A number too big for long long is clamped by strtoll to
// the largest value, which is above the limits used below and so is refused too.
bool ParseInt(const std::string& text, long long low, long long high, long long& out) {
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < low || v > high) return false;
    out = v;
    return true;
}

// Compares contents exactly, case included: "High" does not match "high".
bool OneOf(const std::string& text, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (text == n) return true;
    return false;
}

}  // namespace

PageOptions ParsePageQuery(const std::string& query) {
    PageOptions o;
    std::istringstream in(query);
    std::string pair;
    auto refuse = [&](const std::string& name, const std::string& value, const char* takes) {
        // Keeps the first bad value only. For "level=0" the text is "?level=0: expected a map
        // number, 1 or more".
        if (o.error.empty()) o.error = "?" + name + "=" + value + ": " + takes;
    };
    while (std::getline(in, pair, '&')) {
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        // Splits before decoding, so an escaped '&' or '=' inside a value does not cut it. A name
        // without '=' gets an empty value, which the known parameters refuse.
        std::string name = Decode(pair.substr(0, eq)), value = eq == std::string::npos ? "" : Decode(pair.substr(eq + 1));
        long long n = 0;
        if (name == "autoplay") {
            if (ParseInt(value, 1, 100000, n)) o.autoplayLevels = int(n);
            else refuse(name, value, "expected the number of levels the bot plays, 1 to 100000");
        } else if (name == "seed") {
            if (ParseInt(value, 0, (1LL << 62), n)) o.seed = uint64_t(n);
            else refuse(name, value, "expected a whole number");
        } else if (name == "level") {
            if (ParseInt(value, 1, 100000, n)) o.level = int(n);
            else refuse(name, value, "expected a map number, 1 or more");
        } else if (name == "quality") {
            if (OneOf(value, {"auto", "low", "high"})) o.quality = value;
            else refuse(name, value, "expected auto, low or high");
        } else if (name == "ads") {
            if (OneOf(value, {"ready", "never", "fail"})) {
                o.ads = value;
                // Assigned along with the mode, so in "ads=ready&ads=never" the later one wins and
                // offers are declined.
                o.acceptOffers = value == "ready";
            } else refuse(name, value, "expected ready, never or fail");
        } else if (name == "gates") {
            if (OneOf(value, {"best", "worst", "random"})) o.gates = value;
            else refuse(name, value, "expected best, worst or random");
        } else if (name == "buy") {
            if (OneOf(value, {"none", "cheapest", "balanced"})) o.buy = value;
            else refuse(name, value, "expected none, cheapest or balanced");
        }
        // Other parameters belong to the page (its tests add some); the game ignores them.
    }
    return o;
}

PageOptions ReadPageOptions() {
    char* query = PageQuery();
    PageOptions o = ParsePageQuery(query ? query : "");
    // stringToNewUTF8 allocates the text on the C heap and leaves it to the caller to free.
    std::free(query);
    o.cssWidth = PageCssWidth();
    o.cssHeight = PageCssHeight();
    return o;
}

void PersistSaveFolder() { PagePersist(); }
void PageReport(const std::string& json) { PageSetReport(json.c_str()); }
void PageError(const std::string& message) { PageSetError(message.c_str()); }
void PageMark(const char* name) { PageSetMark(name); }

// The frame function runs after main has returned, so whatever it uses must outlive main's locals.
void RunPageFrames(void (*frame)()) {
    // 0: at the display's rate (requestAnimationFrame); no simulated infinite loop, so main
    // returns and the program stays alive.
    emscripten_set_main_loop(frame, 0, 0);
}

}  // namespace app
