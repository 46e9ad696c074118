#pragma once
// Renderer-internal: GPU copies of meshes and textures, re-uploaded when their version changes
// and freed when the CPU object goes away, and the offscreen targets the renderer draws into.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

// One vertex as the programs read it.
struct GpuVertex {
    float pos[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
    float tangent[4];
};

struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0, partVbo = 0;  // partVbo: per-vertex part index, if any
    uint64_t version = ~0ull;
    Bounds bounds;
    std::vector<std::pair<uint32_t, uint32_t>> submeshes;  // first index, index count
    size_t vertexCapacity = 0, indexCapacity = 0;
    size_t vertexCount = 0;
};

/// A colour texture with a depth texture; `fbo` draws into both, `colorOnlyFbo` into the colour
/// alone (so the depth can be read while drawing shadows where GL does not define reading it
/// while it is attached).
struct RenderTarget {
    uint32_t fbo = 0, colorOnlyFbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool withDepth = true, coverageOnly = false, linearFilter = true;
    /// `coverage`: the colour is one 8-bit channel, a quarter of the memory (a silhouette atlas,
    /// read as red).
    void Ensure(int w, int h, bool depth = true, bool linear = true, bool coverage = false);
    void Release();
    /// A colour texture of this target's size and format.
    uint32_t NewColor() const;
};

class GpuCache {
public:
    GpuCache();
    ~GpuCache();
    /// The GPU copy of a mesh, uploaded or refreshed as needed; null for an empty mesh.
    GpuMesh* Mesh(const ::Mesh& mesh);
    /// The GL texture of a texture (file textures load their pixels on first use; 0 when unreadable).
    uint32_t Texture(::Texture& texture);
    /// The target of a render texture (created at its size).
    RenderTarget& TargetOf(::Texture& renderTexture);
    /// Ends a drawn frame: large file textures nothing has drawn for about ten seconds (a loading
    /// screen's picture) leave the GPU; drawing them again reads their file again.
    void EndFrame();
    uint32_t white() const { return white_; }
    uint32_t flatNormal() const { return flatNormal_; }
    void Clear();

private:
    struct GpuTexture {
        uint32_t id = 0;
        uint64_t version = ~0ull;
        bool failed = false;
        bool reloadable = false;  // read from a file, large enough to be worth freeing when idle
        float lastUse = 0;        // unscaled seconds
    };
    uint64_t frame_ = 0;
    std::unordered_map<const ::Mesh*, GpuMesh> meshes_;
    // Upload lists kept between uploads: the dust and the skid marks go up again every frame.
    std::vector<GpuVertex> uploadVertices_;
    std::vector<uint32_t> uploadIndices_;
    std::unordered_map<const ::Texture*, GpuTexture> textures_;
    std::unordered_map<const ::Texture*, RenderTarget> targets_;
    uint32_t white_ = 0, flatNormal_ = 0;
    static GpuCache* current_;
    static void MeshGone(const ::Mesh* m);
    static bool RestoreLists(::Mesh& m);
    static void TextureGone(const ::Texture* t);
};
