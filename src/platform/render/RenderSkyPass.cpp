// The sky: one screen triangle at the far plane, drawn after the opaque pass so only uncovered pixels pay.
#include <epoxy/gl.h>

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/RenderSettings.h"
#include "platform/render/detail/RenderSystemImpl.h"

void RenderSystem::Impl::DrawSky() {
    ScreenProgram* p = shaders.Screen("sky");
    if (!p->id) return;
    glUseProgram(p->id);
    boundProgram = p->id;
    // The sky ignores the camera position: only directions matter.
    Matrix4 rotOnly = view;
    // Column 3 holds the view's translation. Left in, it would shift the directions unprojected
    // through the inverse as the camera moves.
    rotOnly[3] = Vector4(0, 0, 0, 1);
    Matrix4 inv = glm::inverse(proj * rotOnly);
    glUniformMatrix4fv(p->Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    auto rgb = [](const Color& c) { return Vector3(c.r, c.g, c.b); };
    glUniform3fv(p->Uniform("uTop"), 1, glm::value_ptr(rgb(RenderSettings::skyTopColor)));
    glUniform3fv(p->Uniform("uHorizon"), 1, glm::value_ptr(rgb(RenderSettings::skyHorizonColor)));
    glUniform3fv(p->Uniform("uGround"), 1, glm::value_ptr(rgb(RenderSettings::groundColor)));
    glUniform3fv(p->Uniform("uSunDir"), 1, glm::value_ptr(lightDir));
    glUniform3fv(p->Uniform("uSunColor"), 1, glm::value_ptr(lightColor));
    glUniform4f(p->Uniform("uFogColor"), RenderSettings::fogColor.r, RenderSettings::fogColor.g,
                RenderSettings::fogColor.b, 1);
    glUniform1f(p->Uniform("uFog"), fogParams.x > 0 ? RenderSettings::horizonFog : 0.0f);
    // A negative size counts as 0, which also zeroes the brightness below, while the glow is still
    // passed on.
    const float discRadius = Mathf::Max(RenderSettings::sunSize, 0.0f) * Mathf::Deg2Rad;
    // Cosines fall as angles grow, so the second, wider limit is the smaller number: 1.5 degrees
    // gives about 0.99966, and 1.95 degrees about 0.99942.
    glUniform4f(p->Uniform("uSun"), std::cos(discRadius), std::cos(discRadius * 1.3f),
                discRadius > 0 ? RenderSettings::sunBrightness : 0.0f, RenderSettings::sunGlow);
    uint32_t skyTex = 0;
    float repeats = 1;
    if (RenderSettings::skybox) {
        if (Texture* t = RenderSettings::skybox->GetTexture("_MainTex")) skyTex = gpu->Texture(*t);
        // A whole number of repeats lets the picture close on itself round the horizon: 2.4
        // becomes 2, and 0.3 is raised to 1.
        repeats = Mathf::Max(1.0f, std::round(RenderSettings::skybox->mainTextureScale.x));
    }
    glUniform1f(p->Uniform("uSkyRepeats"), repeats);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, skyTex ? skyTex : gpu->white());
    glUniform1i(p->Uniform("uSkyTex"), 0);
    glUniform1f(p->Uniform("uHasSkyTex"), skyTex ? 1.0f : 0.0f);
    // The program and texture unit 0 have changed, so the remembered material no longer matches
    // the GL state.
    boundMaterial = nullptr;
    // At the far plane the sky's depth equals the cleared depth, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    SetCull(false);
    glBindVertexArray(emptyVao);
    boundVao = emptyVao;
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.drawCalls++;
    // Depth writes must come back on, since a masked depth buffer ignores glClear too.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}
