/*
 * Registers the component and points the shared instance at whichever woke last.
 */
#include "state/QualityData.h"

namespace {
const bool registered = RegisterComponent<QualityData>("QualityData");
}

void QualityData::Awake() { instance = this; }
