/*
 * Sorts free-form shader names into the fixed roles the renderer draws, first by exact name, then
 * by keyword, and last by falling back to Lit. IsTwoSided then answers from the role alone, so a
 * material's sidedness follows from how its name was sorted.
 */
#include "platform/render/ShaderRole.h"

#include <map>
#include <set>

#include "platform/Log.h"

ShaderRole ShaderRoleOf(const std::string& n) {
    static const std::map<std::string, ShaderRole> exact = {
        {"Unlit", ShaderRole::Unlit},
        {"VertexLit", ShaderRole::VertexLit},
        {"Lit", ShaderRole::Lit},
        {"Road", ShaderRole::Road},
        {"Tree", ShaderRole::Tree},
        {"Grass", ShaderRole::Grass},
        {"Transparent", ShaderRole::Transparent},
        {"Particle", ShaderRole::Particle},
        {"Cutout", ShaderRole::Cutout},
    };
    if (auto it = exact.find(n); it != exact.end()) return it->second;
    auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
    // Order decides for names with several keywords: "Unlit/Transparent" is Transparent, and a
    // name with both Tree and Cutout is Tree.
    if (has("Particle")) return ShaderRole::Particle;
    if (has("Transparent")) return ShaderRole::Transparent;
    if (has("Tree") || has("Leaves")) return ShaderRole::Tree;
    if (has("Cutout")) return ShaderRole::Cutout;
    if (has("Grass")) return ShaderRole::Grass;
    if (has("Road")) return ShaderRole::Road;
    if (has("Unlit")) return ShaderRole::Unlit;
    if (has("VertexLit") || has("Mobile")) return ShaderRole::VertexLit;
    // Remembers the names already logged, so a repeated unknown name costs one line; an empty name
    // becomes Lit silently.
    static std::set<std::string> reported;
    if (!n.empty() && reported.insert(n).second) Log("unknown shader " + n + "; drawing it as Lit");
    return ShaderRole::Lit;
}

bool IsTwoSided(ShaderRole role) {
    switch (role) {
        case ShaderRole::Tree:
        case ShaderRole::Cutout:
        case ShaderRole::Transparent:
        case ShaderRole::Particle:
        case ShaderRole::Text:
            return true;
        default:
            return false;
    }
}
