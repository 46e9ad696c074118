#include "race/track/TrackBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <unordered_map>

#include "bike/GlassScatter.h"
#include "cameras/CameraController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LODGroup.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/spline/BezierPoint.h"
#include "platform/spline/BezierSpline.h"
#include "platform/ui/TextMesh.h"
#include "race/Box.h"
#include "race/BoxTrigger.h"
#include "race/Flash.h"
#include "race/GuideDetector.h"
#include "race/RoadMeter.h"
#include "race/track/Crowd.h"
#include "race/track/DressingDetail.h"
#include "race/track/DressingMeshes.h"
#include "race/track/StartLights.h"
#include "race/track/TrackDressing.h"
#include "race/track/TrackLayout.h"
#include "routing/DontRemover.h"
#include "state/GameLayers.h"
#include "state/TrackProperties.h"

namespace {
const bool registered = RegisterComponent<TrackBuilder>("TrackBuilder");

constexpr float kTextureMetres = 8;     // road and ground textures repeat every 8 m
constexpr int kTerrainChunkCells = 24;  // cells along a side of one drawn piece of terrain
// A chunk far away keeps every second, then every fourth sample inside (its edges keep them all, so
// neighbours of any level meet): the finer levels while the chunk (60 m) stands taller on the
// image than these shares of its height, about 90 m and 175 m away at 60 degrees.
constexpr int kTerrainSteps[] = {1, 2, 4};
constexpr float kTerrainScreenHeights[] = {0.6f, 0.3f, 0};

GameObject* NewChild(Transform* parent, const std::string& name, int layer = Layers::Default,
                     const char* tag = nullptr) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    if (tag) go->tag = tag;
    go->transform()->SetParent(parent, false);
    return go;
}

void AddVisual(GameObject* go, MeshPtr mesh, const std::string& material, const std::string& meshName = "") {
    auto* filter = go->AddComponent<MeshFilter>();
    filter->meshName = meshName;
    filter->mesh = std::move(mesh);
    go->AddComponent<MeshRenderer>()->SetMaterial(material);
}

/// A mesh nothing reads on the CPU once it is drawn (no collider shares it): the renderer keeps
/// the only copy.
void AddDrawnVisual(GameObject* go, MeshPtr mesh, const std::string& material) {
    mesh->drawOnly = true;
    AddVisual(go, std::move(mesh), material);
}

/// A built-in shape as a child, posed in its parent's space.
GameObject* Shape(Transform* parent, const std::string& name, const char* primitive,
                  const std::string& material, const Vector3& position, const Vector3& scale, int layer,
                  const Vector3& euler = Vec3::zero) {
    GameObject* go = NewChild(parent, name, layer);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    go->transform()->SetLocalScale(scale);
    AddVisual(go, Primitives::Get(primitive), material, primitive);
    return go;
}

/// Adds a component of another module by its registered name, when that module is built in.
Component* AddIfRegistered(GameObject* go, const char* typeName) {
    return TypeRegistry::Get().Find(typeName) ? go->AddComponent(typeName) : nullptr;
}

// Colliders' shapes are read by the physics world at its next step, so fields set after adding
// them count.
/// Consecutive runs of `perPiece` triangles of a mesh, each with only the vertices it uses.
std::vector<MeshPtr> SplitTriangles(const Mesh& mesh, size_t perPiece) {
    std::vector<MeshPtr> pieces;
    const std::vector<uint32_t>& tris = mesh.triangles();
    for (size_t first = 0; first < tris.size(); first += perPiece * 3) {
        auto piece = std::make_shared<Mesh>();
        piece->name = mesh.name;
        std::unordered_map<uint32_t, uint32_t> local;
        const size_t end = std::min(tris.size(), first + perPiece * 3);
        for (size_t i = first; i < end; ++i) {
            auto [it, added] = local.try_emplace(tris[i], uint32_t(piece->vertices.size()));
            if (added) piece->vertices.push_back(mesh.vertices[tris[i]]);
            piece->triangles().push_back(it->second);
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// A long strip's collider in pieces along its length: a ray or a contact then walks a few small
// trees instead of one that spans the whole loop, whose upper boxes overlap almost everywhere.
constexpr size_t kTrianglesPerColliderPiece = 64;

void AddStripColliders(GameObject* go, const MeshPtr& strip) {
    if (!strip) return;
    int i = 0;
    for (MeshPtr& piece : SplitTriangles(*strip, kTrianglesPerColliderPiece)) {
        GameObject* child = NewChild(go->transform(), go->name + "Collider" + std::to_string(i++), go->layer);
        child->AddComponent<MeshCollider>()->sharedMesh = std::move(piece);
    }
}

void AddTerrainCollider(GameObject* go, const TerrainGrid& g) {
    auto* c = go->AddComponent<TerrainCollider>();
    c->heights = g.heights;
    c->columns = g.columns;
    c->rows = g.rows;
    c->size = g.size();
}

void AddBoxCollider(GameObject* go, const Vector3& center, const Vector3& size, bool trigger) {
    auto* c = go->AddComponent<BoxCollider>();
    c->center = center;
    c->size = size;
    c->isTrigger = trigger;
}

void AddCapsuleCollider(GameObject* go, const Vector3& center, float radius, float height) {
    auto* c = go->AddComponent<CapsuleCollider>();
    c->center = center;
    c->radius = radius;
    c->height = height;
}

void AddBody(GameObject* go, float mass) { go->AddComponent<Rigidbody>()->mass = mass; }

/// The edges of the rows as a road strip, and the banks that drop from them to the ground.
struct RoadMeshes {
    MeshPtr surface, leftBank, rightBank;
};

// Riders pack the running surface down; berm faces and jump faces are heaped, loose dirt that reads
// lighter. The road material's colour is set for the packed shade, so the faces go above it.
constexpr float kPackedShade = 0.8f;

/// How built up the dirt is at row `i` (0 flat and packed, 1 a steep berm or jump face).
float BuiltUp(const std::vector<RoadRow>& rows, size_t i) {
    const RoadRow& r = rows[i];
    const RoadRow& prev = rows[i > 0 ? i - 1 : i];
    const RoadRow& next = rows[i + 1 < rows.size() ? i + 1 : i];
    const float rise = (next.centre.y - next.baseHeight) - (prev.centre.y - prev.baseHeight);
    const float face = std::abs(rise) / std::max(next.distance - prev.distance, 0.01f);
    return Mathf::Clamp01(std::max(std::abs(r.crossSlope), face) * 2.5f);
}

/// Vertex colours of a road strip (two vertices a row; a closed strip repeats its first row).
void ShadeBuiltUpDirt(Mesh& surface, const std::vector<RoadRow>& rows) {
    surface.colors.resize(surface.vertices.size());
    for (size_t v = 0; v < surface.colors.size(); ++v) {
        const float shade = Mathf::Lerp(kPackedShade, 1.0f, BuiltUp(rows, (v / 2) % rows.size()));
        surface.colors[v] = Color(shade, shade, shade, 1);
    }
}

RoadMeshes MakeRoadMeshes(const std::vector<RoadRow>& rows, bool closed, const std::string& name) {
    std::vector<std::vector<Vector3>> surface, left, right;
    std::vector<float> distances;
    for (const RoadRow& r : rows) {
        Vector3 l = r.SurfaceAt(-r.halfWidth), rr = r.SurfaceAt(r.halfWidth);
        float bottom = r.baseHeight - RoadRow::kBankDepth;
        Vector3 lb = l - r.right * r.BankReach(l.y), rb = rr + r.right * r.BankReach(rr.y);
        lb.y = rb.y = bottom;
        surface.push_back({l, rr});
        left.push_back({lb, l});
        right.push_back({rr, rb});
        distances.push_back(r.distance);
    }
    MeshPtr road = MeshBuilder::Strip(surface, distances, closed, kTextureMetres, name);
    if (!rows.empty()) ShadeBuiltUpDirt(*road, rows);
    return {road, MeshBuilder::Strip(left, distances, closed, kTextureMetres, name + "BankLeft"),
            MeshBuilder::Strip(right, distances, closed, kTextureMetres, name + "BankRight")};
}

/// Rows `first`..`last` of a strip with `across` points a row, every vertex attribute kept.
MeshPtr StripRows(const Mesh& strip, size_t across, size_t first, size_t last) {
    auto piece = std::make_shared<Mesh>();
    piece->name = strip.name;
    const size_t v0 = first * across, v1 = (last + 1) * across;
    auto copy = [&](const auto& from, auto& to) {
        if (from.size() >= v1) to.assign(from.begin() + ptrdiff_t(v0), from.begin() + ptrdiff_t(v1));
    };
    copy(strip.vertices, piece->vertices);
    copy(strip.normals, piece->normals);
    copy(strip.uv, piece->uv);
    copy(strip.colors, piece->colors);
    copy(strip.tangents, piece->tangents);
    const size_t perRow = (across - 1) * 6;
    const std::vector<uint32_t>& tris = strip.triangles();
    for (size_t i = first * perRow; i < last * perRow && i < tris.size(); ++i)
        piece->triangles().push_back(tris[i] - uint32_t(v0));
    piece->MarkChanged();
    return piece;
}

// A strip's drawn pieces: the cameras cull the stretches they do not see (a whole loop is always
// in view somewhere, the map's camera included).
constexpr size_t kRowsPerDrawnPiece = 256;

/// Draws a strip in pieces of consecutive rows, as children of `go`.
void AddStripVisuals(GameObject* go, const MeshPtr& strip, const std::string& material) {
    const size_t across = 2, count = strip->vertices.size() / across;
    // A headless race keeps one mesh: nothing culls there.
    if (!RenderSystem::Current() || count < 2 * kRowsPerDrawnPiece) {
        AddVisual(go, strip, material);
        return;
    }
    int i = 0;
    for (size_t first = 0; first + 1 < count; first += kRowsPerDrawnPiece) {
        const size_t last = std::min(count - 1, first + kRowsPerDrawnPiece);
        GameObject* piece = NewChild(go->transform(), go->name + "Piece" + std::to_string(i++), go->layer);
        AddDrawnVisual(piece, StripRows(*strip, across, first, last), material);
    }
}

void AddRoad(Transform* parent, const std::vector<RoadRow>& rows, bool closed, const std::string& name,
             const TrackDescription& d) {
    RoadMeshes m = MakeRoadMeshes(rows, closed, name);
    GameObject* road = NewChild(parent, name, Layers::Ground);
    AddStripVisuals(road, m.surface, d.roadMaterial);
    AddStripColliders(road, m.surface);
    for (auto [bankName, mesh] : {std::pair{"BankLeft", m.leftBank}, std::pair{"BankRight", m.rightBank}}) {
        GameObject* bank = NewChild(parent, name + bankName, Layers::Terrain);
        AddStripVisuals(bank, mesh, d.sideMaterial);
        AddStripColliders(bank, mesh);
    }
}

/// Looks along a horizontal direction.
Quaternion Facing(const Vector3& forward) { return Quat::LookRotation(forward, Vec3::up); }

/// A loose object knocked over by riders that goes back to its place: a built-in shape two units
/// tall (a collider box in its own space), its material, size and mass.
struct LooseKind {
    const char* type;
    const char* primitive;
    const char* material;
    Vector3 scale;           // of the unit shape
    Vector3 collider;        // box in the shape's own space
    Vector3 colliderCenter;  // in the shape's own space
    float mass;              // kg
};
// A cone's box covers only its heavy foot, so it stands firm on rough ground.
constexpr LooseKind kLooseKinds[] = {
    {"cones", "Cone", "Cone", {0.4f, 0.36f, 0.4f}, {1, 1.2f, 1}, {0, -0.4f, 0}, 3},
    {"barrels", "Cylinder", "Barrel", {0.6f, 0.45f, 0.6f}, {1, 2, 1}, {0, 0, 0}, 15},
    {"tyres", "Cylinder", "Tyres", {0.75f, 0.4f, 0.75f}, {1, 2, 1}, {0, 0, 0}, 25},
};
constexpr float kSettleSeconds = 2;  // loose objects settle on the ground before they mind moving

const LooseKind* FindLooseKind(const std::string& type) {
    for (const LooseKind& k : kLooseKinds)
        if (type == k.type) return &k;
    return nullptr;
}

/// Where the i-th object of a group stands: beside the road at its lap distance, on the ground.
struct ObjectPlace {
    Vector3 position;
    Vector3 forward, outward;  // along the lap; away from the road, horizontal
};

const RoadRow& RowOf(const TrackLayout& L, const TrackObject& o, float along) {
    return o.road == "leadIn" ? L.LeadInRowAt(along) : L.CircuitRowAt(along);
}

ObjectPlace PlaceOf(const TrackLayout& L, const TrackObject& o, int i) {
    const RoadRow& r = RowOf(L, o, o.at + o.spacing * float(i));
    const float side = float(o.side);
    const Vector3 edge = r.SurfaceAt(side * r.halfWidth);
    Vector3 p = edge + r.right * (side * (TrackLayout::RoadsideClearance(r, o.side) + o.offset));
    p.y = L.terrain.HeightAt(p.x, p.z);
    return {p, r.forward, r.right * side};
}

// Single props drawn from kits: each kit one mesh on the dressing's atlas, shared by every copy.
constexpr const char* kPropKits = "resources/props/PropKits.json";
constexpr const char* kPropMaterial = "Dressing";

/// The named kit of the props' kit file as one mesh; null when there is none (the prop is then
/// made of plain shapes).
MeshPtr PropKitMesh(const std::string& name) {
    if (name.empty()) return nullptr;
    const DressingKits kits = DressingKits::Load(kPropKits);
    const DressingKit* kit = kits.Find(name);
    return kit ? DressingMeshes::KitMesh(*kit) : nullptr;
}

// Glass pane across the road: its size, and how high it hangs (metres).
constexpr float kPaneWidth = 8, kPaneHeight = 2.4f, kPaneBottom = 0.4f;
constexpr float kPhotographerHeight = 1.7f;  // the flash is held at head height

// Shares of the view's height: a tree drawn from its far kit below 5 % (a fir about 140 m away),
// and small things dropped below 0.6 % (about 4 pixels at 720).
constexpr float kTreeScreenHeights[] = {0.05f, 0.004f};
constexpr float kSmallThingScreenHeight = 0.006f;

// Metres along a side of the square stretches whose trees are drawn as one: small enough that
// every tree of one is about as far from the camera as the stretch's middle.
constexpr float kTreeStretch = 48;

float MaxSide(const Bounds& b) {
    const Vector3 size = b.size();
    return std::max({size.x, size.y, size.z});
}

/// The trees of a stretch drawn as one mesh of the near kit and one of the far kit, chosen by
/// how tall a tree of the stretch's mean size (`kitSize` metres unscaled) stands on the view.
void AddTreeStretch(Transform* parent, const std::string& name, const std::vector<DressingPlace>& trees,
                    const DressingKit& nearKit, const DressingKit& farKit, float kitSize) {
    GameObject* stretch = NewChild(parent, name, Layers::Prop);
    GameObject* near = NewChild(stretch->transform(), name + "Near", Layers::Prop);
    GameObject* far = NewChild(stretch->transform(), name + "Far", Layers::Prop);
    AddDrawnVisual(near, DressingMeshes::KitAt(nearKit, trees), kPropMaterial);
    AddDrawnVisual(far, DressingMeshes::KitAt(farKit, trees), kPropMaterial);
    float scales = 0;
    for (const DressingPlace& t : trees) scales += t.scale;
    auto* lod = stretch->AddComponent<LODGroup>();
    lod->levels = {near, far};
    lod->screenHeights.assign(std::begin(kTreeScreenHeights), std::end(kTreeScreenHeights));
    lod->size = kitSize * scales / float(trees.size());
    lod->Refresh();
}

// A tree of plain shapes standing less than this share of the view's height (about 90 m away at
// scale 1) draws its crown from a sphere of fewer segments, still round to within a pixel; below
// the last it is dropped, as the kits' trees are.
constexpr float kShapeTreeScreenHeights[] = {0.07f, 0.004f};

void AddShapeTreeLevel(Transform* parent, float s, const char* crown, const std::string& crownMaterial) {
    Shape(parent, "Trunk", "Cylinder", "Bark", Vector3(0, 1.5f * s, 0), Vector3(0.5f * s, 1.5f * s, 0.5f * s),
          Layers::Prop);
    Shape(parent, "Crown", crown, crownMaterial, Vector3(0, 5 * s, 0), Vector3(4 * s, 5 * s, 4 * s),
          Layers::Prop);
}

/// A trunk and a round crown of `s` times the unit tree's size; where something draws, with a
/// coarser crown far away.
void AddShapeTree(GameObject* tree, float s, const std::string& crownMaterial) {
    if (!RenderSystem::Current()) {
        AddShapeTreeLevel(tree->transform(), s, "Sphere", crownMaterial);
        return;
    }
    GameObject* near = NewChild(tree->transform(), "Near", Layers::Prop);
    GameObject* far = NewChild(tree->transform(), "Far", Layers::Prop);
    AddShapeTreeLevel(near->transform(), s, "Sphere", crownMaterial);
    AddShapeTreeLevel(far->transform(), s, "SmallSphere", crownMaterial);
    auto* lod = tree->AddComponent<LODGroup>();
    lod->levels = {near, far};
    lod->screenHeights.assign(std::begin(kShapeTreeScreenHeights), std::end(kShapeTreeScreenHeights));
    lod->size = 7.5f * s;  // from the foot to the crown's top
    lod->Refresh();
}

// Small dressing merged over a stretch of ground (crowd, bushes, pebbles, flashes) is measured by
// one of its things, a spectator, and drawn while that stands at least this share of the view
// tall: within about 200 m in a 60 degree view.
constexpr float kSpectatorHeight = 1.8f;
constexpr float kSmallDressingScreenHeight = 0.0078f;

/// Drops a small object (and everything under it) once it covers a few pixels: once a thing of
/// `size` metres (0: the object's own size) stands less than `screenHeight` of the view tall.
void DropWhenSmall(GameObject* object, float size = 0, float screenHeight = kSmallThingScreenHeight) {
    if (!RenderSystem::Current()) return;
    auto* lod = object->AddComponent<LODGroup>();
    lod->levels = {object};
    lod->screenHeights = {screenHeight};
    lod->size = size;
    lod->Refresh();
}

/// A loose object's return, armed once it has settled where it was put.
void AddSettledBox(GameObject* go, std::vector<Ref<Box>>& settling) {
    auto* box = go->AddComponent<Box>();
    box->SetEnabled(false);
    settling.emplace_back(box);
}

void BuildLooseObjects(Transform* parent, const TrackLayout& L, const TrackObject& o, const LooseKind& kind,
                       std::vector<Ref<Box>>& settling) {
    for (int i = 0; i < o.count; ++i) {
        ObjectPlace at = PlaceOf(L, o, i);
        GameObject* go = Shape(parent, kind.material, kind.primitive, kind.material,
                               at.position + Vec3::up * kind.scale.y, kind.scale, Layers::Prop);
        go->transform()->SetRotation(Facing(at.forward));
        AddBoxCollider(go, kind.colliderCenter, kind.collider, false);
        AddBody(go, kind.mass);
        AddSettledBox(go, settling);
        DropWhenSmall(go);
    }
}

void BuildGlass(Transform* parent, const TrackLayout& L, const TrackObject& o) {
    // Child 0 the pane, child 1 its trigger (the burst's contract), then the frame it hangs in.
    const RoadRow& r = RowOf(L, o, o.at);
    GameObject* sign = NewChild(parent, "GlassSign", Layers::Prop);
    sign->SetActive(false);  // wakes once its pane and trigger are in place
    sign->transform()->SetPositionAndRotation(r.centre, Facing(r.forward));
    const Vector3 paneCentre(0, kPaneBottom + kPaneHeight * 0.5f, 0);
    Shape(sign->transform(), "Pane", "Cube", "Glass", paneCentre, Vector3(kPaneWidth, kPaneHeight, 0.04f),
          Layers::Prop);
    GameObject* trigger = NewChild(sign->transform(), "GlassTrigger", Layers::Trigger);
    trigger->transform()->SetLocalPosition(paneCentre);
    AddBoxCollider(trigger, Vec3::zero, Vector3(kPaneWidth, kPaneHeight, 1), true);
    trigger->AddComponent<BoxTrigger>()->once = true;
    const float half = r.halfWidth + 1.2f, top = kPaneBottom + kPaneHeight + 0.3f;
    for (float side : {-1.0f, 1.0f}) {
        GameObject* post = Shape(sign->transform(), "Post", "Cube", "Gate",
                                 Vector3(side * half, top * 0.5f, 0), Vector3(0.3f, top, 0.3f), Layers::Prop);
        AddBoxCollider(post, Vec3::zero, Vec3::one, false);
    }
    Shape(sign->transform(), "Beam", "Cube", "Banner", Vector3(0, top, 0),
          Vector3(2 * half + 0.3f, 0.5f, 0.25f), Layers::Prop);
    auto* glass = sign->AddComponent<GlassScatter>();
    glass->glass = sign->transform()->GetChild(0)->gameObject();
    glass->shardTemplate = Resources::LoadTemplate("props/GlassShards");
    sign->SetActive(true);
}

void BuildHint(Transform* parent, const TrackLayout& L, const TrackObject& o) {
    ObjectPlace at = PlaceOf(L, o, 0);
    GameObject* holder = NewChild(parent, "FirstRaceHint");
    GameObject* hint = NewChild(holder->transform(), "HintSign", Layers::Prop);
    hint->SetActive(false);  // shown by the guide on the first race only
    // Faces the riders coming up the road, turned a little toward its middle.
    hint->transform()->SetPositionAndRotation(at.position,
                                              Facing(Vec3::Normalize(-at.forward - at.outward * 0.35f)));
    for (float x : {-2.6f, 2.6f})
        Shape(hint->transform(), "Post", "Cube", "Fence", Vector3(x, 1.2f, 0.05f),
              Vector3(0.15f, 2.4f, 0.15f), Layers::Prop);
    Shape(hint->transform(), "Board", "Cube", "Sign", Vector3(0, 2.1f, 0), Vector3(5.6f, 1.2f, 0.06f),
          Layers::Prop);
    GameObject* words = NewChild(hint->transform(), "Text", Layers::Prop);
    words->transform()->SetLocalPosition(Vector3(0, 2.1f, 0.05f));  // on the board's face
    words->transform()->SetLocalRotation(Quat::Euler(0, 180, 0));   // texts read from their -z side
    auto* text = words->AddComponent<TextMesh>();
    text->text = o.text;
    text->characterSize = 0.038f;
    text->color = Color(0.1f, 0.1f, 0.12f);
    auto* guide = holder->AddComponent<GuideDetector>();
    guide->saveKey = "GuideFirstRace";
    guide->target = hint;
}

void BuildFlashes(Transform* parent, const TrackLayout& L, const TrackObject& o, const MeshPtr& figure) {
    for (int i = 0; i < o.count; ++i) {
        ObjectPlace at = PlaceOf(L, o, i);
        GameObject* photographer = NewChild(parent, "Photographer", Layers::Prop);
        photographer->transform()->SetPositionAndRotation(at.position, Facing(at.outward));
        if (figure) {
            // The kit faces its +z, the road: here that is -z.
            GameObject* body = NewChild(photographer->transform(), "Body", Layers::Prop);
            body->transform()->SetLocalEulerAngles(Vector3(0, 180, 0));
            AddVisual(body, figure, kPropMaterial);
        } else {
            Shape(photographer->transform(), "Body", "Cube", "Fence",
                  Vector3(0, kPhotographerHeight * 0.5f, 0), Vector3(0.5f, kPhotographerHeight, 0.35f),
                  Layers::Prop);
        }
        // The quad's face looks down its -z, toward the road.
        GameObject* flash = Shape(photographer->transform(), "Flash", "Quad", "Flash",
                                  Vector3(0, kPhotographerHeight, -0.25f), Vector3(0.9f), Layers::Prop);
        flash->AddComponent<Flash>();
        DropWhenSmall(photographer);
    }
}
}  // namespace

void TrackBuilder::Awake() {
    layout_ = std::make_shared<TrackLayout>(TrackDescription::Load(description));
    GameObject* worldObject = NewChild(transform(), "World", Layers::Default, "World");
    world = worldObject;
    BuildRoads(worldObject->transform());
    BuildTerrain(worldObject->transform());
    BuildFences(worldObject->transform());
    BuildHalls(worldObject->transform());
    BuildProps(worldObject->transform());
    BuildStartAndFinish(worldObject->transform());
    BuildDressing(worldObject->transform());
    BuildRaceObjects();
    BuildTrackObjects(worldObject->transform());
    ShareWithScene();
    Invoke(
        [this] {
            for (auto& box : settling_)
                if (box) box->SetEnabled(true);
            settling_.clear();
        },
        kSettleSeconds);
}

void TrackBuilder::BuildRoads(Transform* parent) {
    const TrackLayout& L = *layout_;
    AddRoad(parent, L.circuitRows, true, "Road", L.description());
    // The lead-in's road ends where it lies wholly on the circuit's.
    std::vector<RoadRow> leadIn;
    for (const RoadRow& r : L.leadInRows) {
        if (!r.meshed && leadIn.size() > 1) break;
        leadIn.push_back(r);
    }
    AddRoad(parent, leadIn, false, "LeadInRoad", L.description());
}

void TrackBuilder::BuildTerrain(Transform* parent) {
    const TerrainGrid& g = layout_->terrain;
    GameObject* terrain = NewChild(parent, "Terrain", Layers::Terrain);
    terrain->transform()->SetLocalPosition(g.origin);
    // Drawn in square chunks that the cameras cull one by one; the collider keeps the whole grid.
    const int span = kTerrainChunkCells + 1;  // neighbouring chunks share their edge samples
    // Far chunks drawn coarser only where something draws: a headless race keeps one mesh a chunk.
    const size_t levels = RenderSystem::Current() ? std::size(kTerrainSteps) : 1;
    for (int r0 = 0; r0 + 1 < g.rows; r0 += kTerrainChunkCells)
        for (int c0 = 0; c0 + 1 < g.columns; c0 += kTerrainChunkCells) {
            const std::string name = "TerrainChunk" + std::to_string(c0) + "_" + std::to_string(r0);
            GameObject* chunk = NewChild(terrain->transform(), name, Layers::Terrain);
            auto mesh = [&](int step) {
                return MeshBuilder::HeightGridPart(Vec3::zero, g.cell, g.columns, g.rows, g.heights, c0, r0,
                                                   span, span, kTextureMetres, name, step);
            };
            if (levels == 1) {
                AddVisual(chunk, mesh(1), layout_->description().terrainMaterial);
                continue;
            }
            auto* lod = chunk->AddComponent<LODGroup>();
            for (size_t i = 0; i < levels; ++i) {
                GameObject* level =
                    NewChild(chunk->transform(), name + "Level" + std::to_string(i), Layers::Terrain);
                AddDrawnVisual(level, mesh(kTerrainSteps[i]), layout_->description().terrainMaterial);
                lod->levels.emplace_back(level);
                lod->screenHeights.push_back(kTerrainScreenHeights[i]);
            }
            lod->Refresh();
        }
    AddTerrainCollider(terrain, g);
}

void TrackBuilder::BuildFences(Transform* parent) {
    // Solid fences just inside the ground's edge; a thick trigger on their inner side puts a bike
    // that reaches them back on the track.
    const TerrainGrid& g = layout_->terrain;
    const std::string& material = layout_->description().wallMaterial;
    GameObject* fences = NewChild(parent, "Fences");
    Vector3 lo = g.origin + Vector3(1, 0, 1), hi = g.origin + g.size() - Vector3(1, 0, 1);
    struct Side {
        Vector3 from, to, inward;
    } sides[] = {{{lo.x, 0, lo.z}, {hi.x, 0, lo.z}, {0, 0, 1}},
                 {{hi.x, 0, lo.z}, {hi.x, 0, hi.z}, {-1, 0, 0}},
                 {{hi.x, 0, hi.z}, {lo.x, 0, hi.z}, {0, 0, -1}},
                 {{lo.x, 0, hi.z}, {lo.x, 0, lo.z}, {1, 0, 0}}};
    int index = 0;
    for (const Side& side : sides) {
        float length = Vec3::Distance(side.from, side.to);
        int pieces = std::max(1, int(std::ceil(length / 20)));
        for (int i = 0; i < pieces; ++i) {
            Vector3 a = Vec3::LerpUnclamped(side.from, side.to, float(i) / float(pieces));
            Vector3 b = Vec3::LerpUnclamped(side.from, side.to, float(i + 1) / float(pieces));
            float low = Mathf::Infinity, high = -Mathf::Infinity;
            for (int k = 0; k <= 4; ++k) {
                Vector3 p = Vec3::LerpUnclamped(a, b, float(k) / 4) + side.inward * 0.5f;
                float h = g.HeightAt(p.x, p.z);
                low = std::min(low, h), high = std::max(high, h);
            }
            float bottom = low - 1, top = high + 2.5f, span = Vec3::Distance(a, b);
            GameObject* fence =
                NewChild(fences->transform(), "Fence" + std::to_string(index++), Layers::Wall, "Wall");
            fence->transform()->SetLocalPosition((a + b) * 0.5f + Vec3::up * ((bottom + top) * 0.5f));
            fence->transform()->SetLocalRotation(Facing(side.inward));
            Vector3 size(span + 0.4f, top - bottom, 0.4f);
            Shape(fence->transform(), "Panel", "Cube", material, Vec3::zero, size, Layers::Wall);
            AddBoxCollider(fence, Vec3::zero, size, false);
            GameObject* trigger = NewChild(fence->transform(), "WallTrigger", Layers::Wall, "Wall");
            AddBoxCollider(trigger, Vector3(0, 0, 2.2f), Vector3(span, top - bottom + 2, 4), true);
            AddIfRegistered(trigger, "WallTrigger");
        }
    }
}

void TrackBuilder::BuildHalls(Transform* parent) {
    const TrackLayout& L = *layout_;
    int index = 0;
    for (const Vector2& stretch : L.hallStretches) {
        GameObject* hall = NewChild(parent, "Hall" + std::to_string(index++), Layers::Prop);
        for (float s = stretch.x; s < stretch.y; s += 6) {
            const RoadRow& r = L.CircuitRowAt(s + 3);
            GameObject* bay = NewChild(hall->transform(), "Bay", Layers::Prop);
            bay->transform()->SetLocalPosition(Vector3(r.centre.x, r.baseHeight, r.centre.z));
            bay->transform()->SetLocalRotation(Facing(r.forward));
            float wall = r.halfWidth + 1.2f,
                  top = r.centre.y - r.baseHeight + r.halfWidth * std::abs(r.crossSlope) + 7;
            for (float side : {-1.0f, 1.0f}) {
                GameObject* w = Shape(bay->transform(), "Wall", "Cube", "Hall",
                                      Vector3(side * wall, top * 0.5f - 0.5f, 0),
                                      Vector3(0.6f, top + 1, 6.2f), Layers::Prop);
                AddBoxCollider(w, Vec3::zero, Vec3::one, false);
            }
            GameObject* roof = Shape(bay->transform(), "Roof", "Cube", "Hall", Vector3(0, top + 0.5f, 0),
                                     Vector3(2 * wall + 0.6f, 0.4f, 6.2f), Layers::Prop);
            AddBoxCollider(roof, Vec3::zero, Vec3::one, false);
        }
    }
}

void TrackBuilder::BuildProps(Transform* parent) {
    const TrackLayout& L = *layout_;
    GameObject* props = NewChild(parent, "Props");
    const MeshPtr treeKit = PropKitMesh(L.description().treeKit);
    // Where something draws, the trees of a stretch are one mesh a level of detail; a headless
    // race keeps one mesh a tree.
    const DressingKits kits =
        treeKit && RenderSystem::Current() ? DressingKits::Load(kPropKits) : DressingKits{};
    const DressingKit* nearKit = kits.Find(L.description().treeKit);
    const DressingKit* farKit = kits.Find(L.description().treeKit + "Far");
    std::map<std::pair<int, int>, std::vector<DressingPlace>> stretches;
    for (const PropPlace& p : L.props) {
        float s = p.scale;
        switch (p.kind) {
            case PropPlace::Kind::Tree: {
                GameObject* tree = NewChild(props->transform(), "Tree", Layers::Prop);
                tree->transform()->SetLocalPosition(p.position - Vec3::up * 0.2f);
                tree->transform()->SetLocalEulerAngles(Vector3(0, p.yaw, 0));
                if (nearKit && farKit) {
                    const Vector3 at = tree->transform()->localPosition();
                    stretches[{int(std::floor(at.x / kTreeStretch)), int(std::floor(at.z / kTreeStretch))}]
                        .push_back(DressingPlace{"", at, p.yaw, s});
                } else if (treeKit) {
                    GameObject* crown = NewChild(tree->transform(), "Crown", Layers::Prop);
                    crown->transform()->SetLocalScale(Vector3(s));
                    AddVisual(crown, treeKit, kPropMaterial);
                } else {
                    AddShapeTree(tree, s, L.description().treeMaterial);
                }
                AddCapsuleCollider(tree, Vector3(0, 2.5f * s, 0), 0.3f * s, 5 * s);
                break;
            }
            case PropPlace::Kind::HayBale: {
                GameObject* bale =
                    Shape(props->transform(), "HayBale", "Cube", "HayBale", p.position + Vec3::up * 0.45f,
                          Vector3(1.4f, 0.9f, 0.9f), Layers::Prop, Vector3(0, p.yaw, 0));
                AddBoxCollider(bale, Vec3::zero, Vec3::one, false);
                AddBody(bale, 30);
                AddSettledBox(bale, settling_);  // knocked bales return to their place
                break;
            }
            case PropPlace::Kind::Banner: {
                GameObject* banner = NewChild(props->transform(), "Banner", Layers::Prop);
                banner->transform()->SetLocalPosition(p.position);
                banner->transform()->SetLocalEulerAngles(Vector3(0, p.yaw, 0));
                for (float x : {-2.5f, 2.5f}) {
                    GameObject* post = Shape(banner->transform(), "Post", "Cube", "Fence",
                                             Vector3(x, 1.3f, 0), Vector3(0.15f, 2.6f, 0.15f), Layers::Prop);
                    AddBoxCollider(post, Vec3::zero, Vec3::one, false);
                }
                Shape(banner->transform(), "Panel", "Cube", "Banner", Vector3(0, 2.0f, 0),
                      Vector3(5.2f, 1.1f, 0.08f), Layers::Prop);
                break;
            }
        }
    }
    const float kitSize = treeKit ? MaxSide(treeKit->bounds()) : 0;
    for (const auto& [cell, trees] : stretches)
        AddTreeStretch(props->transform(),
                       "Trees" + std::to_string(cell.first) + "_" + std::to_string(cell.second), trees,
                       *nearKit, *farKit, kitSize);
}

void TrackBuilder::BuildStartAndFinish(Transform* parent) {
    const TrackLayout& L = *layout_;
    // Start gate across the lead-in just ahead of the front row.
    const RoadRow& gateRow = L.leadInRows[L.leadInStartRow - 1];
    auto arch = [&](const std::string& name, const RoadRow& r, float height, const std::string& material,
                    const std::string& beamMaterial) {
        GameObject* a = NewChild(parent, name, Layers::Prop);
        a->transform()->SetLocalPosition(r.centre);
        a->transform()->SetLocalRotation(Facing(r.forward));
        float half = r.halfWidth + 1.2f;
        for (float side : {-1.0f, 1.0f}) {
            GameObject* post =
                Shape(a->transform(), "Post", "Cube", material, Vector3(side * half, height * 0.5f, 0),
                      Vector3(0.4f, height, 0.4f), Layers::Prop);
            AddBoxCollider(post, Vec3::zero, Vec3::one, false);
        }
        Shape(a->transform(), "Beam", "Cube", beamMaterial, Vector3(0, height, 0),
              Vector3(2 * half + 0.4f, 0.8f, 0.3f), Layers::Prop);
    };
    arch("StartGate", gateRow, 4.5f, "Gate", "Gate");
    arch("FinishArch", L.circuitRows[0], 6, "Banner", "FinishBanner");
}

namespace {
constexpr int kDressingTiers = 3;

void AddDressingColliders(Transform* parent, const DressingKits& kits, const TrackDressing& dressing) {
    for (const DressingPlace& p : dressing.places) {
        const DressingKit* kit = kits.Find(p.kit);
        if (!kit || !kit->solid()) continue;
        GameObject* go = NewChild(parent, p.kit, Layers::Prop);
        go->transform()->SetPositionAndRotation(p.position, Quat::Euler(0, p.yaw, 0));
        const std::vector<float>& c = kit->collider;
        AddBoxCollider(go, Vector3(c[0], c[1], c[2]) * p.scale, Vector3(c[3], c[4], c[5]) * p.scale, false);
    }
}

GameObject* AddDressingMesh(Transform* parent, const std::string& name, MeshPtr mesh, bool cards) {
    GameObject* go = NewChild(parent, name, Layers::Prop);
    AddVisual(go, std::move(mesh), cards ? "DressingCards" : "Dressing");
    go->GetComponent<MeshRenderer>()->castShadows = false;
    return go;
}

/// A camera flash in a stand, up its rows.
GameObject* AddStandFlash(Transform* parent, const DressingPlace& stand) {
    // The quad's face looks down its -z: turned round, it faces the road.
    const Quaternion facing = Quat::Euler(0, stand.yaw, 0);
    GameObject* flash = NewChild(parent, "StandFlash", Layers::Prop);
    flash->transform()->SetPositionAndRotation(stand.position + facing * Vector3(-3.5f, 2.1f, -1.8f),
                                               facing * Quat::Euler(0, 180, 0));
    flash->transform()->SetLocalScale(Vector3(0.8f));
    AddVisual(flash, Primitives::Get("Quad"), "Flash", "Quad");
    flash->AddComponent<Flash>();
    return flash;
}

void AddStartLights(Transform* parent, const DressingKits& kits, const DressingPlace& at) {
    GameObject* holder = NewChild(parent, "StartLights", Layers::Prop);
    holder->transform()->SetPositionAndRotation(at.position, Quat::Euler(0, at.yaw, 0));
    auto* lights = holder->AddComponent<StartLights>();
    auto lamps = [&](const char* kitName) -> GameObject* {
        const DressingKit* kit = kits.Find(kitName);
        if (!kit) return nullptr;
        GameObject* go = AddDressingMesh(holder->transform(), kitName, DressingMeshes::KitMesh(*kit), false);
        go->SetActive(false);
        return go;
    };
    lights->red = lamps("StartLightsRed");
    lights->green = lamps("StartLightsGreen");
    lights->off = lamps("StartLightsOff");
}
}  // namespace

void TrackBuilder::BuildDressing(Transform* parent) {
    // Only where something draws it. A headless race leaves it out, colliders too: any static body
    // added to the physics world changes the order its contact pairs are solved in, so a seeded
    // race would give another table.
    if (!RenderSystem::Current()) return;
    const DressingKits kits = DressingKits::Load();
    if (kits.kits.empty()) return;
    const TrackDressing dressing(*layout_);
    GameObject* root = NewChild(parent, "Dressing");
    AddDressingColliders(NewChild(root->transform(), "Colliders")->transform(), kits, dressing);

    DressingMeshes meshes;
    for (size_t i = 0; i < dressing.places.size(); ++i)
        if (const DressingKit* kit = kits.Find(dressing.places[i].kit))
            meshes.Add(*kit, dressing.places[i], i);
    auto* detail = root->AddComponent<DressingDetail>();
    std::vector<Transform*> tiers;
    for (int t = 0; t < kDressingTiers; ++t) {
        GameObject* tier = NewChild(root->transform(), "Tier" + std::to_string(t));
        detail->tiers.emplace_back(tier);
        tiers.push_back(tier->transform());
    }
    // The crowd of every stretch in a few groups, each group one object the crowd moves.
    GameObject* crowdObject = NewChild(tiers[2], "Crowd");
    auto* crowd = crowdObject->AddComponent<Crowd>();
    std::vector<Transform*> groups;
    for (int g = 0; g < DressingMeshes::kCrowdGroups; ++g) {
        groups.push_back(NewChild(crowdObject->transform(), "Group" + std::to_string(g))->transform());
        crowd->groups.emplace_back(groups.back());
    }
    for (const auto& [key, mesh] : meshes.meshes()) {
        Transform* into = key.crowdGroup >= 0 ? groups[size_t(key.crowdGroup)]
                                              : tiers[size_t(std::clamp(key.tier, 0, kDressingTiers - 1))];
        GameObject* go = AddDressingMesh(
            into, "Dressing" + std::to_string(key.cellX) + "_" + std::to_string(key.cellZ), mesh, key.cards);
        if (key.tier >= kDressingTiers - 1) DropWhenSmall(go, kSpectatorHeight, kSmallDressingScreenHeight);
    }
    // A photographer in every third stand: each flash is a draw of its own.
    int stands = 0;
    for (const DressingPlace& p : dressing.places)
        if (p.kit.rfind("Stand", 0) == 0 && stands++ % 3 == 0)
            DropWhenSmall(AddStandFlash(crowdObject->transform(), p), kSpectatorHeight,
                          kSmallDressingScreenHeight);
    AddStartLights(tiers[0], kits, dressing.startLights);
}

void TrackBuilder::BuildTrackObjects(Transform* parent) {
    GameObject* objects = NewChild(parent, "TrackObjects");
    const auto& all = layout_->description().objects;
    const bool photographers =
        std::any_of(all.begin(), all.end(), [](const TrackObject& o) { return o.type == "flashes"; });
    const MeshPtr figure = photographers ? PropKitMesh("Photographer") : nullptr;
    for (const TrackObject& o : all) {
        if (const LooseKind* kind = FindLooseKind(o.type))
            BuildLooseObjects(objects->transform(), *layout_, o, *kind, settling_);
        else if (o.type == "glass")
            BuildGlass(objects->transform(), *layout_, o);
        else if (o.type == "hint")
            BuildHint(objects->transform(), *layout_, o);
        else if (o.type == "flashes")
            BuildFlashes(objects->transform(), *layout_, o, figure);
        else if (o.type == "meter")
            BuildMeter(objects->transform(), o);
    }
}

void TrackBuilder::BuildMeter(Transform* parent, const TrackObject& o) {
    auto* meter = NewChild(parent, "RoadMeter")->AddComponent<RoadMeter>();
    meter->spline = finalWaypoint;
    // In the route's own measure, as the halls are.
    meter->length = o.at / layout_->stats.lapLength * finalWaypoint->Length();
}

BezierSpline* TrackBuilder::BuildSpline(const std::string& name, bool loop, bool leadIn) {
    const auto& knots = leadIn ? layout_->leadInKnots : layout_->circuitKnots;
    GameObject* go = NewChild(transform(), name);
    auto* spline = go->AddComponent<BezierSpline>();
    spline->loop = loop;
    for (const TrackKnot& k : knots) {
        BezierPoint* p = spline->AddEndPoint(k.position);
        p->SetPrecedingControlPointPosition(k.preceding);
        p->SetFollowingControlPointPosition(k.following);
        if (k.keepExact) p->gameObject()->AddComponent<DontRemover>();
    }
    return spline;
}

void TrackBuilder::BuildRaceObjects() {
    const TrackLayout& L = *layout_;
    finalWaypoint = BuildSpline("Circuit", true, false);
    startWaypoint = BuildSpline("StartWaypoint", false, true);

    GameObject* grid = NewChild(transform(), "Grid");
    for (size_t i = 0; i < L.gridSlots.size(); ++i) {
        GameObject* slot = NewChild(grid->transform(), "Slot" + std::to_string(i));
        slot->transform()->SetPositionAndRotation(L.gridSlots[i].position, L.gridSlots[i].rotation);
        allPositions.push_back(slot->transform());
    }
    GameObject* spawns = NewChild(transform(), "SpawnPositions");
    for (size_t i = 0; i < L.spawnPoints.size(); ++i) {
        GameObject* p = NewChild(spawns->transform(), "Spawn" + std::to_string(i));
        p->transform()->SetPositionAndRotation(L.spawnPoints[i].position, L.spawnPoints[i].rotation);
        spawnPositions.push_back(p->transform());
    }

    // The finish flag beside the line, on the side away from the lead-in.
    const RoadRow& line = L.circuitRows[0];
    float side = -float(L.description().leadInSide);
    GameObject* flagObject = NewChild(transform(), "Flag", Layers::Default, "Flag");
    flagObject->transform()->SetPositionAndRotation(line.SurfaceAt(side * (line.halfWidth + 3)),
                                                    Facing(line.forward));
    Shape(flagObject->transform(), "Pole", "Cylinder", "Fence", Vector3(0, 2.5f, 0),
          Vector3(0.15f, 2.5f, 0.15f), Layers::Default);
    Shape(flagObject->transform(), "Cloth", "Cube", "Flag", Vector3(0, 4.4f, 0.8f),
          Vector3(0.05f, 1.0f, 1.6f), Layers::Default);
    flag = flagObject;

    // Back-to-route arrow: child 0 the arrow, child 1 the digit's parent with the text on its child 0.
    GameObject* arrowObject = NewChild(transform(), "Arrow", Layers::IgnoreRaycast, "Arrow");
    Shape(arrowObject->transform(), "Pointer", "Cube", "Arrow", Vec3::zero, Vector3(0.5f, 0.2f, 1.8f),
          Layers::IgnoreRaycast);
    GameObject* digit = NewChild(arrowObject->transform(), "Digit", Layers::IgnoreRaycast);
    digit->transform()->SetLocalPosition(Vector3(0, 1.2f, 0));
    AddIfRegistered(NewChild(digit->transform(), "Text", Layers::IgnoreRaycast), "TextMesh");
    arrow = arrowObject;

    GameObject* skid = NewChild(transform(), "Skidmarks");
    AddIfRegistered(skid, "Skidmarks");
    skidmarks = skid;

    // Chase camera rig behind the first slot (the game's rig template when it is there); the
    // camera sits on the rig's first child.
    GameObject* rig = nullptr;
    if (GameObject* t = Resources::LoadTemplate("cameras/CameraRig")) rig = Instantiate(t, transform());
    if (!rig) {
        rig = NewChild(transform(), "CameraRig");
        GameObject* pivot = NewChild(rig->transform(), "Pivot", Layers::Default, "MainCamera");
        pivot->transform()->SetLocalPosition(Vector3(0, 2.5f, -5.6f));
        pivot->transform()->SetLocalEulerAngles(Vector3(11, 0, 0));
        pivot->AddComponent<Camera>();
    }
    rig->transform()->SetPositionAndRotation(L.gridSlots[0].position, L.gridSlots[0].rotation);
    Transform* pivot = rig->transform()->GetChild(0);
    Camera* camera = pivot ? pivot->gameObject()->GetComponent<Camera>() : nullptr;
    auto* chase = rig->GetComponent<CameraController>();
    if (!chase) chase = rig->AddComponent<CameraController>();
    chase->pivot = pivot;
    trackCamera = rig;

    riderContainer = NewChild(transform(), "Riders")->transform();
    shadowContainer = NewChild(transform(), "Shadows")->transform();
    signContainer = NewChild(transform(), "Signs")->transform();

    auto* properties = NewChild(transform(), "TrackProperties")->AddComponent<TrackProperties>();
    properties->shadowContainer = shadowContainer;
    properties->cam = camera;

    // Hall stretches in the route's own measure (segment-uniform parameter times its length),
    // where the chase camera stays lower.
    float routeLength = finalWaypoint->Length();
    for (const Vector2& h : L.hallStretches) {
        hallDistances.push_back(h / L.stats.lapLength * routeLength);
        chase->distances.push_back({hallDistances.back().x, hallDistances.back().y});
    }
    chase->useHall = !hallDistances.empty();
}

void TrackBuilder::ShareWithScene() {
    std::vector<std::pair<const char*, std::vector<Object*>>> outputs;
    auto list = [](const std::vector<Ref<Transform>>& refs) {
        std::vector<Object*> out;
        for (const auto& r : refs) out.push_back(r.get());
        return out;
    };
    outputs.push_back({"allPositions", list(allPositions)});
    outputs.push_back({"spawnPositions", list(spawnPositions)});
    outputs.push_back({"startWaypoint", {startWaypoint.get()}});
    outputs.push_back({"finalWaypoint", {finalWaypoint.get()}});
    outputs.push_back({"skidmarks", {skidmarks.get()}});
    outputs.push_back({"riderContainer", {riderContainer.get()}});
    outputs.push_back({"shadowContainer", {shadowContainer.get()}});
    outputs.push_back({"signContainer", {signContainer.get()}});

    // A reference field takes the object itself or its first component of the field's type.
    auto pick = [](const TypeOps* ref, Object* target) -> Object* {
        if (!target) return nullptr;
        if (ref->refAccepts(target)) return target;
        GameObject* go = dynamic_cast<GameObject*>(target);
        if (!go) go = static_cast<Component*>(target)->gameObject();
        if (ref->refAccepts(go)) return go;
        for (const auto& c : go->components())
            if (ref->refAccepts(c.get())) return c.get();
        return nullptr;
    };
    for (GameObject* go : Engine::Current()->Objects())
        for (const auto& c : go->components()) {
            if (c.get() == this) continue;
            const ComponentType* type = TypeRegistry::Get().FindFor(c.get());
            if (!type) continue;
            for (const FieldInfo& f : type->fields)
                for (const auto& [name, targets] : outputs) {
                    if (std::string(f.name) != name) continue;
                    void* value = f.At(c.get());
                    if (f.ops->kind == FieldKind::Ref) {
                        auto* ref = static_cast<RefBase*>(value);
                        if (!ref->GetObject() && !targets.empty()) ref->SetObject(pick(f.ops, targets[0]));
                    } else if (f.ops->kind == FieldKind::Vector && f.ops->element->kind == FieldKind::Ref &&
                               f.ops->seqSize(value) == 0) {
                        f.ops->seqResize(value, targets.size());
                        for (size_t i = 0; i < targets.size(); ++i)
                            static_cast<RefBase*>(f.ops->seqAt(value, i))
                                ->SetObject(pick(f.ops->element, targets[i]));
                    }
                }
        }
}
