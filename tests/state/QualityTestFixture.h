/*
 * Redirects Resources to a temporary folder filled with tiny materials and textures, and builds
 * quality rows and a manager on request. The usual path is the constructor's gear files, then
 * AddLevels and extra materials, then AddManager, then a level, whose effect is read through Mat
 * and TexturePath. Resource cache, root, render settings and instance pointers are static, so the
 * destructor puts them back for the next test.
 */
#pragma once
// A world with its own data folder and its own content folder, holding small gear and scene
// materials and textures, so quality tests can watch the shared materials change.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <string>
#include <vector>

#include "helpers/TestWorld.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "state/QualityData.h"
#include "state/QualityManager.h"
#include "state/StaticData.h"
#include "state/TrackProperties.h"

class QualityTest : public WorldTest {
protected:
    QualityTest() {
        // The old root is remembered before it is replaced, and the cache is emptied so that no
        // material loaded from the old folder is served under the same name.
        previousRoot = Resources::Root();
        Resources::Clear();
        Resources::SetRoot(content.path());
        WriteGear();
    }
    ~QualityTest() override {
        Resources::Clear();
        Resources::SetRoot(previousRoot);
        RenderSettings::Reset();
        QualityManager::instance = nullptr;
        QualityData::instance = nullptr;
        TrackProperties::instance = nullptr;
    }

    // Creates the parent folders first, because names such as "Clothes/Clothe" lead into
    // subfolders that a new content folder does not have.
    void WriteContent(const std::string& relative, const std::string& text) const {
        const std::string path = content.File(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Files::WriteAllText(path, text);
    }
    void WritePng(const std::string& relative) const {
        const std::string path = content.File(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Width, height and four channels give 64 bytes, and one row is 4 * 4 = 16 bytes, the
        // stride passed below.
        const std::vector<unsigned char> pixels(4 * 4 * 4, 200);
        stbi_write_png(path.c_str(), 4, 4, 4, pixels.data(), 4 * 4);
    }
    void WriteMaterial(const std::string& name, bool withNormalMap) const {
        WriteContent("materials/" + name + ".json",
                     withNormalMap ? R"({"shader": "Lit", "textures": {"_MainTex": "", "_BumpMap": ""}})"
                                   : R"({"shader": "Lit", "textures": {"_MainTex": ""}})");
    }
    /// The six gear materials and a texture for each of the default gear names.
    void WriteGear() const {
        const RiderQualty look;
        const struct {
            const char* folder;
            const char* material;
            std::string texture;
        } gear[] = {{"Clothes/", "Clothe", look.clothe}, {"Helmets/", "Helmet", look.helmet},
                    {"Gloves/", "Glove", look.glove},    {"Bikes/", "Bike", look.bike},
                    {"Boots/", "Boot", look.boots},      {"Glasses/", "Glasess", look.glasses}};
        for (const auto& g : gear) {
            // The suit is the one piece of gear with a _BumpMap slot, matched by Clothes/Bump.png
            // below.
            WriteMaterial(std::string(g.folder) + g.material, std::string(g.folder) == "Clothes/");
            WritePng(std::string(g.folder) + g.texture + ".png");
        }
        WritePng("Clothes/Bump.png");
    }
    // Hands back the shared material, the same one the manager changes; that lets a test see the
    // manager's writes and also plant a shader name of its own.
    static MaterialPtr Mat(const std::string& name) { return Resources::Load<Material>(name); }
    // Gives an empty string when the material, the slot or its texture is absent, so tests can
    // compare without a null check.
    static std::string TexturePath(const MaterialPtr& m, const std::string& property) {
        Texture* t = m ? m->GetTexture(property) : nullptr;
        return t ? t->path : "";
    }

    /// A level whose every field tells it apart from the others.
    static QualityGame Level(int i) {
        // Level(3), for example, has shader "Main3", 400 of view, shadows of 64 << 3 = 512, skid
        // marks, a wheel effect of 30 and no fog. Shadows and fog alternate, so neighbouring
        // levels always differ in both.
        QualityGame q;
        q.mainShader = "Main" + std::to_string(i);
        q.treeShader = "Tree" + std::to_string(i);
        q.grassShader = "Grass" + std::to_string(i);
        q.roadShader = "Road" + std::to_string(i);
        q.qualityLevel = i;
        q.cameraDistance = 100.0f * float(i + 1);
        q.useShadow = i % 2 == 1;
        q.shadowQuality = 64 << i;
        q.useSkidmark = i >= 2;
        q.wheelEffect = 10 * i;
        q.useFog = i % 2 == 0;
        return q;
    }
    /// Quality rows 0..5 in the scene.
    QualityData* AddLevels(int count = 6) {
        auto* data = GameObject::Create("QualityData")->AddComponent<QualityData>();
        for (int i = 0; i < count; ++i) data->qualities.push_back(Level(i));
        return data;
    }
    /// The manager as a scene would hold it.
    QualityManager* AddManager() {
        return GameObject::Create("QualityManager")->AddComponent<QualityManager>();
    }

    // As a member it is built before the constructor body uses it and destroyed after the
    // destructor body, when the root no longer points to it.
    TempDir content;
    std::string previousRoot;
};
