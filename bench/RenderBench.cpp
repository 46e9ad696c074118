// Frame time of the renderer at 1280x720 on the machine's GL (software GL when run headless with
// SDL_VIDEODRIVER=offscreen): about 47 000 triangles (terrain, 60 trees, 8 bikes of 24 parts each
// with drop shadows and dust), sky and fog, drawn with the low-quality and the high-quality shaders.
// The empty frame (clear, sky, copy to the window, swap) is the floor the others stand on.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "BenchWindow.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShadowProjector.h"
#include "platform/window/Window.h"

namespace {
constexpr int kGrid = 100;  // 100 x 100 cells, two triangles each

// Builds 101 by 101 vertices, 2 m apart: x from -100 to 100, z from -20 to 180, so the ground
// begins behind the camera at z = -2. Heights stay within 1.5 m of zero, and one uv unit spans 8
// cells, or 16 m.
MeshPtr Terrain() {
    auto m = std::make_shared<Mesh>();
    const float cell = 2;
    for (int z = 0; z <= kGrid; ++z)
        for (int x = 0; x <= kGrid; ++x) {
            float px = (float(x) - kGrid / 2.0f) * cell, pz = (float(z) - 10) * cell;
            m->vertices.push_back({px, 1.5f * std::sin(px * 0.05f) * std::cos(pz * 0.04f), pz});
            m->uv.push_back({float(x) / 8, float(z) / 8});
        }
    for (int z = 0; z < kGrid; ++z)
        for (int x = 0; x < kGrid; ++x) {
            uint32_t a = uint32_t(z * (kGrid + 1) + x), b = a + 1, c = a + uint32_t(kGrid + 1), d = c + 1;
            m->triangles().insert(m->triangles().end(), {a, c, d, a, d, b});
        }
    // Normals come from the triangles, so this has to follow the index loop.
    m->RecalculateNormals();
    return m;
}

// What one variant draws with: "main" is the shader of trees and bikes, "ground" the terrain's.
// The variants fill this by position, so reordering the flags would silently change what they
// measure.
struct Quality {
    const char* main;
    const char* ground;
    bool shadows, fog, bloom, dust;
};

MaterialPtr Mat(const char* shader, Color c, std::shared_ptr<Texture> tex = nullptr) {
    auto m = std::make_shared<Material>();
    m->shader = shader;
    m->color = c;
    if (tex) m->SetTexture("_MainTex", tex);
    return m;
}

// With no parent, pos is a world position; otherwise pos and scale are relative to the parent and
// its scale applies too. The shape name serves both as the object's name and as the key of the
// primitive mesh.
GameObject* Part(Engine& e, GameObject* parent, const char* shape, Vector3 pos, Vector3 scale,
                 MaterialPtr mat) {
    GameObject* go = e.CreateObject(shape);
    go->transform()->SetParent(parent ? parent->transform() : nullptr, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->mesh = Primitives::Get(shape);
    // The slot has to exist before materials[0] is set on the next line.
    go->AddComponent<MeshRenderer>()->materials.resize(1);
    go->GetComponent<MeshRenderer>()->materials[0].Set(std::move(mat));
    return go;
}

void BuildScene(Engine& e, const Quality& q) {
    // These settings are static and outlive an engine, so they are reset before the fog flag is
    // applied; the other way round would lose it.
    RenderSettings::Reset();
    RenderSettings::fog = q.fog;
    auto noise = Texture::Create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // A fixed sine pattern between 0.6 and 1.0 instead of random noise gives every run the
            // same texture.
            float v = 0.8f + 0.2f * std::sin(float(x * 7 + y * 13));
            noise->SetPixel(x, y, {v, v * 0.9f, v * 0.8f, 1});
        }
    GameObject* sun = e.CreateObject("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    GameObject* ground = e.CreateObject("Terrain");
    ground->AddComponent<MeshFilter>()->mesh = Terrain();
    ground->AddComponent<MeshRenderer>()->materials.resize(1);
    ground->GetComponent<MeshRenderer>()->materials[0].Set(Mat(q.ground, {0.5f, 0.4f, 0.3f}, noise));
    // One material each for all the trunks and all the crowns; the bikes likewise share theirs
    // among their own parts.
    auto bark = Mat(q.main, {0.4f, 0.3f, 0.2f}), leaves = Mat(q.main, {0.2f, 0.5f, 0.2f});
    // Even trees stand on the right (x 14 to 18), odd ones on the left (x -14 to -10), 4 m further
    // along each time, leaving the middle free for the bikes.
    for (int i = 0; i < 60; ++i) {
        GameObject* tree =
            Part(e, nullptr, "Cylinder", {float(i % 2 ? -14 : 14) + float(i % 5), 2, float(i) * 4},
                 {0.5f, 2, 0.5f}, bark);
        // The trunk's scale carries over: 1.5 up becomes 3 m, putting the crown's centre at y = 5,
        // and its scale becomes 3, 4, 3.
        Part(e, tree, "Sphere", {0, 1.5f, 0}, {6, 2, 6}, leaves);
    }
    for (int b = 0; b < 8; ++b) {
        Color livery(0.2f + 0.1f * float(b), 0.3f, 0.9f - 0.1f * float(b));
        auto body = Mat(q.main, livery), dark = Mat(q.main, {0.1f, 0.1f, 0.1f});
        GameObject* bike = e.CreateObject("Bike");
        // Two rows of four: x is -4, -1.5, 1 and 3.5, z is 8 and then 12.
        bike->transform()->SetPosition({float(b % 4) * 2.5f - 4, 1.5f, 8 + float(b / 4) * 4});
        for (int k = 0; k < 12; ++k)
            Part(e, bike, "Cube", {0, 0.3f + 0.05f * float(k), -0.8f + 0.14f * float(k)}, {0.3f, 0.2f, 0.3f},
                 body);
        for (int k = 0; k < 10; ++k)
            Part(e, bike, "Cube", {0, 0.9f + 0.08f * float(k), 0}, {0.35f, 0.35f, 0.35f}, dark);
        // The cylinder's axis is upright, so a quarter turn about z lays it across the bike as an
        // axle; the 0.05 scale then makes the wheel thin.
        Part(e, bike, "Cylinder", {0, 0, 0.7f}, {0.6f, 0.05f, 0.6f}, dark)
            ->transform()
            ->SetLocalEulerAngles({0, 0, 90});
        Part(e, bike, "Cylinder", {0, 0, -0.7f}, {0.6f, 0.05f, 0.6f}, dark)
            ->transform()
            ->SetLocalEulerAngles({0, 0, 90});
        if (q.shadows) {
            GameObject* shadow = e.CreateObject("Shadow");
            // The projector is not a child of the bike, so it takes the world position already set
            // above. From y = 4.5 looking down, its 6 m range ends at -1.5, the lowest the terrain
            // goes.
            shadow->transform()->SetPosition(bike->transform()->position() + Vector3(0, 3, 0));
            shadow->transform()->SetEulerAngles({90, 0, 0});
            auto* projector = shadow->AddComponent<ShadowProjector>();
            projector->target = bike->transform();
            projector->farClipPlane = 6;
        }
        if (q.dust) {
            GameObject* dust = e.CreateObject("Dust");
            dust->transform()->SetParent(bike->transform(), false);
            dust->transform()->SetLocalPosition({0, 0, -0.8f});
            // Turned round to face behind the bike and tilted 20 degrees upwards.
            dust->transform()->SetLocalEulerAngles({-20, 180, 0});
            dust->AddComponent<ParticleSystem>()->maxParticles = 40;
        }
    }
    GameObject* cam = e.CreateObject("Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 5, -2});
    cam->transform()->SetEulerAngles({15, 0, 0});
    Camera* c = cam->AddComponent<Camera>();
    // The last tree stands at z = 236, some 238 m ahead of the camera, so the far plane cuts off
    // nothing.
    c->farClipPlane = 400;
    if (q.bloom) cam->AddComponent<Bloom>();
}

// Shared body of the scene variants. The window comes first because the renderer needs its GL
// context, and the scene is built once, so only drawing and swapping are timed.
void RenderFrames(benchmark::State& state, const Quality& q) {
    if (!OpenBenchWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    auto engine = std::make_unique<Engine>();
    RenderSystem* r = engine->GetSubsystem<RenderSystem>();
    if (!r->Initialize()) {
        state.SkipWithError("renderer did not start");
        return;
    }
    r->SetScreenSize(1280, 720);
    BuildScene(*engine, q);
    // One untimed frame keeps first-frame work out of the measurement.
    engine->Frame(1 / 60.0f);
    for (auto _ : state) {
        engine->Frame(1 / 60.0f);
        // The swap is part of the measured frame; the window is opened without vsync, so it is not
        // meant to wait for a display refresh.
        Window::Swap();
    }
    // Figures of the last frame, read while the engine that owns the renderer still exists.
    state.counters["triangles"] = float(r->stats().triangles);
    state.counters["draws"] = float(r->stats().drawCalls);
    engine.reset();
    // Otherwise this variant's fog would carry over into the next benchmark.
    RenderSettings::Reset();
}

void BM_RenderLowQuality(benchmark::State& s) {
    RenderFrames(s, {"VertexLit", "VertexLit", false, false, false, false});
}
void BM_RenderHighQuality(benchmark::State& s) { RenderFrames(s, {"Lit", "Road", true, true, true, true}); }
// Differs from the high-quality run only in the shadow flag, so the gap between the two times is
// the cost of the eight drop shadows.
void BM_RenderHighQualityWithoutShadows(benchmark::State& s) {
    RenderFrames(s, {"Lit", "Road", false, true, true, true});
}
}  // namespace

// Wall time is used because software GL may draw on other threads, which the main thread's CPU
// time would miss.
BENCHMARK(BM_RenderLowQuality)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderHighQuality)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderHighQualityWithoutShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
namespace {
// Same steps as RenderFrames, but with a lone camera: no meshes, lights or effects.
void BM_RenderEmptyFrame(benchmark::State& state) {
    if (!OpenBenchWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    auto engine = std::make_unique<Engine>();
    RenderSystem* r = engine->GetSubsystem<RenderSystem>();
    r->Initialize();
    r->SetScreenSize(1280, 720);
    engine->CreateObject("Camera")->AddComponent<Camera>();
    engine->Frame(1 / 60.0f);
    for (auto _ : state) {
        engine->Frame(1 / 60.0f);
        Window::Swap();
    }
}
}  // namespace
BENCHMARK(BM_RenderEmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
