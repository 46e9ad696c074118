#pragma once
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "state/RiderQualty.h"

class Material;

/// A computer rider's own gear and bike livery. The gear materials are shared, and the player's
/// equipped look re-skins them; this rider instead wears copies of them carrying the textures
/// named in `look`, one copy per category shared by every part of the rider that wears it.
class RiderOutfit : public Component {
public:
    RiderQualty look;  // the six texture names this rider wears

    void Start() override;
    void Update() override;

    /// Puts this rider's own materials on every renderer below it that draws a gear material,
    /// including those a copied rider brought along.
    void Dress();

    static constexpr auto fields() { return std::tuple{field("look", &RiderOutfit::look)}; }

private:
    // (shared material, this rider's copy): the copy follows the shader quality levels give the
    // shared one.
    std::vector<std::pair<std::shared_ptr<Material>, std::shared_ptr<Material>>> own_;
};
