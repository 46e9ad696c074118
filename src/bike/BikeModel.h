#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Resources.h"
#include "platform/Transform.h"

class Mesh;
class Material;

/// Builds the bike's look in code on the bike container: frame, tank, seat, fenders and plates,
/// engine and exhaust as one body, the forks and handlebar on the steered fork, the lower fork
/// legs, swingarm and two-piece shock, and spoked wheels inside the visual wheels the controller
/// moves. The moving parts follow the wheels through their own components: FrontSuspension slides
/// the lower fork legs (and the wheel along the raked fork), Suspension points the swingarm at
/// the rear axle and the shock's halves at each other.
class BikeModel : public Component {
public:
    Ref<Transform> frontFork;   // steered with the handlebar; holds the front wheel
    Ref<Transform> frontWheel;  // placed and spun by the controller
    Ref<Transform> rearWheel;
    std::string liveryMaterial = "Bikes/Bike";      // painted plastics, re-textured by equipped bikes
    std::string partsMaterial = "BikeParts";        // frame, tyres, metal; coloured per vertex
    std::string numbersMaterial = "Bikes/Numbers";  // the racing number's figures
    int plateNumber = -1;                           // racing number on the plates; below 0: none
    float wheelRadius = 0.36f;                      // metres, matching the wheel colliders
    float forkTravel = 0.3f;                        // metres, the front wheel collider's suspension travel
    Vector3 swingarmPivot{0, 0.55f, -0.12f};        // in the container, metres

    void Awake() override;
    void LateUpdate() override;

    /// Shows `number` (0 to 999) on the side plates and the front plate; below 0 clears them.
    void SetPlateNumber(int number);

    /// Triangles of the bike's own meshes (the per-bike render budget; the rider is apart).
    int TriangleCount() const;

    static constexpr auto fields() {
        return std::tuple{field("frontFork", &BikeModel::frontFork),
                          field("frontWheel", &BikeModel::frontWheel),
                          field("rearWheel", &BikeModel::rearWheel),
                          field("liveryMaterial", &BikeModel::liveryMaterial),
                          field("partsMaterial", &BikeModel::partsMaterial),
                          field("numbersMaterial", &BikeModel::numbersMaterial),
                          field("plateNumber", &BikeModel::plateNumber),
                          field("wheelRadius", &BikeModel::wheelRadius),
                          field("forkTravel", &BikeModel::forkTravel),
                          field("swingarmPivot", &BikeModel::swingarmPivot)};
    }

private:
    std::vector<Ref<Transform>> parts_;
    Asset<Material> partsAsset_, liveryAsset_, numbersAsset_;
    float axleDrop_ = 0;

    Transform* AddPart(Transform* parent, const std::string& name, std::shared_ptr<Mesh> mesh, bool livery);
    Transform* ExistingPart(Transform* parent, const std::string& name) const;
    void ShowNumber(Transform* parent, const std::string& name, std::shared_ptr<Mesh> mesh);
    void MoveForkWithWheel(Transform* forkLower, float axleDrop);
    void MoveRearWithWheel(Transform* swingarm, Transform* shockBody, Transform* shockRod);
    void MatchPartsShader();
};
