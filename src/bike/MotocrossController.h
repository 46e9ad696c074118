#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/audio/AudioClip.h"

class MotocrossAIController;
class MotocrossRagdoll;
class MotocrossUserInfo;
class MotocrossWaypointTracker;
class AudioSource;
class Rigidbody;
class WheelCollider;
class WheelSkid;

/// One wheel of the bike: index 0 is the front wheel, index 1 the rear.
struct WheelData {
    Ref<Transform> wheel;       // visual wheel
    Ref<Transform> wheelSteer;  // visual fork of a steered wheel
    Ref<WheelCollider> collider;
    bool isSteer = false;
    bool isDrive = false;

    static constexpr auto fields() {
        return std::tuple{field("wheel", &WheelData::wheel), field("wheelSteer", &WheelData::wheelSteer),
                          field("collider", &WheelData::collider), field("isSteer", &WheelData::isSteer),
                          field("isDrive", &WheelData::isDrive)};
    }
};

/// One gear of the engine sound: the pitch reaches maxValue at maxSpeed (mph).
struct GearData {
    float maxSpeed = 0;
    float maxValue = 1;

    static constexpr auto fields() {
        return std::tuple{field("maxSpeed", &GearData::maxSpeed), field("maxValue", &GearData::maxValue)};
    }
};

/// The bike: turns throttle, brake, steer and lean requests (from the player's axes or the AI's Move)
/// into wheel torques and steer angles, and holds it on an arcade line with its handling aids.
/// Speeds are in mph throughout.
class MotocrossController : public Component {
public:
    // Scene references.
    Ref<Transform> riderContainer;
    Ref<Transform> bikeContainer;
    Ref<MotocrossRagdoll> currentRagdoll;  // the rider's bones as posed on the bike
    Ref<GameObject> ragdollTemplate;
    Ref<Transform> steer;  // handlebar pivot
    Ref<GameObject> halfCollider;
    Ref<GameObject> fullCollider;
    std::vector<GearData> gearDatas;
    std::vector<WheelData> wheelDatas;
    Ref<GameObject> smoke;
    Ref<GameObject> backupRider;
    std::vector<Ref<WheelSkid>> wheelSkid;  // one skid-mark emitter per wheel

    // Sound sources and clips.
    Ref<AudioSource> engineSource;         // engine loop
    Ref<AudioSource> revSource;            // rev burst on take-off
    Ref<AudioSource> hitAndFallingSource;  // impacts and the fall
    Asset<AudioClip> engineIdleSound;
    Asset<AudioClip> engineRideSound;
    Asset<AudioClip> engineMaxSound;  // riding above minSpeedToStabilize
    Asset<AudioClip> hitSound;
    Asset<AudioClip> fallingSound;

    // Drive tuning.
    float maxSpeed = 100;             // mph cap
    float maxTorque = 5000;           // N m at standstill
    float minTorque = 100;            // N m from minSpeedToStabilize up
    float minSpeedToStabilize = 80;   // mph
    float brakeTorque = 50000;        // N m at a full brake request
    float maxSteerAngle = 30;         // degrees, handlebar and fork (visual)
    float frontWheelAngle = 15;       // degrees of fork roll at full steer (visual)
    float maxAngle = 30;              // degrees of extra wheel steer on a bending route
    float timeToTurn = 10;            // steer units per second
    float rotationSpeed = 1;          // visual wheel spin, degrees per frame per mph
    float wheelCollideForce = 14000;  // N of wheel contact that crashes the rider
    float brokenForce = 30;           // N of body collision (impulse over the step) that crashes
    float forceAcel = 0;              // launch assist, m/s per step at full throttle
    float startAcel = 40;             // mph where the launch assist has faded out
    float additionalTorque = 700;     // N m at full boost
    float additionalSpeed = 30;       // mph at full boost

    // Handling tuning.
    float maxTurnAngle = 30;         // degrees of lean at full steer
    float maxSpeedTurnAngle = 48;    // mph of full lean
    float rotationTimeOnGround = 2;  // per second
    float rotationTimeOnAir = 1;     // per second
    float maxRotationOnAir = 45;     // degrees
    float maxZRotationOnAir = 70;    // degrees
    float maxAngularYNormal = 1;     // rad/s at full steer
    float maxAngularYBreak = 4;      // rad/s at full steer, coasting on the brake
    float dragMid = 0.25f;
    float groundDrag = 0.15f;
    float stabilizedDrag = 0;
    float breakForce = 0.5f;
    float timeToBreak = 2;  // per second
    float maxStabilizedAngularDrag = 0.5f;
    float minStabilizedAngularDrag = 0.5f;
    float angularDragOnAir = 10;
    float restoreDragTime = 1;  // per second
    float m_SteerHelper = 1;

    // Sound tuning.
    int maxGear = 5;
    float refreshTime = 0.1f;  // seconds between the speed samples that tell slowing down

    // Engine sound state.
    float maxVol = 1;         // engine volume, from "VolumeEngine"
    int gearLength = 1;       // mph per gear
    int currentGear = 0;      // gear from the speed
    int lastGear = 0;         // gear used for the pitch (held while slowing down)
    float currPitch = 0;      // smoothed riding pitch
    float refPitch = 0;       // the pitch last set while riding
    float lastSpeed = 0;      // speed sample, mph
    float timer2 = 0;         // clock of the speed sample
    bool isSlowDown = false;  // the speed dropped since the sample
    float timer = 0;          // air time counted for the rev scream, spent again after landing
    bool setUped = false;     // the riding clip is active
    bool reved = false;       // the rev burst has played for this take-off

    // Run-time state read by the tracker, AI, camera, animator and HUD.
    float currentSpeed = 0;
    float currentTorque = 0;
    float currentBrakeTorque = 0;
    bool isAI = false;
    bool isStarted = false;
    float defaultRotationY = 0;
    Ref<Rigidbody> rb;
    float angleVertical = 0;  // lean request; positive tips the nose down
    float ler = 0;            // route-bend factor, 0..1
    bool isFalling = false;
    bool IsManual = false;  // the AI steers a human rider's bike
    bool IsFinish = false;
    bool IsBroken = false;      // crashed, waiting for the restart
    Ref<MotocrossRagdoll> rag;  // the ragdoll of the current crash
    Vector3 impulse{0};         // force of the last body collision, N

    float Torque() const { return torque; }
    float Brake() const { return brake; }
    float Angle() const { return angle; }
    float SteerRequest() const { return angleDef; }
    float DistanceGround() const { return distanceToGround; }
    bool IsOnGround() const { return isOnGround; }
    bool IsFalling() const { return isFalling; }
    bool IsFlying() const { return isFlying; }
    bool IsFrontWheelOnGround() const { return isFrontWhheelOnGround; }
    float MaxSpeed() const { return maxSpeed; }
    void SetMaxSpeed(float v) { maxSpeed = v; }
    float MaxTorque() const { return maxTorque; }
    void SetMaxTorque(float v) { maxTorque = v; }
    float Acceleration() const { return forceAcel; }
    void SetAcceleration(float v) { forceAcel = v; }
    void UseForce(bool used) { forceUsed = used; }
    float StartTorque() const { return startTorque; }
    float StartMaxSpeed() const { return startMaxSpeed; }
    int ControllerIndex() const { return controllerIndex; }
    bool SetupForFalling() const { return setupForFalling; }
    float CounterCrash() const { return counterCrash; }
    /// Seconds from a crash to the restart: 1 for the player, 3 for a computer rider.
    float RestartDelay() const;

    /// Requests from the AI driver; the last (root brake) is ignored.
    void Move(float _steer, float _accel, float _handBrake, float _rootBrake);
    /// Arms the start: the bike pulls away after its own delay of up to 0.4 s.
    void StartRace();
    void CheckController();
    /// Holds the current heading again shortly after the bike was put back on the route.
    void ResetRotation();
    /// false: the rider sits on the bike; true: the rider crashes.
    void SetupBody(bool isBroken);
    void SetupSound();
    /// A new engine volume ("VolumeEngine") heard at once: the engine keeps its place in its
    /// own easing, scaled to the new volume, so one turned to nothing falls silent.
    void SetEngineVolume(float volume);
    /// The engine-sound frame step (run by Update while riding; the benchmark runs it alone).
    void EngineSound();
    void SetRotation();
    void EnableCollider();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    static constexpr auto methods() {
        return std::tuple{method("StartRace", &MotocrossController::StartRace),
                          method("SetupBody", &MotocrossController::SetupBody),
                          method("SetupSound", &MotocrossController::SetupSound),
                          method("ResetRotation", &MotocrossController::ResetRotation),
                          method("CheckController", &MotocrossController::CheckController)};
    }

    static constexpr auto fields() {
        using T = MotocrossController;
        return std::tuple_cat(
            std::tuple{field("riderContainer", &T::riderContainer), field("bikeContainer", &T::bikeContainer),
                       field("currentRagdoll", &T::currentRagdoll),
                       field("ragdollTemplate", &T::ragdollTemplate), field("steer", &T::steer),
                       field("halfCollider", &T::halfCollider), field("fullCollider", &T::fullCollider),
                       field("gearDatas", &T::gearDatas), field("wheelDatas", &T::wheelDatas),
                       field("smoke", &T::smoke), field("backupRider", &T::backupRider),
                       field("wheelSkid", &T::wheelSkid)},
            std::tuple{field("engineSource", &T::engineSource), field("revSource", &T::revSource),
                       field("hitAndFallingSource", &T::hitAndFallingSource),
                       field("engineIdleSound", &T::engineIdleSound),
                       field("engineRideSound", &T::engineRideSound),
                       field("engineMaxSound", &T::engineMaxSound), field("hitSound", &T::hitSound),
                       field("fallingSound", &T::fallingSound)},
            std::tuple{field("maxSpeed", &T::maxSpeed), field("maxTorque", &T::maxTorque),
                       field("minTorque", &T::minTorque),
                       field("minSpeedToStabilize", &T::minSpeedToStabilize),
                       field("brakeTorque", &T::brakeTorque), field("maxSteerAngle", &T::maxSteerAngle),
                       field("frontWheelAngle", &T::frontWheelAngle), field("maxAngle", &T::maxAngle),
                       field("timeToTurn", &T::timeToTurn), field("rotationSpeed", &T::rotationSpeed),
                       field("wheelCollideForce", &T::wheelCollideForce),
                       field("brokenForce", &T::brokenForce), field("forceAcel", &T::forceAcel),
                       field("startAcel", &T::startAcel), field("additionalTorque", &T::additionalTorque),
                       field("additionalSpeed", &T::additionalSpeed)},
            std::tuple{field("maxTurnAngle", &T::maxTurnAngle),
                       field("maxSpeedTurnAngle", &T::maxSpeedTurnAngle),
                       field("rotationTimeOnGround", &T::rotationTimeOnGround),
                       field("rotationTimeOnAir", &T::rotationTimeOnAir),
                       field("maxRotationOnAir", &T::maxRotationOnAir),
                       field("maxZRotationOnAir", &T::maxZRotationOnAir),
                       field("maxAngularYNormal", &T::maxAngularYNormal),
                       field("maxAngularYBreak", &T::maxAngularYBreak),
                       field("dragMid", &T::dragMid),
                       field("groundDrag", &T::groundDrag),
                       field("stabilizedDrag", &T::stabilizedDrag),
                       field("breakForce", &T::breakForce),
                       field("timeToBreak", &T::timeToBreak),
                       field("maxStabilizedAngularDrag", &T::maxStabilizedAngularDrag),
                       field("minStabilizedAngularDrag", &T::minStabilizedAngularDrag),
                       field("angularDragOnAir", &T::angularDragOnAir),
                       field("restoreDragTime", &T::restoreDragTime),
                       field("m_SteerHelper", &T::m_SteerHelper),
                       field("maxGear", &T::maxGear),
                       field("refreshTime", &T::refreshTime)},
            std::tuple{field("isAI", &T::isAI), field("isStarted", &T::isStarted),
                       field("defaultRotationY", &T::defaultRotationY), field("IsManual", &T::IsManual),
                       field("IsFinish", &T::IsFinish), field("forceUsed", &T::forceUsed)});
    }

private:
    // Frame step.
    void CountDownToStart();
    void ReadInput();
    void ReadHumanInput();
    void KeepInRouteCorridor();
    void ProbeGround();
    void DriveWheels();
    void DriveWheel(WheelData& w);
    void PlaceVisualWheel(WheelData& w);
    void CheckGround();
    // Physics step: the handling aids.
    void DownForce();
    void ReleaseBodyForFall();
    void StabilizeHeading(float dt);
    void ManageDrag(float dt);
    void ManageYawRate(float dt);
    void SteerHelper();
    void TranctactionControl();
    void CapSpeed();
    void LimitTurnSpeed(float dt);
    WheelCollider* RearCollider() const;
    WheelCollider* FrontCollider() const;
    float TrackerRealDot() const;
    bool TrackerIsOut() const;
    // Crash, ragdoll, backup rider and restart.
    void CreateBackupRider();
    void SpawnRagdoll();
    void FollowWithCamera();
    void CrashCountdown(float dt);
    void Restart();
    void HandRaceStateTo(MotocrossController& next);
    bool IsPlayer() const;
    void RidingSound(AudioSource& engine, float dt);
    void IdleOrFlyingSound(AudioSource& engine, float dt);
    void RevOnTakeOff();
    void PlayFallSound();
    static bool IsFreeRide();
    static float BoostRequest();

    float torque = 0;  // throttle request: -1..1 from the AI, 0..1 from the player
    float brake = 0;
    float angleDef = 0;  // steer request
    float angle = 0;     // steer applied, angleDef rate-limited
    float finalAngleDef = 0;
    float finalTorque = 0;
    float distanceToGround = 0;
    bool isOnGround = false;
    bool isFrontWhheelOnGround = false;
    bool isFlying = false;
    bool isRided = false;
    bool rotationSetup = false;
    bool isReady = false;
    float timerReady = 0;
    float timeStart = 0;
    float startTorque = 0;
    float startMaxSpeed = 0;
    int controllerIndex = 3;
    Vector3 lastForce{0};
    bool setupForFalling = false;
    float counterCrash = 0;
    // Handling state.
    float m_OldRotation = 0;
    float timer3 = 0;
    bool forceUsed = false;
    float angularDrag = 0;
    Vector3 localVelocity{0};

    Ref<MotocrossAIController> aiController;
    Ref<MotocrossWaypointTracker> tracker;
    Ref<MotocrossUserInfo> userInfo;
};
