/*
 * Moves field values between C++ objects and JSON, and copies or remaps them, guided by FieldInfo
 * lists and TypeOps records. ReadFields looks up each JSON key and passes its value to ReadValue,
 * which calls the read function of the field's type; lists and structs call back into these
 * walkers, so the recursion follows the nesting of the data. WriteFields and RemapFields work the
 * same way but go through the declared fields. A value that does not fit is reported through
 * LoadContext::Warn with its path, and loading carries on with the next one.
 */
#include "platform/Reflection.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/detail/JsonNumbers.h"

namespace {

// Demands exactly n entries, so a caller can try one length after another, as the Quaternion
// reader does with 3 and then 4.
bool ReadFloats(const Json& j, float* out, size_t n) {
    if (j.is_array() && j.size() == n) {
        for (size_t i = 0; i < n; ++i) {
            if (!NumberFits(j[i], out[i])) return false;
        }
        return true;
    }
    return false;
}

Json FloatArray(const float* v, size_t n) {
    Json a = Json::array();
    for (size_t i = 0; i < n; ++i) a.push_back(v[i]);
    return a;
}

// Widens with sign to int64_t, so WriteEnum with the same size restores the same bits. Sizes other
// than 1, 2 and 8 are handled as 4 bytes.
int64_t ReadEnum(const void* p, size_t size) {
    switch (size) {
        case 1:
            return *static_cast<const int8_t*>(p);
        case 2:
            return *static_cast<const int16_t*>(p);
        case 8:
            return *static_cast<const int64_t*>(p);
        default:
            return *static_cast<const int32_t*>(p);
    }
}

// Writes through a pointer of the enum's own width; a wider store would overwrite the members next
// to it.
void WriteEnum(void* p, size_t size, int64_t v) {
    switch (size) {
        case 1:
            *static_cast<int8_t*>(p) = int8_t(v);
            break;
        case 2:
            *static_cast<int16_t*>(p) = int16_t(v);
            break;
        case 8:
            *static_cast<int64_t*>(p) = v;
            break;
        default:
            *static_cast<int32_t*>(p) = int32_t(v);
            break;
    }
}

// Assigns c only on success, so a rejected value leaves the old colour in place.
bool ParseColor(const Json& j, Color& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        // Checked after the '#' is dropped, so the mark is optional; short forms such as "#fff"
        // are refused.
        if (s.size() != 6 && s.size() != 8) return false;
        unsigned v = 0;
        // stoul reports text without a hex number by throwing; here that becomes an ordinary "does
        // not fit" result.
        try {
            v = unsigned(std::stoul(s, nullptr, 16));
        } catch (...) {
            return false;
        }
        // Six digits carry no alpha, so an opaque one is appended to give both forms the same
        // rrggbbaa layout. "#ff8000" becomes 0xff8000ff: red 1, green 128/255 (about 0.5), blue 0,
        // alpha 1.
        if (s.size() == 6) v = (v << 8) | 0xff;
        c = Color(((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
                  (v & 0xff) / 255.0f);
        return true;
    }
    // The ones matter for a three-entry list: f[3] is not overwritten, so alpha stays 1.
    float f[4] = {1, 1, 1, 1};
    if (j.is_array() && (j.size() == 3 || j.size() == 4) && ReadFloats(j, f, j.size())) {
        c = Color(f[0], f[1], f[2], f[3]);
        return true;
    }
    return false;
}
}  // namespace

// ---- per-kind operations ------------------------------------------------------------------------

namespace {
void Expected(const Json& j, LoadContext& ctx, const std::string& path, const char* what) {
    ctx.Warn(path, std::string("expected ") + what + ", got " + j.dump());
}

// A leaf kind: a value read from JSON (false when the JSON does not fit) and written back.
template <class T>
struct LeafIo;

// Numbers count as booleans too: 0 reads as false and anything else as true. Text such as "true"
// in quotes is refused.
template <>
struct LeafIo<bool> {
    static constexpr const char* expected = "a boolean";
    static bool Read(bool& v, const Json& j) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number())
            v = j.get<double>() != 0;
        else
            return false;
        return true;
    }
    static void Write(const bool& v, Json& j) { j = v; }
};
template <>
struct LeafIo<int> {
    static constexpr const char* expected = "a whole number that fits";
    static bool Read(int& v, const Json& j) { return NumberFits(j, v); }
    static void Write(const int& v, Json& j) { j = v; }
};
template <>
struct LeafIo<int64_t> {
    static constexpr const char* expected = "a whole number that fits";
    static bool Read(int64_t& v, const Json& j) { return NumberFits(j, v); }
    static void Write(const int64_t& v, Json& j) { j = v; }
};
template <>
struct LeafIo<uint8_t> {
    static constexpr const char* expected = "a number from 0 to 255";
    static bool Read(uint8_t& v, const Json& j) { return NumberFits(j, v); }
    static void Write(const uint8_t& v, Json& j) { j = int(v); }
};
template <>
struct LeafIo<float> {
    static constexpr const char* expected = "a finite number";
    static bool Read(float& v, const Json& j) { return NumberFits(j, v); }
    static void Write(const float& v, Json& j) { j = v; }
};
template <>
struct LeafIo<double> {
    static constexpr const char* expected = "a finite number";
    static bool Read(double& v, const Json& j) { return NumberFits(j, v); }
    static void Write(const double& v, Json& j) { j = v; }
};
// Null reads as the empty string, while numbers are refused rather than converted to text.
template <>
struct LeafIo<std::string> {
    static constexpr const char* expected = "a string";
    static bool Read(std::string& v, const Json& j) {
        if (j.is_string())
            v = j.get<std::string>();
        else if (j.is_null())
            v.clear();
        else
            return false;
        return true;
    }
    static void Write(const std::string& v, Json& j) { j = v; }
};
// Goes through &v.x as a run of floats, so this and the Vector3 and Vector4 versions rely on the
// components lying next to each other in declaration order.
template <>
struct LeafIo<Vector2> {
    static constexpr const char* expected = "[x, y]";
    static bool Read(Vector2& v, const Json& j) { return ReadFloats(j, &v.x, 2); }
    static void Write(const Vector2& v, Json& j) { j = FloatArray(&v.x, 2); }
};
template <>
struct LeafIo<Vector3> {
    static constexpr const char* expected = "[x, y, z]";
    static bool Read(Vector3& v, const Json& j) { return ReadFloats(j, &v.x, 3); }
    static void Write(const Vector3& v, Json& j) { j = FloatArray(&v.x, 3); }
};
template <>
struct LeafIo<Vector4> {
    static constexpr const char* expected = "[x, y, z, w]";
    static bool Read(Vector4& v, const Json& j) { return ReadFloats(j, &v.x, 4); }
    static void Write(const Vector4& v, Json& j) { j = FloatArray(&v.x, 4); }
};
// Takes two forms told apart by length: three Euler angles or four quaternion components. It
// writes only the four-number form, so a rotation entered as angles is saved as a quaternion.
template <>
struct LeafIo<Quaternion> {
    static constexpr const char* expected = "Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
    static bool Read(Quaternion& v, const Json& j) {
        float f[4];
        if (ReadFloats(j, f, 3))
            v = Quat::Euler(f[0], f[1], f[2]);
        else if (ReadFloats(j, f, 4))
            v = Quat::Normalize(Quaternion(f[3], f[0], f[1], f[2]));
        else
            return false;
        return true;
    }
    static void Write(const Quaternion& q, Json& j) {
        float f[4] = {q.x, q.y, q.z, q.w};
        j = FloatArray(f, 4);
    }
};
template <>
struct LeafIo<Color> {
    static constexpr const char* expected = "a colour [r, g, b(, a)] or \"#rrggbb(aa)\"";
    static bool Read(Color& v, const Json& j) { return ParseColor(j, v); }
    static void Write(const Color& c, Json& j) {
        float f[4] = {c.r, c.g, c.b, c.a};
        j = FloatArray(f, 4);
    }
};

// Builds one record per T on the first call and returns the same pointer from then on, so kind and
// name count only that first time. The two captureless lambdas fit the plain function pointers in
// TypeOps. remap stays null because leaf values hold no object references.
template <class T>
const TypeOps* Leaf(FieldKind kind, const char* name) {
    static const TypeOps ops = [&] {
        TypeOps o{};
        o.kind = kind;
        o.typeName = name;
        o.copy = &reflection_detail::CopyAssign<T>;
        o.read = [](void* v, const TypeOps*, const Json& j, LoadContext& ctx, const std::string& path) {
            if (!LeafIo<T>::Read(*static_cast<T*>(v), j)) Expected(j, ctx, path, LeafIo<T>::expected);
        };
        o.write = [](const void* v, const TypeOps*, Json& j, SaveContext&) {
            LeafIo<T>::Write(*static_cast<const T*>(v), j);
        };
        return o;
    }();
    return &ops;
}

// Enums travel as numbers, not names. The number is read at full width first, then stored at the
// size recorded in ops.
void ReadEnumValue(void* v, const TypeOps* ops, const Json& j, LoadContext& ctx, const std::string& path) {
    if (int64_t n = 0; NumberFits(j, n))
        WriteEnum(v, ops->enumSize, n);
    else
        Expected(j, ctx, path, "a whole number that fits");
}
void WriteEnumValue(const void* v, const TypeOps* ops, Json& j, SaveContext&) {
    j = ReadEnum(v, ops->enumSize);
}

// Null clears the reference. Text is handed to the context's resolver along with ops, so the
// resolver can see which type is wanted. Without a resolver, text is reported like any other
// unexpected value and the reference is left alone.
void ReadRef(void* v, const TypeOps* ops, const Json& j, LoadContext& ctx, const std::string& path) {
    auto* ref = static_cast<RefBase*>(v);
    if (j.is_null()) {
        ref->SetObject(nullptr);
    } else if (j.is_string() && ctx.resolve) {
        Object* o = ctx.resolve(ctx.resolver, j.get<std::string>(), ops);
        // A failed lookup warns and then still stores null, so the field does not keep a stale
        // target.
        if (!o) ctx.Warn(path, "no object found for reference " + j.dump());
        ref->SetObject(o);
    } else {
        Expected(j, ctx, path, "a reference text");
    }
}
// An empty reference is written as null, which ReadRef turns back into an empty one. Without a
// describe callback the object's name stands for it.
void WriteRef(const void* v, const TypeOps*, Json& j, SaveContext& ctx) {
    const Object* o = static_cast<const RefBase*>(v)->GetObject();
    if (!o)
        j = nullptr;
    else
        j = ctx.describe ? ctx.describe(ctx.describer, o) : o->name;
}
// A target that is not in the table lies outside the copied hierarchy, so the reference goes on
// pointing at the original. The type check comes before storing because the table holds plain
// Object pointers.
void RemapRef(void* v, const TypeOps* ops, const RemapTable& table) {
    auto* ref = static_cast<RefBase*>(v);
    Object* o = ref->GetObject();
    if (!o) return;
    if (Object* copy = table.Find(o))
        if (ops->refAccepts(copy)) ref->SetObject(copy);
}

void ReadAsset(void* v, const TypeOps* ops, const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_string()) {
        *ops->assetPath(v) = j.get<std::string>();
        // Resolving must follow the path assignment, since it works on the asset object whose path
        // was just changed. The null branch does the same after clearing.
        ops->assetResolve(v);
    } else if (j.is_null()) {
        ops->assetPath(v)->clear();
        ops->assetResolve(v);
    } else {
        Expected(j, ctx, path, "a resource path");
    }
}
void WriteAsset(const void* v, const TypeOps* ops, Json& j, SaveContext&) {
    // assetPath has a single signature taking a mutable pointer; the cast serves that, and the
    // string is only read here.
    std::string* p = ops->assetPath(const_cast<void*>(v));
    if (p->empty())
        j = nullptr;
    else
        j = *p;
}

// Vectors take the list's length; fixed arrays keep theirs and warn about extra entries.
void ReadSequence(void* v, const TypeOps* ops, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_array()) {
        Expected(j, ctx, path, "a list");
        return;
    }
    // Elements must exist before seqAt can hand out their addresses. Those already present survive
    // the resize, so a record element keeps its value for each key the JSON leaves out.
    if (ops->kind == FieldKind::Vector) ops->seqResize(v, j.size());
    // For a fixed array of 4, a list of 6 fills all four and warns, while a list of 2 fills the
    // first two and leaves the rest as they were, without a warning.
    size_t n = std::min(j.size(), ops->seqSize(v));
    if (ops->kind == FieldKind::Array && j.size() != n) ctx.Warn(path, "list longer than the fixed array");
    // The index joins the path, so a problem deep inside is reported as, for example,
    // wheels[2].radius.
    for (size_t i = 0; i < n; ++i)
        ReadValue(ops->seqAt(v, i), ops->element, j[i], ctx, path + "[" + std::to_string(i) + "]");
}
void WriteSequence(const void* v, const TypeOps* ops, Json& j, SaveContext& ctx) {
    j = Json::array();
    size_t n = ops->seqSize(v);
    for (size_t i = 0; i < n; ++i) {
        Json e;
        // seqAt takes a mutable pointer because reading shares it; WriteValue receives the element
        // as const again.
        WriteValue(ops->seqAt(const_cast<void*>(v), i), ops->element, e, ctx);
        j.push_back(std::move(e));
    }
}
void RemapSequence(void* v, const TypeOps* ops, const RemapTable& table) {
    const TypeOps* e = ops->element;
    // Tested once before the loop, so long lists of plain values cost nothing when a hierarchy is
    // copied.
    if (!e->remap) return;
    size_t n = ops->seqSize(v);
    for (size_t i = 0; i < n; ++i) e->remap(ops->seqAt(v, i), e, table);
}

// structFields is a function called here rather than a stored list. The field list is therefore
// built on demand, which lets a record hold a list of its own type without endless recursion
// during set-up.
void ReadStruct(void* v, const TypeOps* ops, const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_object())
        ReadFields(v, ops->structFields(), j, ctx, path);
    else
        Expected(j, ctx, path, "an object");
}
void WriteStruct(const void* v, const TypeOps* ops, Json& j, SaveContext& ctx) {
    j = Json::object();
    WriteFields(v, ops->structFields(), j, ctx);
}
void RemapStruct(void* v, const TypeOps* ops, const RemapTable& table) {
    RemapFields(v, ops->structFields(), table);
}

// The custom reader's signature has no path parameter, so the field's path ends here; the type
// only gets the context.
void ReadCustom(void* v, const TypeOps* ops, const Json& j, LoadContext& ctx, const std::string&) {
    ops->customRead(v, j, ctx);
}
void WriteCustom(const void* v, const TypeOps* ops, Json& j, SaveContext& ctx) {
    ops->customWrite(v, j, ctx);
}
void RemapCustom(void* v, const TypeOps* ops, const RemapTable& table) {
    if (ops->customRemap) ops->customRemap(v, table);
}

// Leaves the pointer untouched. Null passes silently because WriteShared writes null, so saved
// output loads again without a warning.
void ReadShared(void*, const TypeOps*, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_null()) ctx.Warn(path, "this field is set by code, not by content files");
}
void WriteShared(const void*, const TypeOps*, Json& j, SaveContext&) { j = nullptr; }
}  // namespace

namespace reflection_detail {
// Entries are in the order read, write, remap, and a null remap marks a kind without references to
// redirect. TypeOpsFor in the header copies these pointers into the records it builds.
const KindOps kEnumOps{ReadEnumValue, WriteEnumValue, nullptr};
const KindOps kCustomOps{ReadCustom, WriteCustom, RemapCustom};
const KindOps kSharedOps{ReadShared, WriteShared, nullptr};
const KindOps kRefOps{ReadRef, WriteRef, RemapRef};
const KindOps kAssetOps{ReadAsset, WriteAsset, nullptr};
// Vectors and arrays share their functions; ReadSequence tells them apart by ops->kind, and the
// size callbacks hide the rest.
const KindOps kVectorOps{ReadSequence, WriteSequence, RemapSequence};
const KindOps kArrayOps{ReadSequence, WriteSequence, RemapSequence};
const KindOps kStructOps{ReadStruct, WriteStruct, RemapStruct};
}  // namespace reflection_detail

// These specialisations are declared in the header ahead of the general template. A built-in type
// such as int would otherwise reach its static_assert, so a new leaf type needs a LeafIo, a
// declaration there and a definition here.
template <>
const TypeOps* TypeOpsFor<bool>() {
    return Leaf<bool>(FieldKind::Bool, "bool");
}
template <>
const TypeOps* TypeOpsFor<int>() {
    return Leaf<int>(FieldKind::Int, "int");
}
template <>
const TypeOps* TypeOpsFor<int64_t>() {
    return Leaf<int64_t>(FieldKind::Int64, "int64");
}
template <>
const TypeOps* TypeOpsFor<uint8_t>() {
    return Leaf<uint8_t>(FieldKind::UInt8, "byte");
}
template <>
const TypeOps* TypeOpsFor<float>() {
    return Leaf<float>(FieldKind::Float, "float");
}
template <>
const TypeOps* TypeOpsFor<double>() {
    return Leaf<double>(FieldKind::Double, "double");
}
template <>
const TypeOps* TypeOpsFor<std::string>() {
    return Leaf<std::string>(FieldKind::String, "string");
}
template <>
const TypeOps* TypeOpsFor<Vector2>() {
    return Leaf<Vector2>(FieldKind::Vec2, "Vector2");
}
template <>
const TypeOps* TypeOpsFor<Vector3>() {
    return Leaf<Vector3>(FieldKind::Vec3, "Vector3");
}
template <>
const TypeOps* TypeOpsFor<Vector4>() {
    return Leaf<Vector4>(FieldKind::Vec4, "Vector4");
}
template <>
const TypeOps* TypeOpsFor<Quaternion>() {
    return Leaf<Quaternion>(FieldKind::Quat, "Quaternion");
}
template <>
const TypeOps* TypeOpsFor<Color>() {
    return Leaf<Color>(FieldKind::Color, "Color");
}

// Binary search, so pairs must be sorted by key with the same pointer order. lower_bound stops at
// the first key not below o, which may be a different object; the equality test turns that case
// into null.
Object* RemapTable::Find(const Object* o) const {
    auto it = std::lower_bound(
        pairs.begin(), pairs.end(), o,
        [](const std::pair<const Object*, Object*>& p, const Object* k) { return p.first < k; });
    return (it != pairs.end() && it->first == o) ? it->second : nullptr;
}

void LoadContext::Warn(const std::string& fieldPath, const std::string& message) const {
    Log(file + ": field '" + fieldPath + "': " + message);
}

// Passes ops to its own function, because one function such as ReadSequence serves many types and
// finds the element type and callbacks there.
void ReadValue(void* value, const TypeOps* ops, const Json& j, LoadContext& ctx, const std::string& path) {
    ops->read(value, ops, j, ctx, path);
}

// Driven by the keys in the JSON, not by the declared fields, so a field the JSON does not mention
// keeps its current value. That is how defaults set by a constructor survive loading.
void ReadFields(void* owner, const std::vector<FieldInfo>& fields, const Json& j, LoadContext& ctx,
                const std::string& path) {
    if (!j.is_object()) {
        ctx.Warn(path, "expected an object of fields");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        auto f =
            std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& fi) { return key == fi.name; });
        // Builds the dotted path for messages: key "power" under "engine" gives "engine.power",
        // while a top-level key stands alone.
        std::string sub = path.empty() ? key : path + "." + key;
        if (f == fields.end()) {
            ctx.Warn(sub, "unknown field");
            // An unknown key costs only a warning, so a misspelt or retired name does not stop the
            // remaining fields from loading.
            continue;
        }
        ReadValue(f->At(owner), f->ops, it.value(), ctx, sub);
    }
}

void WriteValue(const void* value, const TypeOps* ops, Json& j, SaveContext& ctx) {
    ops->write(value, ops, j, ctx);
}

// An object passed in keeps its other keys, and anything else is replaced by an empty object. Keys
// are added in declaration order, which ordered_json preserves.
void WriteFields(const void* owner, const std::vector<FieldInfo>& fields, Json& j, SaveContext& ctx) {
    if (!j.is_object()) j = Json::object();
    for (const FieldInfo& f : fields) {
        Json v;
        WriteValue(f.At(owner), f.ops, v, ctx);
        j[f.name] = std::move(v);
    }
}

// Both objects must be of the class the list was built for, since the offsets are applied blindly.
// References are copied as they are and still point at the source's targets until RemapFields
// redirects them.
void CopyFields(void* dst, const void* src, const std::vector<FieldInfo>& fields) {
    for (const FieldInfo& f : fields) f.ops->copy(f.At(dst), f.At(src));
}

// A null remap means the type holds no references, so there is nothing to do.
void RemapValue(void* value, const TypeOps* ops, const RemapTable& table) {
    if (ops->remap) ops->remap(value, ops, table);
}

void RemapFields(void* owner, const std::vector<FieldInfo>& fields, const RemapTable& table) {
    for (const FieldInfo& f : fields) RemapValue(f.At(owner), f.ops, table);
}

std::string RecordToJsonText(const void* record, const std::vector<FieldInfo>& fields, bool pretty) {
    Json j = Json::object();
    // With no describe callback set, references in a record come out as object names.
    SaveContext ctx;
    WriteFields(record, fields, j, ctx);
    return pretty ? j.dump(2) : j.dump();
}

bool RecordFromJsonText(const std::string& text, void* record, const std::vector<FieldInfo>& fields,
                        std::string* error) {
    // The false argument turns off parse exceptions; bad text yields a discarded value, which the
    // next check catches.
    Json j = Json::parse(text, nullptr, false);
    // Nothing has been written to the record yet, so on failure it is unchanged. The error pointer
    // is optional.
    if (j.is_discarded() || !j.is_object()) {
        if (error)
            *error = j.is_discarded() ? "JSON parse error: invalid text" : "JSON parse error: not an object";
        return false;
    }
    // This context has no resolver, so a reference field accepts only null here. The file name
    // merely labels warnings in the log.
    LoadContext ctx;
    ctx.file = "record";
    ReadFields(record, fields, j, ctx);
    // True means the text was a JSON object; single fields may still have been refused with a
    // warning.
    return true;
}
