/*
 * Converts component fields between JSON and C++ values and keeps the records that describe
 * component types and enums. A read context carries the current JSON path, so a codec that fails
 * can report where, and it holds object references back until the objects they name can be found.
 * Codecs return false after reporting a problem instead of throwing, which lets a caller carry on
 * and gather more errors. Type records have fixed addresses, as the lookup maps point straight at
 * them.
 */
#include "engine/assets/ComponentRegistry.h"

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// ---- read context ----

ReadContext::ReadContext(std::string file, ContentErrors& errors, const ComponentRegistry& registry,
                         Resources* resources)
    : m_File(std::move(file)), m_Errors(errors), m_Registry(registry), m_Resources(resources) {}

// Files the problem under the path of the scopes open right now, so call it before they close.
void ReadContext::Error(std::string problem) { m_Errors.Add(m_File, m_Path, std::move(problem)); }

// Extends the path for as long as the scope lives. The old length is stored before the body
// appends anything. A key "a/b" adds "/a~1b", so its slash is not taken for a new level.
ReadContext::Scope::Scope(ReadContext& context, std::string_view key) : m_Context(context), m_Length(context.m_Path.size()) {
    context.m_Path += '/';
    for (char c : key) {  // JSON pointer escapes
        if (c == '~') context.m_Path += "~0";
        else if (c == '/') context.m_Path += "~1";
        else context.m_Path += c;
    }
}

ReadContext::Scope::Scope(ReadContext& context, size_t index) : m_Context(context), m_Length(context.m_Path.size()) {
    context.m_Path += '/';
    context.m_Path += std::to_string(index);
}

// Cuts the path back to its old length, which is right only if nested scopes end in reverse order
// of opening.
ReadContext::Scope::~Scope() { m_Context.m_Path.resize(m_Length); }

// The current path is copied, because the scopes that built it will have closed by the time the
// reference is resolved.
void ReadContext::DeferReference(std::string path, Assign assign) {
    m_Pending.push_back({std::move(path), m_Path, std::move(assign)});
}

// Call once the objects exist. A failing reference is reported and skipped, so the rest are still
// assigned.
void ReadContext::ResolveReferences(const Finder& find) {
    for (Pending& p : m_Pending) {
        if (!find) {
            m_Errors.Add(m_File, p.jsonPath, "object references are only allowed inside prefabs and scenes");
            continue;
        }
        GameObject* target = find(p.path);
        if (!target) {
            m_Errors.Add(m_File, p.jsonPath, "missing reference: no object at path '" + p.path + "'");
            continue;
        }
        // The callback answers with a problem text, and an empty one means it accepted the target.
        std::string problem = p.assign(*target);
        if (!problem.empty()) m_Errors.Add(m_File, p.jsonPath, "wrong reference '" + p.path + "': " + problem);
    }
    // A second call must not assign or report the same references again.
    m_Pending.clear();
}

// Null comes back both on failure and when there are no resources to load from; only the failure
// records an error.
std::shared_ptr<void> ReadContext::LoadAsset(std::type_index type, const std::string& path) {
    if (!m_Resources) return nullptr;
    const Resources::AssetType* assetType = m_Resources->FindAssetType(type);
    const TypeInfo* record = m_Registry.Find(type);
    if (!assetType && !record) {
        Error("no asset type is registered for this field");
        return nullptr;
    }
    // Errors from inside the asset are collected apart, and just the first is quoted in the single
    // message for this field.
    ContentErrors inner;
    std::shared_ptr<void> asset = m_Resources->LoadErased(type, path, &inner);
    if (!asset) {
        // The check above ensures record is set whenever assetType is null.
        std::string typeName = assetType ? assetType->name : record->name;
        std::string why = inner.Empty() ? "" : " (" + inner.All().front().ToString() + ")";
        Error("cannot load " + typeName + " '" + path + "'" + why);
    }
    return asset;
}

// Without resources there is nothing to check against, so the path is accepted.
bool ReadContext::PrefabExists(const std::string& path) const { return !m_Resources || m_Resources->PrefabExists(path); }

// ---- JSON helpers ----

namespace content {

bool IsNull(const Json& j) { return j.is_null(); }
bool IsArray(const Json& j) { return j.is_array(); }
bool IsString(const Json& j) { return j.is_string(); }
// Check IsArray first: the JSON library also gives 1 for a plain value and the member count for an
// object.
size_t ArraySize(const Json& j) { return j.size(); }
// The index is not checked and must be below ArraySize.
const Json& ArrayAt(const Json& j, size_t index) { return j[index]; }
// Throws if the value is not text. The reference lasts only as long as the JSON value does.
const std::string& StringOf(const Json& j) { return j.get_ref<const std::string&>(); }

// Simple values are quoted in full, while lists and objects are only summed up, which keeps error
// messages short.
std::string Describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "the number " + j.dump();
        case Json::value_t::string: return "the text " + j.dump();
        case Json::value_t::array: return "a list of " + std::to_string(j.size());
        case Json::value_t::object: return "an object";
        default: return "an unreadable value";
    }
}

// Accepts a registered name or a whole number. The C++ name serves only for messages about an enum
// that was never registered, and such an enum can be read only from a number.
bool ReadEnum(const Json& j, std::type_index type, const char* cppName, int64_t& out, ReadContext& context) {
    const EnumInfo* info = context.Registry().FindEnum(type);
    std::string enumName = info ? info->name : std::string(cppName);
    if (j.is_number_integer() || j.is_number_unsigned()) {
        // Not compared with the known values, so a number that WriteEnum wrote for an unnamed
        // value reads back.
        out = j.get<int64_t>();
        return true;
    }
    if (j.is_string() && info) {
        const std::string& name = j.get_ref<const std::string&>();
        for (const auto& [valueName, value] : info->values)
            if (valueName == name) {
                out = value;
                return true;
            }
        std::string names;
        for (const auto& v : info->values) names += (names.empty() ? "" : ", ") + v.first;
        context.Error("unknown " + enumName + " value '" + name + "' (expected one of: " + names + ")");
        return false;
    }
    context.Error("expected a " + enumName + " name or number, found " + Describe(j));
    return false;
}

void MakeArray(Json& j) { j = Json::array(); }
// The reference is valid until the next append, which may move the elements.
Json& Append(Json& array) { return array.emplace_back(); }

// If two names share a value, the first registered one is written. An unnamed value or
// unregistered enum falls back to the number.
void WriteEnum(Json& out, std::type_index type, int64_t value, const ComponentRegistry& registry) {
    if (const EnumInfo* info = registry.FindEnum(type))
        for (const auto& [valueName, v] : info->values)
            if (v == value) {
                out = valueName;
                return;
            }
    out = value;
}

// Builds the path from the object up to its topmost parent, for example "Robot/Arm/Hand", with the
// root's own name included.
void WriteObjectPath(Json& out, const GameObject* target) {
    if (!target) {
        out = nullptr;
        return;
    }
    std::string path = target->Name();
    for (const Transform* t = target->GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    out = std::move(path);
}

void WriteAsset(Json& out, const void* asset) {
    if (!asset) {
        out = nullptr;
        return;
    }
    std::string path = Resources::LoadedPath(asset);
    // An asset with no known path gets a placeholder text that keeps it distinct from null.
    out = path.empty() ? std::string("(asset)") : std::move(path);
}

}  // namespace content

std::string RegisteredTypeName(const ComponentRegistry& registry, std::type_index type) {
    const TypeInfo* info = registry.Find(type);
    return info ? info->name : std::string("component of the referenced type");
}

// ---- basic codecs ----

namespace {

// Returns false so that a codec can report and leave in one statement.
bool Fail(ReadContext& context, const std::string& expected, const Json& j) {
    context.Error("wrong type: expected " + expected + ", found " + content::Describe(j));
    return false;
}

// Whole numbers must fit the target type: 3000000000 is out of range for int, and -1 for unsigned.
// A float is accepted if it has no fraction, so 3.0 reads as 3 and 3.5 is refused. The target is
// written only on success.
template <typename I>
bool ReadInteger(const Json& j, I& out, ReadContext& context, const char* name) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        // Signed and unsigned values are compared apart. Turning a huge unsigned number into
        // int64_t could make it negative, and a negative one cast to uint64_t would look huge.
        bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(std::numeric_limits<I>::max())
                                           : j.get<int64_t>() >= int64_t(std::numeric_limits<I>::min()) &&
                                                 (j.get<int64_t>() < 0 || uint64_t(j.get<int64_t>()) <= uint64_t(std::numeric_limits<I>::max()));
        if (!fits) {
            context.Error("number " + j.dump() + " is out of range for " + name);
            return false;
        }
        out = j.is_number_unsigned() ? I(j.get<uint64_t>()) : I(j.get<int64_t>());
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (d == std::floor(d) && d >= double(std::numeric_limits<I>::min()) && d <= double(std::numeric_limits<I>::max())) {
            out = I(d);
            return true;
        }
    }
    return Fail(context, std::string("a whole number (") + name + ")", j);
}

// Fills N floats in a row starting at out, so the caller's components must lie next to each other
// in memory. A bad element leaves the earlier ones already written.
template <int N>
bool ReadFloats(const Json& j, float* out, ReadContext& context, const char* name) {
    if (!j.is_array() || j.size() != size_t(N)) return Fail(context, std::string(name) + " as a list of " + std::to_string(N) + " numbers", j);
    for (int i = 0; i < N; ++i) {
        if (!FloatOf(j[size_t(i)], out[i])) {
            // Opened only on failure, so that the error names the element, such as "/offset/1",
            // and not the whole list.
            ReadContext::Scope scope(context, size_t(i));
            return Fail(context, j[size_t(i)].is_number() ? "a number within a float's range" : "a number", j[size_t(i)]);
        }
    }
    return true;
}

// Gives -1 for anything but a hex digit; callers must test for it before using the value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool FieldCodec<bool>::Read(const Json& j, bool& out, ReadContext& context) {
    if (!j.is_boolean()) return Fail(context, "true or false", j);
    out = j.get<bool>();
    return true;
}
std::string FieldCodec<bool>::TypeName() { return "bool"; }

// These types convert to JSON by plain assignment, so their writers differ only in the type.
#define VENOM_PLAIN_WRITER(Type) \
    void FieldCodec<Type>::Write(const Type& v, Json& out, const ComponentRegistry&) { out = v; }
VENOM_PLAIN_WRITER(bool)
VENOM_PLAIN_WRITER(int)
VENOM_PLAIN_WRITER(unsigned)
VENOM_PLAIN_WRITER(int64_t)
VENOM_PLAIN_WRITER(float)
VENOM_PLAIN_WRITER(double)
VENOM_PLAIN_WRITER(std::string)
#undef VENOM_PLAIN_WRITER
void FieldCodec<Vec2>::Write(const Vec2& v, Json& out, const ComponentRegistry&) { out = {v.x, v.y}; }
// A braced list of numbers becomes a JSON array, the form ReadFloats takes back.
void FieldCodec<Vec3>::Write(const Vec3& v, Json& out, const ComponentRegistry&) { out = {v.x, v.y, v.z}; }
void FieldCodec<Vec4>::Write(const Vec4& v, Json& out, const ComponentRegistry&) { out = {v.x, v.y, v.z, v.w}; }
// Writes four numbers even for a colour that was read from "#RRGGBB" text.
void FieldCodec<Color>::Write(const Color& v, Json& out, const ComponentRegistry&) { out = {v.r, v.g, v.b, v.a}; }
void FieldCodec<PrefabRef>::Write(const PrefabRef& v, Json& out, const ComponentRegistry&) {
    // An empty path is written as null, which Read turns back into an empty reference.
    if (v.path.empty()) out = nullptr;
    else out = v.path;
}

bool FieldCodec<int>::Read(const Json& j, int& out, ReadContext& context) { return ReadInteger(j, out, context, "int"); }
std::string FieldCodec<int>::TypeName() { return "int"; }
bool FieldCodec<unsigned>::Read(const Json& j, unsigned& out, ReadContext& context) {
    return ReadInteger(j, out, context, "unsigned int");
}
std::string FieldCodec<unsigned>::TypeName() { return "unsigned int"; }
bool FieldCodec<int64_t>::Read(const Json& j, int64_t& out, ReadContext& context) {
    return ReadInteger(j, out, context, "64-bit int");
}
std::string FieldCodec<int64_t>::TypeName() { return "64-bit int"; }

bool FieldCodec<float>::Read(const Json& j, float& out, ReadContext& context) {
    if (!j.is_number()) return Fail(context, "a number", j);
    // A number too large for a float gets its own message, since its type was right.
    if (!FloatOf(j, out)) return Fail(context, "a number within a float's range", j);
    return true;
}
std::string FieldCodec<float>::TypeName() { return "float"; }
bool FieldCodec<double>::Read(const Json& j, double& out, ReadContext& context) {
    if (!j.is_number()) return Fail(context, "a number", j);
    out = j.get<double>();
    return true;
}
std::string FieldCodec<double>::TypeName() { return "double"; }

bool FieldCodec<std::string>::Read(const Json& j, std::string& out, ReadContext& context) {
    if (!j.is_string()) return Fail(context, "text", j);
    out = j.get<std::string>();
    return true;
}
std::string FieldCodec<std::string>::TypeName() { return "text"; }

bool FieldCodec<Vec2>::Read(const Json& j, Vec2& out, ReadContext& context) { return ReadFloats<2>(j, &out.x, context, "Vec2"); }
std::string FieldCodec<Vec2>::TypeName() { return "Vec2"; }
bool FieldCodec<Vec3>::Read(const Json& j, Vec3& out, ReadContext& context) { return ReadFloats<3>(j, &out.x, context, "Vec3"); }
std::string FieldCodec<Vec3>::TypeName() { return "Vec3"; }
bool FieldCodec<Vec4>::Read(const Json& j, Vec4& out, ReadContext& context) { return ReadFloats<4>(j, &out.x, context, "Vec4"); }
std::string FieldCodec<Vec4>::TypeName() { return "Vec4"; }

// Text takes two hex digits per channel: "#FF8000" gives 255, 128, 0 and the default alpha 255,
// which is then divided down to 1, about 0.5, 0 and 1. Lists hold the channel values directly.
bool FieldCodec<Color>::Read(const Json& j, Color& out, ReadContext& context) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        int channels[4] = {0, 0, 0, 255};
        // Testing ok first keeps text of a wrong length from being read at all. With 7 or 9
        // characters, each step from 1 has a full pair of digits.
        for (size_t i = 1; ok && i < s.size(); i += 2) {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            ok = hi >= 0 && lo >= 0;
            if (ok) channels[(i - 1) / 2] = hi * 16 + lo;
        }
        if (!ok) return Fail(context, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
        out = Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha stays 1 when the list has three numbers. Values are not clamped, so channels above
        // 1 pass through.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FloatOf(j[i], c[i])) return Fail(context, "a colour [r, g, b] or [r, g, b, a] of numbers", j);
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    return Fail(context, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]", j);
}
std::string FieldCodec<Color>::TypeName() { return "Color"; }

bool FieldCodec<PrefabRef>::Read(const Json& j, PrefabRef& out, ReadContext& context) {
    // Cleared first, so null and every failure leave an empty reference and not the previous path.
    out.path.clear();
    if (j.is_null()) return true;
    if (!j.is_string()) return Fail(context, "a template path (text)", j);
    std::string path = j.get<std::string>();
    // The name is checked before it is used to look anything up.
    if (std::string problem = ContentNameProblem(path); !problem.empty()) {
        context.Error("template: " + problem);
        return false;
    }
    if (!path.empty() && !context.PrefabExists(path)) {
        context.Error("missing template '" + path + "' (no resources/" + path + ".json)");
        return false;
    }
    out.path = std::move(path);
    return true;
}
std::string FieldCodec<PrefabRef>::TypeName() { return "template path"; }

// An empty reference creates nothing and gives null. The template comes from the global resources,
// not from those of the context that read the path.
GameObject* PrefabRef::Instantiate(Transform* parent) const {
    if (path.empty()) return nullptr;
    return Resources::Global().Instantiate(path, parent);
}

// ---- registry ----

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // The pointer refers into the fields list, so adding a field afterwards may leave it dangling.
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// Created on first use, so code that registers types during static initialisation finds it ready.
ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

// Returns a blank record for the caller to fill in. Registering a name again resets its record in
// place, so pointers to that record stay valid but now see the new contents.
TypeInfo& ComponentRegistry::Add(std::string name, std::type_index type) {
    if (auto it = m_ByName.find(name); it != m_ByName.end()) {
        TypeInfo& info = *it->second;
        // The old type's entry must go, or a lookup by that type would find a record that now
        // describes another one.
        m_ByType.erase(info.type);
        info = TypeInfo{};
        info.name = std::move(name);
        info.type = type;
        m_ByType[type] = &info;
        return info;
    }
    // Each record has its own allocation, because the maps keep raw pointers that must survive
    // growth of m_Types.
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo& ref = *info;
    m_Types.push_back(std::move(info));
    // The name was copied into the record above, so moving it into the key is fine only here, at
    // its last use.
    m_ByName[std::move(name)] = &ref;
    m_ByType[type] = &ref;
    return ref;
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = m_ByName.find(name);
    return it == m_ByName.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::Find(std::type_index type) const {
    auto it = m_ByType.find(type);
    return it == m_ByType.end() ? nullptr : it->second;
}

const EnumInfo* ComponentRegistry::FindEnum(std::type_index type) const {
    auto it = m_Enums.find(type);
    return it == m_Enums.end() ? nullptr : &it->second;
}

// Each name appears once, since registering it again reuses its key.
std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : m_ByName) names.push_back(name);
    return names;
}

}  // namespace engine
