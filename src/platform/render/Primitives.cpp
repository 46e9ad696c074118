/*
 * Builds the basic shapes as meshes in code, with positions, normals, texture coordinates and
 * indices. Flat faces go through AddQuad, while the sphere lays out a grid of its own. Get is the
 * entry by name: it builds a shape on the first request, gives the round ones two coarser forms,
 * and hands the same shared mesh to later callers.
 */
#include "platform/render/Primitives.h"

#include <cmath>
#include <map>
#include <utility>

namespace {
// The corners must follow the outline, since the triangles are a-b-c and a-c-d; a crossed order
// would fold the quad. Indices start at the current vertex count, so quads can be appended to a
// mesh that already has some. Each quad owns its four vertices, which keeps edges between faces
// sharp.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    uint32_t base = uint32_t(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
    m.triangles().insert(m.triangles().end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

MeshPtr Primitives::Box(const Vector3& size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cube";
    Vector3 h = size * 0.5f;
    AddQuad(*m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {0, 0, 1});
    AddQuad(*m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, 0, -1});
    AddQuad(*m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {1, 0, 0});
    AddQuad(*m, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {-1, 0, 0});
    AddQuad(*m, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {0, 1, 0});
    AddQuad(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {0, -1, 0});
    // The corners above run counter-clockwise seen from outside: turn every triangle round so
    // the box winds like the other shapes and survives back-face culling.
    auto& tris = m->triangles();
    // Swapping two corners reverses a triangle: 0, 1, 2 becomes 0, 2, 1. The stored normals
    // already point outward and stay as they are.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) std::swap(tris[i + 1], tris[i + 2]);
    return m;
}

MeshPtr Primitives::Cylinder(float r, float height, int seg, bool alongX) {
    return Frustum(r, r, height, seg, alongX, "Cylinder");
}

// Each segment adds a side quad and one triangle for each end, with no vertices shared: 10
// vertices and 4 triangles, so 16 segments make 160 and 64. One normal per side quad gives flat
// facets rather than smooth shading.
MeshPtr Primitives::Frustum(float r0, float r1, float height, int seg, bool alongX, const std::string& name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    float h = height * 0.5f;
    // The alongX case is a quarter turn about z, not a mirror, so the winding stays right; the top
    // end lands at +x.
    auto P = [&](float x, float y, float z) { return alongX ? Vector3(y, -x, z) : Vector3(x, y, z); };
    for (int i = 0; i < seg; ++i) {
        float a0 = 2 * Mathf::PI * i / seg, a1 = 2 * Mathf::PI * (i + 1) / seg;
        Vector3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        // In profile the side runs by (r1 - r0, height), and the normal is built at right angles
        // to it. For radii 0.5 and 0.08 and height 2, (-0.42, 2) and (2, 0.42) have a dot product
        // of 0.
        Vector3 b0 = d0 * r0, b1 = d1 * r0, t0 = d0 * r1, t1 = d1 * r1;
        // Tilted up as the side narrows toward the top.
        Vector3 n = Vec3::Normalize(Vec3::Normalize((d0 + d1) * 0.5f) * height + Vector3(0, r0 - r1, 0));
        AddQuad(*m, P(b0.x, -h, b0.z), P(t0.x, h, t0.z), P(t1.x, h, t1.z), P(b1.x, -h, b1.z),
                P(n.x, n.y, n.z));
        uint32_t base = uint32_t(m->vertices.size());
        // The top goes round from t1 to t0 and the bottom from b0 to b1, so that both ends face
        // outward.
        m->vertices.insert(m->vertices.end(), {P(0, h, 0), P(t1.x, h, t1.z), P(t0.x, h, t0.z)});
        m->vertices.insert(m->vertices.end(), {P(0, -h, 0), P(b0.x, -h, b0.z), P(b1.x, -h, b1.z)});
        Vector3 up = P(0, 1, 0), dn = P(0, -1, 0);
        m->normals.insert(m->normals.end(), {up, up, up, dn, dn, dn});
        // All cap corners sample the middle of the texture, so the ends show a single colour of
        // it.
        m->uv.insert(m->uv.end(), 6, Vector2(0.5f));
        for (uint32_t k = 0; k < 6; ++k) m->triangles().push_back(base + k);
    }
    return m;
}

// Rows run from the top pole to the bottom one. Each row repeats its first position at u = 1, so
// the texture closes without running backwards across the last segment. With 12 rings and 16
// segments that is 13 * 17 = 221 vertices.
MeshPtr Primitives::Sphere(float r, int rings, int seg) {
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    for (int y = 0; y <= rings; ++y) {
        float v = float(y) / rings, phi = v * Mathf::PI;
        for (int x = 0; x <= seg; ++x) {
            float u = float(x) / seg, th = u * 2 * Mathf::PI;
            Vector3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
            m->vertices.push_back(n * r);
            m->normals.push_back(n);
            m->uv.push_back({u, v});
        }
    }
    for (int y = 0; y < rings; ++y)
        for (int x = 0; x < seg; ++x) {
            // Here b lies one row below a, and a row holds seg + 1 vertices: with 16 segments, y =
            // 1 and x = 2 give a = 19 and b = 36.
            uint32_t a = uint32_t(y * (seg + 1) + x), b = a + uint32_t(seg + 1);
            m->triangles().insert(m->triangles().end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    return m;
}

MeshPtr Primitives::Get(const std::string& name) {
    static std::map<std::string, MeshPtr> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    MeshPtr m;
    // Round shapes carry far forms with fewer segments (for batched riders far away).
    auto chain = [](MeshPtr mesh, MeshPtr mid, MeshPtr far) {
        mesh->SetFarForms(std::move(mid), std::move(far));
        return mesh;
    };
    if (name == "Cube")
        m = Box(Vector3(1));
    else if (name == "Sphere") {
        m = chain(Sphere(0.5f, 12, 16), Sphere(0.5f, 8, 10), Sphere(0.5f, 5, 6));
    } else if (name == "SmallSphere") {
        m = chain(Sphere(0.5f, 8, 10), Sphere(0.5f, 5, 6), Sphere(0.5f, 4, 4));
        // Sphere() has named the mesh "Sphere"; only the full form is renamed, not its far forms.
        m->name = name;
    } else if (name == "Cylinder") {
        m = chain(Cylinder(0.5f, 2.0f, 16), Cylinder(0.5f, 2.0f, 10), Cylinder(0.5f, 2.0f, 6));
    } else if (name == "Cone") {
        m = chain(Frustum(0.5f, 0.08f, 2.0f, 12, false, "Cone"), Frustum(0.5f, 0.08f, 2.0f, 8, false, "Cone"),
                  Frustum(0.5f, 0.08f, 2.0f, 5, false, "Cone"));
    } else if (name == "Capsule") {
        // A capsule is drawn as a plain cylinder with flat ends.
        m = chain(Cylinder(0.5f, 2.0f, 12), Cylinder(0.5f, 2.0f, 8), Cylinder(0.5f, 2.0f, 5));
    } else if (name == "Plane") {
        m = std::make_shared<Mesh>();
        AddQuad(*m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    } else if (name == "Quad") {
        m = std::make_shared<Mesh>();
        AddQuad(*m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    }
    // An unknown name leaves m null and is not stored in the cache.
    if (m) cache[name] = m;
    return m;
}
