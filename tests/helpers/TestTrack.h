#pragma once
// A small closed test circuit built in code: an oval road (a triangle-mesh ribbon on the "Ground"
// layer) over a flat off-road plane, its closed route spline, a lead-in from the grid onto the
// loop and eight grid slots. Optionally a smooth crest on the back straight to jump from.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/spline/BezierSpline.h"
#include "routing/DontRemover.h"
#include "state/GameLayers.h"

struct TestTrack {
    BezierSpline* circuit = nullptr;
    BezierSpline* leadIn = nullptr;
    std::vector<Transform*> grid;  // slot 0 first, all facing +x
    GameObject* road = nullptr;
    float lapLength = 0;

    struct Options {
        float straight = 200;  // length of each straight, metres
        float radius = 40;     // of the two bends
        float width = 20;      // road width
        float jumpHeight = 0;  // crest on the back straight (0: flat)
        float jumpLength = 36;
    };

    static TestTrack Build() { return Build(Options{}); }
    static TestTrack Build(const Options& o) {
        TestTrack t;
        auto along = [&](float s) { return Centre(o, s); };
        float lap = 2 * o.straight + 2 * Mathf::PI * o.radius;
        t.lapLength = lap;

        GameObject* loop = GameObject::Create("Circuit");
        t.circuit = loop->AddComponent<BezierSpline>();
        t.circuit->loop = true;
        const int points = int(lap / 8);
        for (int i = 0; i < points; ++i) t.circuit->AddEndPoint(along(lap * float(i) / float(points)));
        t.circuit->AutoConstructSpline();

        GameObject* lead = GameObject::Create("LeadIn");
        t.leadIn = lead->AddComponent<BezierSpline>();
        for (float x : {-29.0f, -20.0f, -10.0f, 0.0f}) t.leadIn->AddEndPoint({x, 0, 0});
        t.leadIn->AutoConstructSpline();
        for (int i = 2; i < 4; ++i) t.leadIn->GetEndPoint(i)->gameObject()->AddComponent<DontRemover>();

        for (int i = 0; i < 8; ++i) {
            GameObject* slot = GameObject::Create("Slot" + std::to_string(i));
            slot->transform()->SetPositionAndRotation(
                {-30.0f - 4.0f * float(i), 0.0f, (i % 2 ? -3.0f : 3.0f)}, Quat::Euler(0, 90, 0));
            t.grid.push_back(slot->transform());
        }

        t.road = GameObject::Create("Road");
        t.road->layer = Layers::Ground;
        auto* mesh = t.road->AddComponent<MeshCollider>();
        mesh->sharedMesh = RoadMesh(o, lap);

        GameObject* field = GameObject::Create("Field");
        field->layer = Layers::Terrain;
        field->transform()->SetPosition({0, -0.6f, o.radius});
        field->AddComponent<BoxCollider>()->size = {o.straight + 4 * o.radius + 200, 1, 4 * o.radius + 200};
        return t;
    }

    /// Centre line: the start straight along +x through the origin, then a left-hand oval.
    static Vector3 Centre(const Options& o, float s) {
        float half = o.straight / 2, bend = Mathf::PI * o.radius;
        float lap = 2 * o.straight + 2 * bend;
        s = std::fmod(std::fmod(s, lap) + lap, lap);
        if (s < half) return {s, 0, 0};
        s -= half;
        if (s < bend) {
            float a = s / o.radius;
            return {half + o.radius * std::sin(a), 0, o.radius - o.radius * std::cos(a)};
        }
        s -= bend;
        if (s < o.straight) {
            float x = half - s;
            return {x, Height(o, x), 2 * o.radius};
        }
        s -= o.straight;
        if (s < bend) {
            float a = s / o.radius;
            return {-half - o.radius * std::sin(a), 0, o.radius + o.radius * std::cos(a)};
        }
        s -= bend;
        return {-half + s, 0, 0};
    }

    /// A smooth crest across the back straight, centred at x = 0.
    static float Height(const Options& o, float x) {
        if (o.jumpHeight <= 0 || std::abs(x) > o.jumpLength / 2) return 0;
        float u = x / (o.jumpLength / 2);
        return o.jumpHeight * 0.5f * (1 + std::cos(u * Mathf::PI));
    }

    static MeshPtr RoadMesh(const Options& o, float lap) {
        auto mesh = std::make_shared<Mesh>();
        const int samples = int(lap / 2);
        for (int i = 0; i < samples; ++i) {
            float s = lap * float(i) / float(samples);
            Vector3 p = Centre(o, s);
            Vector3 dir = Vec3::Normalize(Centre(o, s + 0.5f) - Centre(o, s - 0.5f));
            Vector3 side = Vec3::Normalize(Vec3::Cross(Vec3::up, dir)) * (o.width / 2);
            mesh->vertices.push_back(p - side);
            mesh->vertices.push_back(p + side);
        }
        auto& tris = mesh->triangles();
        for (int i = 0; i < samples; ++i) {
            uint32_t a = uint32_t(2 * i), b = a + 1, c = uint32_t(2 * ((i + 1) % samples)), d = c + 1;
            tris.insert(tris.end(), {a, c, b, b, c, d});
        }
        mesh->RecalculateNormals();
        return mesh;
    }
};

#include "bike/MotocrossController.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "race/MotocrossUserInfo.h"
#include "routing/MotocrossAIController.h"
#include "routing/MotocrossWaypoint.h"
#include "routing/MotocrossWaypointTracker.h"

/// What a race needs of a track: its lead-in, its loop and its grid.
struct Course {
    BezierSpline* leadIn = nullptr;
    BezierSpline* circuit = nullptr;
    std::vector<Transform*> grid;
};

inline Course CourseOf(const TestTrack& t) { return {t.leadIn, t.circuit, t.grid}; }

/// Spawns a rider template on a grid slot and configures it the way a race does.
inline GameObject* SpawnRider(const Course& track, const std::string& templateName, int slot,
                              float maxSpeed = 100, float torque = 2300, float minimumSpeed = 0.2f) {
    GameObject* original = Resources::LoadTemplate(templateName);
    if (!original || slot >= int(track.grid.size())) return nullptr;
    Transform* at = track.grid[size_t(slot)];
    GameObject* bike = Instantiate(original, at->position(), at->rotation());
    if (auto* ai = bike->GetComponent<MotocrossAIController>()) ai->SetMinimumSpeed(minimumSpeed);
    if (auto* tracker = bike->GetComponent<MotocrossWaypointTracker>()) tracker->Setup(0, 0.9f, 15, true);
    if (auto* controller = bike->GetComponent<MotocrossController>()) {
        controller->maxSpeed = maxSpeed;
        controller->maxTorque = torque;
    }
    if (auto* info = bike->GetComponent<MotocrossUserInfo>()) {
        info->rot = at->rotation();
        info->isRacing = true;
        info->maxLap = 10;
    }
    if (auto* route = bike->GetComponent<MotocrossWaypoint>()) {
        route->startWaypoint = track.leadIn;
        route->circuitWaypoint = track.circuit;
        route->defaultWaypoint = track.circuit;
    }
    return bike;
}

inline GameObject* SpawnRider(const TestTrack& track, const std::string& templateName, int slot,
                              float maxSpeed = 100, float torque = 2300, float minimumSpeed = 0.2f) {
    return SpawnRider(CourseOf(track), templateName, slot, maxSpeed, torque, minimumSpeed);
}
