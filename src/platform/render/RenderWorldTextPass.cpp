// Texts placed in the world (signs, labels): glyph quads in their object's plane.
#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/detail/RenderSystemImpl.h"
#include "platform/ui/TextMesh.h"

namespace {
constexpr int kWorldTextPx = 64;  // the glyphs' baked size
}

// Lays the glyphs out from x 0 with the first baseline at y 0, noting at which vertex each line
// starts. A second pass then shifts each line to suit the anchor, since a line's width is known
// only once it has ended. Returns the atlas whose coordinates the mesh uses, or null with the mesh
// left empty.
FontAtlas* RenderSystem::Impl::BuildText(const TextMesh& t, Mesh& m) {
    m.Clear();
    const int px = kWorldTextPx;
    FontAtlas* atlas = ui.fonts().Get("", false, px);
    if (!atlas) return nullptr;
    struct LineSpan {
        size_t first;
        float width;
    };
    // One line is open from the start, so lines.back() is valid even for a text without runs.
    std::vector<LineSpan> lines{{0, 0}};
    float unit = std::max(t.characterSize, 0.0001f), lineHeight = float(t.fontSize) * unit * 1.15f;
    float penX = 0, baseline = 0;
    for (const TextRun& run : t.runs()) {
        FontAtlas* a = atlas;  // one atlas (and draw) per text, so bold is not told apart here
        // Turns baked glyph pixels into the object's units. A run of size 20 with unit 0.1 gives 2
        // / 64 = 0.03125 per pixel; as a superscript it gives 0.01875 and is raised by 0.8.
        float scale = run.size * unit * (run.superscript ? 0.6f : 1.0f) / float(px);
        float raise = run.superscript ? run.size * unit * 0.4f : 0;
        for (size_t i = 0; i < run.text.size();) {
            // NextCodepoint moves i forward itself, which is why the loop has no step of its own.
            uint32_t cp = NextCodepoint(run.text, i);
            if (cp == '\n') {
                lines.back().width = penX;
                lines.push_back({m.vertices.size(), 0});
                penX = 0;
                baseline -= lineHeight;
                continue;
            }
            const Glyph* g = a->Find(cp);
            if (!g) continue;
            // A glyph without width, such as a space, adds no quad but still advances the pen
            // below.
            if (g->x1 > g->x0) {
                float x0 = penX + g->x0 * scale, x1 = penX + g->x1 * scale;
                float y0 = baseline + raise + g->y0 * scale, y1 = baseline + raise + g->y1 * scale;
                // Italics lean by 0.2 of the height above the baseline, so points on the baseline
                // stay put and those below it move left.
                float shear = run.italic ? 0.2f : 0.0f;
                uint32_t b = uint32_t(m.vertices.size());
                m.vertices.insert(m.vertices.end(), {{x0 + (y0 - baseline) * shear, y0, 0},
                                                     {x1 + (y0 - baseline) * shear, y0, 0},
                                                     {x1 + (y1 - baseline) * shear, y1, 0},
                                                     {x0 + (y1 - baseline) * shear, y1, 0}});
                m.uv.insert(m.uv.end(), {{g->u0, g->v0}, {g->u1, g->v0}, {g->u1, g->v1}, {g->u0, g->v1}});
                m.colors.insert(m.colors.end(), 4, run.color);
                m.triangles().insert(m.triangles().end(), {b, b + 1, b + 2, b, b + 2, b + 3});
            }
            penX += g->advance * scale;
        }
    }
    lines.back().width = penX;
    // The anchor counts row by row in threes: value 5 gives column 2 and row 1, right-aligned and
    // vertically centred.
    int column = int(t.anchor) % 3, row = int(t.anchor) / 3;
    float ascent = float(t.fontSize) * unit * 0.75f;
    float total = lineHeight * float(lines.size() - 1) + ascent;
    // Row 0 puts the top of the first line at y 0, row 2 the last baseline. Two lines with
    // lineHeight 23 and ascent 15 have a total of 38, so dy is -15, 4 or 23 for the three rows.
    float dy = row == 0 ? -ascent : row == 1 ? total * 0.5f - ascent : total - ascent;
    for (size_t l = 0; l < lines.size(); ++l) {
        size_t end = l + 1 < lines.size() ? lines[l + 1].first : m.vertices.size();
        float dx = column == 0 ? 0 : column == 1 ? -lines[l].width * 0.5f : -lines[l].width;
        for (size_t v = lines[l].first; v < end; ++v) m.vertices[v] += Vector3(dx, dy, 0);
    }
    m.normals.assign(m.vertices.size(), Vec3::back);
    m.tangents.assign(m.vertices.size(), Vector4(Vec3::right, 1));  // u runs along the line
    m.MarkChanged();
    return atlas;
}

void RenderSystem::Impl::DrawWorldTexts(const Camera& cam) {
    const std::vector<TextMesh*>& texts = TextMesh::all();
    // Entries are keyed by pointer, so those of vanished texts must go before a new text at the
    // same address could inherit one.
    for (auto it = textMeshes.begin(); it != textMeshes.end();)
        it = std::find(texts.begin(), texts.end(), it->first) == texts.end() ? textMeshes.erase(it)
                                                                             : std::next(it);
    ShaderProgram* p = shaders.Get(ShaderRole::Text, false);
    if (!p->id) return;
    uint32_t mask = uint32_t(cam.cullingMask);
    for (TextMesh* t : texts) {
        // Masking with 31 keeps the shift inside the 32-bit mask; layer 5 is drawn when bit 5 is
        // set.
        if (!t->isActiveAndEnabled() || !((mask >> (t->gameObject()->layer & 31)) & 1u)) continue;
        WorldText& built = textMeshes[t];
        FontAtlas* atlas = ui.fonts().Get("", false, kWorldTextPx);  // also keeps the atlas in use
        // The glyph coordinates belong to one atlas, so a different atlas forces a rebuild just as
        // changed values do. Moving the object does not, because its placement arrives through the
        // model matrix.
        if (!built.mesh || built.atlas != atlas || !SameDeclaredValues(*t, built.shown)) {
            if (!built.mesh) built.mesh = std::make_unique<Mesh>();
            atlas = BuildText(*t, *built.mesh);
            built.atlas = atlas;
            built.shown = DeclaredValues(*t);
        }
        const GpuMesh* g = atlas ? gpu->Mesh(*built.mesh) : nullptr;
        if (!g) continue;
        if (p->id != boundProgram) {
            glUseProgram(p->id);
            boundProgram = p->id;
        }
        if (p->cameraStamp != cameraStamp) SetCameraUniforms(*p);
        // The texture, tiling and colour set below bypass the material tracking, so forgetting the
        // bound material makes the next material pass set its own again.
        boundMaterial = nullptr;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlas->texture);
        glUniform4f(p->tiling, 1, 1, 0, 0);
        glUniform4f(p->color, 1, 1, 1, 1);
        // With culling off, the text can be seen from behind too, mirrored.
        SetCull(false);
        const Matrix4& model = t->transform()->localToWorldMatrix();
        glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(model));
        glm::mat3 nm = glm::inverseTranspose(glm::mat3(model));
        glUniformMatrix3fv(p->normalMat, 1, GL_FALSE, glm::value_ptr(nm));
        glBindVertexArray(g->vao);
        boundVao = g->vao;
        glDrawElements(GL_TRIANGLES, GLsizei(g->submeshes[0].second), GL_UNSIGNED_INT, nullptr);
        stats.drawCalls++;
    }
}
