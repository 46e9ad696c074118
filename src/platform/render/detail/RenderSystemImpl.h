#pragma once
// Renderer-internal: the renderer's state and its passes. RenderSystem.cpp runs the frame; each
// pass is defined in its own source file (RenderCameraPass, RenderSkyPass, RenderShadowPass, ...).
#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/detail/GpuCache.h"
#include "platform/render/detail/ShaderLibrary.h"
#include "platform/render/detail/UiPainter.h"
#include "platform/ui/TextMesh.h"

class Camera;
class Mesh;
class MeshRenderer;
class PartBatch;
class ParticleSystem;
class ShadowProjector;

struct RenderSystem::Impl {
    struct DrawItem {
        ShaderProgram* program;
        const Material* material;
        const GpuMesh* mesh;
        int submesh;
        const Matrix4* model;
        Color tint;
        float distance;
        const Matrix4* parts = nullptr;  // a batch's part matrices (then `model` is unused)
        int partCount = 0;
    };

    struct Plane {
        Vector3 n;
        float d;
    };
    /// Frustum planes of a view-projection matrix (pointing inwards).
    static std::array<Plane, 6> FrustumOf(const Matrix4& viewProj);
    /// Whether a box in the world (its middle and half its size) is at least partly inside the planes.
    static bool BoxInView(const std::array<Plane, 6>& planes, const Vector3& centre, const Vector3& halfSize);
    static bool BoxInView(const std::array<Plane, 6>& planes, const Bounds& box) {
        return BoxInView(planes, box.center(), box.size() * 0.5f);
    }

    /// An axis-aligned box (in a projector's clip space for the shadows).
    struct Bounds3 {
        Vector3 lo{1e9f}, hi{-1e9f};
    };
    /// A projector's part of the silhouette atlas (UV) and the box its shadow can fall in.
    struct Silhouette {
        Vector4 tile{0, 0, 1, 1};
        Bounds3 receiver{Vector3(-1), Vector3(1)};
        bool unseen = false;  // its box is outside every view of the screen: neither drawn nor cast
        uint64_t frame = 0;   // the frame it was planned in; an older entry stands for none
        int side = 0;         // its tile's width in texels, kept from frame to frame
    };
    /// Where a camera looks from and how many pixels a metre spans on its picture a metre away
    /// (at any distance for an orthographic one).
    struct CameraEye {
        Vector3 position;
        float pixelsPerMetre = 0;
        bool orthographic = false;
    };
    std::vector<CameraEye> cameraEyes;
    bool shadowDepthTest = false;       // see RenderSystem::SetShadowDepthTest
    bool showFramesLate = false;        // see RenderSystem::SetShowFramesLate
    std::vector<Camera*> frameCameras;  // the cameras drawing this frame, kept from frame to frame
    // The frame drawn into the screen target and not yet copied to the window.
    struct DrawnFrame {
        bool pending = false, drewScreen = false, uiInScene = false;
        int sceneW = 0, sceneH = 0;
    } drawn;

    struct PostSettings {
        bool any = false;
        float bloomIntensity = 0, bloomThreshold = 1, blurSize = 1.5f;
        float saturation = 1, contrast = 1, vignette = 0;
    };

    bool ok = false;
    ShaderLibrary shaders;
    std::unique_ptr<GpuCache> gpu;
    UiPainter ui;
    RenderTarget scene, post, bloomA, bloomB;
    RenderTarget shadowAtlas;
    std::unordered_map<const ShadowProjector*, Silhouette> silhouetteTiles;
    struct SilhouetteJob {
        ShadowProjector* projector;
        int w, h;
        std::vector<MeshRenderer*> renderers;  // the target's
    };
    std::vector<SilhouetteJob> silhouetteJobs;
    // Kept from frame to frame, so that planning the silhouettes allocates nothing once they grew.
    std::vector<std::vector<MeshRenderer*>> spareRendererLists;
    std::vector<std::array<Plane, 6>> screenViews;
    std::vector<Vector4> silhouetteRects;             // the atlas tiles, in pixels
    std::vector<const PartBatch*> silhouetteBatches;  // drawn into the current tile
    uint64_t silhouetteFrame = 0;
    Silhouette& PlannedSilhouette(const ShadowProjector* sp);
    const Silhouette* FindSilhouette(const ShadowProjector* sp) const;
    std::unordered_map<const ParticleSystem*, std::unique_ptr<Mesh>> particleMeshes;
    std::vector<std::pair<float, ParticleSystem*>> particleOrder;  // this camera's, far first
    // A world text's glyph mesh and what it was built from (its declared fields and the atlas):
    // built again only when that changes.
    struct WorldText {
        std::unique_ptr<Mesh> mesh;
        const FontAtlas* atlas = nullptr;
        decltype(DeclaredValues(std::declval<const TextMesh&>())) shown;
    };
    std::unordered_map<const TextMesh*, WorldText> textMeshes;
    uint32_t emptyVao = 0;
    int screenW = 0, screenH = 0;
    float renderScale = 1;  // of the 3D view against the screen
    // Screen cameras draw the scene target upside down: the window stores its rows top first, so
    // the final copy to it is then a plain copy of memory instead of a drawn pass.
    bool flipY = false;
    RenderStats stats;
    uint64_t cameraStamp = 0;
    uint64_t texturesCheckedAt = ~uint64_t(0);  // MeshRenderer::changes() when last looked at
    Material defaultMaterial;

    // The camera being drawn.
    const Camera* viewCamera = nullptr;
    Matrix4 view{1}, proj{1}, viewProj{1};
    Vector3 cameraPos{0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
    Vector3 lightDir{0, 1, 0}, lightColor{0};
    Vector4 fogParams{0}, viewport{0};
    uint32_t cullingMask = ~0u;  // its layers: drop shadows of projectors on other layers are left out
    bool cullEnabled = true;
    std::vector<DrawItem> opaque, casters, transparent;
    // Renderers of shadow targets: drawn after the shadows so a shadow never falls on its caster.
    std::vector<const MeshRenderer*> shadowCasters;  // sorted
    bool IsShadowCaster(const MeshRenderer* r) const {
        return std::binary_search(shadowCasters.begin(), shadowCasters.end(), r);
    }
    std::vector<Matrix4> identity{Matrix4(1)};
    // Batches with something to draw this frame, and part matrices masked for one camera's layers.
    std::vector<PartBatch*> batches;
    // Kept from frame to frame (a deque, so earlier lists stay put while it grows); `maskedUsed`
    // of them hold this camera's.
    std::deque<std::vector<Matrix4>> maskedParts;
    size_t maskedUsed = 0;

    // Bound state, to skip redundant changes.
    uint32_t boundProgram = 0, boundVao = 0;
    const Material* boundMaterial = nullptr;

    // Draw state (RenderDraw.cpp).
    void ResetState();
    void SetCull(bool on);
    bool HasBump(const Material& m);
    ShaderProgram* ProgramFor(const Material& m, bool parts = false);
    void SetCameraUniforms(ShaderProgram& p);
    void BindMaterial(ShaderProgram& p, const Material& m);
    void Draw(const DrawItem& it);

    // One camera (RenderCameraPass.cpp).
    void SetupCamera(const Camera& cam, int vw, int vh);
    void Clear(const Camera& cam);
    void Collect(const Camera& cam, const std::array<Plane, 6>& planes);
    // Uploads the textures of renderers enabled since the last look, before anything draws them.
    void UploadNewTextures();
    // Part batches (RenderPartBatch.cpp): placed once a frame, one draw item per material.
    void PrepareBatches();
    void CollectBatches(const Camera& cam, uint32_t mask, const std::array<Plane, 6>& planes, float focal);
    // Draws the silhouettes of the batches among a shadow target's renderers, grows `caster`.
    void BatchSilhouettes(const std::vector<MeshRenderer*>& renderers, const Matrix4& viewProj,
                          Bounds3& caster);
    void RenderCamera(Camera& cam, RenderTarget& target, int vx, int vy, int vw, int vh);

    // Passes.
    void DrawSky();
    void DrawSkidmarks();
    // Every projector's silhouette goes into one atlas, drawn in one pass: software GL finishes
    // all drawing into a texture before it is sampled, so one target costs one such wait.
    // Planned before any camera collects (it names the renderers drawn after the shadows); drawn
    // once a frame, by the first view that casts them: after its opaque pass is sent off, as
    // software GL bins on this thread while it rasterises that pass on its own, and the
    // shadows then wait for that pass anyway. Each call draws into `target` again afterwards.
    void PlanSilhouettes();
    void DrawSilhouettes(RenderTarget& target, int vx, int vy, int vw, int vh);
    bool silhouettesPending = false;
    // Screen rectangle (in target pixels) covered by a box of a projector's clip space, clipped at
    // the near plane; false when off screen.
    bool DecalRect(const Matrix4& projectorToClip, const Bounds3& box, int vx, int vy, int vw, int vh,
                   int rect[4]);
    // Where they test the target's depth, no decal falls where the stencil marks a caster's pixel.
    void DrawShadows(RenderTarget& target, int vx, int vy, int vw, int vh);
    // The pass's casters; with `markStencil`, each pixel they cover is marked in the stencil.
    void DrawCasters(bool markStencil);
    // Camera-facing quads for every live particle, in world space.
    void BuildParticles(const ParticleSystem& ps, Mesh& m);
    void DrawParticles();
    // Glyph quads of a world text in its object's local x/y plane, placed by its anchor.
    FontAtlas* BuildText(const TextMesh& t, Mesh& m);
    void DrawWorldTexts(const Camera& cam);

    // Post-processing (RenderPostProcessPass.cpp).
    static PostSettings PostFor(const Camera& cam);
    void FullscreenPass(ScreenProgram& p, RenderTarget& dst, int x, int y, int w, int h);
    void PostProcess(const PostSettings& s, int vx, int vy, int vw, int vh);
};
