/*
 * Restores the starting tracks in a profile, appending only missing ids, so repeated calls add no
 * duplicates.
 */
#include "state/ModelContainer.h"

#include <algorithm>

namespace {
void AppendMissing(std::vector<int>& list, int id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}
}  // namespace

void ModelContainer::Check() {
    for (int id : kStartCareerIds) AppendMissing(trackFreeRideProgress, id);
    AppendMissing(trackProgress, kStartFreeRideId);
}
