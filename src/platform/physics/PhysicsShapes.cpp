// Bullet shapes for the collider kinds.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/physics/detail/PhysicsInternal.h"
#include "platform/physics/detail/TerrainGridShape.h"

namespace {
// Smallest half extent, radius, height range and hull volume. A collider scaled to zero still gets
// a positive volume, which BuildCompound divides by when it shares out mass.
constexpr float kMinSize = 1e-4f;

// Flattens the scaled vertices to xyz floats and all submeshes to one index list. Trailing indices
// that do not fill a triangle are left out, so a submesh of 7 indices gives 2 triangles.
void CollectMesh(const Mesh& mesh, const Vector3& scale, ShapeData& d) {
    d.vertices.clear();
    d.indices.clear();
    d.vertices.reserve(mesh.vertices.size() * 3);
    for (const Vector3& v : mesh.vertices) {
        Vector3 s = v * scale;
        d.vertices.insert(d.vertices.end(), {s.x, s.y, s.z});
    }
    for (const auto& sub : mesh.submeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            // One bad index drops the whole triangle, since Bullet would read the vertex array
            // with it unchecked.
            if (sub[i] >= mesh.vertices.size() || sub[i + 1] >= mesh.vertices.size() ||
                sub[i + 2] >= mesh.vertices.size())
                continue;
            d.indices.insert(d.indices.end(), {int(sub[i]), int(sub[i + 1]), int(sub[i + 2])});
        }
}

bool BuildTriangleMesh(const Mesh& mesh, const Vector3& scale, ShapeData& d) {
    CollectMesh(mesh, scale, d);
    if (d.indices.empty()) return false;
    // Bullet keeps raw pointers to these two vectors and copies nothing, so they live in ShapeData
    // next to the shape and must not be resized while it exists.
    d.triangles = std::make_unique<btTriangleIndexVertexArray>(
        int(d.indices.size() / 3), d.indices.data(), int(3 * sizeof(int)), int(d.vertices.size() / 3),
        d.vertices.data(), int(3 * sizeof(float)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(d.triangles.get(), true);
    d.edges = std::make_unique<btTriangleInfoMap>();
    // Stores the edge angles in the map and a pointer to it in the shape; AdjustInternalEdges
    // reads them when a contact is added.
    btGenerateInternalEdgeInfo(shape.get(), d.edges.get());
    d.shape = std::move(shape);
    d.isMesh = true;
    btVector3 mn, mx;
    d.shape->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 e = mx - mn;
    d.volume = e.x() * e.y() * e.z();
    return true;
}

bool BuildConvexMesh(const Mesh& mesh, const Vector3& scale, ShapeData& d) {
    if (mesh.vertices.empty()) return false;
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& v : mesh.vertices) hull->addPoint(ToBt(v * scale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    btVector3 mn, mx;
    hull->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 e = mx - mn;
    // A hull is taken to fill 60% of its bounding box: a box of 2 by 1 by 1 counts as 1.2.
    // BuildCompound weighs the colliders by this value.
    d.volume = std::max(kMinSize, e.x() * e.y() * e.z() * 0.6f);
    d.shape = std::move(hull);
    return true;
}

}  // namespace

bool PhysicsWorldImpl::BuildHeightfield(const ColliderShape& s, const Vector3& scale, ShapeData& d,
                                        bool bulletEdges) {
    // A grid of 3 columns and 4 rows needs at least 12 heights; surplus ones are ignored.
    if (!s.heights || s.columns < 2 || s.rows < 2 || s.heights->size() < size_t(s.columns) * size_t(s.rows))
        return false;
    d.heights.assign(s.heights->begin(), s.heights->begin() + long(size_t(s.columns) * size_t(s.rows)));
    auto [mn, mx] = std::minmax_element(d.heights.begin(), d.heights.end());
    // Flat ground has equal extremes, so the top is raised: heights all at 5 give the range 5 to
    // 5.0001.
    float lo = *mn, hi = std::max(*mx, *mn + kMinSize);
    auto shape = std::make_unique<TerrainGridShape>(s.columns, s.rows, d.heights.data(), 1.0f, lo, hi, 1,
                                                    PHY_FLOAT, false);
    // Columns are grid points, one more than the cells between them: 101 columns over 100 units
    // are spaced 1 apart.
    float sx = s.extent.x * scale.x / float(s.columns - 1), sz = s.extent.z * scale.z / float(s.rows - 1);
    shape->setLocalScaling(btVector3(sx, scale.y, sz));
    shape->buildAccelerator();
    d.edges = std::make_unique<btTriangleInfoMap>();
    // Corners closer than Bullet's threshold would count as shared without being the same grid point.
    bool coarseGrid = std::min(std::fabs(sx), std::fabs(sz)) > 0.01f;
    if (bulletEdges || !coarseGrid)
        btGenerateInternalEdgeInfo(shape.get(), d.edges.get());
    else
        shape->BuildEdgeInfo(d.edges.get());
    // Bullet centres the grid on its bounding box.
    d.offset.setOrigin(
        btVector3(s.extent.x * scale.x * 0.5f, (lo + hi) * 0.5f * scale.y, s.extent.z * scale.z * 0.5f));
    d.shape = std::move(shape);
    d.isMesh = true;
    d.volume = 0;
    return true;
}

// Throws away the slot's old shape and makes a new one from the collider's present settings and
// world scale. On false the slot has no shape, and Attach then leaves the collider out of the
// world.
bool PhysicsWorldImpl::BuildShape(ColliderSlot* cs, bool forMovingBody) {
    ShapeData& d = cs->shape;
    d = ShapeData{};
    Collider* c = cs->collider;
    ColliderShape s = c->Shape();
    Vector3 scale = c->transform()->lossyScale();
    // Sizes use the absolute scale so a mirrored collider keeps positive dimensions, while the
    // centre below uses the signed scale and is mirrored.
    Vector3 absScale = glm::abs(scale);
    float maxScale = std::max({absScale.x, absScale.y, absScale.z});
    d.offset.setOrigin(ToBt(s.center * scale));
    bool ok = true;
    switch (s.kind) {
        case ColliderShape::Kind::None:
            return false;
        case ColliderShape::Kind::Box: {
            Vector3 half = glm::max(glm::abs(s.size * scale) * 0.5f, Vector3(kMinSize));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps the margin inside the box; thin boxes need a thinner margin.
            box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
            d.volume = 8 * half.x * half.y * half.z;
            d.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere: {
            float r = std::max(kMinSize, s.radius * maxScale);
            d.shape = std::make_unique<btSphereShape>(r);
            d.volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(s.direction, 0, 2);
            float across = std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
            float r = std::max(kMinSize, s.radius * across);
            // Bullet's height is the cylinder between the caps: height 2 with radius 0.5 leaves 1,
            // and a height below two radii leaves 0, a plain sphere.
            float h = std::max(0.0f, s.height * absScale[axis] - 2 * r);
            if (axis == 0)
                d.shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (axis == 1)
                d.shape = std::make_unique<btCapsuleShape>(r, h);
            else
                d.shape = std::make_unique<btCapsuleShapeZ>(r, h);
            d.volume = Mathf::PI * r * r * h + 4.0f / 3.0f * Mathf::PI * r * r * r;
            break;
        }
        case ColliderShape::Kind::Mesh:
        case ColliderShape::Kind::ConvexMesh:
            if (!s.mesh) {
                Log("MeshCollider on " + c->gameObject()->name + " has no mesh");
                return false;
            }
            // Bullet's triangle mesh shape is meant for objects that do not move, so a mesh on a
            // moving body is replaced by its hull.
            if (s.kind == ColliderShape::Kind::ConvexMesh || forMovingBody)
                ok = BuildConvexMesh(*s.mesh, scale, d);
            else
                ok = BuildTriangleMesh(*s.mesh, scale, d);
            break;
        case ColliderShape::Kind::Heightfield:
            ok = !forMovingBody && BuildHeightfield(s, scale, d, false);
            break;
    }
    if (!ok) {
        Log("collider on " + c->gameObject()->name +
            " has no usable geometry; it is left out of the simulation");
        d = ShapeData{};
        return false;
    }
    // Lets the pair filter of compound children find the collider (and its layer).
    d.shape->setUserPointer(cs);
    return true;
}
