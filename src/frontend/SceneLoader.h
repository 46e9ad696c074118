#pragma once
// Scene buttons: bound in scenes to controls that change scene, quit or open an address.
#include <string>
#include <tuple>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

class SceneLoader : public Component {
public:
    /// Through the loader, without a tip or an ad.
    void LoadScene(const std::string& scene);
    void Quit();
    void OpenUrl(const std::string& url);

    static constexpr auto methods() {
        return std::tuple{method("LoadScene", &SceneLoader::LoadScene), method("Quit", &SceneLoader::Quit),
                          method("OpenUrl", &SceneLoader::OpenUrl)};
    }
};
