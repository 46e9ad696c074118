#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"
#include "platform/UIEvent.h"

class MotocrossUserInfo;

/// The race HUD's controller: the riders' records and the events that drive the HUD's
/// animations. The texts, standings rows, arrow and controls come with the HUD screen work.
class MotocrossUIRaceManager : public Component {
public:
    static inline Ref<MotocrossUIRaceManager> instance;

    std::vector<Ref<MotocrossUserInfo>> allUsersInfo;  // grid order
    Ref<MotocrossUserInfo> playerInfo;                 // rider id 0
    int riderCount = 0;
    UIEvent onResume;
    UIEvent onFinalLap;
    UIEvent onReady;
    UIEvent onSkipOpening;
    UIEvent onFinish;

    void SetupUsersInfo(const std::vector<Ref<MotocrossUserInfo>>& allUsers);
    /// Replaces the record with the same rider id (a crashed rider's restart).
    void ChangeRider(MotocrossUserInfo* newRider);
    void Ready();
    void SetFinishData();

    void Awake() override;
    void OnDestroy() override;

    static constexpr auto fields() {
        return std::tuple{field("onResume", &MotocrossUIRaceManager::onResume),
                          field("onFinalLap", &MotocrossUIRaceManager::onFinalLap),
                          field("onReady", &MotocrossUIRaceManager::onReady),
                          field("onSkipOpening", &MotocrossUIRaceManager::onSkipOpening),
                          field("onFinish", &MotocrossUIRaceManager::onFinish)};
    }
    static constexpr auto methods() {
        return std::tuple{method("Ready", &MotocrossUIRaceManager::Ready),
                          method("SetFinishData", &MotocrossUIRaceManager::SetFinishData)};
    }

private:
    void FindPlayer();
};
