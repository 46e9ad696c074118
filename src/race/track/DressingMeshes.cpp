/*
 * Bakes kit parts into shared vertex buffers. Each part's cached unit shape is posed in its kit,
 * then by the place, and appended with its colour and atlas cell. Add sorts the parts into meshes_
 * by Key and can be called repeatedly to grow them, while KitMesh and KitAt return a new mesh each
 * time.
 */
#include "race/track/DressingMeshes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/render/Primitives.h"

namespace {
/// The unit shape of a part, shared by every part of the same shape.
const Mesh* UnitShape(const DressingPart& p) {
    // The cache owns the shapes for the rest of the run, which keeps the returned raw pointers
    // valid.
    static std::map<std::pair<std::string, int>, MeshPtr> cache;
    const int segments = std::clamp(p.segments, 3, 16);
    // Boxes and quads ignore the segment count, so they all share key 0 instead of filling the
    // cache with copies.
    auto key = std::pair{p.shape, p.shape == "box" || p.shape == "quad" ? 0 : segments};
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    MeshPtr m;
    if (p.shape == "box")
        m = Primitives::Get("Cube");
    else if (p.shape == "quad")
        m = Primitives::Get("Quad");
    else if (p.shape == "cylinder")
        m = Primitives::Cylinder(0.5f, 1, segments);
    else if (p.shape == "cone")
        m = Primitives::Frustum(0.5f, 0.02f, 1, segments, false, "Cone");
    else if (p.shape == "ball")
        m = Primitives::Sphere(0.5f, std::max(2, segments - 2), segments);
    // An unknown shape is cached as null, and AppendPart then skips the part.
    cache[key] = m;
    return m.get();
}

Matrix4 Pose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // Read from right to left: scale first, then turn, then move, so the offset is neither scaled
    // nor turned.
    return glm::scale(glm::translate(Matrix4(1), position) * glm::mat4_cast(rotation), scale);
}

Matrix4 PlaceMatrix(const DressingPlace& place) {
    return Pose(place.position, Quat::Euler(0, place.yaw, 0), Vector3(place.scale));
}

void AppendPart(Mesh& into, const DressingPart& part, const Matrix4& kitToWorld) {
    const Mesh* shape = UnitShape(part);
    if (!shape) return;
    const Matrix4 model = kitToWorld * Pose(part.position, Quat::Euler(part.euler), part.scale);
    // The inverse transpose keeps normals perpendicular to their faces when a part is scaled
    // unevenly. It needs a non-zero scale on every axis.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
    // Taken before any vertex is added: the shape's indices count from 0 and must be shifted past
    // those already in the mesh.
    const uint32_t base = uint32_t(into.vertices.size());
    for (size_t i = 0; i < shape->vertices.size(); ++i) {
        into.vertices.push_back(Vector3(model * Vector4(shape->vertices[i], 1)));
        into.normals.push_back(i < shape->normals.size() ? Vec3::Normalize(normals * shape->normals[i])
                                                         : Vec3::up);
        // A vertex without uv takes the middle of the cell. Cells hold the low corner in x, y and
        // the high one in z, w: u 0.5 in a cell from 0.25 to 0.5 becomes 0.375.
        const Vector2 uv = i < shape->uv.size() ? shape->uv[i] : Vector2(0.5f);
        into.uv.push_back({part.cell.x + uv.x * (part.cell.z - part.cell.x),
                           part.cell.y + uv.y * (part.cell.w - part.cell.y)});
        into.colors.push_back(part.color);
    }
    for (uint32_t t : shape->triangles()) into.triangles().push_back(base + t);
}
}  // namespace

void DressingMeshes::Add(const DressingKit& kit, const DressingPlace& place, size_t index) {
    const Matrix4 kitToWorld = PlaceMatrix(place);
    // Floor, not a bare cast, which would round toward zero and join the stretches on both sides
    // of the origin: x = -10 belongs to cell -1, x = 10 to cell 0.
    const int cellX = int(std::floor(place.position.x / kCellSize));
    const int cellZ = int(std::floor(place.position.z / kCellSize));
    size_t crowdPart = 0;
    for (const DressingPart& part : kit.parts) {
        Key key{kit.tier, cellX, cellZ, part.cards, -1};
        if (part.crowd) {
            key.tier = std::max(kit.tier, 2);  // the crowd goes first when the level drops
            // Counts crowd parts only, so neighbours in a kit land in different groups: at index 4
            // the first two go to groups 1 and 2.
            key.crowdGroup = int((index + crowdPart++) % kCrowdGroups);
        }
        // A reference into the map, so the mesh made below is stored under its key for later parts
        // to join.
        MeshPtr& mesh = meshes_[key];
        if (!mesh) {
            mesh = std::make_shared<Mesh>();
            mesh->name = "Dressing";
        }
        AppendPart(*mesh, part, kitToWorld);
    }
}

MeshPtr DressingMeshes::KitMesh(const DressingKit& kit) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = kit.name;
    for (const DressingPart& part : kit.parts) AppendPart(*mesh, part, Matrix4(1));
    return mesh;
}

MeshPtr DressingMeshes::KitAt(const DressingKit& kit, std::span<const DressingPlace> places) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = kit.name + "s";
    for (const DressingPlace& place : places)
        for (const DressingPart& part : kit.parts) AppendPart(*mesh, part, PlaceMatrix(place));
    return mesh;
}
