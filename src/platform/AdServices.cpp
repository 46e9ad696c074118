/*
 * Holds the two installed ad networks and defers ad events to a later frame. Post stamps an event
 * with the current frame number, and Update runs those with an earlier stamp. The networks are
 * process-wide, while the queue belongs to the current Engine.
 */
#include "platform/AdServices.h"

#include <utility>

namespace {
struct Installed {
    std::shared_ptr<DisplayAdNetwork> display;
    std::shared_ptr<VideoAdNetwork> video;
};
Installed& Networks() {
    static Installed networks;
    return networks;
}
}  // namespace

const std::shared_ptr<DisplayAdNetwork>& AdServices::Display() { return Networks().display; }
const std::shared_ptr<VideoAdNetwork>& AdServices::Video() { return Networks().video; }

void AdServices::Install(std::shared_ptr<DisplayAdNetwork> display, std::shared_ptr<VideoAdNetwork> video) {
    Networks() = {std::move(display), std::move(video)};
}

void AdServices::Uninstall() { Networks() = {}; }

void AdEventQueue::Post(std::function<void()> event) {
    Engine* world = Engine::Current();
    if (!world || world->shuttingDown() || !event) return;
    world->GetSubsystem<AdEventQueue>()->queue_.push_back({world->time().frameCount, std::move(event)});
}

int AdEventQueue::Pending() {
    Engine* world = Engine::Current();
    AdEventQueue* q = world ? world->FindSubsystem<AdEventQueue>() : nullptr;
    return q ? int(q->queue_.size()) : 0;
}

void AdEventQueue::Update() {
    Engine* world = Engine::Current();
    if (!world) return;
    const int frame = world->time().frameCount;
    // Events queued during this frame (also by the events run here) wait for the next one.
    std::vector<Queued> due;
    std::vector<Queued> later;
    for (auto& q : queue_) (q.frame < frame ? due : later).push_back(std::move(q));
    // The queue is replaced before the due events run, so one that posts another appends to the
    // new queue and cannot disturb the loop below. An event stamped 7 runs in frame 8 at the
    // earliest.
    queue_ = std::move(later);
    for (auto& q : due) q.event();
}
