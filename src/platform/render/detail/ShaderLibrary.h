#pragma once
// Renderer-internal: the GLSL programs behind the material shader names. One source is built
// with different switches per role, so low-quality roles cost less per pixel.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/render/ShaderRole.h"

struct ShaderProgram {
    uint32_t id = 0;
    ShaderRole role = ShaderRole::Lit;
    bool normalMap = false;
    bool parts = false;    // places each vertex by its part's matrix (a PartBatch)
    bool blended = false;  // alpha blending, drawn after the opaque pass
    bool twoSided = false;
    uint64_t cameraStamp = 0;  // the camera whose uniforms were last set
    // Uniform locations.
    int viewProj = -1, model = -1, normalMat = -1, partMatrices = -1, color = -1, tiling = -1, lightDir = -1,
        lightColor = -1, ambient = -1, cameraPos = -1, fogColor = -1, fogParams = -1, time = -1, mainTex = -1,
        bumpMap = -1, cutoff = -1, specular = -1, hasMainTex = -1;
};

struct ScreenProgram {
    uint32_t id = 0;
    std::map<std::string, int, std::less<>> uniforms;  // looked up by literal without a string made
    int Uniform(const char* name);
};

class ShaderLibrary {
public:
    ~ShaderLibrary();
    ShaderProgram* Get(ShaderRole role, bool normalMap, bool parts = false);
    /// Full-screen and special programs: "sky", "shadowDecal", "silhouette", "silhouetteParts", "bright",
    /// "blur", "composite", "ui".
    ScreenProgram* Screen(const std::string& name);
    void Clear();

private:
    std::map<int, std::unique_ptr<ShaderProgram>> programs_;
    // Roles whose switches give the same source share one linked program: each one linked costs
    // software GL a megabyte or more.
    std::map<std::string, uint32_t> linked_;
    std::map<std::string, std::unique_ptr<ScreenProgram>> screens_;
};

/// Compiles and links a program; 0 with a log line on failure.
uint32_t BuildProgram(const std::string& name, const std::string& vertex, const std::string& fragment);
