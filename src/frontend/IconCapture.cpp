/*
 * Captures what a camera draws by lending it an off-screen texture for one frame. Capture swaps
 * the texture in, the frame is drawn, and the next Update calls Finish, which puts the old target
 * back, reads the pixels and writes the numbered JPEG. A non-null pending_ marks a capture in
 * flight.
 */
#include "frontend/IconCapture.h"

#include <string>

#include "platform/App.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"

namespace {
const bool registered = RegisterComponent<IconCapture>("IconCapture");
}

std::string IconCapture::PathOf(int n) { return Files::DataPath("Resources/" + std::to_string(n) + ".JPG"); }

void IconCapture::Update() {
    // Finishing comes first because it empties pending_; otherwise a Space press in this same
    // frame would be refused by Capture.
    if (pending_) Finish();
    if (App::devMode() && Input::GetKeyDown(Key::Space)) Capture();
}

void IconCapture::Capture() {
    Camera* c = cam.get();
    if (!App::devMode() || !c || pending_) return;
    pending_ = Texture::CreateRenderTarget(Screen::width(), Screen::height());
    previousTarget_ = c->targetTexture;
    c->targetTexture = pending_;  // drawn at the end of this frame
}

void IconCapture::Finish() {
    std::shared_ptr<Texture> picture = std::move(pending_);
    if (Camera* c = cam.get()) c->targetTexture = std::move(previousTarget_);
    RenderSystem* renderer = Engine::Current() ? Engine::Current()->GetSubsystem<RenderSystem>() : nullptr;
    if (!renderer || !renderer->ReadTexture(*picture)) {
        Log("icon capture: nothing was drawn to read back");
        return;
    }
    const int n = PlayerPrefs::GetInt(kCounterKey, 1);
    const std::string path = PathOf(n);
    if (!picture->WriteJpeg(path, kQuality)) return;
    // The counter moves on only after a successful write, so a failed capture leaves its number
    // for the next try.
    PlayerPrefs::SetInt(kCounterKey, n + 1);
    Log("icon capture: " + path);
}
