#include "platform/Reflection.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/detail/JsonNumbers.h"

#include "platform/Log.h"

namespace {
template <class T>
const TypeOps* Leaf(FieldKind kind, const char* name) {
    static const TypeOps ops = [&] {
        TypeOps o{};
        o.kind = kind;
        o.typeName = name;
        o.copy = &reflection_detail::CopyAssign<T>;
        return o;
    }();
    return &ops;
}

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

bool ParseColor(const Json& j, Color& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        if (s.size() != 6 && s.size() != 8) return false;
        unsigned v = 0;
        try {
            v = unsigned(std::stoul(s, nullptr, 16));
        } catch (...) {
            return false;
        }
        if (s.size() == 6) v = (v << 8) | 0xff;
        c = Color(((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
                  (v & 0xff) / 255.0f);
        return true;
    }
    float f[4] = {1, 1, 1, 1};
    if (j.is_array() && (j.size() == 3 || j.size() == 4) && ReadFloats(j, f, j.size())) {
        c = Color(f[0], f[1], f[2], f[3]);
        return true;
    }
    return false;
}
}  // namespace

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

Object* RemapTable::Find(const Object* o) const {
    auto it = std::lower_bound(
        pairs.begin(), pairs.end(), o,
        [](const std::pair<const Object*, Object*>& p, const Object* k) { return p.first < k; });
    return (it != pairs.end() && it->first == o) ? it->second : nullptr;
}

void LoadContext::Warn(const std::string& fieldPath, const std::string& message) const {
    Log(file + ": field '" + fieldPath + "': " + message);
}

void ReadValue(void* value, const TypeOps* ops, const Json& j, LoadContext& ctx, const std::string& path) {
    auto bad = [&](const char* expected) {
        ctx.Warn(path, std::string("expected ") + expected + ", got " + j.dump());
    };
    switch (ops->kind) {
        case FieldKind::Bool:
            if (j.is_boolean())
                *static_cast<bool*>(value) = j.get<bool>();
            else if (j.is_number())
                *static_cast<bool*>(value) = j.get<double>() != 0;
            else
                bad("a boolean");
            break;
        case FieldKind::Int:
            if (!NumberFits(j, *static_cast<int*>(value))) bad("a whole number that fits");
            break;
        case FieldKind::Int64:
            if (!NumberFits(j, *static_cast<int64_t*>(value))) bad("a whole number that fits");
            break;
        case FieldKind::UInt8:
            if (!NumberFits(j, *static_cast<uint8_t*>(value))) bad("a number from 0 to 255");
            break;
        case FieldKind::Float:
            if (!NumberFits(j, *static_cast<float*>(value))) bad("a finite number");
            break;
        case FieldKind::Double:
            if (!NumberFits(j, *static_cast<double*>(value))) bad("a finite number");
            break;
        case FieldKind::String:
            if (j.is_string())
                *static_cast<std::string*>(value) = j.get<std::string>();
            else if (j.is_null())
                static_cast<std::string*>(value)->clear();
            else
                bad("a string");
            break;
        case FieldKind::Vec2:
            if (!ReadFloats(j, &static_cast<Vector2*>(value)->x, 2)) bad("[x, y]");
            break;
        case FieldKind::Vec3:
            if (!ReadFloats(j, &static_cast<Vector3*>(value)->x, 3)) bad("[x, y, z]");
            break;
        case FieldKind::Vec4:
            if (!ReadFloats(j, &static_cast<Vector4*>(value)->x, 4)) bad("[x, y, z, w]");
            break;
        case FieldKind::Quat: {
            float f[4];
            if (ReadFloats(j, f, 3))
                *static_cast<Quaternion*>(value) = Quat::Euler(f[0], f[1], f[2]);
            else if (ReadFloats(j, f, 4))
                *static_cast<Quaternion*>(value) = Quat::Normalize(Quaternion(f[3], f[0], f[1], f[2]));
            else
                bad("Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
            break;
        }
        case FieldKind::Color:
            if (!ParseColor(j, *static_cast<Color*>(value)))
                bad("a colour [r, g, b(, a)] or \"#rrggbb(aa)\"");
            break;
        case FieldKind::Enum:
            if (int64_t n = 0; NumberFits(j, n))
                WriteEnum(value, ops->enumSize, n);
            else
                bad("a whole number that fits");
            break;
        case FieldKind::Ref: {
            auto* ref = static_cast<RefBase*>(value);
            if (j.is_null()) {
                ref->SetObject(nullptr);
            } else if (j.is_string() && ctx.resolve) {
                Object* o = ctx.resolve(ctx.resolver, j.get<std::string>(), ops);
                if (!o) ctx.Warn(path, "no object found for reference " + j.dump());
                ref->SetObject(o);
            } else {
                bad("a reference text");
            }
            break;
        }
        case FieldKind::Asset:
            if (j.is_string()) {
                *ops->assetPath(value) = j.get<std::string>();
                ops->assetResolve(value);
            } else if (j.is_null()) {
                ops->assetPath(value)->clear();
                ops->assetResolve(value);
            } else {
                bad("a resource path");
            }
            break;
        case FieldKind::Vector:
        case FieldKind::Array: {
            if (!j.is_array()) {
                bad("a list");
                break;
            }
            if (ops->kind == FieldKind::Vector) ops->seqResize(value, j.size());
            size_t n = std::min(j.size(), ops->seqSize(value));
            if (ops->kind == FieldKind::Array && j.size() != n)
                ctx.Warn(path, "list longer than the fixed array");
            for (size_t i = 0; i < n; ++i)
                ReadValue(ops->seqAt(value, i), ops->element, j[i], ctx,
                          path + "[" + std::to_string(i) + "]");
            break;
        }
        case FieldKind::Struct:
            if (j.is_object())
                ReadFields(value, ops->structFields(), j, ctx, path);
            else
                bad("an object");
            break;
        case FieldKind::Custom:
            ops->customRead(value, j, ctx);
            break;
        case FieldKind::Shared:
            if (!j.is_null()) ctx.Warn(path, "this field is set by code, not by content files");
            break;
    }
}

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
        std::string sub = path.empty() ? key : path + "." + key;
        if (f == fields.end()) {
            ctx.Warn(sub, "unknown field");
            continue;
        }
        ReadValue(f->At(owner), f->ops, it.value(), ctx, sub);
    }
}

void WriteValue(const void* value, const TypeOps* ops, Json& j, SaveContext& ctx) {
    switch (ops->kind) {
        case FieldKind::Bool:
            j = *static_cast<const bool*>(value);
            break;
        case FieldKind::Int:
            j = *static_cast<const int*>(value);
            break;
        case FieldKind::Int64:
            j = *static_cast<const int64_t*>(value);
            break;
        case FieldKind::UInt8:
            j = int(*static_cast<const uint8_t*>(value));
            break;
        case FieldKind::Float:
            j = *static_cast<const float*>(value);
            break;
        case FieldKind::Double:
            j = *static_cast<const double*>(value);
            break;
        case FieldKind::String:
            j = *static_cast<const std::string*>(value);
            break;
        case FieldKind::Vec2:
            j = FloatArray(&static_cast<const Vector2*>(value)->x, 2);
            break;
        case FieldKind::Vec3:
            j = FloatArray(&static_cast<const Vector3*>(value)->x, 3);
            break;
        case FieldKind::Vec4:
            j = FloatArray(&static_cast<const Vector4*>(value)->x, 4);
            break;
        case FieldKind::Quat: {
            const Quaternion& q = *static_cast<const Quaternion*>(value);
            float f[4] = {q.x, q.y, q.z, q.w};
            j = FloatArray(f, 4);
            break;
        }
        case FieldKind::Color: {
            const Color& c = *static_cast<const Color*>(value);
            float f[4] = {c.r, c.g, c.b, c.a};
            j = FloatArray(f, 4);
            break;
        }
        case FieldKind::Enum:
            j = ReadEnum(value, ops->enumSize);
            break;
        case FieldKind::Ref: {
            const Object* o = static_cast<const RefBase*>(value)->GetObject();
            if (!o)
                j = nullptr;
            else
                j = ctx.describe ? ctx.describe(ctx.describer, o) : o->name;
            break;
        }
        case FieldKind::Asset: {
            std::string* p = ops->assetPath(const_cast<void*>(value));
            if (p->empty())
                j = nullptr;
            else
                j = *p;
            break;
        }
        case FieldKind::Vector:
        case FieldKind::Array: {
            j = Json::array();
            size_t n = ops->seqSize(value);
            for (size_t i = 0; i < n; ++i) {
                Json e;
                WriteValue(ops->seqAt(const_cast<void*>(value), i), ops->element, e, ctx);
                j.push_back(std::move(e));
            }
            break;
        }
        case FieldKind::Struct:
            j = Json::object();
            WriteFields(value, ops->structFields(), j, ctx);
            break;
        case FieldKind::Custom:
            ops->customWrite(value, j, ctx);
            break;
        case FieldKind::Shared:
            j = nullptr;
            break;
    }
}

void WriteFields(const void* owner, const std::vector<FieldInfo>& fields, Json& j, SaveContext& ctx) {
    if (!j.is_object()) j = Json::object();
    for (const FieldInfo& f : fields) {
        Json v;
        WriteValue(f.At(owner), f.ops, v, ctx);
        j[f.name] = std::move(v);
    }
}

void CopyFields(void* dst, const void* src, const std::vector<FieldInfo>& fields) {
    for (const FieldInfo& f : fields) f.ops->copy(f.At(dst), f.At(src));
}

void RemapValue(void* value, const TypeOps* ops, const RemapTable& table) {
    switch (ops->kind) {
        case FieldKind::Ref: {
            auto* ref = static_cast<RefBase*>(value);
            Object* o = ref->GetObject();
            if (!o) return;
            if (Object* copy = table.Find(o)) {
                if (ops->refAccepts(copy)) ref->SetObject(copy);
            }
            break;
        }
        case FieldKind::Vector:
        case FieldKind::Array: {
            const TypeOps* e = ops->element;
            if (e->kind != FieldKind::Ref && e->kind != FieldKind::Vector && e->kind != FieldKind::Array &&
                e->kind != FieldKind::Struct && e->kind != FieldKind::Custom)
                return;
            size_t n = ops->seqSize(value);
            for (size_t i = 0; i < n; ++i) RemapValue(ops->seqAt(value, i), e, table);
            break;
        }
        case FieldKind::Struct:
            RemapFields(value, ops->structFields(), table);
            break;
        case FieldKind::Custom:
            if (ops->customRemap) ops->customRemap(value, table);
            break;
        default:
            break;
    }
}

void RemapFields(void* owner, const std::vector<FieldInfo>& fields, const RemapTable& table) {
    for (const FieldInfo& f : fields) RemapValue(f.At(owner), f.ops, table);
}

std::string RecordToJsonText(const void* record, const std::vector<FieldInfo>& fields, bool pretty) {
    Json j = Json::object();
    SaveContext ctx;
    WriteFields(record, fields, j, ctx);
    return pretty ? j.dump(2) : j.dump();
}

bool RecordFromJsonText(const std::string& text, void* record, const std::vector<FieldInfo>& fields,
                        std::string* error) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error)
            *error = j.is_discarded() ? "JSON parse error: invalid text" : "JSON parse error: not an object";
        return false;
    }
    LoadContext ctx;
    ctx.file = "record";
    ReadFields(record, fields, j, ctx);
    return true;
}
