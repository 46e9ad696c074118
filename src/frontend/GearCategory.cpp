/*
 * Ties each garage category to its names, its catalogue, the ids the player owns, the rider's look
 * and loader, and the equipped name. Most columns are member pointers, so callers supply the live
 * instance and need no branch per category.
 */
#include "frontend/GearCategory.h"

#include "frontend/GarageManager.h"
#include "state/DataResources.h"
#include "state/ModelContainer.h"
#include "state/RiderQualty.h"

namespace {
using D = DataResources;
using M = ModelContainer;
using R = RiderQualty;
using G = GarageManager;
// All() yields this row order, which is not the enum's: Boots has the value 5 but sits third, so a
// kind must not be used as an index here.
const GearCategory kCategories[] = {
    {GearKind::Bike, "BikeMenu", "BikeTab", "Bike", &D::bikeContainer, &M::bikes, &R::bike, &R::LoadingBike,
     &G::bike},
    {GearKind::Suit, "ClotheMenu", "ClotheTab", "Suit", &D::clotheContainer, &M::clothes, &R::clothe,
     &R::LoadingClothe, &G::clothe},
    {GearKind::Boots, "BootsMenu", "BootsTab", "Boots", &D::bootsContainer, &M::boots, &R::boots,
     &R::LoadingBoots, &G::boots},
    {GearKind::Helmet, "HelmetMenu", "HelmetTab", "Helmet", &D::helmetContainer, &M::helmets, &R::helmet,
     &R::LoadingHelmet, &G::helmet},
    {GearKind::Goggles, "GlassesMenu", "GlassesTab", "Goggles", &D::glassesContainer, &M::glasses, &R::glasses,
     &R::LoadingGlasses, &G::glasses},
    {GearKind::Gloves, "GlovesMenu", "GlovesTab", "Gloves", &D::gloveContainer, &M::gloves, &R::glove,
     &R::LoadingGlove, &G::gloves},
};
}  // namespace

std::span<const GearCategory> GearCategory::All() { return kCategories; }

const GearCategory& GearCategory::Of(GearKind kind) {
    for (const GearCategory& c : kCategories)
        if (c.kind == kind) return c;
    // A kind without a row gets the bike's.
    return kCategories[0];
}
