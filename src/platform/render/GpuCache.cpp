/*
 * Keeps the GL copies of meshes, textures and render targets, keyed by the address of the object
 * they belong to. An object is uploaded when first asked for and again when its version number
 * changes; afterwards its CPU-side data may be released, which leaves the GL copy to draw from
 * and, for meshes, to restore from. Static hooks on the mesh and texture classes reach the current
 * cache, so an entry goes when its owner dies. All of this needs the GL context current,
 * destruction included.
 */
#include "platform/render/detail/GpuCache.h"

#include <epoxy/gl.h>

#include <cstring>

#include "platform/Log.h"
#include "platform/Time.h"

// The hooks are plain static functions with no object of their own, so they find the cache through
// this.
GpuCache* GpuCache::current_ = nullptr;

namespace {
using Vertex = GpuVertex;

// Adding a half rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
uint8_t Byte(float v) { return uint8_t(Mathf::Clamp01(v) * 255.0f + 0.5f); }

uint32_t MakeTexture1x1(const uint8_t rgba[4]) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // There are no mipmaps here, and GL's default minifying filter would treat the texture as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

// The ids are not reset, so the caller must drop the entry right after.
void DeleteBuffers(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    if (g.partVbo) glDeleteBuffers(1, &g.partVbo);
}

// A batch's part index per vertex, in a buffer of its own so ordinary meshes keep their layout.
void UploadPartIndex(const ::Mesh& m, GpuMesh& g) {
    // The enabled state of attribute 5 belongs to the bound vertex array, so the mesh's own must
    // be bound here. Without one index per vertex the attribute is off and the shader gets a
    // constant value.
    if (m.partIndex.size() != m.vertices.size()) {
        glDisableVertexAttribArray(5);
        return;
    }
    if (!g.partVbo) glGenBuffers(1, &g.partVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.partVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.partIndex.size() * sizeof(float)), m.partIndex.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
}

// Each pointer call records the buffer bound at that moment, so the mesh's vertex array and vertex
// buffer must both be bound first.
void SetupVertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, pos));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
    glEnableVertexAttribArray(3);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), (void*)offsetof(Vertex, color));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, tangent));
}
}  // namespace

GpuCache::GpuCache() {
    // The flat normal decodes to about (0, 0, 1): 128 / 255 * 2 - 1 is 0.004, and 255 gives 1.
    const uint8_t white[4] = {255, 255, 255, 255}, flat[4] = {128, 128, 255, 255};
    white_ = MakeTexture1x1(white);
    flatNormal_ = MakeTexture1x1(flat);
    current_ = this;
    ::Mesh::onDestroy = &GpuCache::MeshGone;
    ::Mesh::onRestore = &GpuCache::RestoreLists;
    ::Texture::onDestroy = &GpuCache::TextureGone;
}

GpuCache::~GpuCache() {
    // Must come before current_ is reset, since restoring released meshes goes through it.
    Clear();
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &flatNormal_);
    // A newer cache may have taken over the hooks; they are then left to it.
    if (current_ == this) {
        current_ = nullptr;
        ::Mesh::onDestroy = nullptr;
        ::Mesh::onRestore = nullptr;
        ::Texture::onDestroy = nullptr;
    }
}

void GpuCache::Clear() {
    for (auto& [m, g] : meshes_) {
        // A released mesh takes its lists back before its only copy goes.
        if (m->listsReleased() && current_ == this) const_cast<::Mesh*>(m)->RestoreLists();
        // Only after the restore above, which reads from these buffers.
        DeleteBuffers(g);
    }
    meshes_.clear();
    for (auto& [t, g] : textures_) glDeleteTextures(1, &g.id);
    textures_.clear();
    for (auto& [t, rt] : targets_) rt.Release();
    targets_.clear();
}

// The address serves only as a key. The entry has to go now, or a new mesh at the same address
// could pick up the old one's buffers.
void GpuCache::MeshGone(const ::Mesh* m) {
    if (!current_) return;
    auto it = current_->meshes_.find(m);
    if (it == current_->meshes_.end()) return;
    DeleteBuffers(it->second);
    current_->meshes_.erase(it);
}

// A texture may have a picture, a render target or both, so both maps are searched.
void GpuCache::TextureGone(const ::Texture* t) {
    if (!current_) return;
    if (auto it = current_->textures_.find(t); it != current_->textures_.end()) {
        glDeleteTextures(1, &it->second.id);
        current_->textures_.erase(it);
    }
    if (auto it = current_->targets_.find(t); it != current_->targets_.end()) {
        it->second.Release();
        current_->targets_.erase(it);
    }
}

// Returns the GL copy of a mesh, uploading it if its version has moved on. Edits to the lists that
// leave the version alone are not seen. Null means there is nothing to draw.
GpuMesh* GpuCache::Mesh(const ::Mesh& m) {
    // The lists are gone, so the GL copy is the only one and the version is not compared.
    if (m.listsReleased()) {
        auto it = meshes_.find(&m);
        return it != meshes_.end() && it->second.vao ? &it->second : nullptr;
    }
    if (m.vertices.empty()) return nullptr;
    GpuMesh& g = meshes_[&m];
    if (g.version == m.version && g.vao) return &g;
    g.version = m.version;
    g.bounds = m.bounds();
    size_t n = m.vertices.size();
    // The scratch lists are members, so their memory is reused from one upload to the next.
    std::vector<Vertex>& verts = uploadVertices_;
    verts.resize(n);
    std::vector<Vector4> madeTangents;
    const std::vector<Vector4>* tangents = &m.tangents;
    if (m.tangents.size() != n && m.uv.size() == n) {
        // Normal mapping needs tangents: made on upload, the mesh stays as it is.
        madeTangents = m.ComputeTangents();
        tangents = &madeTangents;
    }
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = verts[i];
        std::memcpy(v.pos, &m.vertices[i], sizeof(v.pos));
        // Lists shorter than the vertex list are filled up with defaults: normal up, uv zero,
        // white, tangent along x.
        Vector3 nrm = i < m.normals.size() ? m.normals[i] : Vec3::up;
        std::memcpy(v.normal, &nrm, sizeof(v.normal));
        Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2(0);
        std::memcpy(v.uv, &uv, sizeof(v.uv));
        Color c = i < m.colors.size() ? m.colors[i] : Color::white();
        v.color[0] = Byte(c.r);
        v.color[1] = Byte(c.g);
        v.color[2] = Byte(c.b);
        v.color[3] = Byte(c.a);
        Vector4 t = i < tangents->size() ? (*tangents)[i] : Vector4(1, 0, 0, 1);
        std::memcpy(v.tangent, &t, sizeof(v.tangent));
    }
    std::vector<uint32_t>& indices = uploadIndices_;
    indices.clear();
    g.submeshes.clear();
    for (const auto& tris : m.submeshes) {
        // All submeshes share one index buffer: lists of 6 and 3 indices become the ranges {0, 6}
        // and {6, 3}. An empty submesh still gets its range, so submesh numbers stay the same as
        // in the mesh.
        uint32_t first = uint32_t(indices.size());
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            if (tris[i] < n && tris[i + 1] < n && tris[i + 2] < n)  // bad indices would read past the buffer
                indices.insert(indices.end(), {tris[i], tris[i + 1], tris[i + 2]});
        g.submeshes.push_back({first, uint32_t(indices.size()) - first});
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // Bound while the vertex array is, which stores the index buffer in it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        SetupVertexLayout();
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    }
    // Meshes that change often (skid marks) keep their buffers and grow them only when needed.
    GLenum usage = m.version > 2 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // A changing mesh overwrites the front of its buffer while it fits: with room for 100
    // vertices, 80 are written in place and the capacity stays 100. Drawing must therefore go by
    // the submesh ranges, not by the buffer size.
    if (verts.size() > g.vertexCapacity || usage == GL_STATIC_DRAW) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(Vertex)), verts.data(), usage);
        g.vertexCapacity = verts.size();
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(verts.size() * sizeof(Vertex)), verts.data());
    }
    if (indices.size() > g.indexCapacity || usage == GL_STATIC_DRAW) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), usage);
        g.indexCapacity = indices.size();
    } else {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indices.size() * 4), indices.data());
    }
    // Needs the mesh's vertex array still bound.
    UploadPartIndex(m, g);
    // Unbound so that a later index-buffer bind can't alter this mesh's vertex array.
    glBindVertexArray(0);
    // RestoreLists sizes its lists by this, as the buffer may be larger than the mesh.
    g.vertexCount = n;
    // The owner's mesh (not const to it) hands over its lists: the GL copy is the one drawn.
    if (m.drawOnly) const_cast<::Mesh&>(m).ReleaseLists();
    return &g;
}

// Reads a mesh's lists back from its GL buffers. The result is what was uploaded, not quite what
// was released: colours are rounded to 1/255, defaults have become real entries and rejected
// triangles are missing. False means there is no copy to read and the mesh is untouched.
bool GpuCache::RestoreLists(::Mesh& m) {
    if (!current_) return false;
    auto it = current_->meshes_.find(&m);
    if (it == current_->meshes_.end() || !it->second.vao) return false;
    const GpuMesh& g = it->second;
    std::vector<Vertex> verts(g.vertexCount);
    // The copy-read target is used because binding it leaves vertex array state alone.
    glBindBuffer(GL_COPY_READ_BUFFER, g.vbo);
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, GLsizeiptr(verts.size() * sizeof(Vertex)), verts.data());
    m.vertices.resize(verts.size());
    m.normals.resize(verts.size());
    m.uv.resize(verts.size());
    m.colors.resize(verts.size());
    m.tangents.resize(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        const Vertex& v = verts[i];
        std::memcpy(&m.vertices[i], v.pos, sizeof(v.pos));
        std::memcpy(&m.normals[i], v.normal, sizeof(v.normal));
        std::memcpy(&m.uv[i], v.uv, sizeof(v.uv));
        m.colors[i] =
            Color(v.color[0] / 255.0f, v.color[1] / 255.0f, v.color[2] / 255.0f, v.color[3] / 255.0f);
        std::memcpy(&m.tangents[i], v.tangent, sizeof(v.tangent));
    }
    if (g.partVbo) {
        m.partIndex.resize(verts.size());
        glBindBuffer(GL_COPY_READ_BUFFER, g.partVbo);
        glGetBufferSubData(GL_COPY_READ_BUFFER, 0, GLsizeiptr(m.partIndex.size() * sizeof(float)),
                           m.partIndex.data());
    }
    m.submeshes.assign(g.submeshes.size(), {});
    glBindBuffer(GL_COPY_READ_BUFFER, g.ibo);
    for (size_t s = 0; s < g.submeshes.size(); ++s) {
        const auto [first, count] = g.submeshes[s];
        m.submeshes[s].resize(count);
        // Offsets are in bytes and an index takes four, so a range starting at index 6 is read
        // from byte 24.
        glGetBufferSubData(GL_COPY_READ_BUFFER, GLintptr(first) * 4, GLsizeiptr(count) * 4,
                           m.submeshes[s].data());
    }
    // The mesh is left with at least one submesh, even if none was uploaded.
    if (m.submeshes.empty()) m.submeshes.emplace_back();
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return true;
}

// Returns the GL id of a texture, loading and uploading it when needed, or 0 if it has no usable
// pixels. A render target gives its colour texture instead.
uint32_t GpuCache::Texture(::Texture& t) {
    if (t.renderTarget) return TargetOf(t).color;
    GpuTexture& g = textures_[&t];
    // Marked on each request, as EndFrame judges idleness by it.
    g.lastUse = Time::unscaledTime();
    if (g.id && g.version == t.version) return g.id;
    // A failure is remembered for this version, so a missing file is not tried again every frame.
    if (g.failed && g.version == t.version) return 0;
    if (!t.loaded && !t.LoadPixels()) {
        g.failed = true;
        g.version = t.version;
        return 0;
    }
    // The upload below reads whole rows through a raw pointer, so the list must hold four bytes
    // for every pixel.
    if (t.pixels.size() < size_t(t.width) * size_t(t.height) * 4 || t.width <= 0 || t.height <= 0) {
        g.failed = true;
        g.version = t.version;
        return 0;
    }
    g.version = t.version;
    g.failed = false;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Pixels are stored top row first; GL's t=0 is the bottom row, where texture v=0 belongs. Rows are
    // uploaded bottom first, one at a time, so no flipped copy of the picture is made.
    const size_t row = size_t(t.width) * 4;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // With a height of 4, GL row 0 takes stored row 3 and GL row 3 takes stored row 0.
    for (int y = 0; y < t.height; ++y)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, t.width, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        &t.pixels[size_t(t.height - 1 - y) * row]);
    // Built from the full-size level, so all rows must be in place first.
    glGenerateMipmap(GL_TEXTURE_2D);
    // The GL copy is the one drawn; a file's pixels are read again if anything asks for them.
    t.ReleasePixels();
    constexpr size_t kWorthFreeing = 512 * 512;  // pixels
    // Only a texture with a file can be evicted, as its pixels were just released. 512 x 512 is
    // large enough; 512 x 256 is not.
    g.reloadable = !t.path.empty() && size_t(t.width) * size_t(t.height) >= kWorthFreeing;
    // Bilinear within the nearest mip level: trilinear filtering doubles the cost on software GL.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return g.id;
}

// Called once a frame; every 60th call deletes large file textures that have been idle too long.
void GpuCache::EndFrame() {
    // Idle by the clock, not by frames: software GL may draw a race at ten frames a second.
    constexpr float kIdleSeconds = 10;
    constexpr uint64_t kCheckEvery = 60;
    if (++frame_ % kCheckEvery != 0) return;
    const float now = Time::unscaledTime();
    for (auto it = textures_.begin(); it != textures_.end();) {
        GpuTexture& g = it->second;
        if (g.id && g.reloadable && now - g.lastUse > kIdleSeconds) {
            glDeleteTextures(1, &g.id);
            // The whole entry goes, so the next request starts anew and loads the file again.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Checked on each call, so a changed size or depth setting rebuilds the target and loses its
// picture. Sizes below 1 are raised to 1.
RenderTarget& GpuCache::TargetOf(::Texture& t) {
    RenderTarget& rt = targets_[&t];
    rt.Ensure(std::max(1, t.width), std::max(1, t.height), t.depthBuffer);
    return rt;
}

// Makes the target match the request and does nothing if it already does. A rebuild gives new ids,
// drops the contents and leaves colorOnlyFbo bound, so callers must bind the framebuffer they want
// afterwards.
void RenderTarget::Ensure(int w, int h, bool wantDepth, bool linear, bool coverage) {
    if (fbo && width == w && height == h && withDepth == wantDepth && coverageOnly == coverage &&
        linearFilter == linear)
        return;
    Release();
    width = w;
    height = h;
    withDepth = wantDepth;
    coverageOnly = coverage;
    linearFilter = linear;
    // NewColor reads the size, format and filter from the fields, so they are set first.
    color = NewColor();
    if (wantDepth) {
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (wantDepth)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    // Only logged: the target keeps its ids and counts as built, so it is not rebuilt on each
    // call.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Logf("render target {}x{} is incomplete", w, h);
    // A second framebuffer on the same colour texture, without depth: passes drawing into it can
    // sample the depth texture, which is not attached there.
    glGenFramebuffers(1, &colorOnlyFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, colorOnlyFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
}

// Makes another colour texture of the target's kind without attaching or storing it; the caller
// owns the id.
uint32_t RenderTarget::NewColor() const {
    uint32_t id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    if (coverageOnly)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    else  // in the window's own channel order (software GL then picks BGRA for the unsized format),
          // so the screen target's final copy to the window is a plain copy
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    GLint filter = linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Zeroing the ids lets this run repeatedly and makes the next Ensure build everything again.
void RenderTarget::Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colorOnlyFbo) glDeleteFramebuffers(1, &colorOnlyFbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteTextures(1, &depth);
    fbo = colorOnlyFbo = color = depth = 0;
    width = height = 0;
}
