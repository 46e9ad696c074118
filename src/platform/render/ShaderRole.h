#pragma once
// How a material's shader name is drawn: the renderer builds one program per role.
#include <string>

/// Road and Grass are ground surfaces (per-pixel light with a second texture scale against
/// tiling); Tree is alpha-cut, two-sided foliage that sways; Cutout is alpha-cut and two-sided like
/// it but holds still (cards merged into one mesh: crowds, bushes, signs with holes).
enum class ShaderRole { Unlit, VertexLit, Lit, Road, Tree, Grass, Transparent, Particle, Text, Cutout };

/// The role a shader name stands for ("Lit", "Mobile/VertexLit", ... fall back by keyword); an
/// unknown name is drawn as Lit, with one log line.
ShaderRole ShaderRoleOf(const std::string& shaderName);

/// Drawn from both sides: foliage and cut-outs, and whatever is blended.
bool IsTwoSided(ShaderRole role);
