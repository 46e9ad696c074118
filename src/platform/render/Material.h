#pragma once
// A shader and its properties. Materials are shared resources loaded by name
// ("materials/<name>.json"), so changing one changes every renderer that uses it.
#include <map>
#include <memory>
#include <string>

#include "platform/Mathf.h"
#include "platform/Resources.h"
#include "platform/render/Texture.h"

class Material {
public:
    std::string name;
    /// Shader name, e.g. "Lit", "Unlit", "VertexLit", "Road", "Tree", "Grass", "Sky".
    std::string shader = "Lit";
    Color color = Color::white();
    std::map<std::string, Asset<Texture>> textures;  // "_MainTex", "_BumpMap", ...
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    Vector2 mainTextureScale{1, 1};
    int renderQueue = 2000;

    void SetTexture(const std::string& property, std::shared_ptr<Texture> t, const std::string& path = "");
    Texture* GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;
    void SetFloat(const std::string& property, float v) { floats[property] = v; }
    float GetFloat(const std::string& property, float def = 0) const;
};

using MaterialPtr = std::shared_ptr<Material>;
