#pragma once
// One declaration of a class's fields drives loading from content files, saving, cloning with
// reference remapping and the debug dump. A class lists its fields once:
//
//     static constexpr auto fields() {
//         return std::tuple{field("speed", &Bike::speed), field("wheels", &Bike::wheels)};
//     }
//
// Each field's C++ type maps to a TypeOps record (see TypeOpsFor) that the loader in
// Reflection.cpp walks; JSON never appears in game headers.
#include <array>
#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/Mathf.h"
#include "platform/Object.h"

using Json = nlohmann::ordered_json;
class GameObject;

template <class C, class M>
struct FieldDecl {
    const char* name;
    M C::*member;
};

template <class C, class M>
constexpr FieldDecl<C, M> field(const char* name, M C::*member) {
    return {name, member};
}

enum class FieldKind {
    Bool,
    Int,
    Int64,
    UInt8,
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Enum,
    Ref,
    Asset,
    Vector,
    Array,
    Struct,
    Custom,
    Shared  // a shared_ptr: copies share the target; content files cannot set it
};

struct TypeOps;

struct FieldInfo {
    const char* name;
    const TypeOps* ops;
    size_t offset;
    void* At(void* owner) const { return static_cast<char*>(owner) + offset; }
    const void* At(const void* owner) const { return static_cast<const char*>(owner) + offset; }
};

struct LoadContext;
struct SaveContext;

struct RemapTable;

/// What a field's C++ type can do: each kind brings its own read (from content JSON), write (to
/// JSON) and remap (references of a copied hierarchy to the copies; null when it holds none).
struct TypeOps {
    FieldKind kind;
    const char* typeName;
    void (*copy)(void* dst, const void* src) = nullptr;
    void (*read)(void* value, const TypeOps* ops, const Json& j, LoadContext& ctx,
                 const std::string& path) = nullptr;
    void (*write)(const void* value, const TypeOps* ops, Json& j, SaveContext& ctx) = nullptr;
    void (*remap)(void* value, const TypeOps* ops, const RemapTable& table) = nullptr;
    // Enum: width of the underlying integer.
    size_t enumSize = 0;
    // Ref: whether an object may be stored in the reference (type check).
    bool (*refAccepts)(Object*) = nullptr;
    bool refToComponent = false;
    const char* refTypeName = nullptr;
    // Asset: path access and (re)resolution through the resource store.
    std::string* (*assetPath)(void*) = nullptr;
    void (*assetResolve)(void*) = nullptr;
    // Vector / Array
    const TypeOps* element = nullptr;
    size_t (*seqSize)(const void*) = nullptr;
    void (*seqResize)(void*, size_t) = nullptr;
    void* (*seqAt)(void*, size_t) = nullptr;
    // Struct
    const std::vector<FieldInfo>& (*structFields)() = nullptr;
    // Custom: the type reads and writes its own JSON.
    void (*customRead)(void*, const Json&, LoadContext&) = nullptr;
    void (*customWrite)(const void*, Json&, SaveContext&) = nullptr;
    void (*customRemap)(void*, const RemapTable&) = nullptr;
};

template <class T>
const TypeOps* TypeOpsFor();

template <class T>
concept HasFields = requires {
    T::fields();
};

namespace reflection_detail {
// The operations of the kinds that TypeOpsFor builds from templates (Reflection.cpp).
struct KindOps {
    decltype(TypeOps::read) read;
    decltype(TypeOps::write) write;
    decltype(TypeOps::remap) remap;
};
extern const KindOps kEnumOps, kCustomOps, kSharedOps, kRefOps, kAssetOps, kVectorOps, kArrayOps, kStructOps;

template <class T>
void CopyAssign(void* d, const void* s) {
    *static_cast<T*>(d) = *static_cast<const T*>(s);
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class T>
concept IsRef = std::is_base_of_v<RefBase, T> && requires {
    typename T::Target;
};

template <class T>
concept IsAsset = requires(T a) {
    typename T::AssetType;
    a.path;
    a.Resolve();
};

template <class T>
concept IsCustom = requires {
    T::kCustomSerialized;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Builds the flat field list of a class; offsets are read off a default-constructed instance,
// which is exact for the single-inheritance classes the game uses.
template <class T>
std::vector<FieldInfo> BuildFieldList() {
    std::vector<FieldInfo> out;
    if constexpr (HasFields<T>) {
        auto probe = std::make_unique<T>();
        const char* base = reinterpret_cast<const char*>(probe.get());
        std::apply(
            [&](auto... decl) {
                (out.push_back(FieldInfo{
                     decl.name, TypeOpsFor<std::remove_cvref_t<decltype(probe.get()->*(decl.member))>>(),
                     size_t(reinterpret_cast<const char*>(&(probe.get()->*(decl.member))) - base)}),
                 ...);
            },
            T::fields());
    }
    return out;
}
}  // namespace reflection_detail

/// The flat list of declared fields of T (empty when T declares none).
template <class T>
const std::vector<FieldInfo>& FieldsOf() {
    static const std::vector<FieldInfo> list = reflection_detail::BuildFieldList<T>();
    return list;
}

// Built-in leaf types are defined in Reflection.cpp.
template <>
const TypeOps* TypeOpsFor<bool>();
template <>
const TypeOps* TypeOpsFor<int>();
template <>
const TypeOps* TypeOpsFor<int64_t>();
template <>
const TypeOps* TypeOpsFor<uint8_t>();
template <>
const TypeOps* TypeOpsFor<float>();
template <>
const TypeOps* TypeOpsFor<double>();
template <>
const TypeOps* TypeOpsFor<std::string>();
template <>
const TypeOps* TypeOpsFor<Vector2>();
template <>
const TypeOps* TypeOpsFor<Vector3>();
template <>
const TypeOps* TypeOpsFor<Vector4>();
template <>
const TypeOps* TypeOpsFor<Quaternion>();
template <>
const TypeOps* TypeOpsFor<Color>();

template <class T>
const TypeOps* TypeOpsFor() {
    using namespace reflection_detail;
    static const TypeOps ops = [] {
        TypeOps o{};
        o.copy = &CopyAssign<T>;
        auto with = [&o](const KindOps& k) {
            o.read = k.read;
            o.write = k.write;
            o.remap = k.remap;
        };
        if constexpr (std::is_enum_v<T>) {
            o.kind = FieldKind::Enum;
            with(kEnumOps);
            o.typeName = "enum";
            o.enumSize = sizeof(T);
        } else if constexpr (IsCustom<T>) {
            o.kind = FieldKind::Custom;
            with(kCustomOps);
            o.typeName = "custom";
            o.customRead = &T::ReadJson;
            o.customWrite = &T::WriteJson;
            o.customRemap = &T::RemapRefs;
        } else if constexpr (IsSharedPtr<T>::value) {
            o.kind = FieldKind::Shared;
            with(kSharedOps);
            o.typeName = "shared";
        } else if constexpr (IsRef<T>) {
            using Target = typename T::Target;
            o.kind = FieldKind::Ref;
            with(kRefOps);
            o.typeName = "ref";
            o.refAccepts = [](Object* obj) { return dynamic_cast<Target*>(obj) != nullptr; };
            o.refToComponent = !std::is_same_v<Target, GameObject> && !std::is_same_v<Target, Object>;
        } else if constexpr (IsAsset<T>) {
            o.kind = FieldKind::Asset;
            with(kAssetOps);
            o.typeName = "asset";
            o.assetPath = [](void* p) { return &static_cast<T*>(p)->path; };
            o.assetResolve = [](void* p) { static_cast<T*>(p)->Resolve(); };
        } else if constexpr (IsVector<T>::value) {
            using E = typename T::value_type;
            o.kind = FieldKind::Vector;
            with(kVectorOps);
            o.typeName = "list";
            o.element = TypeOpsFor<E>();
            o.seqSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
            o.seqResize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
            o.seqAt = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        } else if constexpr (IsStdArray<T>::value) {
            using E = typename T::value_type;
            o.kind = FieldKind::Array;
            with(kArrayOps);
            o.typeName = "array";
            o.element = TypeOpsFor<E>();
            o.seqSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
            o.seqResize = [](void*, size_t) {};
            o.seqAt = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        } else if constexpr (HasFields<T>) {
            o.kind = FieldKind::Struct;
            with(kStructOps);
            o.typeName = "record";
            o.structFields = &FieldsOf<T>;
        } else {
            static_assert(sizeof(T) == 0, "field type has no TypeOps: declare fields() or a specialisation");
        }
        return o;
    }();
    return &ops;
}

/// Maps objects of a copied hierarchy to their copies.
struct RemapTable {
    std::vector<std::pair<const Object*, Object*>> pairs;  // sorted by key
    Object* Find(const Object* o) const;
};

/// Context of loading one content file: resolves object paths and reports problems with the file name.
struct LoadContext {
    std::string file;
    // Resolves a reference text against the objects of the file; set by the scene loader.
    Object* (*resolve)(void* self, const std::string& text, const TypeOps* refOps) = nullptr;
    void* resolver = nullptr;
    void Warn(const std::string& fieldPath, const std::string& message) const;
};

struct SaveContext {
    // Writes a reference as text; default: the object's name.
    std::string (*describe)(void* self, const Object* target) = nullptr;
    void* describer = nullptr;
};

// Generic walkers over declared fields.
void ReadFields(void* owner, const std::vector<FieldInfo>& fields, const Json& j, LoadContext& ctx,
                const std::string& path = "");
void WriteFields(const void* owner, const std::vector<FieldInfo>& fields, Json& j, SaveContext& ctx);
void ReadValue(void* value, const TypeOps* ops, const Json& j, LoadContext& ctx, const std::string& path);
void WriteValue(const void* value, const TypeOps* ops, Json& j, SaveContext& ctx);
void CopyFields(void* dst, const void* src, const std::vector<FieldInfo>& fields);
void RemapFields(void* owner, const std::vector<FieldInfo>& fields, const RemapTable& table);
void RemapValue(void* value, const TypeOps* ops, const RemapTable& table);

/// Copies every listed member (a tuple of member pointers, such as a component's declared race
/// state) from `src` to `dst` at once.
template <class T, class... M>
void CopyMembers(T& dst, const T& src, const std::tuple<M T::*...>& members) {
    std::apply([&](auto... m) { ((dst.*m = src.*m), ...); }, members);
}

/// Every declared field's value (`C::fields()`), copied: to tell later whether any has changed.
template <class C>
auto DeclaredValues(const C& c) {
    return std::apply([&](auto... f) { return std::tuple{(c.*(f.member))...}; }, C::fields());
}

/// Whether every declared field of `c` still equals `values` (from DeclaredValues), copying none.
template <class C, class Values>
bool SameDeclaredValues(const C& c, const Values& values) {
    return std::apply(
        [&](auto... f) {
            return [&]<size_t... I>(std::index_sequence<I...>) {
                return ((c.*(f.member) == std::get<I>(values)) && ...);
            }
            (std::index_sequence_for<decltype(f)...>{});
        },
        C::fields());
}

/// Plain records (profile, save files): JSON text with keys in declaration order.
template <HasFields T>
std::string ToJsonText(const T& record, bool pretty = false);
template <HasFields T>
bool FromJsonText(const std::string& text, T& record, std::string* error = nullptr);

std::string RecordToJsonText(const void* record, const std::vector<FieldInfo>& fields, bool pretty);
/// Parses into the record; keys missing from the text leave their fields as they were.
/// Returns false (and sets error) when the text is not valid JSON or not an object.
bool RecordFromJsonText(const std::string& text, void* record, const std::vector<FieldInfo>& fields,
                        std::string* error);

template <HasFields T>
std::string ToJsonText(const T& record, bool pretty) {
    return RecordToJsonText(&record, FieldsOf<T>(), pretty);
}
template <HasFields T>
bool FromJsonText(const std::string& text, T& record, std::string* error) {
    return RecordFromJsonText(text, &record, FieldsOf<T>(), error);
}
