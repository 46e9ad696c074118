/*
 * Puts the equipped gear on its shared materials. Each public loader passes its folder, material
 * name and texture name to LoadGear, which does the work. Slots holds the same pairing as data, so
 * a changed folder or a new category must be entered in both places.
 */
#include "state/RiderQualty.h"

#include "platform/Log.h"
#include "state/QualityResources.h"

std::span<const RiderQualty::Slot> RiderQualty::Slots() {
    using T = RiderQualty;
    // Static because the returned span points into this array and must stay valid after the call.
    static const Slot slots[] = {
        {"Clothes/", &T::clothe, &T::matClothe}, {"Helmets/", &T::helmet, &T::matHelmet},
        {"Gloves/", &T::glove, &T::matGlove},    {"Bikes/", &T::bike, &T::matBike},
        {"Boots/", &T::boots, &T::matBoots},     {"Glasses/", &T::glasses, &T::matGlasses},
    };
    return slots;
}

void RiderQualty::LoadingClothe(const std::string& shader) {
    // The suit is the one category that asks for a normal map.
    LoadGear("Clothes/", matClothe, clothe, shader, true);
}
void RiderQualty::LoadingHelmet(const std::string& shader) {
    LoadGear("Helmets/", matHelmet, helmet, shader, false);
}
void RiderQualty::LoadingGlove(const std::string& shader) {
    LoadGear("Gloves/", matGlove, glove, shader, false);
}
void RiderQualty::LoadingBike(const std::string& shader) { LoadGear("Bikes/", matBike, bike, shader, false); }
void RiderQualty::LoadingBoots(const std::string& shader) {
    LoadGear("Boots/", matBoots, boots, shader, false);
}
void RiderQualty::LoadingGlasses(const std::string& shader) {
    LoadGear("Glasses/", matGlasses, glasses, shader, false);
}

void RiderQualty::LoadGear(const std::string& folder, const std::string& materialName,
                           const std::string& textureName, const std::string& shader,
                           bool withNormalMap) const {
    // Folder and name are joined as they are, so the folder needs its trailing slash: "Boots/" and
    // "Boot" give "Boots/Boot".
    auto material = QualityResources::LoadMaterial(folder + materialName);
    if (!material) {
        Log("missing material " + folder + materialName);
        return;
    }
    material->shader = shader;
    if (withNormalMap && material->HasProperty("_BumpMap")) {
        // The normal map's name does not depend on the suit worn: it is "Clothes/Bump" for all of
        // them.
        if (auto normalMap = QualityResources::LoadTexture(folder + matClotheNormal))
            material->SetTexture("_BumpMap", normalMap, normalMap->path);
        else
            Log("missing texture " + folder + matClotheNormal);
    }
    // A missing gear texture keeps the one the material has, rather than drawing it blank.
    if (auto texture = QualityResources::LoadTexture(folder + textureName))
        material->SetTexture("_MainTex", texture, texture->path);
    else
        Log("missing texture " + folder + textureName);
}
