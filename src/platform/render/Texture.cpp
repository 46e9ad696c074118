/*
 * Finds pictures by content name, reads their size at load time and their pixels later, and gives
 * access to those pixels. The registered loaders fill in a Texture's path and size, or wrap it in
 * a Sprite; LoadPixels then decodes the file, and ReleasePixels drops the pixels so that a later
 * LoadPixels can read them again. Textures from Create and CreateRenderTarget have no path and
 * count as loaded from the start.
 */
#include "platform/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace {
// Content names pictures without folder or extension ("Clothes/suit_blue_flame"); they live in
// textures/ as PNG files. Full paths ("textures/sky.png") are taken as they are.
std::string ResolveImage(const std::string& name) {
    // The name as given wins, then the candidates in order; if none exists the name comes back
    // unchanged and the texture loader fails on opening it.
    if (Resources::Exists(name)) return name;
    for (std::string candidate : {name + ".png", "textures/" + name, "textures/" + name + ".png"})
        if (Resources::Exists(candidate)) return candidate;
    return name;
}

// Nine-slice borders of a picture come from an optional "<picture>.sprite.json" next to it:
// {"border": [left, bottom, right, top]} in pixels.
Vector4 BorderOf(const std::string& picture) {
    std::string stem =
        picture.size() > 4 && picture.ends_with(".png") ? picture.substr(0, picture.size() - 4) : picture;
    std::string meta = stem + ".sprite.json";
    if (!Resources::Exists(meta)) return Vector4(0);
    // With exceptions off, broken JSON yields a discarded value that is no object, so it ends in
    // the same log line and zero borders as a wrong shape.
    auto j = nlohmann::json::parse(Resources::ReadText(meta), nullptr, false);
    const auto* b = j.is_object() && j.contains("border") ? &j["border"] : nullptr;
    if (!b || !b->is_array() || b->size() != 4 ||
        !std::all_of(b->begin(), b->end(), [](auto& v) { return v.is_number(); })) {
        Log("sprite settings ignored (expected {\"border\": [l, b, r, t]}): " + meta);
        return Vector4(0);
    }
    return Vector4((*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>());
}

const bool loadersRegistered = [] {
    Resources::RegisterLoader<Texture>([](const std::string& name) -> std::shared_ptr<Texture> {
        std::string path = ResolveImage(name);
        std::string full = Resources::PathOf(path);
        int w = 0, h = 0, n = 0;
        // Reads the header without decoding the picture, which is enough for width and height.
        if (!stbi_info(full.c_str(), &w, &h, &n)) return nullptr;
        auto t = std::make_shared<Texture>();
        t->path = path;
        t->width = w;
        t->height = h;
        return t;
    });
    Resources::RegisterLoader<Sprite>([](const std::string& path) -> std::shared_ptr<Sprite> {
        auto tex = Resources::Load<Texture>(path);
        if (!tex) return nullptr;
        auto s = std::make_shared<Sprite>();
        s->path = path;
        s->texture = tex;
        s->rect = Vector4(0, 0, float(tex->width), float(tex->height));
        // Uses the resolved path, since the settings lie beside the picture file, while s->path
        // keeps the name asked for.
        s->border = BorderOf(tex->path);
        return s;
    });
    return true;
}();
}  // namespace

bool Texture::LoadPixels() {
    if (loaded) return true;
    if (path.empty()) return false;
    int w = 0, h = 0, n = 0;
    const std::string file = Resources::PathOf(path);
    // A header may claim any size; refuse what no texture of the game needs before decoding.
    if (stbi_info(file.c_str(), &w, &h, &n) && (w > kMaxSide || h > kMaxSide)) {
        Logf("texture {} is {}x{}, larger than {} on a side; not loaded", path, w, h, kMaxSide);
        return false;
    }
    // The 4 forces RGBA whatever the file holds; n reports the file's own channel count.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log("texture could not be read: " + path);
        return false;
    }
    width = w;
    height = h;
    pixels.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    loaded = true;
    ++version;
    return true;
}

void Texture::ReleasePixels() {
    if (path.empty() || renderTarget || !loaded) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels);
    loaded = false;
}

Texture::~Texture() {
    if (onDestroy) onDestroy(this);
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height, bool depthBuffer) {
    auto t = std::make_shared<Texture>();
    t->width = width > 0 ? width : 1;
    t->height = height > 0 ? height : 1;
    t->renderTarget = true;
    t->depthBuffer = depthBuffer;
    // Makes LoadPixels return at once instead of looking for a file, though pixels is still empty.
    t->loaded = true;
    return t;
}

std::shared_ptr<Texture> Texture::Create(int width, int height, const Color& fill) {
    auto t = std::make_shared<Texture>();
    t->width = width;
    t->height = height;
    t->pixels.resize(size_t(width) * size_t(height) * 4);
    t->loaded = true;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) t->SetPixel(x, y, fill);
    return t;
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return;
    // Four bytes a pixel, row by row: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1)
    // * 4 = 36.
    uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    // Adding 0.5 rounds to nearest where the cast would cut off: 0.5 becomes 128. Clamping first
    // keeps the result within a byte.
    p[0] = uint8_t(Mathf::Clamp01(c.r) * 255.0f + 0.5f);
    p[1] = uint8_t(Mathf::Clamp01(c.g) * 255.0f + 0.5f);
    p[2] = uint8_t(Mathf::Clamp01(c.b) * 255.0f + 0.5f);
    p[3] = uint8_t(Mathf::Clamp01(c.a) * 255.0f + 0.5f);
    ++version;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return Color::clear();
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Texture::WriteJpeg(const std::string& path, int quality) const {
    // Also turns away a render target not read back or a file texture not loaded, before the
    // encoder would read past the buffer.
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height) * 4) {
        Log("cannot write " + path + ": the picture has no pixels");
        return false;
    }
    std::error_code ec;
    // An error here does not stop the call; if the folder is really absent, the write below fails
    // and logs.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!stbi_write_jpg(path.c_str(), width, height, 4, pixels.data(), quality)) {
        Log("cannot write " + path);
        return false;
    }
    return true;
}
