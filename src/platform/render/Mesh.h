#pragma once
// Geometry shared by renderers and mesh colliders. Pure data: the renderer uploads it when drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Mathf.h"

struct Bounds {
    Vector3 min{0}, max{0};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    void Encapsulate(const Vector3& p);
};

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    /// Per vertex, the part of a PartBatch that places it; empty for an ordinary mesh.
    std::vector<float> partIndex;
    /// Triangle lists, one per sub-mesh (material slot).
    std::vector<std::vector<uint32_t>> submeshes{{}};

    std::vector<uint32_t>& triangles() { return submeshes[0]; }
    const std::vector<uint32_t>& triangles() const { return submeshes[0]; }
    Bounds bounds() const;
    void RecalculateNormals();
    /// Tangents along the texture's u direction, across each normal (for normal mapping).
    std::vector<Vector4> ComputeTangents() const;
    void RecalculateTangents();
    void Clear();
    /// Increases whenever the geometry changes; renderers re-upload on change.
    uint64_t version = 0;
    void MarkChanged() { ++version; }

    Mesh() = default;
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;
    ~Mesh();
    /// Set by the renderer to free its GPU copy when a mesh goes away.
    static inline void (*onDestroy)(const Mesh*) = nullptr;
};

using MeshPtr = std::shared_ptr<Mesh>;
