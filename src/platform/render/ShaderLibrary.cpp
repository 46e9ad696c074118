/*
 * Holds the renderer's GLSL sources and turns them into linked programs on demand. Surface
 * programs come from one vertex and fragment pair, varied by the #define lines that Defines picks
 * for a role; screen programs are fixed pairs looked up by name. Both kinds are cached, failures
 * included, as entries with id 0 that are not built again until Clear. Building and deleting
 * programs needs a current GL context, and the pointers handed out last until Clear.
 */
#include "platform/render/detail/ShaderLibrary.h"

#include <epoxy/gl.h>

#include <set>
#include <string_view>

#include "platform/Log.h"
#include "platform/render/PartBatch.h"

namespace {
// GLSL allows only comments and blank space before #version, so this goes in front of the defines
// when sources are joined.
const char* kHeader = "#version 330 core\n";

// Shared by the surface roles. Each output sits under the same #if condition as its input in
// kSurfaceFragment, and the two must change together or linking fails. In a batch, mat3(model)
// already contains the part's scale s, so a correct normal needs a factor proportional to 1/s² on
// each axis; the later normalize removes any common factor. Linear fog from 50 to 150 gives 0.5 at
// distance 100.
const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aTangent;
uniform mat4 uViewProj;
#ifdef PARTS
// Each vertex belongs to one part of a batch, placed by that part's matrix. The matrix's bottom
// row (0 0 0 1 for any placement) carries the normal's per-axis scale instead.
layout(location = 5) in float aPart;
uniform mat4 uParts[PARTS];
#else
uniform mat4 uModel;
uniform mat3 uNormalMat;
#endif
uniform vec4 uTiling;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uTime;
uniform vec3 uCameraPos;
uniform vec4 uFogParams;  // mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end
// Few outputs: each one costs software GL work for every triangle and every pixel. The texture
// coordinates travel with the fog and the vertex alpha; the vertex colour already carries the
// light where the light is worked out per vertex.
out vec4 vUvFog;  // u, v, fog, vertex alpha
out vec3 vTint;
#if !defined(UNLIT) && !defined(VERTEX_LIGHT) && !defined(TANGENT_LIGHT)
out vec3 vNormal;
#endif
#ifdef SPECULAR
out vec3 vWorldPos;
#endif
#ifdef NORMAL_MAP
out vec3 vTangent;
out vec3 vBitangent;
#endif
#ifdef TANGENT_LIGHT
out vec3 vLightT;
#endif

// Fog per vertex: it changes slowly across a triangle, and software GL pays for every pixel.
float FogAmount(vec3 worldPos) {
    if (uFogParams.x < 0.5) return 0.0;
    float d = length(worldPos - uCameraPos);
    if (uFogParams.x < 1.5) return clamp((d - uFogParams.z) / max(uFogParams.w - uFogParams.z, 0.001), 0.0, 1.0);
    float f = uFogParams.y * d;
    if (uFogParams.x < 2.5) return 1.0 - exp(-f);
    return 1.0 - exp(-f * f);
}

void main() {
#ifdef PARTS
    mat4 model = uParts[int(aPart + 0.5)];
    vec3 normalScale = vec3(model[0][3], model[1][3], model[2][3]);
    model[0][3] = 0.0;
    model[1][3] = 0.0;
    model[2][3] = 0.0;
    vec3 normal = mat3(model) * (aNormal * normalScale);
#else
    mat4 model = uModel;
    vec3 normal = uNormalMat * aNormal;
#endif
    vec4 wp = model * vec4(aPos, 1.0);
#ifdef WIND
    // Sway grows with the height above the object's origin.
    float h = max(aPos.y, 0.0);
    float phase = uTime * 1.7 + wp.x * 0.35 + wp.z * 0.27;
    wp.xz += vec2(sin(phase), cos(phase * 0.8)) * 0.06 * h;
#endif
    vec3 n = normalize(normal);
    vUvFog = vec4(aUV * uTiling.xy + uTiling.zw, FogAmount(wp.xyz), aColor.a);
#ifdef VERTEX_LIGHT
    vTint = aColor.rgb * (uAmbient + uLightColor * max(dot(n, uLightDir), 0.0));
#else
    vTint = aColor.rgb;
#endif
#if !defined(UNLIT) && !defined(VERTEX_LIGHT) && !defined(TANGENT_LIGHT)
    vNormal = n;
#endif
#ifdef SPECULAR
    vWorldPos = wp.xyz;
#endif
#ifdef NORMAL_MAP
    vTangent = normalize(mat3(model) * aTangent.xyz);
    vBitangent = cross(n, vTangent) * aTangent.w;
#endif
#ifdef TANGENT_LIGHT
    // The sun in the surface's own frame: each pixel's relief then costs one product.
    vec3 t = normalize(mat3(model) * aTangent.xyz);
    vLightT = vec3(dot(uLightDir, t), dot(uLightDir, cross(n, t) * aTangent.w), dot(uLightDir, n));
#endif
    gl_Position = uViewProj * wp;
}
)";

// Lighting takes one of three routes: already in the vertex tint, in the surface's own frame, or
// per pixel with optional normal map, wrap and highlight. Fog is mixed in last, so it covers
// highlights as well. Wrapped light still gives 0.4 where the surface is edge-on to the sun and
// reaches 0 only at a dot product of -2/3. Pixels that pass the alpha test become fully opaque.
// The detail lookup at 0.137 repeats about once every 7.3 tiles of the main texture.
const char* kSurfaceFragment = R"(
in vec4 vUvFog;
in vec3 vTint;
#if !defined(UNLIT) && !defined(VERTEX_LIGHT) && !defined(TANGENT_LIGHT)
in vec3 vNormal;
#endif
#ifdef SPECULAR
in vec3 vWorldPos;
#endif
#ifdef NORMAL_MAP
in vec3 vTangent;
in vec3 vBitangent;
#endif
#ifdef TANGENT_LIGHT
in vec3 vLightT;
#endif
uniform sampler2D uMainTex;
uniform sampler2D uBumpMap;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uFogColor;
uniform float uCutoff;
uniform float uSpecular;
uniform float uHasMainTex;
out vec4 fragColor;

void main() {
    vec2 uv = vUvFog.xy;
#ifdef FONT
    // Glyph atlases hold coverage in the red channel.
    vec4 c = vec4(uColor.rgb * vTint, uColor.a * vUvFog.w * texture(uMainTex, uv).r);
#else
    vec4 c = texture(uMainTex, uv) * uColor * vec4(vTint, vUvFog.w);
#endif
#ifdef PARTICLE
    // Without a texture a particle is a soft round puff.
    if (uHasMainTex < 0.5) c.a *= 1.0 - smoothstep(0.15, 0.5, length(uv - vec2(0.5)));
#endif
#ifdef ALPHA_TEST
    if (c.a < uCutoff) discard;
    c.a = 1.0;
#endif
#ifdef DETAIL
    // A second, larger-scale lookup breaks up the visible repetition of ground textures.
    c.rgb *= mix(vec3(1.0), texture(uMainTex, uv * 0.137).rgb * 1.4, 0.25);
#endif
#if defined(UNLIT) || defined(VERTEX_LIGHT)
    vec3 lit = c.rgb;  // lit per vertex: the light is in the tint
#elif defined(TANGENT_LIGHT)
    vec3 tn = normalize(texture(uBumpMap, uv).xyz * 2.0 - 1.0);
    vec3 lit = c.rgb * (uAmbient + uLightColor * max(dot(tn, vLightT), 0.0));
#else
    vec3 n = normalize(vNormal);
#ifdef NORMAL_MAP
    vec3 tn = texture(uBumpMap, uv).xyz * 2.0 - 1.0;
    n = normalize(tn.x * normalize(vTangent) + tn.y * normalize(vBitangent) + tn.z * n);
#endif
#ifdef TWO_SIDED
    if (!gl_FrontFacing) n = -n;
#endif
#ifdef WRAP_LIGHT
    float nl = clamp(dot(n, uLightDir) * 0.6 + 0.4, 0.0, 1.0);
#else
    float nl = max(dot(n, uLightDir), 0.0);
#endif
    vec3 lit = c.rgb * (uAmbient + uLightColor * nl);
#ifdef SPECULAR
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 h = normalize(uLightDir + v);
    lit += uLightColor * pow(max(dot(n, h), 0.0), 32.0) * uSpecular;
#endif
#endif
    lit = mix(lit, uFogColor.rgb, vUvFog.z);
    fragColor = vec4(lit, c.a);
}
)";

// Covers the screen with one triangle and no vertex buffer: ids 0, 1 and 2 give p = (0,0), (2,0)
// and (0,2), which become the clip corners (-1,-1), (3,-1) and (-1,3). The part on screen has vUV
// from 0 to 1. Its depth of 1 puts it on the far plane.
const char* kFullscreenVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The view ray of a screen point is affine across the screen: worked out at the corners, then
// only normalised per pixel.
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 ndc = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(ndc, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(ndc, -1.0, 1.0);
    vDir = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// With a sky texture, the compass direction gives u and the elevation gives v, 0 at the horizon
// and 1 overhead. The texture reaches slightly below the horizon, to d.y = -0.02, where v is
// clamped to the first row. Without one, a gradient is used, whose ground colour is complete at
// d.y = -1/6. The sun adds a sharp disc plus two glows, a wide one from the 8th power and a tight
// one from the 24th.
const char* kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform sampler2D uSkyTex;
uniform float uHasSkyTex;
uniform float uSkyRepeats;
uniform vec4 uSun;  // cosines of the disc's radius and of its soft edge, disc brightness, glow
uniform vec4 uFogColor;
uniform float uFog;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDir);
    vec3 c;
    if (uHasSkyTex > 0.5 && d.y > -0.02) {
        float u = (atan(d.x, d.z) / 6.2831853 + 0.5) * uSkyRepeats;
        // Inside the first and last rows: the texture repeats, and the horizon must not pick up
        // the zenith's colour. Level 0 only, as the compass wraps with a jump in u.
        float halfRow = 0.5 / float(textureSize(uSkyTex, 0).y);
        float v = clamp(asin(clamp(d.y, 0.0, 1.0)) / 1.5707963, halfRow, 1.0 - halfRow);
        c = textureLod(uSkyTex, vec2(u, v), 0.0).rgb;
    } else if (d.y >= 0.0) {
        c = mix(uHorizon, uTop, pow(d.y, 0.6));
    } else {
        c = mix(uHorizon, uGround, clamp(-d.y * 6.0, 0.0, 1.0));
    }
    float sun = max(dot(d, uSunDir), 0.0);
    float glow = sun * sun;
    glow *= glow;
    glow *= glow;  // sun^8
    c += uSunColor * (smoothstep(uSun.y, uSun.x, sun) * uSun.z + (glow * 0.4 + glow * glow * glow) * uSun.w);
    // Fog thickens towards the horizon so distant terrain blends into the sky.
    c = mix(c, uFogColor.rgb, uFog * (1.0 - smoothstep(0.0, 0.15, abs(d.y))));
    fragColor = vec4(c, 1.0);
}
)";

// The decal covers only the screen outline of its box, given as faces in the view's clip space.
// The faces that look away from the eye are drawn with their depth flattened, so nothing is cut
// away at the far plane (the side planes still drop what lies behind the camera); the faces that
// look at the eye keep their depth, for the depth test (uDepthTest).
const char* kDecalVertex = R"(
uniform vec4 uFaces[36];
uniform float uDepthTest;
void main() {
    vec4 p = uFaces[gl_VertexID];
    gl_Position = vec4(p.xy, uDepthTest > 0.5 ? p.z : 0.0, p.w);
}
)";

// Rebuilds the scene point behind each pixel from the depth buffer, carries it into the
// projector's box and darkens it there. Depth 1 means nothing was drawn, so the sky takes no
// shadow. The depth is fetched by whole-target pixel coordinates, while uViewport serves only to
// find the position within the camera's view. The fade along the box is 0.5 at uvw.z = 0.8, and
// the rim fade runs from 0.42 to 0.5 away from the centre.
const char* kDecalFragment = R"(
uniform sampler2D uDepth;
uniform sampler2D uShadowTex;
uniform mat4 uClipToProjector;  // the view's clip space to the projector's
uniform vec4 uViewport;
uniform float uOpacity;
uniform float uBlob;
uniform vec4 uTile;  // the projector's part of the silhouette atlas
out vec4 fragColor;
void main() {
    vec2 screen = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw;
    float depth = texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r;
    if (depth >= 1.0) discard;
    vec4 p = uClipToProjector * vec4(vec3(screen, depth) * 2.0 - 1.0, 1.0);
    vec3 uvw = p.xyz / p.w * 0.5 + 0.5;
    if (any(lessThan(uvw, vec3(0.0))) || any(greaterThan(uvw, vec3(1.0)))) discard;
    float s;
    if (uBlob > 0.5) {
        s = 1.0 - smoothstep(0.2, 0.5, length(uvw.xy - vec2(0.5)));
    } else {
        s = texture(uShadowTex, uTile.xy + uvw.xy * uTile.zw).r;
    }
    // Fade with depth through the box and at its rim, so the shadow never ends with an edge.
    float fade = (1.0 - smoothstep(0.6, 1.0, uvw.z)) * (1.0 - smoothstep(0.42, 0.5, max(abs(uvw.x - 0.5), abs(uvw.y - 0.5))));
    fragColor = vec4(0.0, 0.0, 0.0, s * fade * uOpacity);
}
)";

// Uses attribute locations 0 and 5 as the surface shader does, so the same vertex arrays fit. In a
// batch the matrix's bottom row holds normal scales, which have to be zeroed here: left in place,
// they would spoil w and distort the position.
const char* kSilhouetteVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
#ifdef PARTS
layout(location = 5) in float aPart;
uniform mat4 uParts[PARTS];
#else
uniform mat4 uModel;
#endif
void main() {
#ifdef PARTS
    mat4 model = uParts[int(aPart + 0.5)];
    model[0][3] = 0.0;
    model[1][3] = 0.0;
    model[2][3] = 0.0;
#else
    mat4 model = uModel;
#endif
    gl_Position = uViewProj * model * vec4(aPos, 1.0);
}
)";

// Full red marks a covered texel; the decal shader reads that channel as the shadow's strength.
const char* kSilhouetteFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* kBrightFragment = R"(
in vec2 vUV;
uniform sampler2D uSource;
uniform vec4 uRect;  // source region: offset and size in UV
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec2 uv = uRect.xy + vUV * uRect.zw;
    vec3 c = texture(uSource, uv).rgb;
    float b = max(c.r, max(c.g, c.b));
    fragColor = vec4(c * smoothstep(uThreshold, uThreshold + 0.2, b), 1.0);
}
)";

// Five fetches do the work of a nine-texel blur, as each off-centre one lands between two texels
// and linear filtering blends them. The weights add up to 1 (0.227 + 2 * 0.316 + 2 * 0.070), so
// brightness is kept. One run blurs only along uStep; blurring in both directions takes two runs.
const char* kBlurFragment = R"(
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUV).rgb * 0.2270270;
    c += (texture(uSource, vUV + uStep * 1.3846154).rgb + texture(uSource, vUV - uStep * 1.3846154).rgb) * 0.3162162;
    c += (texture(uSource, vUV + uStep * 3.2307692).rgb + texture(uSource, vUV - uStep * 3.2307692).rgb) * 0.0702703;
    fragColor = vec4(c, 1.0);
}
)";

// The scene is read through uRect, as a camera may own only part of it, while the bloom texture is
// read in full. The order matters: bloom is added before grading, so saturation and contrast act
// on it too. Contrast pivots on 0.5, so at 1.2 a value of 0.75 becomes 0.8. The vignette applies
// at full strength in the corners and at half strength in the middle of each edge.
const char* kCompositeFragment = R"(
in vec2 vUV;
uniform sampler2D uSource;
uniform sampler2D uBloom;
uniform vec4 uRect;
uniform float uBloomIntensity;
uniform float uSaturation;
uniform float uContrast;
uniform float uVignette;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, uRect.xy + vUV * uRect.zw).rgb;
    c += texture(uBloom, vUV).rgb * uBloomIntensity;
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(grey), c, uSaturation);
    c = (c - 0.5) * uContrast + 0.5;
    vec2 q = vUV - 0.5;
    c *= 1.0 - uVignette * smoothstep(0.2, 0.8, dot(q, q) * 2.0);
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Positions are in pixels: on a screen 1280 wide, x = 0 maps to -1, 640 to 0 and 1280 to 1. A y of
// 0 lands on the first row of the target.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One program serves both images and text. In coverage mode the texture changes only the alpha,
// and the colour comes entirely from the vertex.
const char* kUiFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uAlphaOnly;  // font atlases keep coverage in the red channel
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUV);
    fragColor = uAlphaOnly > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
}
)";

// The array size in the shaders comes from the batch limit itself, so raising kMaxParts also
// enlarges uParts, which must still fit the driver's limit on vertex uniforms.
const std::string kPartsDefine = "#define PARTS " + std::to_string(PartBatch::kMaxParts) + "\n";

// The result is also the key under which Get shares linked programs, so roles with equal text use
// one program: Unlit and Transparent both yield just UNLIT. A new #ifdef in the sources takes
// effect only if it is defined here.
std::string Defines(ShaderRole role, bool normalMap, bool parts) {
    std::string d = parts ? kPartsDefine : "";
    auto def = [&](const char* name) { d += std::string("#define ") + name + "\n"; };
    switch (role) {
        case ShaderRole::Unlit:
            def("UNLIT");
            break;
        case ShaderRole::VertexLit:
            def("VERTEX_LIGHT");
            break;
        case ShaderRole::Lit:
            def("SPECULAR");
            break;
        case ShaderRole::Road:
        case ShaderRole::Grass:  // and grassy or sandy ground
            // Matte ground under a sun that never moves: diffuse light per vertex, or in the
            // surface's frame for the relief of a normal map.
            def("DETAIL");
            // Both choices avoid the per-pixel normal outputs: TANGENT_LIGHT passes the sun's
            // direction in the surface's frame, and VERTEX_LIGHT puts the light into the tint.
            def(normalMap ? "TANGENT_LIGHT" : "VERTEX_LIGHT");
            // Returns before NORMAL_MAP can be added: the tangent-frame route reads the bump map
            // without it, and the define would bring two more outputs that this route does not
            // use.
            return d;
        case ShaderRole::Tree:
            def("ALPHA_TEST");
            def("TWO_SIDED");
            def("WRAP_LIGHT");
            // Wind is the only difference from Cutout, which keeps its vertices still.
            def("WIND");
            break;
        case ShaderRole::Cutout:
            def("ALPHA_TEST");
            def("TWO_SIDED");
            def("WRAP_LIGHT");
            break;
        case ShaderRole::Transparent:
            def("UNLIT");
            break;
        case ShaderRole::Particle:
            def("UNLIT");
            def("PARTICLE");
            break;
        case ShaderRole::Text:
            def("UNLIT");
            def("FONT");
            break;
    }
    // Reached with normalMap set only for roles lit per pixel, because Get clears the flag for the
    // unlit and vertex-lit ones.
    if (normalMap) def("NORMAL_MAP");
    return d;
}

// Leaves the shader object to the caller in either case; on failure the driver's message is
// logged, cut to what fits the buffer.
bool Compile(uint32_t shader, const std::string& name, const std::string& source) {
    const char* src = source.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    Log("shader " + name + " does not compile: " + log);
    return false;
}
}  // namespace

// Returns 0 on any failure, after logging the reason. The && stops at the first stage that fails,
// so a broken vertex shader is reported without the fragment shader being tried.
uint32_t BuildProgram(const std::string& name, const std::string& vertex, const std::string& fragment) {
    GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
    bool ok = Compile(vs, name, vertex) && Compile(fs, name, fragment);
    GLuint prog = 0;
    if (ok) {
        prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        glLinkProgram(prog);
        GLint linked = 0;
        glGetProgramiv(prog, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[2048] = {};
            glGetProgramInfoLog(prog, sizeof(log), nullptr, log);
            Log("shader " + name + " does not link: " + log);
            glDeleteProgram(prog);
            prog = 0;
        }
    }
    // The shader objects are no longer needed here. GL keeps those attached to a linked program
    // until that program is deleted, and frees the rest now.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return prog;
}

int ScreenProgram::Uniform(const char* name) {
    auto it = uniforms.find(std::string_view(name));
    if (it != uniforms.end()) return it->second;
    // A name the program lacks gives -1, which is cached as well; GL silently ignores values set
    // at location -1.
    int loc = glGetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
}

ShaderLibrary::~ShaderLibrary() { Clear(); }

// Surface programs are deleted through linked_ because several entries of programs_ can carry the
// same id. Pointers obtained earlier from Get or Screen are invalid afterwards.
void ShaderLibrary::Clear() {
    for (auto& [defines, id] : linked_)
        if (id) glDeleteProgram(id);
    for (auto& [k, p] : screens_)
        if (p->id) glDeleteProgram(p->id);
    programs_.clear();
    linked_.clear();
    screens_.clear();
}

// Returns the entry for a role, building it on first use. The result is never null, but its id is
// 0 when the build failed, so callers check the id.
ShaderProgram* ShaderLibrary::Get(ShaderRole role, bool normalMap, bool parts) {
    // Normal maps only matter where lighting is per pixel.
    if (role == ShaderRole::Unlit || role == ShaderRole::VertexLit || role == ShaderRole::Transparent ||
        role == ShaderRole::Particle || role == ShaderRole::Text)
        normalMap = false;
    // Packs the choice into one number: parts in the lowest bit, the normal map in the next, the
    // role above them. Role 3 with a normal map and no parts gives (3 * 2 + 1) * 2 + 0 = 14. The
    // flag is cleared first, so requests that differ only in an unused normal map share an entry.
    int key = (int(role) * 2 + (normalMap ? 1 : 0)) * 2 + (parts ? 1 : 0);
    if (auto it = programs_.find(key); it != programs_.end()) return it->second.get();
    auto p = std::make_unique<ShaderProgram>();
    p->role = role;
    p->normalMap = normalMap;
    p->parts = parts;
    p->blended = role == ShaderRole::Transparent || role == ShaderRole::Particle || role == ShaderRole::Text;
    p->twoSided = IsTwoSided(role);
    const std::string defs = Defines(role, normalMap, parts);
    // Looks up by the define text, not the key, so a second role with the same text reuses the
    // program. The 0 put in first stays if the build fails, and fresh is then false for later
    // requests.
    auto [linked, fresh] = linked_.try_emplace(defs, 0);
    if (fresh)
        linked->second = BuildProgram("surface " + std::to_string(key), kHeader + defs + kSurfaceVertex,
                                      kHeader + defs + kSurfaceFragment);
    p->id = linked->second;
    GLuint id = p->id;
    // Gives -1 for a failed program and for uniforms this variant compiles away, so callers can
    // set the full list without asking which ones exist.
    auto U = [&](const char* n) { return id ? glGetUniformLocation(id, n) : -1; };
    p->viewProj = U("uViewProj");
    p->model = U("uModel");
    p->normalMat = U("uNormalMat");
    p->partMatrices = U("uParts");
    p->color = U("uColor");
    p->tiling = U("uTiling");
    p->lightDir = U("uLightDir");
    p->lightColor = U("uLightColor");
    p->ambient = U("uAmbient");
    p->cameraPos = U("uCameraPos");
    p->fogColor = U("uFogColor");
    p->fogParams = U("uFogParams");
    p->time = U("uTime");
    p->mainTex = U("uMainTex");
    p->bumpMap = U("uBumpMap");
    p->cutoff = U("uCutoff");
    p->specular = U("uSpecular");
    p->hasMainTex = U("uHasMainTex");
    // Sampler units are stored in the program, so setting them once after linking is enough: unit
    // 0 for the main texture, unit 1 for the bump map. This leaves the new program current.
    if (id && fresh) {
        glUseProgram(id);
        glUniform1i(p->mainTex, 0);
        glUniform1i(p->bumpMap, 1);
    }
    // The map owns the heap object, so this pointer stays valid while further entries are added.
    ShaderProgram* raw = p.get();
    programs_[key] = std::move(p);
    return raw;
}

// Builds a named screen program on first use. An unknown name also gets an entry, with id 0, so
// the caller receives a pointer either way.
ScreenProgram* ShaderLibrary::Screen(const std::string& name) {
    if (auto it = screens_.find(name); it != screens_.end()) return it->second.get();
    struct Source {
        const char *vertex, *fragment;
        // Held by reference, so each string named in the table must live as long as the table
        // does; both used here have static lifetime.
        const std::string& defines;
    };
    static const std::string none;
    static const std::map<std::string, Source> sources = {
        {"sky", {kSkyVertex, kSkyFragment, none}},
        {"shadowDecal", {kDecalVertex, kDecalFragment, none}},
        {"silhouette", {kSilhouetteVertex, kSilhouetteFragment, none}},
        {"silhouetteParts", {kSilhouetteVertex, kSilhouetteFragment, kPartsDefine}},
        {"bright", {kFullscreenVertex, kBrightFragment, none}},
        {"blur", {kFullscreenVertex, kBlurFragment, none}},
        {"composite", {kFullscreenVertex, kCompositeFragment, none}},
        {"ui", {kUiVertex, kUiFragment, none}},
    };
    auto p = std::make_unique<ScreenProgram>();
    auto src = sources.find(name);
    // The defines go into the vertex stage only, as the silhouette's fragment shader is the same
    // for single objects and batches.
    if (src != sources.end())
        p->id = BuildProgram(name, kHeader + src->second.defines + src->second.vertex,
                             std::string(kHeader) + src->second.fragment);
    ScreenProgram* raw = p.get();
    screens_[name] = std::move(p);
    return raw;
}
