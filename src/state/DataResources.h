#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "state/ItemContainer.h"
#include "state/TrackModel.h"
#include "state/TrophyModel.h"

/// The content catalogue: garage items, tracks and trophies. Carried by the resource template
/// "Data"; one live copy survives every scene load.
class DataResources : public Component {
public:
    ItemContainer clotheContainer;  // suits
    ItemContainer bikeContainer;
    ItemContainer helmetContainer;
    ItemContainer gloveContainer;
    ItemContainer bootsContainer;
    ItemContainer glassesContainer;          // goggles
    std::vector<TrackModel> freeTracks;      // free-ride tracks, menu order
    std::vector<TrackModel> freeRideTracks;  // career tracks, menu order (places are index ranges)
    std::vector<TrophyModel> trophies;       // display order; id == index

    static inline Ref<DataResources> instance;
    /// The live catalogue. When none exists yet, the game state is brought up (which brings the
    /// catalogue with it); null only when the "Data" template cannot be loaded.
    static DataResources* Instance();

    void Awake() override;

    static constexpr auto fields() {
        return std::tuple{field("clotheContainer", &DataResources::clotheContainer),
                          field("bikeContainer", &DataResources::bikeContainer),
                          field("helmetContainer", &DataResources::helmetContainer),
                          field("gloveContainer", &DataResources::gloveContainer),
                          field("bootsContainer", &DataResources::bootsContainer),
                          field("glassesContainer", &DataResources::glassesContainer),
                          field("freeTracks", &DataResources::freeTracks),
                          field("freeRideTracks", &DataResources::freeRideTracks),
                          field("trophies", &DataResources::trophies)};
    }
};
