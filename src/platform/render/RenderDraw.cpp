// Drawing one item with the least state change: program, camera uniforms, material, mesh.
#include <epoxy/gl.h>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Time.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/detail/RenderSystemImpl.h"

// Forgets what is bound without touching GL, so the next Draw binds everything again. Call it
// after code that binds programs, textures or vertex arrays without updating these fields.
void RenderSystem::Impl::ResetState() {
    boundProgram = boundVao = 0;
    boundMaterial = nullptr;
}

// The flag must match the real GL state: switching GL_CULL_FACE elsewhere would make this skip a
// change that is needed.
void RenderSystem::Impl::SetCull(bool on) {
    if (on == cullEnabled) return;
    cullEnabled = on;
    on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
}

// A bump map without a GPU texture counts as none, so the material gets the program variant
// without normal mapping.
bool RenderSystem::Impl::HasBump(const Material& m) {
    Texture* t = m.GetTexture("_BumpMap");
    return t && gpu->Texture(*t) != 0;
}

ShaderProgram* RenderSystem::Impl::ProgramFor(const Material& m, bool parts) {
    return shaders.Get(ShaderRoleOf(m.shader), HasBump(m), parts);
}

void RenderSystem::Impl::SetCameraUniforms(ShaderProgram& p) {
    // SetupCamera raises cameraStamp, so a program receives these values once per camera, at its
    // first Draw.
    p.cameraStamp = cameraStamp;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(p.cameraPos, 1, glm::value_ptr(cameraPos));
    glUniform3fv(p.lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor));
    Color a = RenderSettings::ambientLight;
    glUniform3f(p.ambient, a.r, a.g, a.b);
    Color f = RenderSettings::fogColor;
    glUniform4f(p.fogColor, f.r, f.g, f.b, 1);
    glUniform4fv(p.fogParams, 1, glm::value_ptr(fogParams));
    glUniform1f(p.time, Time::time());
}

void RenderSystem::Impl::BindMaterial(ShaderProgram& p, const Material& m) {
    Texture* main = m.GetTexture("_MainTex");
    uint32_t mainId = main ? gpu->Texture(*main) : 0;
    glActiveTexture(GL_TEXTURE0);
    // Without a usable texture, white is bound and hasMainTex is 0.
    glBindTexture(GL_TEXTURE_2D, mainId ? mainId : gpu->white());
    glUniform1f(p.hasMainTex, mainId ? 1.0f : 0.0f);
    if (p.normalMap) {
        Texture* bump = m.GetTexture("_BumpMap");
        uint32_t bumpId = bump ? gpu->Texture(*bump) : 0;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, bumpId ? bumpId : gpu->flatNormal());
        // Unit 0 is made active again, so that later binds do not land on the normal map's unit.
        glActiveTexture(GL_TEXTURE0);
    }
    glUniform4f(p.tiling, m.mainTextureScale.x, m.mainTextureScale.y, 0, 0);
    glUniform1f(p.cutoff, m.GetFloat("_Cutoff", 0.5f));
    glUniform1f(p.specular, m.GetFloat("_Specular", 0.3f));
}

// The program comes first because glUniform calls write to the one in use.
void RenderSystem::Impl::Draw(const DrawItem& it) {
    ShaderProgram& p = *it.program;
    if (p.id != boundProgram) {
        glUseProgram(p.id);
        boundProgram = p.id;
        // Uniform values belong to a program, so the material has to be sent again after a switch.
        boundMaterial = nullptr;
    }
    if (p.cameraStamp != cameraStamp) SetCameraUniforms(p);
    if (it.material != boundMaterial) {
        BindMaterial(p, *it.material);
        boundMaterial = it.material;
    }
    SetCull(!p.twoSided);
    // Sent for every item, since renderers sharing a material can differ in tint.
    Color c = it.material->color;
    glUniform4f(p.color, c.r * it.tint.r, c.g * it.tint.g, c.b * it.tint.b, c.a * it.tint.a);
    if (it.parts) {
        glUniformMatrix4fv(p.partMatrices, it.partCount, GL_FALSE, glm::value_ptr(*it.parts));
    } else {
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(*it.model));
        // The inverse transpose keeps normals at right angles to surfaces under uneven scale: a
        // scale of (2, 1, 1) scales normals by (0.5, 1, 1).
        glm::mat3 nm = glm::inverseTranspose(glm::mat3(*it.model));
        glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
    }
    if (it.mesh->vao != boundVao) {
        glBindVertexArray(it.mesh->vao);
        boundVao = it.mesh->vao;
    }
    auto [first, count] = it.mesh->submeshes[size_t(it.submesh)];
    // The offset is in bytes and an index takes four: a sub-mesh starting at index 36 begins at
    // byte 144.
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, (void*)(uintptr_t(first) * 4));
    stats.drawCalls++;
    stats.triangles += int(count / 3);
}
