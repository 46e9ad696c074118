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

namespace {
/// Samples of a height grid placed and shaded as the whole grid is, for building a part of it.
struct GridPartMaker {
    const Vector3& origin;
    float cell;
    int columns, rows;
    const std::vector<float>& heights;
    float metresPerUV;
    int c0, r0, across, along;  // the part: first sample and samples along each side
    Mesh& mesh;
    std::vector<int> index;  // per sample of the part, its vertex (-1: not made yet)

    float H(int c, int r) const {
        c = std::clamp(c, 0, columns - 1);
        r = std::clamp(r, 0, rows - 1);
        return heights[size_t(r) * size_t(columns) + size_t(c)];
    }
    /// The vertex of the part's sample (c, r), counted from the part's first sample.
    uint32_t Vertex(int c, int r) {
        int& slot = index[size_t(r) * size_t(across) + size_t(c)];
        if (slot >= 0) return uint32_t(slot);
        const int gc = c0 + c, gr = r0 + r;
        const Vector3 p = origin + Vector3(float(gc) * cell, H(gc, gr), float(gr) * cell);
        slot = int(mesh.vertices.size());
        mesh.vertices.push_back(p);
        // Central differences over the whole grid: smooth shading, and no seam between parts.
        const Vector3 normal(H(gc - 1, gr) - H(gc + 1, gr), 2 * cell, H(gc, gr - 1) - H(gc, gr + 1));
        mesh.normals.push_back(glm::normalize(normal));
        mesh.uv.emplace_back(p.x / metresPerUV, p.z / metresPerUV);
        return uint32_t(slot);
    }
    /// A triangle of samples, wound to face up whichever order they come in.
    void Triangle(glm::ivec2 a, glm::ivec2 b, glm::ivec2 c) {
        const int up = (b.y - a.y) * (c.x - a.x) - (b.x - a.x) * (c.y - a.y);
        if (up == 0) return;
        if (up < 0) std::swap(b, c);
        mesh.triangles().insert(mesh.triangles().end(),
                                {Vertex(a.x, a.y), Vertex(b.x, b.y), Vertex(c.x, c.y)});
    }
    /// Cells between the listed sample columns and rows, split as the whole grid's are.
    void Cells(const std::vector<int>& cs, const std::vector<int>& rs) {
        for (size_t j = 0; j + 1 < rs.size(); ++j)
            for (size_t i = 0; i + 1 < cs.size(); ++i) {
                const glm::ivec2 p00(cs[i], rs[j]), p10(cs[i + 1], rs[j]), p01(cs[i], rs[j + 1]),
                    p11(cs[i + 1], rs[j + 1]);
                Triangle(p00, p01, p10);
                Triangle(p11, p10, p01);
            }
    }
    /// Fills the band between a line of samples on the part's edge and a coarser line inside it,
    /// both running the same way, with triangles that zip the two together.
    void Zip(const std::vector<glm::ivec2>& outer, const std::vector<glm::ivec2>& inner, int axis) {
        size_t i = 0, j = 0;
        while (i + 1 < outer.size() || j + 1 < inner.size()) {
            const bool stepOuter =
                j + 1 == inner.size() || (i + 1 < outer.size() && outer[i + 1][axis] <= inner[j + 1][axis]);
            if (stepOuter) {
                Triangle(outer[i], outer[i + 1], inner[j]);
                ++i;
            } else {
                Triangle(outer[i], inner[j + 1], inner[j]);
                ++j;
            }
        }
    }
};

/// Every `step`-th sample of a side of `count` samples, with both ends.
std::vector<int> CoarseSamples(int count, int step) {
    std::vector<int> out;
    for (int k = 0; k < count - 1; k += step) out.push_back(k);
    out.push_back(count - 1);
    return out;
}

std::vector<int> AllSamples(int count) { return CoarseSamples(count, 1); }

/// A coarse part: every `step`-th sample inside, every sample along its edges, so it meets a
/// neighbour of any step without a crack. False when the part is too small to be coarser.
bool CoarsePart(GridPartMaker& m, int step) {
    std::vector<int> cs = CoarseSamples(m.across, step), rs = CoarseSamples(m.along, step);
    if (cs.size() < 4 || rs.size() < 4) return false;
    const std::vector<int> innerC(cs.begin() + 1, cs.end() - 1), innerR(rs.begin() + 1, rs.end() - 1);
    m.Cells(innerC, innerR);
    const int lastC = m.across - 1, lastR = m.along - 1;
    auto line = [](const std::vector<int>& along, auto at) {
        std::vector<glm::ivec2> out;
        for (int k : along) out.push_back(at(k));
        return out;
    };
    const std::vector<int> allC = AllSamples(m.across), allR = AllSamples(m.along);
    const int c1 = innerC.front(), c2 = innerC.back(), r1 = innerR.front(), r2 = innerR.back();
    m.Zip(line(allC, [](int c) { return glm::ivec2(c, 0); }),
          line(innerC, [&](int c) { return glm::ivec2(c, r1); }), 0);
    m.Zip(line(allC, [&](int c) { return glm::ivec2(c, lastR); }),
          line(innerC, [&](int c) { return glm::ivec2(c, r2); }), 0);
    m.Zip(line(allR, [](int r) { return glm::ivec2(0, r); }),
          line(innerR, [&](int r) { return glm::ivec2(c1, r); }), 1);
    m.Zip(line(allR, [&](int r) { return glm::ivec2(lastC, r); }),
          line(innerR, [&](int r) { return glm::ivec2(c2, r); }), 1);
    return true;
}
}  // namespace

MeshPtr MeshBuilder::HeightGridPart(const Vector3& origin, float cell, int columns, int rows,
                                    const std::vector<float>& heights, int firstColumn, int firstRow,
                                    int spanColumns, int spanRows, float metresPerUV, const std::string& name,
                                    int step) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    if (columns < 2 || rows < 2 || heights.size() < size_t(columns) * size_t(rows)) return mesh;
    int c0 = std::clamp(firstColumn, 0, columns - 1), r0 = std::clamp(firstRow, 0, rows - 1);
    int across = std::min(spanColumns, columns - c0), along = std::min(spanRows, rows - r0);
    if (across < 2 || along < 2) return mesh;
    GridPartMaker m{origin,  cell,        columns, rows,
                    heights, metresPerUV, c0,      r0,
                    across,  along,       *mesh,   std::vector<int>(size_t(across) * size_t(along), -1)};
    if (step <= 1 || !CoarsePart(m, step)) {
        // Made row by row, so the vertices lie in the grid's order.
        for (int r = 0; r < along; ++r)
            for (int c = 0; c < across; ++c) m.Vertex(c, r);
        m.Cells(AllSamples(across), AllSamples(along));
    }
    mesh->MarkChanged();
    return mesh;
}
