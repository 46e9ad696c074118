/*
 * Looks pictures up in Resources as sprites or textures, answering an empty path with null before
 * the resource store is asked.
 */
#include "frontend/TextureSpriteManager.h"

#include "platform/Resources.h"

std::shared_ptr<Sprite> TextureSpriteManager::GetSprite(const std::string& path) {
    return path.empty() ? nullptr : Resources::Load<Sprite>(path);
}

std::shared_ptr<Texture> TextureSpriteManager::GetTexture2D(const std::string& path) {
    return path.empty() ? nullptr : Resources::Load<Texture>(path);
}

std::shared_ptr<Texture> TextureSpriteManager::GetTexture(const std::string& path) {
    return GetTexture2D(path);
}
