#pragma once
// Asks the game's web host whether this build is the latest and shows the update dialog when it
// is not. The reply "1" means up to date; any other reply shows the dialog; a failed request
// (no network, an error status, an oversized reply, a timeout) shows nothing and is not retried.
#include <memory>
#include <tuple>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/WebRequest.h"

class CheckVersion : public Component {
public:
    Ref<GameObject> popup;        // the update-available dialog
    float timeoutSeconds = 10;    // of the whole request
    static constexpr const char* kPath = "/skarnvaleversion.php";

    /// Opens the game's store listing page.
    void Open();
    /// The request was sent and its answer (or failure) has arrived.
    bool answered() const { return answered_; }
    void Start() override;

    static constexpr auto fields() {
        return std::tuple{field("popup", &CheckVersion::popup), field("timeoutSeconds", &CheckVersion::timeoutSeconds)};
    }
    static constexpr auto methods() { return std::tuple{method("Open", &CheckVersion::Open)}; }

private:
    Task Check();
    bool answered_ = false;
};
