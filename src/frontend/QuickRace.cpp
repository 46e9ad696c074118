/*
 * Shows the next open career track on the quick race panel and hands Play over to QuickRaceFlow,
 * which starts the race.
 */
#include "frontend/QuickRace.h"

#include "frontend/QuickRaceFlow.h"
#include "platform/Resources.h"
#include "state/DataResources.h"

namespace {
const bool registered = RegisterComponent<QuickRace>("QuickRace");
}  // namespace

void QuickRace::OnEnable() {
    QuickRaceFlow* flow = QuickRaceFlow::Instance();
    DataResources* data = DataResources::Instance();
    // A missing flow gives -1 too, so it shares the path for no open track.
    int index = flow ? QuickRaceFlow::NextOpenCareerTrack(flow->nextIndex) : -1;
    if (!data || index < 0) {
        // Only the text changes; the picture keeps whatever it showed before.
        if (trackName) trackName->SetText("No open track");
        return;
    }
    const TrackModel& track = data->freeRideTracks[size_t(index)];
    if (trackName) trackName->SetText(track.trackName);
    if (trackImage) trackImage->SetSprite(Resources::Load<Sprite>(track.trackSpritePath));
}

void QuickRace::Play() {
    if (QuickRaceFlow* flow = QuickRaceFlow::Instance()) flow->StartNextCareerRace();
}
