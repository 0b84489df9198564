// The one place that knows the protobuf classes of the configuration file. It copies between
// them and the plain records through the descriptors and reflection, walking each record's
// generated Fields list, so no column is named here; the schema (ConfigTables) and its limits
// come from the same descriptors.
#include "game/foundation/GameConfigurations.h"

#include "GameConfigurations.pb.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

namespace game {

namespace pb = venom::config;
using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// ---- the schema ---------------------------------------------------------------------------

namespace {

// Any type other than int32 and float is reported as Text, so columns should stay within int32,
// float and string, the types that FromField and ToField can carry.
ConfigColumn::Kind KindOf(const FieldDescriptor& f) {
    using K = ConfigColumn::Kind;
    switch (f.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: return f.is_repeated() ? K::IntList : K::Int;
    case FieldDescriptor::CPPTYPE_FLOAT: return f.is_repeated() ? K::FloatList : K::Float;
    default: return K::Text;
    }
}

// A descriptor lists its fields in declaration order, which need not be number order, hence the
// sort.
std::vector<const FieldDescriptor*> FieldsByNumber(const Descriptor& d) {
    std::vector<const FieldDescriptor*> fields;
    for (int i = 0; i < d.field_count(); ++i) fields.push_back(d.field(i));
    std::sort(fields.begin(), fields.end(), [](auto* a, auto* b) { return a->number() < b->number(); });
    return fields;
}

// Every field of GameConfigurations must be a message field, because message_type() is null for a
// scalar. Column order matters as well: RowChecker steps through Columns by position while
// Record::Fields visits the members, so both have to run in the same order.
std::vector<ConfigTable> BuildSchema() {
    std::vector<ConfigTable> tables;
    for (const FieldDescriptor* t : FieldsByNumber(*pb::GameConfigurations::descriptor())) {
        ConfigTable& table = tables.emplace_back();
        table.Record = t->message_type()->name();
        table.Field = t->name();
        table.Number = t->number();
        table.Rows = t->options().GetExtension(pb::rows);
        table.Dense = t->options().GetExtension(pb::dense);
        for (const FieldDescriptor* f : FieldsByNumber(*t->message_type())) {
            ConfigColumn& c = table.Columns.emplace_back();
            c.Name = f->name();
            c.Number = f->number();
            c.Type = KindOf(*f);
            // GetExtension returns a default for an unset option, so these flags are what tells a
            // limit of 0 from no limit.
            c.HasMin = f->options().HasExtension(pb::min);
            c.HasMax = f->options().HasExtension(pb::max);
            c.Min = f->options().GetExtension(pb::min);
            c.Max = f->options().GetExtension(pb::max);
        }
    }
    return tables;
}

}  // namespace

// Built on the first call and unchanged afterwards, so references to it and the pointers from
// FindConfigTable stay valid while the program runs.
const std::vector<ConfigTable>& ConfigTables() {
    static const std::vector<ConfigTable> tables = BuildSchema();
    return tables;
}

const ConfigTable* FindConfigTable(std::string_view record) {
    for (const ConfigTable& t : ConfigTables())
        if (t.Record == record) return &t;
    return nullptr;
}

std::string CheckConfigNumber(const ConfigColumn& column, double value) {
    // This test comes first because NaN compares false with both limits and would otherwise pass
    // as in range.
    if (!std::isfinite(value)) return fmt::format("{} is not a finite number", value);
    if ((column.HasMin && value < column.Min) || (column.HasMax && value > column.Max))
        return fmt::format("{} is outside {} to {}", value, column.HasMin ? fmt::format("{}", column.Min) : "-inf",
                           column.HasMax ? fmt::format("{}", column.Max) : "inf");
    return "";
}

// ---- plain records <-> messages -----------------------------------------------------------

namespace {

// Declared ahead because the two directions are recursive: the record-list overloads below call
// these, and these call FromField or ToField for each member.
template <typename Record> void FromMessage(const Message& m, Record& r);
template <typename Record> void ToMessage(const Record& r, Message& m);

// The member's C++ type picks the overload and with it the reflection getter. The getter must
// match the field's declared type, since protobuf treats a mismatch as a fatal error. A field
// absent from the message reads as its default.
void FromField(const Message& m, const FieldDescriptor* f, int& v) { v = m.GetReflection()->GetInt32(m, f); }
void FromField(const Message& m, const FieldDescriptor* f, float& v) { v = m.GetReflection()->GetFloat(m, f); }
void FromField(const Message& m, const FieldDescriptor* f, std::string& v) { v = m.GetReflection()->GetString(m, f); }
void FromField(const Message& m, const FieldDescriptor* f, std::vector<int>& v) {
    const Reflection* r = m.GetReflection();
    v.resize(size_t(r->FieldSize(m, f)));
    for (size_t i = 0; i < v.size(); ++i) v[i] = r->GetRepeatedInt32(m, f, int(i));
}
void FromField(const Message& m, const FieldDescriptor* f, std::vector<float>& v) {
    const Reflection* r = m.GetReflection();
    v.resize(size_t(r->FieldSize(m, f)));
    for (size_t i = 0; i < v.size(); ++i) v[i] = r->GetRepeatedFloat(m, f, int(i));
}
// The plain overloads win for vector<int> and vector<float>, so this template serves the lists of
// nested records: the tables themselves.
template <typename Record>
void FromField(const Message& m, const FieldDescriptor* f, std::vector<Record>& v) {
    const Reflection* r = m.GetReflection();
    v.resize(size_t(r->FieldSize(m, f)));
    for (size_t i = 0; i < v.size(); ++i) FromMessage(r->GetRepeatedMessage(m, f, int(i)), v[i]);
}

void ToField(int v, Message& m, const FieldDescriptor* f) { m.GetReflection()->SetInt32(&m, f, v); }
void ToField(float v, Message& m, const FieldDescriptor* f) { m.GetReflection()->SetFloat(&m, f, v); }
void ToField(const std::string& v, Message& m, const FieldDescriptor* f) { m.GetReflection()->SetString(&m, f, v); }
// The list overloads append to the field, so the message must start out empty;
// SerializeGameConfigurations passes a new one.
void ToField(const std::vector<int>& v, Message& m, const FieldDescriptor* f) {
    for (int x : v) m.GetReflection()->AddInt32(&m, f, x);
}
void ToField(const std::vector<float>& v, Message& m, const FieldDescriptor* f) {
    for (float x : v) m.GetReflection()->AddFloat(&m, f, x);
}
template <typename Record>
void ToField(const std::vector<Record>& v, Message& m, const FieldDescriptor* f) {
    // AddMessage returns a row owned by m, which is filled in place.
    for (const Record& x : v) ToMessage(x, *m.GetReflection()->AddMessage(&m, f));
}

// The field number is the only link between a record member and its protobuf field.
// FindFieldByNumber returns null for an unknown number, so the Fields lists and the descriptors
// must come from the same schema.
template <typename Record> void FromMessage(const Message& m, Record& r) {
    const Descriptor* d = m.GetDescriptor();
    Record::Fields(r, [&](int number, auto& member) { FromField(m, d->FindFieldByNumber(number), member); });
}
template <typename Record> void ToMessage(const Record& r, Message& m) {
    const Descriptor* d = m.GetDescriptor();
    Record::Fields(r, [&](int number, const auto& member) { ToField(member, m, d->FindFieldByNumber(number)); });
}

// ---- the checksum -------------------------------------------------------------------------

// Field 15, wire type 5 (fixed32): one tag byte, then the CRC-32 little-endian.
constexpr char ChecksumTag = char((15 << 3) | 5);
// One tag byte plus four CRC bytes. The tag is 15 * 8 + 5 = 125, below 128, so it fits in a single
// varint byte.
constexpr size_t ChecksumSize = 5;

// The first crc32 call only fetches the starting value; each piece then continues from the
// previous result, so 3 GiB goes through as three pieces of 1 GiB with the same outcome as one
// pass. Empty input gives 0.
uint32_t Crc32(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt; feed large inputs in pieces.
    while (!bytes.empty()) {
        uInt piece = uInt(std::min<size_t>(bytes.size(), 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), piece);
        bytes.remove_prefix(piece);
    }
    return uint32_t(crc);
}

// The message bytes before a valid checksum, or an error.
bool Unseal(std::string_view bytes, std::string_view& body, std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty; build it with tablec";
        return false;
    }
    // The length is tested first; on a shorter input the subtraction in the index would wrap
    // around.
    if (bytes.size() < ChecksumSize || bytes[bytes.size() - ChecksumSize] != ChecksumTag) {
        error = fmt::format("no checksum at the end ({} bytes): the file is damaged or was not written by tablec", bytes.size());
        return false;
    }
    // body is a view into bytes, not a copy. For 105 bytes the body is bytes 0 to 99, the tag is
    // byte 100 and the CRC is bytes 101 to 104.
    body = bytes.substr(0, bytes.size() - ChecksumSize);
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(bytes.data() + body.size() + 1);
    // Built with shifts from unsigned bytes, so the result depends neither on the host's byte
    // order nor on the sign of char.
    uint32_t stored = uint32_t(raw[0]) | uint32_t(raw[1]) << 8 | uint32_t(raw[2]) << 16 | uint32_t(raw[3]) << 24;
    uint32_t actual = Crc32(body);
    if (stored != actual) {
        error = fmt::format("checksum {:08x} does not match the contents ({:08x}): the file is damaged", stored, actual);
        return false;
    }
    return true;
}

}  // namespace

// The counterpart of Unseal. The CRC is taken before the tag is appended, so it covers the message
// bytes alone; 0x12345678 is written as 78 56 34 12.
std::string SealGameConfigurations(std::string messageBytes) {
    uint32_t crc = Crc32(messageBytes);
    messageBytes.push_back(ChecksumTag);
    for (int i = 0; i < 4; ++i) messageBytes.push_back(char((crc >> (8 * i)) & 0xff));
    return messageBytes;
}

// ---- the tables ---------------------------------------------------------------------------

const HouseData* GameConfigurations::FindHouseData(int lv) const {
    // The result points into m_HouseData, so it is valid only while that table is neither changed
    // nor replaced.
    for (const HouseData& h : m_HouseData)
        if (h.Lv == lv) return &h;
    return nullptr;
}

const AIData* GameConfigurations::FindAIData(int lv) const {
    for (const AIData& a : m_AIData)
        if (a.Lv == lv) return &a;
    return nullptr;
}

// Works in stages, each relying on the one before: checksum, protobuf decoding, copy into plain
// records, limits. The result is built in a local and moved to out at the very end, which is what
// keeps out intact on failure.
bool ParseGameConfigurations(std::string_view bytes, GameConfigurations& out, std::string& error) {
    std::string_view body;
    if (!Unseal(bytes, body, error)) return false;
    pb::GameConfigurations message;
    // ParseFromArray takes an int length, so the size is checked before the cast.
    if (body.size() > size_t(INT_MAX) || !message.ParseFromArray(body.data(), int(body.size()))) {
        error = "not a valid GameConfigurations message (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    GameConfigurations parsed;
    FromMessage(message, static_cast<GameConfigurationsTables&>(parsed));
    std::vector<std::string> problems;
    if (!ValidateGameConfigurations(parsed, problems)) {
        error = problems.front();
        // Only the first problem is spelled out: three problems give its text and "(and 2 more
        // problems)".
        if (problems.size() > 1) error += fmt::format(" (and {} more problems)", problems.size() - 1);
        return false;
    }
    out = std::move(parsed);
    return true;
}

bool LoadGameConfigurations(const std::string& path, GameConfigurations& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be opened";
        return false;
    }
    std::stringstream body;
    body << file.rdbuf();
    // The temporary string lives until the call returns, long enough for the views taken inside.
    // An empty file yields an empty string, which Unseal reports.
    if (!ParseGameConfigurations(body.str(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// The limits are not checked here, so tables that break them are still written and sealed, and
// ParseGameConfigurations will then refuse the bytes.
std::string SerializeGameConfigurations(const GameConfigurations& config) {
    pb::GameConfigurations message;
    ToMessage(static_cast<const GameConfigurationsTables&>(config), message);
    std::string bytes;
    message.SerializeToString(&bytes);
    return SealGameConfigurations(std::move(bytes));
}

// ---- limits -------------------------------------------------------------------------------

namespace {

// A visitor for one row: Record::Fields calls it once per member, and column counts the calls to
// find the matching entry in table.Columns. Each overload must therefore advance column exactly
// once, whether or not it found a problem.
struct RowChecker {
    const ConfigTable& table;
    size_t row;
    std::vector<std::string>& errors;
    size_t column = 0;

    // element 0 means a plain value; list elements count from 1, so the second entry of a list is
    // reported as "element 2".
    void Number(double v, size_t element = 0) {
        std::string why = CheckConfigNumber(table.Columns[column], v);
        if (why.empty()) return;
        if (element > 0) why = fmt::format("element {}: {}", element, why);
        errors.push_back(fmt::format("{} row {}, {}: {}", table.Record, row, table.Columns[column].Name, why));
    }
    void operator()(int, int v) {
        Number(v);
        ++column;
    }
    void operator()(int, float v) {
        Number(v);
        ++column;
    }
    // Text has no limits to check but still advances, or every later column would be tested
    // against its neighbour's limits.
    void operator()(int, const std::string&) { ++column; }
    template <typename T> void operator()(int, const std::vector<T>& list) {
        for (size_t i = 0; i < list.size(); ++i) Number(double(list[i]), i + 1);
        ++column;
    }
};

template <typename Record>
void CheckTable(const ConfigTable& table, const std::vector<Record>& rows, std::vector<std::string>& errors) {
    // A Rows value of 0 sets no minimum, so such a table may be empty.
    if (int(rows.size()) < table.Rows)
        errors.push_back(table.Rows == 1 ? fmt::format("{}: the table is missing or empty; the game needs its rows", table.Record)
                                         : fmt::format("{}: {} rows, but the game reads rows 0 to {} by position ({} rows needed)",
                                                       table.Record, rows.size(), table.Rows - 1, table.Rows));
    for (size_t k = 0; k < rows.size(); ++k) {
        RowChecker check{table, k, errors};
        Record::Fields(rows[k], check);
    }
    // Records without an Lv member skip this block at compile time, which lets one template serve
    // all tables.
    if constexpr (requires(Record r) { r.Lv; }) {
        if (table.Dense)
            for (size_t k = 0; k < rows.size(); ++k)
                if (rows[k].Lv != int(k)) {
                    errors.push_back(fmt::format("{} row {}, Lv: {}; rows are read by position, so Lv must equal the row",
                                                 table.Record, k, rows[k].Lv));
                    // One report is enough, as a missing row shifts all that follow: Lv values 0,
                    // 1, 3, 4 are reported at row 2 only.
                    break;
                }
    }
}

}  // namespace

bool ValidateGameConfigurations(const GameConfigurations& c, std::vector<std::string>& errors) {
    // errors may already hold lines from the caller, so success means that nothing was added, not
    // that the list is empty.
    size_t before = errors.size();
    // The lambda is generic because each table has its own record type; the field number pairs the
    // rows with their schema entry.
    GameConfigurationsTables::Fields(c, [&](int number, const auto& rows) {
        for (const ConfigTable& table : ConfigTables())
            if (table.Number == number) CheckTable(table, rows, errors);
    });
    // Equal numbers are allowed. FreeModel::InitAIMaps relies on this rule when it starts a house
    // with PeopleNum - GroupNum people inside: 5 and 5 leave 0, while 5 and 6 would give -1.
    for (size_t k = 0; k < c.m_HouseData.size(); ++k)
        if (c.m_HouseData[k].GroupNum > c.m_HouseData[k].PeopleNum)
            errors.push_back(fmt::format("HouseData row {}, GroupNum: {} is more than the house's PeopleNum ({})", k,
                                         c.m_HouseData[k].GroupNum, c.m_HouseData[k].PeopleNum));
    return errors.size() == before;
}

}  // namespace game
