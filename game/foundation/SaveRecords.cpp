/*
 * Turns save records into JSON text and back, repairing bad fields one at a time instead of
 * rejecting the whole save. Each record's Visit passes its field names and members to a visitor:
 * Writer builds a JSON object from them, and Filler looks each name up and hands the value to the
 * FillField overload for the member's type. Filling starts from InitDefault, so an overload that
 * returns early leaves the default in place. FillFromText first parses the text and, if that
 * fails, marks the numbers JSON cannot hold and parses again. RepairRanges is a separate pass for
 * a caller to run after filling, since filling checks types and not game ranges. Both passes
 * append to the same kind of problems list, which may be null.
 */
#include "game/foundation/SaveRecords.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace game {

namespace {

using nlohmann::json;

// What a number JSON cannot hold is written as in a record's text ("1e999", "NaN",
// "-Infinity") becomes this prefix and the token, as a JSON text, so that the field it
// stands for is repaired alone (FillField) instead of the whole text being unreadable.
constexpr std::string_view NonFinitePrefix = "\x1bnon-finite ";

// Follows the JSON number grammar by hand, because strtod alone would also accept forms such as
// hexadecimal. "-0.5e+3" passes; "1." fails for want of a digit after the point.
bool IsJsonNumber(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    if (i >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    // A leading zero must stand alone: for "01" the scan stops after the 0, and the final length
    // check rejects it.
    if (t[i] == '0') ++i;
    else while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (i >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i]))) return false;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (i >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i]))) return false;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    }
    // Anything left over means the token was not one number, as with "1-2".
    return i == t.size();
}

// Drops at most one sign, so "-Infinity" and "+inf" match the word list while "--inf" does not.
std::string UnsignedLower(std::string_view t) {
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
    std::string lower(t);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}
bool IsNaNWord(std::string_view t) { return UnsignedLower(t) == "nan"; }
bool IsNonFiniteWord(std::string_view t) {
    const std::string lower = UnsignedLower(t);
    return lower == "nan" || lower == "inf" || lower == "infinity";
}

// The text with every number too large for a double and every NaN or infinity outside the
// texts replaced as above; false when there was none.
bool MarkNonFinite(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size() + 16);
    bool changed = false, inText = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Inside a quoted text everything is copied unchanged, so a name or value containing "NaN"
        // is never marked.
        if (inText) {
            out += c;
            // The character after a backslash is copied with it; otherwise the quote in \" would
            // end the text early and the rest would be scanned as tokens.
            if (c == '\\' && i + 1 < text.size()) out += text[++i];
            else if (c == '"') inText = false;
            ++i;
            continue;
        }
        if (c == '"') {
            inText = true;
            out += c;
            ++i;
            continue;
        }
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '+')) {
            out += c;
            ++i;
            continue;
        }
        size_t end = i;
        // Signs and points belong to the run, so "1e+999" is examined as one token and not cut at
        // the plus.
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                     text[end] == '-' || text[end] == '+'))
            ++end;
        std::string token(text.substr(i, end - i));
        bool mark = IsNonFiniteWord(token);
        // strtod returns an infinity on overflow, so 1e999 is marked. A number too small, such as
        // 1e-999, comes back finite and stays as written.
        if (!mark && IsJsonNumber(token)) mark = !std::isfinite(std::strtod(token.c_str(), nullptr));
        if (mark) {
            out += "\"\\u001bnon-finite ";  // NonFinitePrefix, escaped as JSON wants it
            out += token;
            out += '"';
            changed = true;
        } else {
            out += token;
        }
        i = end;
    }
    return changed;
}


// Chooses the record overloads of Write and FillField. A type that satisfies it must also have
// InitDefault and a Visit template, which those overloads call.
template <typename T>
concept Record = std::is_base_of_v<BaseSaveInfo, T>;

template <typename T> struct IsVector : std::false_type {};
template <typename T> struct IsVector<std::vector<T>> : std::true_type {};

// ---- writing ------------------------------------------------------------------------------

json Write(bool v) { return v; }
json Write(int v) { return v; }
json Write(int64_t v) { return v; }
json Write(float v) { return v; }
json Write(const std::map<std::string, int>& v) { return json(v); }
json Write(const std::string& v) { return json(v); }
// Declared ahead of the list overload, whose call for record elements must already find it by
// ordinary lookup; argument-dependent lookup does not reach into the unnamed namespace.
template <Record T> json Write(const T& record);
template <typename T> json Write(const std::vector<T>& list) {
    json out = json::array();
    // The cast turns the proxy elements of std::vector<bool> into plain bools, so that the bool
    // overload is chosen.
    for (const auto& e : list) out.push_back(Write(static_cast<T>(e)));
    return out;
}
template <typename T, size_t N> json Write(const std::array<T, N>& list) {
    json out = json::array();
    for (const T& e : list) out.push_back(Write(e));
    return out;
}

// The visitor for saving. It uses the same Visit as Filler, so a field is written and read under
// one name; renaming it there makes existing saves read as if the field were missing.
struct Writer {
    json& out;
    template <typename F> void operator()(const char* name, const F& field) { out[name] = Write(field); }
};

template <Record T> json Write(const T& record) {
    json out = json::object();
    Writer w{out};
    // Visit is not const because filling uses it too. The cast relies on Visit doing nothing but
    // pass fields on, and Writer takes them by const reference.
    const_cast<T&>(record).Visit(w);
    return out;
}

// ---- filling ------------------------------------------------------------------------------

struct FillContext {
    std::vector<std::string>* problems;
    // Only records the message. The caller must leave the target untouched for "kept the default"
    // to be true.
    void Report(const std::string& path, const char* expected) const {
        if (problems) problems->push_back(path + ": expected " + expected + "; kept the default");
    }
    void Repaired(const std::string& path, const std::string& was, const std::string& now) const {
        if (problems) problems->push_back(path + ": " + was + " is out of range; brought to " + now);
    }
};

// Declared here because the nested-record and record-list overloads below call it, while it in
// turn reaches them through Filler.
template <Record T> void FillRecord(T& target, const json& source, const std::string& path, const FillContext& ctx);

// Value fields: a missing field reads as the type's zero (the store supplies it).
template <typename T>
    requires std::is_arithmetic_v<T>
void FillField(T& target, const json* source, const std::string& path, const FillContext& ctx) {
    // Missing and null differ: a missing MaxHandIndex becomes 0, although InitDefault has just set
    // it to 19, while a stored null leaves the 19. The JSON library writes a non-finite float as
    // null, so such a value reads back as its default.
    if (source == nullptr) {
        target = T{};
        return;
    }
    if (source->is_null()) return;
    if (source->is_string() && source->get_ref<const std::string&>().starts_with(NonFinitePrefix)) {
        // A number the text could not hold: a whole number saturates like any too large for
        // its type; NaN and fractions keep the default.
        const std::string token = source->get_ref<const std::string&>().substr(NonFinitePrefix.size());
        const double v = IsNaNWord(token) ? std::nan("") : (token[0] == '-' ? -HUGE_VAL : HUGE_VAL);
        // "-1e999" in an int field gives the smallest int and "1e999" the largest. A bool is
        // excluded although it counts as integral, and falls through to the report below.
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            if (!std::isnan(v)) {
                target = v < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
                return ctx.Repaired(path, token, std::to_string(target));
            }
        }
        if (ctx.problems) ctx.problems->push_back(path + ": " + token + " is not a finite number; kept the default");
        return;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (source->is_boolean()) target = source->get<bool>();
        else ctx.Report(path, "true or false");
    } else if constexpr (std::is_integral_v<T>) {
        // A stored number beyond the field's type is brought to the nearest end of it,
        // never wrapped or cast out of range.
        constexpr auto lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
        // Unsigned must be tested first: is_number_integer is also true for unsigned values, and
        // reading one above the int64_t limit as signed would wrap it. For an int field 5000000000
        // becomes 2147483647.
        if (source->is_number_unsigned()) {
            uint64_t v = source->get<uint64_t>();
            target = v > uint64_t(hi) ? hi : T(v);
            if (v > uint64_t(hi)) ctx.Repaired(path, std::to_string(v), std::to_string(target));
        } else if (source->is_number_integer()) {
            int64_t v = source->get<int64_t>();
            // Clamping is done in 64 bits, before the narrowing cast, so the cast cannot change
            // the value.
            target = T(std::clamp<int64_t>(v, int64_t(lo), int64_t(hi)));
            if (int64_t(target) != v) ctx.Repaired(path, std::to_string(v), std::to_string(target));
        } else if (source->is_number_float()) {
            // Whole numbers too long for 64 bits also arrive here, since the parser stores them as
            // doubles. 3.0 is taken as 3 silently; 2.7 is cut to 2 and reported.
            double v = source->get<double>();
            if (std::isnan(v)) return ctx.Report(path, "an integer");
            // The comparisons include equality because double(hi) for int64_t rounds up to 2^63,
            // which the cast could not represent. NaN has to be gone by now, as it would fail both
            // tests and reach the cast.
            target = v <= double(lo) ? lo : v >= double(hi) ? hi : T(v);
            if (double(target) != v) ctx.Repaired(path, source->dump(), std::to_string(target));
        } else {
            ctx.Report(path, "an integer");
        }
    } else {
        if (!source->is_number()) return ctx.Report(path, "a number");
        double v = source->get<double>();
        // 1e300 is a finite double but does not fit a float. Unlike a whole number it is not
        // brought to the limit; the default stays.
        if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<T>::max()))
            return ctx.Report(path, "a finite number");
        target = T(v);
    }
}

// Texts: a missing one keeps the default (settings added later read as their default).
void FillField(std::string& target, const json* source, const std::string& path, const FillContext& ctx) {
    if (source == nullptr || source->is_null()) return;
    // A marked number is a string only because of the marking, so here it counts as the wrong type
    // and its prefix never ends up in a saved text.
    if (source->is_string() && source->get_ref<const std::string&>().starts_with(NonFinitePrefix)) return ctx.Report(path, "a text");
    if (source->is_string()) target = source->get<std::string>();
    else ctx.Report(path, "a text");
}

void FillField(std::map<std::string, int>& target, const json* source, const std::string& path, const FillContext& ctx) {
    if (source == nullptr || source->is_null()) return;
    if (!source->is_object()) return ctx.Report(path, "an object of counts");
    // Collected aside so that a bad entry drops the whole map: {"a":1,"b":"x"} reports the path of
    // b and leaves the target as it was. An empty stored object does replace the target, unlike an
    // empty list.
    std::map<std::string, int> result;
    for (auto it = source->begin(); it != source->end(); ++it) {
        if (!it.value().is_number_integer()) return ctx.Report(path + "/" + it.key(), "an integer");
        FillField(result[it.key()], &it.value(), path + "/" + it.key(), ctx);  // saturates like any whole number
    }
    target = std::move(result);
}

template <Record T>
void FillField(T& target, const json* source, const std::string& path, const FillContext& ctx) {
    if (source == nullptr || source->is_null()) return;
    if (!source->is_object()) return ctx.Report(path, "an object");
    FillRecord(target, *source, path, ctx);
}

// Lists: an empty stored list keeps the default list.
template <typename T>
void FillField(std::vector<T>& target, const json* source, const std::string& path, const FillContext& ctx) {
    if (source == nullptr || source->is_null()) return;
    if (!source->is_array()) return ctx.Report(path, "a list");
    if (source->empty()) return;
    if constexpr (Record<T>) {
        for (size_t k = 0; k < source->size(); ++k) {
            std::string at = path + "/" + std::to_string(k);
            const json& element = (*source)[k];
            if (!element.is_object()) {
                ctx.Report(at, "an object");
                continue;
            }
            // FillRecord resets the element to its type's defaults first, so anything special a
            // default list gave that element is lost once a stored object covers it. With one
            // default world and three stored, the first is filled in place and two are appended.
            if (k < target.size()) FillRecord(target[k], element, at, ctx);
            else FillRecord(target.emplace_back(), element, at, ctx);
        }
    } else {
        std::vector<T> result;
        for (size_t k = 0; k < source->size(); ++k) {
            // A null or wrongly typed element still takes its place as the type's zero, so later
            // positions do not shift: [1,"x",3] loads as [1,0,3].
            T value{};
            FillField(value, &(*source)[k], path + "/" + std::to_string(k), ctx);
            result.push_back(value);
        }
        target = std::move(result);
    }
}

// Fixed-length arrays take as many stored values as they have room for.
template <typename T, size_t N>
void FillField(std::array<T, N>& target, const json* source, const std::string& path, const FillContext& ctx) {
    if (source == nullptr || source->is_null()) return;
    if (!source->is_array()) return ctx.Report(path, "a list");
    if (source->empty()) return;
    // Places beyond the stored list keep their defaults and surplus stored values are ignored:
    // [4,5] read into {0,0,0} gives {4,5,0}.
    for (size_t k = 0; k < N && k < source->size(); ++k) FillField(target[k], &(*source)[k], path + "/" + std::to_string(k), ctx);
}

// std::vector<bool> hands out proxies; fill through a plain bool.
void FillField(std::vector<bool>& target, const json* source, const std::string& path, const FillContext& ctx) {
    if (source == nullptr || source->is_null()) return;
    if (!source->is_array()) return ctx.Report(path, "a list");
    if (source->empty()) return;
    // The stored list replaces the default whole, length included: four stored flags over nine
    // defaults leave four, so code that indexes these lists must check their size.
    std::vector<bool> result;
    for (size_t k = 0; k < source->size(); ++k) {
        bool value = false;
        FillField(value, &(*source)[k], path + "/" + std::to_string(k), ctx);
        result.push_back(value);
    }
    target = std::move(result);
}

// The visitor for loading. It holds references, so it must not outlive the FillRecord call that
// makes it. Stored names that Visit does not mention are ignored without a report.
struct Filler {
    const json& source;
    const std::string& path;
    const FillContext& ctx;
    template <typename F> void operator()(const char* name, F& field) {
        // A missing name is passed on as a null pointer, leaving each FillField overload to decide
        // between zero and the default. The source must be an object, which the callers check; on
        // anything else find would report every field missing.
        auto it = source.find(name);
        FillField(field, it == source.end() ? nullptr : &*it, path + "/" + name, ctx);
    }
};

template <Record T> void FillRecord(T& target, const json& source, const std::string& path, const FillContext& ctx) {
    // Must come before Visit: the overloads keep a default simply by not writing, so otherwise
    // values from the record's earlier use would survive.
    target.InitDefault();
    Filler f{source, path, ctx};
    target.Visit(f);
}

}  // namespace

template <typename T> json ToJson(const T& record) { return Write(record); }

// Leaves the record fully reset even when the data is not an object, so nothing of its former
// contents remains.
template <typename T> void Fill(T& record, const json& data, std::vector<std::string>* problems) {
    FillContext ctx{problems};
    if (!data.is_object()) {
        record.InitDefault();
        ctx.Report("", "an object");
        return;
    }
    FillRecord(record, data, "", ctx);
}

template <typename T> std::string ToJsonText(const T& record) { return Write(record).dump(); }

// False means the text as a whole was unusable. Single bad fields still give true and show up only
// in problems, so a caller that cares must look at both.
template <typename T> bool FillFromText(T& record, std::string_view text, std::string& error, std::vector<std::string>* problems) {
    // With exceptions turned off, a failed parse yields a discarded value. An overflowing number
    // such as 1e999 fails the parse too, which is why the marked text gets a second try; text that
    // parses at once is never rewritten.
    json data = json::parse(text, nullptr, false);
    if (std::string marked; data.is_discarded() && MarkNonFinite(text, marked)) data = json::parse(marked, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        record.InitDefault();
        error = data.is_discarded() ? "not valid JSON" : "not a JSON object";
        return false;
    }
    Fill(record, data, problems);
    return true;
}

namespace {

// Brings one saved number into [lo, hi], reporting the change.
template <typename T> void Bound(T& value, T lo, T hi, const std::string& path, std::vector<std::string>* problems) {
    // NaN fails both comparisons, and std::clamp would hand it back unchanged, so callers must
    // replace it first. The range must also have lo no greater than hi, as std::clamp requires.
    if (value >= lo && value <= hi) return;
    T was = value;
    value = std::clamp(value, lo, hi);
    if (problems) problems->push_back(path + ": " + std::to_string(was) + " is out of range; brought to " + std::to_string(value));
}

void BoundCount(int& value, const std::string& path, std::vector<std::string>* problems) {
    Bound(value, 0, MaxSavedCount, path, problems);
}

void BoundMoney(float& value, float fallback, const std::string& path, std::vector<std::string>* problems) {
    // Runs before Bound because of NaN. Infinity goes to the fallback as well, instead of becoming
    // the largest float.
    if (!std::isfinite(value)) {
        if (problems) problems->push_back(path + ": not a finite number; brought to " + std::to_string(fallback));
        value = fallback;
    }
    Bound(value, 0.0f, std::numeric_limits<float>::max(), path, problems);
}

void RepairWorld(WorldInfo& w, const std::string& at, std::vector<std::string>* problems) {
    // A fresh record supplies the fallbacks, so unusable Money returns to 100 and Currency to 0,
    // following the struct if its defaults change.
    const WorldInfo defaults;
    BoundMoney(w.Money, defaults.Money, at + "/Money", problems);
    BoundMoney(w.Currency, defaults.Currency, at + "/Currency", problems);
    if (!std::isfinite(w.UnlockProgress)) w.UnlockProgress = 0;
    Bound(w.UnlockProgress, 0.0f, 1.0f, at + "/UnlockProgress", problems);
    // Pairs each upgrade with its saved name so that reports carry the full path, such as
    // "/WorldInfos/0/Speed/Lv". An upgrade added to WorldInfo needs an entry here to be bounded.
    for (auto [name, item] : {std::pair{"Level", &w.Level}, {"Speed", &w.Speed}, {"Income", &w.Income}, {"Range", &w.Range},
                              {"Attack", &w.Attack}, {"Capacity", &w.Capacity}, {"DiamondMachine", &w.DiamondMachine}}) {
        BoundCount(item->Rank, at + "/" + name + "/Rank", problems);
        BoundCount(item->Lv, at + "/" + name + "/Lv", problems);
    }
    // The lower bound of -1 keeps that value as a state of its own; BoundCount would turn it into
    // 0.
    Bound(w.CurrentColorIndex, -1, MaxSavedCount, at + "/CurrentColorIndex", problems);
    BoundCount(w.UnlockColorIndex, at + "/UnlockColorIndex", problems);
    BoundCount(w.UnlockSkinIndex, at + "/UnlockSkinIndex", problems);
    BoundCount(w.CurrentHatIndex, at + "/CurrentHatIndex", problems);
    BoundCount(w.DNAMachineIndex, at + "/DNAMachineIndex", problems);
    BoundCount(w.DNAItemIndex, at + "/DNAItemIndex", problems);
    BoundCount(w.LevelAddition, at + "/LevelAddition", problems);
    BoundCount(w.EndNumIndex, at + "/EndNumIndex", problems);
    BoundCount(w.DiamondNum, at + "/DiamondNum", problems);
    BoundCount(w.diamondMachineInfo.DiamondNum, at + "/diamondMachineInfo/DiamondNum", problems);
    Bound(w.MaxHandIndex, 0, MaxSavedCount, at + "/MaxHandIndex", problems);
    Bound(w.MachineUnlockIndex, -1, MaxSavedCount, at + "/MachineUnlockIndex", problems);
    Bound(w.ShowPanelIndex, -1, MaxSavedCount, at + "/ShowPanelIndex", problems);
    Bound(w.FreeInfo.Index, -1, MaxSavedCount, at + "/FreeInfo/Index", problems);
    BoundCount(w.FreeInfo.LevelCount, at + "/FreeInfo/LevelCount", problems);
    BoundCount(w.FreeInfo.EatAICount, at + "/FreeInfo/EatAICount", problems);
}

}  // namespace

void RepairRanges(PlayerInfo& p, std::vector<std::string>* problems) {
    BoundCount(p.Level, "/Level", problems);
    BoundCount(p.BossIndex, "/BossIndex", problems);
    Bound(p.HighScore, -1, MaxSavedCount, "/HighScore", problems);
    for (auto& [name, count] : p.EvtNum) BoundCount(count, "/EvtNum/" + name, problems);
    // CurrentWorldId counts from 1, so with two worlds a saved 7 becomes 2. The inner max keeps
    // the range valid when the list is empty, and the id is then 1 with no world behind it.
    Bound(p.CurrentWorldId, 1, std::max(1, int(p.WorldInfos.size())), "/CurrentWorldId", problems);
    for (size_t k = 0; k < p.WorldInfos.size(); ++k) RepairWorld(p.WorldInfos[k], "/WorldInfos/" + std::to_string(k), problems);
}

void RepairRanges(GameData& g, std::vector<std::string>* problems) {
    // Stopping at half the int range, 1073741823, leaves room to add seconds to the clock before
    // it could overflow.
    Bound(g.GameTime, 0, std::numeric_limits<int>::max() / 2, "/GameTime", problems);
    // -1 stands for never seen, and 366 is the last day of a leap year when days count from 1.
    Bound(g.Day, -1, 366, "/Day", problems);
}

// The templates are defined in this source file, so other files can link only against the types
// instantiated here. A new record type needs its own line in the list below.
#define VENOM_SAVE_RECORD(T)                                                                                   \
    template json ToJson<T>(const T&);                                                                         \
    template void Fill<T>(T&, const json&, std::vector<std::string>*);                                         \
    template std::string ToJsonText<T>(const T&);                                                              \
    template bool FillFromText<T>(T&, std::string_view, std::string&, std::vector<std::string>*);
VENOM_SAVE_RECORD(PlayerInfo)
VENOM_SAVE_RECORD(GameData)
VENOM_SAVE_RECORD(WorldInfo)
VENOM_SAVE_RECORD(FreeInfo)
VENOM_SAVE_RECORD(AIMapInfo)
VENOM_SAVE_RECORD(BaseItemInfo)
VENOM_SAVE_RECORD(DiamondMachineInfo)
#undef VENOM_SAVE_RECORD

}  // namespace game
