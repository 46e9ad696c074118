#include "bike/BikeModel.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "bike/FrontSuspension.h"
#include "bike/Suspension.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PartBatch.h"
#include "platform/render/RenderSystem.h"
#include "state/GameLayers.h"

namespace {
const bool registered = RegisterComponent<BikeModel>("BikeModel");

// Sub-mesh slots of the parts that mix materials.
constexpr int kParts = 0;
constexpr int kLivery = 1;

// Part colours (the parts material is white; vertex colours tint it).
constexpr Color kFrame{0.16f, 0.17f, 0.19f};
constexpr Color kMetal{0.45f, 0.46f, 0.48f};
constexpr Color kChrome{0.78f, 0.79f, 0.8f};
constexpr Color kGold{0.85f, 0.62f, 0.18f};
constexpr Color kRubber{0.07f, 0.07f, 0.07f};
constexpr Color kKnob{0.12f, 0.12f, 0.12f};
constexpr Color kSeat{0.05f, 0.05f, 0.06f};
constexpr Color kWhite{1, 1, 1};

// Livery picture regions from its top-left (see the livery generator in tools/): plain paint, the
// stripes and the number plate.
struct UvRect {
    float u0, v0, u1, v1;
};
constexpr UvRect kPaint{0.55f, 0.72f, 0.95f, 0.95f};
constexpr UvRect kStripes{0.5f, 0.4f, 0.95f, 0.7f};
constexpr UvRect kPlate{0.1f, 0.1f, 0.4f, 0.35f};

/// Appends triangles to one mesh, winding each so its front faces `outward`. A builder of a far
/// form (`detail` 1 or 2) rounds with a half or a quarter of the sides and no tyre knobs; the
/// farthest leaves out tubes too thin to cover a pixel there.
class Builder {
public:
    Builder(const std::string& name, int submeshes, int detail)
        : mesh_(std::make_shared<Mesh>()), detail_(detail) {
        mesh_->name = detail > 0 ? name + "Far" + std::to_string(detail) : name;
        mesh_->submeshes.assign(size_t(submeshes), {});
    }
    int detail() const { return detail_; }
    /// `count` sides or steps at this builder's detail, at least `least`.
    int Fewer(int count, int least) const { return std::max(std::min(count, least), count >> detail_); }

    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv, const Color& c) {
        mesh_->vertices.push_back(p);
        mesh_->normals.push_back(n);
        mesh_->uv.push_back(uv);
        mesh_->colors.push_back(c);
        return uint32_t(mesh_->vertices.size() - 1);
    }

    void Tri(int sub, uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
        const auto& v = mesh_->vertices;
        Vector3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
        auto& t = mesh_->submeshes[size_t(sub)];
        if (glm::dot(n, outward) >= 0)
            t.insert(t.end(), {a, b, c});
        else
            t.insert(t.end(), {a, c, b});
    }

    void Quad(int sub, uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vector3& outward) {
        Tri(sub, a, b, c, outward);
        Tri(sub, a, c, d, outward);
    }

    /// A flat-shaded box turned by `rot`; livery parts take the side-on picture of `uv`.
    void Box(int sub, const Vector3& centre, const Vector3& size, const Quaternion& rot, const Color& c,
             const UvRect& uv = kPaint) {
        static const Vector3 axes[3] = {Vec3::right, Vec3::up, Vec3::forward};
        Vector3 h = size * 0.5f;
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.0f, 1.0f}) {
                Vector3 n = axes[axis] * sign;
                Vector3 s = axes[(axis + 1) % 3], t = axes[(axis + 2) % 3];
                uint32_t idx[4];
                const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                for (int k = 0; k < 4; ++k) {
                    Vector3 local = n * h + s * (corners[k][0] * h) + t * (corners[k][1] * h);
                    Vector3 p = centre + rot * local;
                    idx[k] = Vertex(p, rot * n, SideUv(local, h, uv, n.x), c);
                }
                Quad(sub, idx[0], idx[1], idx[2], idx[3], rot * n);
            }
    }

    /// A round tube from a to b (open ends; frames and exhausts join into other parts).
    void Tube(int sub, const Vector3& a, const Vector3& b, float r0, float r1, int sides, const Color& c) {
        if (detail_ >= 2 && std::max(r0, r1) < kThinnestFar) return;
        sides = Fewer(sides, 3);
        Vector3 axis = Vec3::Normalize(b - a);
        Vector3 side = std::abs(axis.y) < 0.9f ? Vec3::up : Vec3::right;
        Vector3 u = Vec3::Normalize(glm::cross(axis, side)), w = glm::cross(axis, u);
        uint32_t first = uint32_t(mesh_->vertices.size());
        for (int i = 0; i <= sides; ++i) {
            float ang = 2 * Mathf::PI * float(i) / float(sides);
            Vector3 n = u * std::cos(ang) + w * std::sin(ang);
            Vertex(a + n * r0, n, {float(i) / float(sides), 0}, c);
            Vertex(b + n * r1, n, {float(i) / float(sides), 1}, c);
        }
        for (int i = 0; i < sides; ++i) {
            uint32_t k = first + uint32_t(2 * i);
            Vector3 out = (mesh_->normals[k] + mesh_->normals[k + 2]) * 0.5f;
            Quad(sub, k, k + 1, k + 3, k + 2, out);
        }
    }

    /// An ellipsoid (tank, air box); livery parts take the side-on picture of `uv`.
    void Blob(int sub, const Vector3& centre, const Vector3& radii, int rings, int segs, const Color& c,
              const UvRect& uv) {
        rings = Fewer(rings, 4);
        segs = Fewer(segs, 6);
        uint32_t first = uint32_t(mesh_->vertices.size());
        for (int y = 0; y <= rings; ++y) {
            float phi = Mathf::PI * float(y) / float(rings);
            for (int s = 0; s <= segs; ++s) {
                float th = 2 * Mathf::PI * float(s) / float(segs);
                Vector3 unit(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
                Vector3 local = unit * radii;
                Vector3 n = Vec3::Normalize(unit / radii);
                Vertex(centre + local, n, SideUv(local, radii, uv, unit.x), c);
            }
        }
        for (int y = 0; y < rings; ++y)
            for (int s = 0; s < segs; ++s) {
                uint32_t a = first + uint32_t(y * (segs + 1) + s), b = a + uint32_t(segs + 1);
                Vector3 out = mesh_->vertices[a] - centre;
                if (y == 0)
                    Tri(sub, a, b, b + 1, mesh_->vertices[b] - centre);
                else if (y == rings - 1)
                    Tri(sub, a, b, a + 1, out);
                else
                    Quad(sub, a, b, b + 1, a + 1, out);
            }
    }

    /// A ring turned about the x axis: `profile` holds (radius, x) points with their outward
    /// normals in the (radial, x) plane. Points beyond `treadFrom` stand `knob` higher on every
    /// other segment (the tyre's knobs).
    void Revolve(int sub, const std::vector<Vector2>& profile, const std::vector<Vector2>& normals, int segs,
                 const Color& c, float knob = 0, float treadFrom = 1e9f, const Color& knobColour = kWhite) {
        segs = Fewer(segs, 8);
        if (detail_ > 0) treadFrom = 1e9f;  // no knobs: the tread reads as one dark band
        uint32_t first = uint32_t(mesh_->vertices.size());
        size_t np = profile.size();
        for (int s = 0; s <= segs; ++s) {
            float th = 2 * Mathf::PI * float(s) / float(segs);
            Vector3 radial(0, std::cos(th), std::sin(th));
            bool raised = (s % segs) % 2 == 0;
            for (size_t k = 0; k < np; ++k) {
                bool tread = raised && profile[k].x >= treadFrom;
                Vector3 p = radial * (profile[k].x + (tread ? knob : 0.0f)) + Vec3::right * profile[k].y;
                Vector3 n = Vec3::Normalize(radial * normals[k].x + Vec3::right * normals[k].y);
                Vertex(p, n, {float(s) / float(segs), float(k) / float(np - 1)}, tread ? knobColour : c);
            }
        }
        for (int s = 0; s < segs; ++s)
            for (size_t k = 0; k + 1 < np; ++k) {
                uint32_t a = first + uint32_t(size_t(s) * np + k), d = a + uint32_t(np);
                Vector3 out = mesh_->normals[a] + mesh_->normals[a + 1];
                Quad(sub, a, a + 1, d + 1, d, out);
            }
    }

    std::shared_ptr<Mesh> Finish() {
        mesh_->MarkChanged();
        return mesh_;
    }

private:
    static constexpr float kThinnestFar = 0.01f;  // metres of radius: spokes go
    std::shared_ptr<Mesh> mesh_;
    int detail_ = 0;  // 0: whole; 1, 2: a half, a quarter of the sides

    // Side-on projection (across the part's longer horizontal side, y down the picture), turned
    // so that numbers read from outside on both sides and on the front plate.
    static Vector2 SideUv(const Vector3& local, const Vector3& half, const UvRect& r, float sideSign) {
        bool facesFront = half.x > half.z;
        float across = facesFront ? -local.x / std::max(half.x, 1e-4f) : local.z / std::max(half.z, 1e-4f);
        float u = 0.5f + 0.5f * across;
        if (!facesFront && sideSign < 0) u = 1 - u;
        float down = 0.5f - 0.5f * local.y / std::max(half.y, 1e-4f);
        // Regions are measured from the picture's top; texture v runs up from its bottom.
        return {Mathf::Lerp(r.u0, r.u1, Mathf::Clamp01(u)),
                1 - Mathf::Lerp(r.v0, r.v1, Mathf::Clamp01(down))};
    }
};

Quaternion Pitch(float degrees) { return Quat::AngleAxis(degrees, Vec3::right); }

// Front fork geometry in the fork's frame (origin at the front wheel collider, the axle below it).
constexpr float kRakeDegrees = 16;
Vector3 ForkAxis() {
    float r = kRakeDegrees * Mathf::Deg2Rad;
    return {0, std::cos(r), -std::sin(r)};
}

void Frame(Builder& b) {
    const Vector3 head(0, 1.1f, 0.47f), headLow(0, 0.92f, 0.52f);
    const Vector3 seatJoint(0, 1.0f, -0.12f);
    b.Tube(kParts, head + Vector3(0, 0.06f, -0.02f), headLow, 0.045f, 0.045f, 8, kFrame);  // steering head
    b.Tube(kParts, head, seatJoint, 0.03f, 0.03f, 6, kFrame);                              // backbone
    for (float x : {-0.07f, 0.07f}) {
        Vector3 lowFront(x, 0.38f, 0.3f), lowRear(x, 0.32f, -0.05f), pivot(x, 0.55f, -0.12f);
        b.Tube(kParts, headLow, lowFront, 0.022f, 0.022f, 6, kFrame);
        b.Tube(kParts, lowFront, lowRear, 0.022f, 0.022f, 6, kFrame);
        b.Tube(kParts, lowRear, pivot, 0.022f, 0.022f, 6, kFrame);
        b.Tube(kParts, pivot, seatJoint + Vector3(x, 0, 0), 0.025f, 0.025f, 6, kFrame);
        // Subframe under the seat and rear fender.
        b.Tube(kParts, seatJoint + Vector3(x, 0, 0), Vector3(x * 1.2f, 0.98f, -0.62f), 0.015f, 0.015f, 5,
               kMetal);
        b.Tube(kParts, pivot + Vector3(0, 0.08f, -0.02f), Vector3(x * 1.2f, 0.95f, -0.55f), 0.014f, 0.014f, 5,
               kMetal);
    }
    b.Box(kParts, {0, 0.3f, 0.12f}, {0.17f, 0.02f, 0.42f}, Quat::Identity(), kMetal);  // skid plate
}

void EngineAndExhaust(Builder& b) {
    b.Box(kParts, {0, 0.52f, 0.1f}, {0.2f, 0.3f, 0.36f}, Pitch(-8), kMetal);              // crankcase
    b.Box(kParts, {0, 0.78f, 0.2f}, {0.14f, 0.22f, 0.16f}, Pitch(-20), kMetal);           // cylinder
    b.Box(kParts, {0, 0.9f, 0.24f}, {0.16f, 0.06f, 0.18f}, Pitch(-20), kFrame);           // head
    b.Box(kParts, {0.11f, 0.5f, 0.08f}, {0.03f, 0.18f, 0.2f}, Quat::Identity(), kFrame);  // clutch cover
    b.Box(kParts, {-0.11f, 0.52f, 0.14f}, {0.03f, 0.16f, 0.14f}, Quat::Identity(), kFrame);
    const Vector3 port(0.02f, 0.86f, 0.34f), bend(0.1f, 0.78f, 0.42f), under(0.15f, 0.68f, 0.12f);
    const Vector3 rise(0.19f, 0.8f, -0.3f), tail(0.2f, 0.9f, -0.82f);
    b.Tube(kParts, port, bend, 0.025f, 0.025f, 6, kChrome);
    b.Tube(kParts, bend, under, 0.027f, 0.027f, 6, kChrome);
    b.Tube(kParts, under, rise, 0.03f, 0.03f, 6, kChrome);
    b.Tube(kParts, rise, tail, 0.05f, 0.045f, 8, kMetal);  // silencer
    b.Tube(kParts, tail, tail + Vector3(0, 0.01f, -0.04f), 0.045f, 0.02f, 8, kFrame);
    for (float x : {-0.18f, 0.18f})  // radiators beside the head
        b.Box(kParts, {x * 0.72f, 0.86f, 0.38f}, {0.03f, 0.22f, 0.2f}, Pitch(-12), kFrame);
}

// Side plates (one each side, mirrored in x) and the front plate on the fork: centre, size and
// tilt, shared by the plates and the numbers on them.
constexpr Vector3 kSidePlateCentre{0.135f, 0.9f, -0.5f};
constexpr Vector3 kSidePlateSize{0.02f, 0.2f, 0.32f};
constexpr float kSidePlatePitch = -8;
constexpr Vector3 kFrontPlateOffset{0, 0.12f, 0.1f};  // from the lower fork clamp
constexpr Vector3 kFrontPlateSize{0.26f, 0.22f, 0.015f};
constexpr float kFrontPlateTilt = -8;  // beyond the rake

/// The figures of `number` on a plate face: `across` runs along the reading direction, `up` up the
/// figures, `out` away from the face; the picture holds the ten figures side by side.
void PlateFigures(Builder& b, int number, const Vector3& centre, const Vector3& across, const Vector3& up,
                  const Vector3& out, float height) {
    const std::string text = std::to_string(number);
    const float width = height * 0.6f, step = width * 1.02f;
    float start = -step * float(text.size() - 1) * 0.5f;
    for (size_t i = 0; i < text.size(); ++i) {
        const float u0 = float(text[i] - '0') / 10, u1 = u0 + 0.1f;
        Vector3 mid = centre + across * (start + step * float(i));
        Vector3 a = mid - across * (width * 0.5f) - up * (height * 0.5f);
        Vector3 dx = across * width, dy = up * height;
        uint32_t v0 = b.Vertex(a, out, {u0, 0}, kWhite), v1 = b.Vertex(a + dx, out, {u1, 0}, kWhite);
        uint32_t v2 = b.Vertex(a + dx + dy, out, {u1, 1}, kWhite),
                 v3 = b.Vertex(a + dy, out, {u0, 1}, kWhite);
        b.Quad(0, v0, v1, v2, v3, out);
    }
}

// Both side plates' numbers, read from outside: front to back on the right, back to front on the
// left.
std::shared_ptr<Mesh> BuildSideNumbers(int number, int detail) {
    Builder b("BikeSideNumbers", 1, detail);
    const Quaternion rot = Pitch(kSidePlatePitch);
    for (float side : {-1.0f, 1.0f}) {
        Vector3 centre(kSidePlateCentre.x * side, kSidePlateCentre.y, kSidePlateCentre.z);
        Vector3 out = rot * Vector3(side, 0, 0);
        centre += out * (kSidePlateSize.x * 0.5f + 0.002f);
        PlateFigures(b, number, centre, rot * Vector3(0, 0, side), rot * Vec3::up, out,
                     kSidePlateSize.y * 0.62f);
    }
    return b.Finish();
}

Vector3 LowClamp(float axleDrop) { return Vector3(0, -axleDrop, 0) + ForkAxis() * 0.62f; }
std::shared_ptr<Mesh> BuildFrontNumber(int number, float axleDrop, int detail) {
    Builder b("BikeFrontNumber", 1, detail);
    const Quaternion rot = Pitch(-kRakeDegrees + kFrontPlateTilt);
    Vector3 out = rot * Vec3::forward;
    Vector3 centre = LowClamp(axleDrop) + kFrontPlateOffset + out * (kFrontPlateSize.z * 0.5f + 0.002f);
    PlateFigures(b, number, centre, rot * -Vec3::right, rot * Vec3::up, out, kFrontPlateSize.y * 0.6f);
    return b.Finish();
}

void Plastics(Builder& b) {
    b.Blob(kLivery, {0, 1.08f, 0.22f}, {0.14f, 0.1f, 0.24f}, 6, 10, kWhite, kStripes);  // tank
    for (float x : {-0.15f, 0.15f}) {
        b.Box(kLivery, {x, 0.98f, 0.32f}, {0.02f, 0.24f, 0.3f},
              Pitch(-18) * Quat::AngleAxis(x * 40, Vec3::up), kWhite, kStripes);  // radiator shrouds
        b.Box(kLivery, {x * 0.9f, kSidePlateCentre.y, kSidePlateCentre.z}, kSidePlateSize,
              Pitch(kSidePlatePitch), kWhite, kPlate);  // side plates
    }
    b.Box(kParts, {0, 1.12f, -0.33f}, {0.22f, 0.07f, 0.7f}, Pitch(4), kSeat);             // seat
    b.Box(kLivery, {0, 1.04f, -0.82f}, {0.2f, 0.03f, 0.55f}, Pitch(12), kWhite, kPaint);  // rear fender
    b.Box(kLivery, {0, 0.99f, -0.32f}, {0.24f, 0.1f, 0.5f}, Pitch(4), kWhite, kPaint);    // side covers
}

std::shared_ptr<Mesh> BuildBody(int detail) {
    Builder b("BikeBody", 2, detail);
    Frame(b);
    EngineAndExhaust(b);
    Plastics(b);
    return b.Finish();
}

// Upper fork legs, clamps, handlebar, front fender and number plate: they turn with the fork.
std::shared_ptr<Mesh> BuildForkUpper(float axleDrop, int detail) {
    Builder b("BikeForkUpper", 2, detail);
    const Vector3 axle(0, -axleDrop, 0), axis = ForkAxis();
    const Vector3 lowClamp = LowClamp(axleDrop), topClamp = axle + axis * 0.82f;
    for (float x : {-0.09f, 0.09f})
        b.Tube(kParts, lowClamp + Vector3(x, -0.18f, 0.05f) - axis * 0.0f, topClamp + Vector3(x, 0, 0),
               0.032f, 0.032f, 8, kGold);
    b.Box(kParts, lowClamp, {0.25f, 0.04f, 0.08f}, Pitch(-kRakeDegrees), kMetal);
    b.Box(kParts, topClamp, {0.25f, 0.035f, 0.08f}, Pitch(-kRakeDegrees), kMetal);
    // Handlebar on risers, with grips.
    const Vector3 bar = topClamp + Vector3(0, 0.07f, 0.05f);
    b.Tube(kParts, topClamp, bar, 0.015f, 0.015f, 5, kFrame);
    b.Tube(kParts, bar + Vector3(-0.38f, 0.03f, -0.03f), bar + Vector3(0.38f, 0.03f, -0.03f), 0.013f, 0.013f,
           6, kChrome);
    for (float x : {-1.0f, 1.0f})
        b.Tube(kParts, bar + Vector3(x * 0.3f, 0.03f, -0.03f), bar + Vector3(x * 0.4f, 0.03f, -0.03f), 0.02f,
               0.02f, 6, kRubber);
    // Front fender high on the lower clamp, and the number plate in front of the forks.
    b.Box(kLivery, lowClamp + Vector3(0, -0.2f, 0.12f), {0.15f, 0.015f, 0.55f}, Pitch(8), kWhite, kPaint);
    b.Box(kLivery, lowClamp + kFrontPlateOffset, kFrontPlateSize, Pitch(-kRakeDegrees + kFrontPlateTilt),
          kWhite, kPlate);
    return b.Finish();
}

// Lower fork legs from the axle up, and the axle lugs: they slide with the front wheel.
std::shared_ptr<Mesh> BuildForkLower(int detail) {
    Builder b("BikeForkLower", 1, detail);
    const Vector3 axis = ForkAxis();
    for (float x : {-0.09f, 0.09f}) {
        b.Tube(kParts, Vector3(x, -0.02f, 0), Vector3(x, 0, 0) + axis * 0.46f, 0.024f, 0.022f, 8, kChrome);
        b.Box(kParts, {x, 0, 0}, {0.04f, 0.07f, 0.07f}, Pitch(-kRakeDegrees), kFrame);
    }
    b.Tube(kParts, {-0.11f, 0, 0}, {0.11f, 0, 0}, 0.012f, 0.012f, 5, kMetal);  // axle
    return b.Finish();
}

// Two arms reaching along +z (pointed at the rear axle) to the axle `length` away.
std::shared_ptr<Mesh> BuildSwingarm(float length, int detail) {
    Builder b("BikeSwingarm", 1, detail);
    for (float x : {-0.08f, 0.08f}) {
        b.Box(kParts, {x, 0, length * 0.5f}, {0.03f, 0.06f, length + 0.04f}, Quat::Identity(), kMetal);
        b.Box(kParts, {x * 0.9f, 0.03f, length * 0.35f}, {0.02f, 0.03f, 0.12f}, Quat::Identity(),
              kFrame);  // chain guide
    }
    b.Box(kParts, {0, 0, 0.05f}, {0.2f, 0.05f, 0.06f}, Quat::Identity(), kMetal);      // pivot bridge
    b.Tube(kParts, {-0.1f, 0, length}, {0.1f, 0, length}, 0.012f, 0.012f, 5, kMetal);  // axle
    return b.Finish();
}

// The shock in two halves along +z, each pointed at the other's mount: the spring over the damper
// body from the frame, and the chrome rod with its eye from the swingarm. They overlap over the
// whole travel, so the shock telescopes instead of stretching.
constexpr float kShockHalf = 0.4f;  // metres
std::shared_ptr<Mesh> BuildShockBody(int detail) {
    Builder b("BikeShockBody", 1, detail);
    b.Tube(kParts, {0, 0, 0}, {0, 0, kShockHalf}, 0.04f, 0.04f, 8, kGold);
    b.Tube(kParts, {0, 0, -0.02f}, {0, 0, 0.02f}, 0.025f, 0.025f, 6, kFrame);  // top eye
    return b.Finish();
}

std::shared_ptr<Mesh> BuildShockRod(int detail) {
    Builder b("BikeShockRod", 1, detail);
    b.Tube(kParts, {0, 0, 0}, {0, 0, kShockHalf}, 0.018f, 0.018f, 6, kChrome);
    b.Tube(kParts, {0, 0, 0}, {0, 0, 0.06f}, 0.03f, 0.03f, 6, kFrame);  // bottom eye and clevis
    return b.Finish();
}

// Knobby tyre, rim, spokes and hub about the x axis; the front wheel has a brake disc on its left.
std::shared_ptr<Mesh> BuildWheel(float radius, bool brakeDisc, int detail) {
    Builder b(brakeDisc ? "BikeFrontWheel" : "BikeRearWheel", 1, detail);
    const float w = brakeDisc ? 0.05f : 0.06f, rimR = radius - 0.09f;
    // Tyre: the outer half of an oval cross-section standing on the rim, knobs on the tread.
    const float mid = (rimR + radius - 0.012f) * 0.5f, depth = radius - 0.012f - mid;
    std::vector<Vector2> p, n;
    const int steps = b.Fewer(6, 3);
    for (int i = 0; i <= steps; ++i) {
        float a = Mathf::PI * (float(i) / float(steps) - 0.5f);
        p.emplace_back(mid + depth * std::cos(a), w * std::sin(a));
        n.emplace_back(std::cos(a) / depth, std::sin(a) / w);
    }
    b.Revolve(kParts, p, n, 32, kRubber, 0.014f, mid + depth * 0.45f, kKnob);
    // Rim: a shallow channel.
    b.Revolve(kParts, {{rimR + 0.018f, -0.03f}, {rimR, -0.03f}, {rimR, 0.03f}, {rimR + 0.018f, 0.03f}},
              {{0, -1}, {-1, 0}, {-1, 0}, {0, 1}}, 24, kChrome);
    // Spokes crossing from both hub flanges to the rim.
    const int spokes = 16;
    for (int i = 0; i < spokes; ++i) {
        float a = 2 * Mathf::PI * float(i) / float(spokes);
        float side = i % 2 == 0 ? -1.0f : 1.0f;
        Vector3 rimPoint(0, std::cos(a) * rimR, std::sin(a) * rimR);
        float ha = a + 0.5f * side;
        Vector3 hubPoint(side * 0.045f, std::cos(ha) * 0.045f, std::sin(ha) * 0.045f);
        b.Tube(kParts, hubPoint, rimPoint, 0.005f, 0.005f, 3, kMetal);
    }
    b.Tube(kParts, {-0.06f, 0, 0}, {0.06f, 0, 0}, 0.04f, 0.04f, 8, kMetal);  // hub
    if (brakeDisc) {
        b.Revolve(kParts, {{0.13f, -0.062f}, {0.07f, -0.062f}}, {{-1, 0}, {-1, 0}}, 16, kChrome);
        b.Revolve(kParts, {{0.07f, -0.066f}, {0.13f, -0.066f}}, {{-1, 0}, {-1, 0}}, 16, kChrome);
    } else {
        b.Revolve(kParts, {{0.11f, 0.066f}, {0.06f, 0.066f}}, {{0, 1}, {0, 1}}, 16, kFrame);  // sprocket
    }
    return b.Finish();
}

/// One copy of each mesh while any bike uses it: eight bikes share their geometry. `build(detail)`
/// makes the mesh; where something draws, its far forms too (the same build, coarser).
std::shared_ptr<Mesh> Shared(const std::string& key, const std::function<std::shared_ptr<Mesh>(int)>& build) {
    static std::map<std::string, std::weak_ptr<Mesh>> cache;
    if (auto m = cache[key].lock()) return m;
    auto m = build(0);
    if (RenderSystem::Current()) m->SetFarForms(build(1), build(2));
    cache[key] = m;
    return m;
}

std::string Key(const char* part, float a, float b = 0) {
    return std::string(part) + "/" + std::to_string(a) + "/" + std::to_string(b);
}

/// The component of its kind on the part: a copied bike already carries it.
template <class T>
T* ComponentOn(Transform* part) {
    GameObject* go = part->gameObject();
    if (T* existing = go->GetComponent<T>()) return existing;
    return go->AddComponent<T>();
}

// Where the shock is held: on the frame under the seat, and on the swingarm ahead of the axle.
const Vector3 kShockTop(0, 1.0f, -0.2f);
const Vector3 kShockOnArm(0, 0.04f, 0.22f);

int TrianglesOf(const Transform* t) {
    int n = 0;
    if (auto* f = t ? t->GetComponent<MeshFilter>() : nullptr; f && f->mesh)
        for (const auto& sub : f->mesh->submeshes) n += int(sub.size() / 3);
    return n;
}
}  // namespace

Transform* BikeModel::ExistingPart(Transform* parent, const std::string& name) const {
    for (Transform* c : parent->children())
        if (c->gameObject()->name == name) return c;
    return nullptr;
}

Transform* BikeModel::AddPart(Transform* parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                              bool livery) {
    // A copied bike already carries its parts; only refresh the references.
    if (Transform* existing = ExistingPart(parent, name)) {
        parts_.emplace_back(existing);
        return existing;
    }
    GameObject* go = GameObject::Create(name);
    go->layer = Layers::Bike;
    go->transform()->SetParent(parent, false);
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMaterial(partsMaterial);
    if (livery) {
        r->materials.resize(2);
        r->materials[1] = Asset<Material>(liveryMaterial);
    }
    parts_.emplace_back(go->transform());
    return go->transform();
}

void BikeModel::Awake() {
    Transform* root = transform();
    Transform* fork = frontFork.get();
    Transform* front = frontWheel.get();
    Transform* rear = rearWheel.get();
    if (!fork || !front || !rear) {
        Log("BikeModel on " + gameObject()->name + ": needs the front fork and both visual wheels");
        return;
    }
    const float r = wheelRadius;
    // The axle rests this far below the fork's origin (the wheel collider's suspension top).
    const float axleDrop = std::max(0.0f, fork->localPosition().y - r);
    const Vector3 rearAxle(0, r, rear->localPosition().z);
    const float armLength = glm::length(rearAxle - swingarmPivot);

    AddPart(root, "Body", Shared("body", BuildBody), true);
    AddPart(fork, "ForkUpper",
            Shared(Key("forkUpper", axleDrop), [&](int detail) { return BuildForkUpper(axleDrop, detail); }),
            true);
    Transform* forkLower = AddPart(fork, "ForkLower", Shared("forkLower", BuildForkLower), false);
    Transform* arm = AddPart(
        root, "Swingarm",
        Shared(Key("swingarm", armLength), [&](int detail) { return BuildSwingarm(armLength, detail); }),
        false);
    Transform* shockBody = AddPart(root, "ShockBody", Shared("shockBody", BuildShockBody), false);
    Transform* shockRod = AddPart(arm, "ShockRod", Shared("shockRod", BuildShockRod), false);
    AddPart(front, "WheelMesh",
            Shared(Key("frontWheel", r), [&](int detail) { return BuildWheel(r, true, detail); }), false);
    AddPart(rear, "WheelMesh",
            Shared(Key("rearWheel", r), [&](int detail) { return BuildWheel(r, false, detail); }), false);
    arm->SetLocalPosition(swingarmPivot);
    arm->SetLocalRotation(Quat::LookRotation(rearAxle - swingarmPivot, Vec3::up));
    shockBody->SetLocalPosition(kShockTop);
    shockRod->SetLocalPosition(kShockOnArm);
    forkLower->SetLocalPosition({0, -axleDrop, 0});
    MoveForkWithWheel(forkLower, axleDrop);
    MoveRearWithWheel(arm, shockBody, shockRod);
    partsAsset_ = Asset<Material>(partsMaterial);
    liveryAsset_ = Asset<Material>(liveryMaterial);
    numbersAsset_ = Asset<Material>(numbersMaterial);
    axleDrop_ = axleDrop;
    if (plateNumber >= 0) SetPlateNumber(plateNumber);
    // The bike's and the rider's parts, some thirty renderers, drawn as a few draws.
    ComponentOn<PartBatch>(root);
}

void BikeModel::MoveForkWithWheel(Transform* forkLower, float axleDrop) {
    // The wheel's height in the fork runs from full extension (the whole travel below the fork's
    // origin) to full compression (at the origin); along the raked fork the axle moves back as it
    // rises, centred on its rest height.
    const float slope = std::tan(kRakeDegrees * Mathf::Deg2Rad);
    auto* fork = ComponentOn<FrontSuspension>(transform());
    fork->target = frontWheel;
    fork->wheel = frontWheel;
    fork->frontSuspension = forkLower;
    fork->minPosTargetY = -forkTravel;
    fork->maxPosTargetY = 0;
    fork->maxPosWheelZ = (forkTravel - axleDrop) * slope;
    fork->minPosWheelZ = -axleDrop * slope;
    fork->minPos = {0, -forkTravel, fork->maxPosWheelZ};
    fork->maxPos = {0, 0, fork->minPosWheelZ};
}

void BikeModel::MoveRearWithWheel(Transform* swingarm, Transform* shockBody, Transform* shockRod) {
    // Added in this order so the swingarm turns before the shock's halves aim along it.
    ComponentOn<Suspension>(swingarm)->target = rearWheel;
    ComponentOn<Suspension>(shockBody)->target = shockRod;
    ComponentOn<Suspension>(shockRod)->target = shockBody;
}

void BikeModel::ShowNumber(Transform* parent, const std::string& name, std::shared_ptr<Mesh> mesh) {
    Transform* part = ExistingPart(parent, name);
    if (!part) {
        GameObject* go = GameObject::Create(name);
        go->layer = Layers::Bike;
        go->transform()->SetParent(parent, false);
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>()->SetMaterial(numbersMaterial);
        part = go->transform();
        parts_.emplace_back(part);
    }
    part->GetComponent<MeshFilter>()->mesh = std::move(mesh);
    part->gameObject()->SetActive(plateNumber >= 0);
}

void BikeModel::SetPlateNumber(int number) {
    plateNumber = number > 999 ? number % 1000 : number;
    Transform* fork = frontFork.get();
    if (!fork) return;
    const int shown = std::max(plateNumber, 0);
    ShowNumber(transform(), "SideNumbers", Shared(Key("sideNumbers", float(shown)), [&](int detail) {
                   return BuildSideNumbers(shown, detail);
               }));
    ShowNumber(fork, "FrontNumber", Shared(Key("frontNumber", float(shown), axleDrop_), [&](int detail) {
                   return BuildFrontNumber(shown, axleDrop_, detail);
               }));
}

void BikeModel::LateUpdate() { MatchPartsShader(); }

void BikeModel::MatchPartsShader() {
    // Quality levels re-shade the gear materials only; the bike's other parts follow its paint.
    // The paint is what the body wears: a computer rider's own copy or the shared livery.
    Material* parts = partsAsset_.get();
    Material* livery = liveryAsset_.get();
    if (Transform* body = parts_.empty() ? nullptr : parts_.front().get())
        if (auto* r = body->GetComponent<MeshRenderer>();
            r && r->materials.size() > 1 && r->materials[1].get())
            livery = r->materials[1].get();
    if (!livery) return;
    for (Material* m : {parts, numbersAsset_.get()})
        if (m && m->shader != livery->shader) m->shader = livery->shader;
}

int BikeModel::TriangleCount() const {
    int n = 0;
    for (const auto& part : parts_) n += TrianglesOf(part.get());
    return n;
}
