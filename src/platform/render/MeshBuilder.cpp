#include "platform/render/MeshBuilder.h"

#include <algorithm>

MeshPtr MeshBuilder::Strip(const std::vector<std::vector<Vector3>>& rows,
                           const std::vector<float>& rowDistances, bool closed, float metresPerV,
                           const std::string& name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    if (rows.size() < 2 || rows[0].size() < 2) return mesh;
    const size_t across = rows[0].size();
    // A closed strip repeats its first row at the end so the texture runs on without a seam.
    size_t count = rows.size() + (closed ? 1 : 0);
    float closingDistance = rowDistances.back() + (closed ? glm::length(rows[0][0] - rows.back()[0]) : 0.0f);
    mesh->vertices.reserve(count * across);
    mesh->uv.reserve(count * across);
    for (size_t i = 0; i < count; ++i) {
        const auto& row = rows[i % rows.size()];
        float v = (i < rows.size() ? rowDistances[i] : closingDistance) / metresPerV;
        for (size_t j = 0; j < across; ++j) {
            mesh->vertices.push_back(j < row.size() ? row[j] : row.back());
            mesh->uv.emplace_back(float(j) / float(across - 1), v);
        }
    }
    auto& tris = mesh->triangles();
    tris.reserve((count - 1) * (across - 1) * 6);
    for (size_t i = 0; i + 1 < count; ++i)
        for (size_t j = 0; j + 1 < across; ++j) {
            uint32_t a = uint32_t(i * across + j), b = uint32_t((i + 1) * across + j);
            uint32_t c = a + 1, d = b + 1;
            tris.insert(tris.end(), {a, b, c, c, b, d});
        }
    mesh->RecalculateNormals();
    return mesh;
}

MeshPtr MeshBuilder::HeightGrid(const Vector3& origin, float cell, int columns, int rows,
                                const std::vector<float>& heights, float metresPerUV,
                                const std::string& name) {
    return HeightGridPart(origin, cell, columns, rows, heights, 0, 0, columns, rows, metresPerUV, name);
}

MeshPtr MeshBuilder::HeightGridPart(const Vector3& origin, float cell, int columns, int rows,
                                    const std::vector<float>& heights, int firstColumn, int firstRow,
                                    int spanColumns, int spanRows, float metresPerUV,
                                    const std::string& name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    if (columns < 2 || rows < 2 || heights.size() < size_t(columns) * size_t(rows)) return mesh;
    int c0 = std::clamp(firstColumn, 0, columns - 1), r0 = std::clamp(firstRow, 0, rows - 1);
    int across = std::min(spanColumns, columns - c0), along = std::min(spanRows, rows - r0);
    if (across < 2 || along < 2) return mesh;
    auto h = [&](int c, int r) {
        c = std::clamp(c, 0, columns - 1);
        r = std::clamp(r, 0, rows - 1);
        return heights[size_t(r) * size_t(columns) + size_t(c)];
    };
    size_t n = size_t(across) * size_t(along);
    mesh->vertices.reserve(n);
    mesh->normals.reserve(n);
    mesh->uv.reserve(n);
    for (int r = r0; r < r0 + along; ++r)
        for (int c = c0; c < c0 + across; ++c) {
            Vector3 p = origin + Vector3(float(c) * cell, h(c, r), float(r) * cell);
            mesh->vertices.push_back(p);
            // Central differences over the whole grid: smooth shading, and no seam between parts.
            Vector3 normal(h(c - 1, r) - h(c + 1, r), 2 * cell, h(c, r - 1) - h(c, r + 1));
            mesh->normals.push_back(glm::normalize(normal));
            mesh->uv.emplace_back(p.x / metresPerUV, p.z / metresPerUV);
        }
    auto& tris = mesh->triangles();
    tris.reserve(size_t(across - 1) * size_t(along - 1) * 6);
    for (int r = 0; r + 1 < along; ++r)
        for (int c = 0; c + 1 < across; ++c) {
            uint32_t v00 = uint32_t(r * across + c), v10 = v00 + 1;
            uint32_t v01 = v00 + uint32_t(across), v11 = v01 + 1;
            tris.insert(tris.end(), {v00, v01, v10, v11, v10, v01});
        }
    mesh->MarkChanged();
    return mesh;
}
