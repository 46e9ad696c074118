/*
 * Names the game's layers during static initialisation: the lambda loops over number and name
 * pairs, and its returned bool exists only to make that run.
 */
#include "state/GameLayers.h"

#include <utility>

namespace {
const bool registered = [] {
    const std::pair<int, const char*> layers[] = {
        {Layers::Terrain, "Terrain"}, {Layers::Bike, "Bike"},       {Layers::Rider, "Rider"},
        {Layers::Ragdoll, "Ragdoll"}, {Layers::Trigger, "Trigger"}, {Layers::Wall, "Wall"},
        {Layers::Prop, "Prop"},       {Layers::Wheel, "Wheel"},     {Layers::Map, "Map"},
    };
    for (const auto& [layer, name] : layers) LayerMask::SetLayerName(layer, name);
    return true;
}();
}  // namespace
