/*
 * Lends its height grid to physics as a heightfield and answers height queries from the same
 * samples.
 */
#include "platform/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<TerrainCollider>("TerrainCollider");
}

ColliderShape TerrainCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Heightfield;
    // Points at this component's own vector, not a copy, so the shape must not outlive it.
    s.heights = &heights;
    s.columns = columns;
    s.rows = rows;
    s.extent = size;
    return s;
}

float TerrainCollider::SampleHeight(const Vector3& worldPosition) const {
    if (columns < 2 || rows < 2 || heights.size() < size_t(columns) * size_t(rows) || !gameObject()) return 0;
    Vector3 local = transform()->InverseTransformPoint(worldPosition);
    float fx = local.x / size.x * float(columns - 1), fz = local.z / size.z * float(rows - 1);
    // Written as a negated test so that NaN, as from 0 / 0 with a zero size, also returns 0.
    if (!(fx >= 0 && fz >= 0 && fx <= float(columns - 1) && fz <= float(rows - 1))) return 0;
    // Keeps the far edge in the last cell: with 5 columns, fx = 4 gives x0 = 3 and tx = 1, so x0 +
    // 1 stays in range.
    int x0 = std::min(int(fx), columns - 2), z0 = std::min(int(fz), rows - 2);
    float tx = fx - float(x0), tz = fz - float(z0);
    auto at = [&](int x, int z) { return heights[size_t(z) * size_t(columns) + size_t(x)]; };
    float a = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * tx;
    float b = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * tx;
    float h = a + (b - a) * tz;
    return transform()->TransformPoint(Vector3(local.x, h, local.z)).y;
}
