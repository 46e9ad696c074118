#include "state/DataResources.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<DataResources>("DataResources");
}  // namespace

DataResources* DataResources::Instance() {
    if (instance) return instance.get();
    StaticData* state = StaticData::Instance();
    // A StaticData placed in a scene does not bring the catalogue; add it under that object.
    if (!instance && state) state->InstantiateCatalogue();
    if (!instance) Log("content catalogue \"Data\" is not available");
    return instance.get();
}

void DataResources::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}
