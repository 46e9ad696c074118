/*
 * Registers the loader that builds a Material from its JSON file, and looks up properties by name.
 * The loader starts from the class defaults and overwrites just the entries whose shape it
 * accepts, so a partial file still gives a usable material. Textures, floats and colors sit in
 * separate maps, which the lookups search without adding entries.
 */
#include "platform/render/Material.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace {
const bool materialLoader = [] {
    Resources::RegisterLoader<Material>([](const std::string& name) -> std::shared_ptr<Material> {
        std::string rel = "materials/" + name + ".json";
        auto m = std::make_shared<Material>();
        m->name = name;
        // A missing file gives null, while an unreadable one below gives a default material under
        // the requested name.
        if (!Resources::Exists(rel)) return nullptr;
        // The last argument turns parse exceptions off; bad text comes back as a discarded value
        // instead.
        auto j = nlohmann::json::parse(Resources::ReadText(rel), nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            Log(rel + ": not a valid material file; using defaults");
            return m;
        }
        m->shader = j.value("shader", m->shader);
        if (j.contains("color") && j["color"].is_array() && j["color"].size() >= 3) {
            auto& c = j["color"];
            // Three numbers are enough; alpha is then 1.
            m->color = Color(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                             c.size() > 3 ? c[3].get<float>() : 1.0f);
        }
        if (j.contains("textures") && j["textures"].is_object())
            for (auto it = j["textures"].begin(); it != j["textures"].end(); ++it)
                if (it.value().is_string())
                    m->textures[it.key()] = Asset<Texture>(it.value().get<std::string>());
        if (j.contains("floats") && j["floats"].is_object())
            for (auto it = j["floats"].begin(); it != j["floats"].end(); ++it)
                if (it.value().is_number()) m->floats[it.key()] = it.value().get<float>();
        if (j.contains("tiling") && j["tiling"].is_array() && j["tiling"].size() == 2)
            m->mainTextureScale = Vector2(j["tiling"][0].get<float>(), j["tiling"][1].get<float>());
        m->renderQueue = j.value("renderQueue", m->renderQueue);
        return m;
    });
    return true;
}();
}  // namespace

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> t, const std::string& path) {
    textures[property].Set(std::move(t), path);
}

Texture* Material::GetTexture(const std::string& property) const {
    auto it = textures.find(property);
    return it == textures.end() ? nullptr : it->second.get();
}

bool Material::HasProperty(const std::string& property) const {
    // Looks at the maps alone, so the `color` member does not count as a property.
    return textures.count(property) || floats.count(property) || colors.count(property);
}

float Material::GetFloat(const std::string& property, float def) const {
    auto it = floats.find(property);
    return it == floats.end() ? def : it->second;
}
