#pragma once
#include "platform/Component.h"
#include "platform/Resources.h"
#include "platform/render/Mesh.h"

/// Holds the mesh an object draws. `meshName` names a built-in shape ("Cube", "Sphere",
/// "Cylinder", "Capsule", "Plane", "Quad") or a mesh file; code may set `mesh` directly.
class MeshFilter : public Component {
public:
    std::string meshName;
    MeshPtr mesh;  // shared between copies of an object

    void Awake() override;
    static constexpr auto fields() {
        return std::tuple{field("meshName", &MeshFilter::meshName), field("mesh", &MeshFilter::mesh)};
    }
};
