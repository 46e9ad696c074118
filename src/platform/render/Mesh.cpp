/*
 * Derives bounds, normals and tangents from a mesh's lists, and lets those lists be freed while
 * the renderer keeps its own copy. ReleaseLists saves the bounds first, and RestoreLists asks the
 * renderer's callback to fill the lists again. Recalculating or clearing goes through MarkChanged,
 * which raises the version and ends the released state; releasing leaves the version alone, so it
 * does not count as a change.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

Mesh::~Mesh() {
    if (onDestroy) onDestroy(this);
}

void Bounds::Encapsulate(const Vector3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

Bounds Mesh::bounds() const {
    if (released_) return releasedBounds_;
    // An empty mesh gives a zero box at the origin.
    Bounds b;
    if (vertices.empty()) return b;
    b.min = b.max = vertices[0];
    for (const Vector3& v : vertices) b.Encapsulate(v);
    return b;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0));
    for (const auto& tris : submeshes)
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Clockwise triangles seen from the front (+x right, +y up, +z forward world).
            Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // The cross product is left unnormalized: its length is twice the triangle's area, so
            // larger triangles weigh more in a shared vertex's normal.
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (Vector3& n : normals) n = Vec3::Normalize(n);
    MarkChanged();
}

std::vector<Vector4> Mesh::ComputeTangents() const {
    const size_t n = vertices.size();
    if (uv.size() != n) return std::vector<Vector4>(n, Vector4(1, 0, 0, 1));
    std::vector<Vector3> tan(n, Vector3(0));
    for (const auto& tris : submeshes)
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            Vector3 e1 = vertices[b] - vertices[a], e2 = vertices[c] - vertices[a];
            Vector2 d1 = uv[b] - uv[a], d2 = uv[c] - uv[a];
            // Twice the triangle's signed area in texture space; near zero the u direction is
            // undefined and the division below would blow up.
            float r = d1.x * d2.y - d2.x * d1.y;
            if (std::abs(r) < 1e-12f) continue;
            Vector3 t = (e1 * d2.y - e2 * d1.y) / r;
            tan[a] += t;
            tan[b] += t;
            tan[c] += t;
        }
    std::vector<Vector4> out(n);
    for (size_t i = 0; i < n; ++i) {
        Vector3 normal = i < normals.size() ? normals[i] : Vec3::up;
        // Removes the part along the normal so the tangent lies across it. If little is left, the
        // fallback crosses the normal with +x, or takes +z when the normal is itself nearly along
        // x.
        Vector3 t = Vec3::Normalize(tan[i] - normal * glm::dot(normal, tan[i]));
        // Without a usable texture direction any direction across the normal will do.
        if (Vec3::SqrMagnitude(t) < 0.5f)
            t = std::abs(normal.x) < 0.9f ? Vec3::Normalize(Vec3::Cross(Vec3::right, normal)) : Vec3::forward;
        out[i] = Vector4(t, 1);
    }
    return out;
}

void Mesh::RecalculateTangents() {
    tangents = ComputeTangents();
    MarkChanged();
}

void Mesh::ReleaseLists() {
    if (released_) return;
    // Must come before the flag is set, because bounds() then returns this saved box, and before
    // the vertices go.
    releasedBounds_ = bounds();
    released_ = true;
    // Swapped with empty lists so their memory goes back, not just their size.
    std::vector<Vector3>().swap(vertices);
    std::vector<Vector3>().swap(normals);
    std::vector<Vector4>().swap(tangents);
    std::vector<Vector2>().swap(uv);
    std::vector<Color>().swap(colors);
    std::vector<float>().swap(partIndex);
    // One empty list remains because triangles() reads submeshes[0] unchecked.
    std::vector<std::vector<uint32_t>>(1).swap(submeshes);
}

bool Mesh::RestoreLists() {
    if (!released_) return true;
    // On failure the mesh stays released, so its saved bounds still hold.
    if (!onRestore || !onRestore(*this)) return false;
    released_ = false;
    return true;
}

void Mesh::Clear() {
    released_ = false;
    vertices.clear();
    normals.clear();
    tangents.clear();
    uv.clear();
    colors.clear();
    partIndex.clear();
    submeshes.resize(1);  // the lists keep their room: meshes rebuilt every frame (dust) reuse it
    submeshes[0].clear();
    MarkChanged();
}
