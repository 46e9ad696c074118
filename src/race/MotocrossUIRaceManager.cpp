#include "race/MotocrossUIRaceManager.h"

#include "platform/Engine.h"
#include "platform/Singleton.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"

namespace {
const bool registered = RegisterComponent<MotocrossUIRaceManager>("MotocrossUIRaceManager");
}

void MotocrossUIRaceManager::Awake() { ClaimSingleton(instance, this); }

void MotocrossUIRaceManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void MotocrossUIRaceManager::SetupUsersInfo(const std::vector<Ref<MotocrossUserInfo>>& allUsers) {
    allUsersInfo = allUsers;
    riderCount = int(allUsersInfo.size());
    FindPlayer();
}

void MotocrossUIRaceManager::ChangeRider(MotocrossUserInfo* newRider) {
    if (!newRider) return;
    for (auto& r : allUsersInfo)
        if (r && r->riderId == newRider->riderId) {
            r = newRider;
            break;
        }
    FindPlayer();
}

void MotocrossUIRaceManager::FindPlayer() {
    playerInfo = nullptr;
    for (auto& r : allUsersInfo)
        if (r && r->riderId == 0) {
            playerInfo = r;
            return;
        }
}

void MotocrossUIRaceManager::Ready() {
    if (auto* m = MotocrossRaceManager::instance.get()) m->Ready();
}

void MotocrossUIRaceManager::SetFinishData() {
    if (auto* m = MotocrossRaceManager::instance.get()) m->SetFinishData();
}
