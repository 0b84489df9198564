// The component registry: every component type that content files may name registers its
// type name, a factory and its editor fields here, and the prefab and scene loaders build
// objects from it. Plain records (configuration assets) register the same way without a
// factory of components.
//
//   registry.Register<Mover>("Mover").Field("m_Speed", &Mover::m_Speed).Field("Target", &Mover::Target);
//   registry.Enum<Mode>("Mode", {{"Walk", Mode::Walk}, {"Run", Mode::Run}});
//
// Each module offers one explicit function that registers its types, for example
// `void RegisterRenderComponents(ComponentRegistry&)`, and the program (and the content
// checker) calls them all at start-up on ComponentRegistry::Global(). Static initialisers
// are not used: the linker drops them from static libraries. Registering a name again
// replaces the earlier registration, so the functions may run more than once.
//
// Field types (see FieldCodec): bool, int, unsigned, int64_t, float, double, std::string,
// Vec2/3/4, Color ("#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in [0, 1]), registered enums
// (by name or number), std::vector of any of these, WeakRef<GameObject> and
// WeakRef<SomeComponent> (a path inside the same file, resolved once the whole tree is
// built), PrefabRef (a template by resource path) and std::shared_ptr<Asset> of any asset
// type Resources has a loader for (MaterialPtr, SpritePtr, ImagePtr, ...). A module adds
// its own field type by specialising FieldCodec.
//
// Fields can also be written back as the JSON a content file would hold (FieldInfo::write,
// for the developer inspector): every built-in codec writes; a module's own codec may add a
// `static void Write(const V&, Json&, const ComponentRegistry&)`. Setter fields are read
// back only when registered with a getter. Object references write their path from a root, assets the resource path they were loaded
// from ("(asset)" for one made in code).
//
// Not for run-time reflection in per-frame code: lookups go through maps and std::function.
#pragma once

#include "engine/assets/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::json;
class ComponentRegistry;
class Resources;

// Where a value is being read: the file, the JSON path inside it and the error list.
// Object references found while reading are queued and resolved once the tree is built.
class ReadContext {
public:
    // Assigns the found target to the field; returns "" or the problem (wrong component).
    using Assign = std::function<std::string(GameObject& target)>;
    // Finds an object by a reference path; nullptr when there is none.
    using Finder = std::function<GameObject*(std::string_view path)>;

    ReadContext(std::string file, ContentErrors& errors, const ComponentRegistry& registry, Resources* resources);

    const std::string& File() const { return m_File; }
    const std::string& Path() const { return m_Path; }
    ContentErrors& Errors() { return m_Errors; }
    const ComponentRegistry& Registry() const { return m_Registry; }
    Resources* GetResources() const { return m_Resources; }  // nullptr: asset paths cannot be checked
    void Error(std::string problem);  // at the current path
    int ErrorCount() const { return int(m_Errors.Size()); }

    // Enters a key or an index of the JSON path for the lifetime of the scope.
    class Scope {
    public:
        Scope(ReadContext& context, std::string_view key);
        Scope(ReadContext& context, size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& m_Context;
        size_t m_Length;
    };

    void DeferReference(std::string path, Assign assign);
    // Resolves the queued references; a missing target or a wrong one is an error at the
    // place the reference was written. A null finder reports every reference as not allowed.
    void ResolveReferences(const Finder& find);

    // Loads an asset of a registered type (the type-erased half of the shared_ptr codec).
    std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path);
    bool PrefabExists(const std::string& path) const;

private:
    struct Pending {
        std::string path;
        std::string jsonPath;
        Assign assign;
    };
    std::string m_File;
    std::string m_Path;
    ContentErrors& m_Errors;
    const ComponentRegistry& m_Registry;
    Resources* m_Resources;
    std::vector<Pending> m_Pending;
};

// A template (prefab) by resource path, such as "UI/MainPanel". Checked to exist when read;
// instantiated on demand through Resources.
struct PrefabRef {
    std::string path;

    bool Empty() const { return path.empty(); }
    explicit operator bool() const { return !path.empty(); }
    // A fresh copy under parent (nullptr: a root of the loaded scene); nullptr on failure.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    bool operator==(const PrefabRef&) const = default;
};

// Helpers for codecs that live in headers (the JSON type is only forward declared here).
namespace content {
bool IsNull(const Json& j);
bool IsArray(const Json& j);
bool IsString(const Json& j);
size_t ArraySize(const Json& j);
const Json& ArrayAt(const Json& j, size_t index);
const std::string& StringOf(const Json& j);  // only when IsString
std::string Describe(const Json& j);         // "a number", "an object", ...
bool ReadEnum(const Json& j, std::type_index type, const char* cppName, int64_t& out, ReadContext& context);
// Writers' helpers (the JSON type is only declared here).
void MakeArray(Json& j);
Json& Append(Json& array);  // a new null element
void WriteEnum(Json& out, std::type_index type, int64_t value, const ComponentRegistry& registry);
void WriteObjectPath(Json& out, const GameObject* target);  // null, or its path from its root
void WriteAsset(Json& out, const void* asset);              // null, its resource path, or "(asset)" when made in code
}  // namespace content

// How a field type is read from JSON. Read returns false (with an error in the context)
// when the value does not fit; the field then keeps its previous value.
template <typename V, typename Enable = void>
struct FieldCodec {
    static constexpr bool Supported = false;
};

#define VENOM_BASIC_CODEC(Type)                                   \
    template <>                                                   \
    struct FieldCodec<Type> {                                     \
        static constexpr bool Supported = true;                   \
        static bool Read(const Json& j, Type& out, ReadContext& context); \
        static void Write(const Type& v, Json& out, const ComponentRegistry&); \
        static std::string TypeName();                            \
    }
VENOM_BASIC_CODEC(bool);
VENOM_BASIC_CODEC(int);
VENOM_BASIC_CODEC(unsigned);
VENOM_BASIC_CODEC(int64_t);
VENOM_BASIC_CODEC(float);
VENOM_BASIC_CODEC(double);
VENOM_BASIC_CODEC(std::string);
VENOM_BASIC_CODEC(Vec2);
VENOM_BASIC_CODEC(Vec3);
VENOM_BASIC_CODEC(Vec4);
VENOM_BASIC_CODEC(Color);
VENOM_BASIC_CODEC(PrefabRef);
#undef VENOM_BASIC_CODEC

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool Supported = true;
    static bool Read(const Json& j, E& out, ReadContext& context) {
        int64_t value = 0;
        if (!content::ReadEnum(j, std::type_index(typeid(E)), typeid(E).name(), value, context)) return false;
        out = E(value);
        return true;
    }
    static void Write(const E& v, Json& out, const ComponentRegistry& registry) {
        content::WriteEnum(out, std::type_index(typeid(E)), int64_t(v), registry);
    }
    static std::string TypeName() { return "enum"; }
};

template <typename V>
struct FieldCodec<std::vector<V>, std::enable_if_t<FieldCodec<V>::Supported>> {
    static constexpr bool Supported = true;
    static bool Read(const Json& j, std::vector<V>& out, ReadContext& context) {
        if (!content::IsArray(j)) {
            context.Error("expected a list of " + FieldCodec<V>::TypeName() + ", found " + content::Describe(j));
            return false;
        }
        // Sized once before reading, so queued references into the elements stay valid.
        out.clear();
        out.resize(content::ArraySize(j));
        bool ok = true;
        for (size_t i = 0; i < out.size(); ++i) {
            ReadContext::Scope scope(context, i);
            ok = FieldCodec<V>::Read(content::ArrayAt(j, i), out[i], context) && ok;
        }
        return ok;
    }
    static void Write(const std::vector<V>& v, Json& out, const ComponentRegistry& registry)
        requires requires(const V& e, Json& j, const ComponentRegistry& r) { FieldCodec<V>::Write(e, j, r); }
    {
        content::MakeArray(out);
        for (const V& e : v) FieldCodec<V>::Write(e, content::Append(out), registry);
    }
    static std::string TypeName() { return "list of " + FieldCodec<V>::TypeName(); }
};

std::string RegisteredTypeName(const ComponentRegistry& registry, std::type_index type);

// An object or component in the same file, by path from the file's root object ("" or "."
// for the root itself, "Root/Close" for a descendant; in scenes from a root: "Canvas/Top").
// null or "" leaves the reference empty.
template <typename T>
struct FieldCodec<WeakRef<T>> {
    static constexpr bool Supported = true;
    static bool Read(const Json& j, WeakRef<T>& out, ReadContext& context) {
        out.Reset();
        if (content::IsNull(j)) return true;
        if (!content::IsString(j)) {
            context.Error("expected an object path (text), found " + content::Describe(j));
            return false;
        }
        const std::string& path = content::StringOf(j);
        if (path.empty()) return true;
        WeakRef<T>* field = &out;
        const ComponentRegistry* registry = &context.Registry();
        context.DeferReference(path, [field, registry](GameObject& target) -> std::string {
            if constexpr (std::is_same_v<T, GameObject>) {
                *field = WeakRef<GameObject>(target);
                (void)registry;
                return {};
            } else {
                T* component = target.GetComponent<T>();
                if (!component)
                    return "object '" + target.Name() + "' has no " + RegisteredTypeName(*registry, typeid(T));
                *field = WeakRef<T>(component);
                return {};
            }
        });
        return true;
    }
    static void Write(const WeakRef<T>& v, Json& out, const ComponentRegistry&) {
        const T* target = v.Get();
        if constexpr (std::is_same_v<T, GameObject>) content::WriteObjectPath(out, target);
        else content::WriteObjectPath(out, target ? &target->GetGameObject() : nullptr);
    }
    static std::string TypeName() { return "object reference"; }
};

// An asset by resource path ("Materials/Track"), loaded through Resources and shared.
template <typename A>
struct FieldCodec<std::shared_ptr<A>> {
    static constexpr bool Supported = true;
    static bool Read(const Json& j, std::shared_ptr<A>& out, ReadContext& context) {
        out.reset();
        if (content::IsNull(j)) return true;
        if (!content::IsString(j)) {
            context.Error("expected an asset path (text), found " + content::Describe(j));
            return false;
        }
        const std::string& path = content::StringOf(j);
        if (path.empty()) return true;
        out = std::static_pointer_cast<A>(context.LoadAsset(std::type_index(typeid(A)), path));
        return out != nullptr;
    }
    static void Write(const std::shared_ptr<A>& v, Json& out, const ComponentRegistry&) { content::WriteAsset(out, v.get()); }
    static std::string TypeName() { return "asset path"; }
};

// Field types filled in after the tree is built (they need a stable place: a data member).
template <typename V>
struct IsObjectReference : std::false_type {};
template <typename T>
struct IsObjectReference<WeakRef<T>> : std::true_type {};
template <typename T>
struct IsObjectReference<std::vector<T>> : IsObjectReference<T> {};

template <typename V>
concept HasFieldWriter = requires(const V& v, Json& j, const ComponentRegistry& r) { FieldCodec<V>::Write(v, j, r); };

struct FieldInfo {
    std::string name;
    std::string typeName;  // for messages: "float", "list of Vec3", ...
    std::function<bool(void* target, const Json& value, ReadContext& context)> read;
    // The current value as a content file would write it; empty for setters and codecs
    // that cannot write.
    std::function<void(const void* target, Json& out, const ComponentRegistry& registry)> write;
    bool isReference = false;  // an object reference: resolved after the read (ReadContext::ResolveReferences)
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = true;
    std::function<std::unique_ptr<Component>()> create;       // components
    std::function<Component*(GameObject&)> findOn;            // first component of this type
    std::function<void*(Component&)> fieldsOf;                // the component as the registered type
    std::function<std::shared_ptr<void>()> createRecord;      // records
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view fieldName) const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
};

template <typename T>
class TypeRegistration {
public:
    using Registered = T;
    explicit TypeRegistration(TypeInfo& info) : m_Info(&info) {}

    // A data member of T (or of a base of T).
    template <typename V, typename C>
    TypeRegistration& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type");
        static_assert(FieldCodec<V>::Supported, "no FieldCodec for this field type");
        FieldInfo& field = m_Info->fields.emplace_back();
        field.name = std::move(name);
        field.typeName = FieldCodec<V>::TypeName();
        field.read = [member](void* target, const Json& value, ReadContext& context) {
            return FieldCodec<V>::Read(value, static_cast<T*>(target)->*member, context);
        };
        if constexpr (HasFieldWriter<V>)
            field.write = [member](const void* target, Json& out, const ComponentRegistry& registry) {
                FieldCodec<V>::Write(static_cast<const T*>(target)->*member, out, registry);
            };
        field.isReference = IsObjectReference<V>::value;
        return *this;
    }
    // A value passed to a setter (for state kept private). Object references need a data
    // member, since they are filled in after the tree is built. With a getter the field can
    // be read back (the inspector shows it).
    template <typename V>
    TypeRegistration& Setter(std::string name, std::function<void(T&, const V&)> set, std::function<V(const T&)> get = {}) {
        static_assert(FieldCodec<V>::Supported, "no FieldCodec for this field type");
        static_assert(!IsObjectReference<V>::value, "object references need a data member (use Field)");
        FieldInfo& field = m_Info->fields.emplace_back();
        field.name = std::move(name);
        field.typeName = FieldCodec<V>::TypeName();
        field.read = [set = std::move(set)](void* target, const Json& value, ReadContext& context) {
            V v{};
            int before = context.ErrorCount();
            if (!FieldCodec<V>::Read(value, v, context)) return false;
            if (context.ErrorCount() == before) set(*static_cast<T*>(target), v);
            return true;
        };
        if constexpr (HasFieldWriter<V>)
            if (get)
                field.write = [get = std::move(get)](const void* target, Json& out, const ComponentRegistry& registry) {
                    FieldCodec<V>::Write(get(*static_cast<const T*>(target)), out, registry);
                };
        return *this;
    }

private:
    TypeInfo* m_Info;
};

class ComponentRegistry {
public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // The registry the program, the resources and the checker use.
    static ComponentRegistry& Global();

    template <typename T>
    TypeRegistration<T> Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "Register needs a Component type; use RegisterRecord");
        static_assert(std::is_default_constructible_v<T>, "a registered component needs a default constructor");
        TypeInfo& info = Add(std::move(name), typeid(T));
        info.isComponent = true;
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info.findOn = [](GameObject& object) -> Component* { return object.GetComponent<T>(); };
        info.fieldsOf = [](Component& c) -> void* { return static_cast<T*>(&c); };
        return TypeRegistration<T>(info);
    }

    // A plain record read from a file of its own ({"record": "Name", fields...}); see
    // Resources::Load.
    template <typename T>
    TypeRegistration<T> RegisterRecord(std::string name) {
        TypeInfo& info = Add(std::move(name), typeid(T));
        info.isComponent = false;
        info.createRecord = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        return TypeRegistration<T>(info);
    }

    // Names of an enum's values; enum fields then accept the names as well as numbers.
    template <typename E>
    void Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
        static_assert(std::is_enum_v<E>);
        EnumInfo info{std::move(name), {}};
        for (const auto& [valueName, value] : values) info.values.emplace_back(valueName, int64_t(value));
        m_Enums[typeid(E)] = std::move(info);
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const EnumInfo* FindEnum(std::type_index type) const;
    std::vector<std::string> TypeNames() const;  // sorted

private:
    TypeInfo& Add(std::string name, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> m_Types;
    std::map<std::string, TypeInfo*, std::less<>> m_ByName;
    std::map<std::type_index, TypeInfo*> m_ByType;
    std::map<std::type_index, EnumInfo> m_Enums;
};

}  // namespace engine
