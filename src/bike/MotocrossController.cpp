/*
 * Drives a motocross bike from throttle, brake and steer requests, and replaces it with a fresh
 * copy after a crash. Requests arrive through Move or the input axes. Update smooths them, probes
 * the ground, sets wheel torque and steering, and updates the engine sound; FixedUpdate then bends
 * the body's rotation, drag and velocity towards arcade handling. Both steps share the request,
 * ground and speed fields, so some values are one step old when read. A hard hit leads to
 * SetupBody(true), which throws a ragdoll, and Restart later activates the inactive copy made in
 * Start and destroys this bike.
 */
#include "bike/MotocrossController.h"

#include <algorithm>

#include "bike/BikeMath.h"
#include "bike/MotocrossRagdoll.h"
#include "bike/WheelSkid.h"
#include "cameras/CameraController.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/spline/BezierSpline.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "rider/MotocrossAnimator.h"
#include "routing/MotocrossAIController.h"
#include "routing/MotocrossWaypoint.h"
#include "routing/MotocrossWaypointTracker.h"
#include "state/GameLayers.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<MotocrossController>("MotocrossController");

constexpr float kMaxStartDelay = 0.4f;
constexpr float kRotationSetupDelay = 0.3f;
constexpr float kColliderDelay = 0.5f;
// A ray that finds nothing within this length leaves distanceToGround at its last value.
constexpr float kGroundProbeLength = 50;
// Height of the rear wheel's centre above the ground, not of the tyre, so the wheel's radius
// counts towards it.
constexpr float kFlyingHeight = 1;
constexpr float kBoostThreshold = 0.01f;
constexpr float kSchemeZeroMinThrottle = 0.3f;
// Euler angles of the handlebar in degrees. Only z turns with the steering: full steer at a
// maxSteerAngle of 30 gives 120, the opposite lock 60.
const Vector3 kHandlebarRest{-125, 0, 90};
constexpr float kPlayerRestartDelay = 1;
constexpr float kComputerRestartDelay = 3;
// Sound set-up.
constexpr float kEngineSpatialBlend = 0.93f;
constexpr float kEngineMinDistance = 7;
constexpr float kEngineMaxDistance = 130;
constexpr float kHitMaxDistance = 40;
constexpr float kIdlePitch = 0.8f;
constexpr float kLandingVolume = 0.4f;  // share of the engine volume just after a high jump
constexpr float kScreamPitchRise = 0.5f;
}  // namespace

// ---- creation, enabling, first run ----

void MotocrossController::Awake() { aiController = GetComponent<MotocrossAIController>(); }

// The body is found in Start, so an enable before that has no speed to restore. Later ones give
// back the velocity OnDisable saved.
void MotocrossController::OnEnable() {
    controllerIndex = StaticData::Controller();
    if (rb) rb->SetVelocity(lastForce);
    CheckController();
}

void MotocrossController::OnDisable() {
    if (rb) lastForce = rb->velocity();
}

// Decides whether the AI component runs. In free ride only computer bikes use it, and IsManual is
// left as it was. In a race it also runs on a human's bike under schemes 0 and 1, where it
// supplies the steering, and once IsFinish is set. Call it again after changing any of these
// inputs.
void MotocrossController::CheckController() {
    MotocrossAIController* ai = aiController.get();
    bool aiEnabled;
    if (IsFreeRide()) {
        aiEnabled = isAI;
    } else if (isAI) {
        IsManual = false;
        aiEnabled = true;
    } else {
        IsManual = controllerIndex < 2;
        aiEnabled = IsManual || IsFinish;
    }
    if (ai) ai->SetEnabled(aiEnabled);
}

void MotocrossController::Start() {
    rb = GetComponent<Rigidbody>();
    tracker = GetComponent<MotocrossWaypointTracker>();
    userInfo = GetComponent<MotocrossUserInfo>();
    if (!rb) Log("MotocrossController on " + gameObject()->name + ": no rigid body");
    if (wheelDatas.size() < 2 || !FrontCollider() || !RearCollider())
        Log("MotocrossController on " + gameObject()->name + ": needs a front and a rear wheel collider");
    // The unboosted limits must be kept before the first input is read: the boost is added to them
    // afresh each frame, and a restarted bike gets them back.
    startTorque = maxTorque;
    startMaxSpeed = maxSpeed;
    ResetRotation();
    SetupBody(false);
    SetupSound();
    CreateBackupRider();
    // ResetRotation has already switched this collider off, but SetupBody(false) switched it on
    // again. It has to go off once more to stay out until the delayed EnableCollider.
    if (halfCollider) halfCollider->SetActive(false);
    Invoke([this] { EnableCollider(); }, kColliderDelay, "EnableCollider");
}

// Until SetRotation runs 0.3 s later, StabilizeHeading only records the current yaw and turns
// nothing, so a bike just put down is not pulled back to its former heading. The half collider
// returns after 0.5 s.
void MotocrossController::ResetRotation() {
    Invoke([this] { SetRotation(); }, kRotationSetupDelay, "SetRotation");
    rotationSetup = false;
    if (halfCollider) halfCollider->SetActive(false);
    Invoke([this] { EnableCollider(); }, kColliderDelay, "EnableCollider");
}

void MotocrossController::SetRotation() {
    defaultRotationY = transform()->eulerAngles().y;
    rotationSetup = true;
}

void MotocrossController::EnableCollider() {
    if (halfCollider) halfCollider->SetActive(true);
}

// Only stores the requests; nothing moves until the next steps read them. On a human's bike
// ReadHumanInput may overwrite or clamp them first.
void MotocrossController::Move(float _steer, float _accel, float _handBrake, float /*_rootBrake*/) {
    angleDef = _steer;
    torque = _accel;
    brake = _handBrake;
}

// Update counts timerReady up to a random delay, so bikes armed in the same frame can still leave
// at different moments. Calling it on a running bike stops its frame step until the delay is over.
void MotocrossController::StartRace() {
    isStarted = false;
    isReady = true;
    timerReady = 0;
    timeStart = Random::Range(0.0f, kMaxStartDelay);
}

// ---- crash, ragdoll and restart ----

void MotocrossController::SetupBody(bool isBroken) {
    // Must be worked out before isFalling is updated below. Both wheels and the body can report a
    // crash while one is under way, and only the first report may move the backup, spawn the
    // ragdoll and play the fall.
    const bool newCrash = isBroken && !isFalling;
    if (newCrash) {
        if (GameObject* backup = backupRider.get())
            backup->transform()->SetPositionAndRotation(transform()->position(),
                                                        Quat::Euler(0, transform()->eulerAngles().y, 0));
        IsBroken = true;
        if (auto* animator = GetComponent<MotocrossAnimator>()) animator->Crash();
    }
    if (halfCollider) halfCollider->SetActive(!isBroken);
    if (fullCollider) fullCollider->SetActive(isBroken);
    if (IsPlayer()) FollowWithCamera();
    isFalling = isBroken;
    if (isBroken) {
        // A second crash call during the fall must not spawn a second rider.
        if (newCrash) SpawnRagdoll();
        if (riderContainer) riderContainer->SetParent(transform()->root());
        // Once per crash: a second call during the fall must not start the fall sound again.
        if (newCrash) PlayFallSound();
    } else if (riderContainer && bikeContainer) {
        riderContainer->SetParent(bikeContainer.get());
    }
}

// Rider 0 is the player. A bike without user info counts as the player's when it is not a computer
// rider.
bool MotocrossController::IsPlayer() const { return userInfo ? userInfo->riderId == 0 : !isAI; }

float MotocrossController::RestartDelay() const {
    return IsPlayer() ? kPlayerRestartDelay : kComputerRestartDelay;
}

// The hit sound starts before the crash test because PlayFallSound uses the same source: on a
// crash the falling clip must come last and replace it.
void MotocrossController::OnCollisionEnter(const Collision& collision) {
    if (isFalling) return;
    if (AudioSource* hit = hitAndFallingSource.get()) {
        hit->SetClip(hitSound);
        hit->Play();
    }
    const float dt = Time::fixedDeltaTime();
    // Impulse over the step length gives the mean force: 1 N s in a 0.02 s step is 50 N, above the
    // default limit of 30, so the rider crashes. A zero step length counts as no force.
    impulse = dt > 0 ? collision.impulse / dt : Vec3::zero;
    if (Vec3::Magnitude(impulse) > brokenForce) SetupBody(true);
}

// The copy is taken while the bike is still whole and stays inactive until Restart. A backup that
// is already set is kept. On a new crash SetupBody moves the copy to the crash point, upright and
// facing the same way, because only the yaw is carried over.
void MotocrossController::CreateBackupRider() {
    if (backupRider) return;
    Engine* world = Engine::Current();
    if (!world) return;
    GameObject* copy = world->InstantiateInactive(gameObject(), transform()->parent());
    copy->transform()->SetPositionAndRotation(transform()->position(),
                                              Quat::Euler(0, transform()->eulerAngles().y, 0));
    copy->name = gameObject()->name;
    backupRider = copy;
}

// Does nothing beyond stopping the animator when the template or the posed bones are missing. The
// doll takes the pose before it gets its speed, so the bones set off from where the rider sat.
void MotocrossController::SpawnRagdoll() {
    if (auto* animator = GetComponent<MotocrossAnimator>()) animator->SetEnabled(false);
    MotocrossRagdoll* pose = currentRagdoll.get();
    if (!ragdollTemplate || !pose) return;
    // The thrown rider passes through bikes, his own included, and lands on the world.
    Physics::IgnoreLayerCollision(Layers::Ragdoll, Layers::Bike);
    // A bike that is its own root gives the doll no parent; otherwise the doll would become a
    // child of the bike it was thrown from.
    GameObject* doll =
        Instantiate(ragdollTemplate.get(), pose->transform()->position(), pose->transform()->rotation(),
                    transform()->root() == transform() ? nullptr : transform()->root());
    rag = doll->GetComponent<MotocrossRagdoll>();
    if (!rag) return;
    rag->CopyPose(*pose);
    if (IsPlayer() && rag->spine) CameraController::SetTarget(rag->spine.get(), this);
    // The rider leaves the bike with its speed, so he flies on instead of dropping where it stopped.
    const Vector3 carried = rb ? rb->velocity() : Vec3::zero;
    for (auto& bone : rag->bones)
        if (bone)
            if (auto* body = bone->GetComponent<Rigidbody>()) body->SetVelocity(carried);
    rag->SetMaterial(pose->renderers);
    if (riderContainer) Destroy(riderContainer->gameObject());
}

void MotocrossController::FollowWithCamera() {
    if (userInfo && userInfo->riderId == 0) CameraController::SetTarget(transform(), this);
}

void MotocrossController::CrashCountdown(float dt) {
    counterCrash += dt;
    if (counterCrash >= RestartDelay()) Restart();
}

// The order matters: race state goes to the copy while it is still inactive, the HUD and race
// manager are pointed at the new rider, and only then is the copy activated and this bike
// destroyed. With no backup the wreck stays where it is, and clearing IsBroken first keeps the
// countdown from calling this again.
void MotocrossController::Restart() {
    IsBroken = false;
    GameObject* backup = backupRider.get();
    if (!backup) return;
    auto* next = backup->GetComponent<MotocrossController>();
    if (next) HandRaceStateTo(*next);
    MotocrossUserInfo* nextInfo = backup->GetComponent<MotocrossUserInfo>();
    if (tracker && tracker->isRacing && nextInfo) {
        if (auto* hud = MotocrossUIRaceManager::instance.get()) hud->ChangeRider(nextInfo);
        if (auto* race = MotocrossRaceManager::instance.get()) race->ChangeRider(nextInfo);
    }
    backup->SetActive(true);
    if (rag) Destroy(rag->gameObject());
    Destroy(gameObject());
}

void MotocrossController::HandRaceStateTo(MotocrossController& next) {
    GameObject* backup = next.gameObject();
    auto* nextTracker = backup->GetComponent<MotocrossWaypointTracker>();
    if (tracker && nextTracker) {
        nextTracker->TakeRaceStateFrom(*tracker);
        tracker->Respawn(backup->transform());
    }
    if (auto* animator = backup->GetComponent<MotocrossAnimator>()) animator->started = true;
    // The copy was made before the race began, so without this it would wait on the grid for a
    // StartRace call.
    next.isStarted = true;
    // The unboosted values are handed over, as the copy's own Start records whatever it finds as
    // its base. A crash under full boost would otherwise turn 130 mph into the new base instead of
    // 100.
    next.maxTorque = startTorque;
    next.maxSpeed = startMaxSpeed;
    next.IsFinish = IsFinish;
    next.forceUsed = true;
    auto* route = GetComponent<MotocrossWaypoint>();
    if (auto* nextRoute = backup->GetComponent<MotocrossWaypoint>(); route && nextRoute)
        nextRoute->Setup(route->startWaypoint.get(), route->circuitWaypoint.get(),
                         route->finalWaypoint.get());
    auto* nextInfo = backup->GetComponent<MotocrossUserInfo>();
    if (userInfo && nextInfo) nextInfo->TakeRaceStateFrom(*userInfo);
}

void MotocrossController::SetupSound() {
    AudioSource* engine = engineSource.get();
    AudioSource* rev = revSource.get();
    AudioSource* hit = hitAndFallingSource.get();
    if (engine) {
        engine->SetClip(engineIdleSound);
        engine->loop = true;
        engine->spatialBlend = kEngineSpatialBlend;
        engine->Play();
        engine->minDistance = kEngineMinDistance;
        engine->maxDistance = kEngineMaxDistance;
    }
    // Read before the sources below are set, since each of them takes its volume from it.
    maxVol = StaticData::VolumeEngine();
    // The engine starts at the chosen volume: one turned down to nothing is silent on the grid
    // too, before the frame step first eases its volume.
    if (engine) engine->volume = maxVol;
    if (rev) {
        rev->spatialBlend = kEngineSpatialBlend;
        rev->minDistance = kEngineMinDistance;
        rev->maxDistance = kEngineMaxDistance;
        rev->volume = maxVol;
    }
    if (hit) {
        hit->spatialBlend = 1;
        hit->SetClip(hitSound);
        hit->playOnAwake = false;
        hit->loop = false;
        hit->Stop();
        hit->volume = maxVol;
        hit->maxDistance = kHitMaxDistance;
    }
    if (gearDatas.size() < 2)
        Log("MotocrossController on " + gameObject()->name + ": needs at least two gearDatas rows for its sound");
    // Uses the speed cap at this moment; a later change of maxSpeed, such as a boost, leaves the
    // gear length alone.
    gearLength = BikeMath::GearLength(maxSpeed, int(gearDatas.size()));
}

// With maxVol at 0.8 and the engine eased to 0.4, a new volume of 0.5 gives 0.4 * 0.5 / 0.8 =
// 0.25, still half of full. An old volume of 0 has no ratio to keep, so the new one is taken
// directly. maxVol may change only after this scaling.
void MotocrossController::SetEngineVolume(float volume) {
    if (AudioSource* engine = engineSource.get())
        engine->volume = maxVol > 0 ? engine->volume * volume / maxVol : volume;
    maxVol = volume;
    if (AudioSource* rev = revSource.get()) rev->volume = maxVol;
    if (AudioSource* hit = hitAndFallingSource.get()) hit->volume = maxVol;
}

void MotocrossController::PlayFallSound() {
    if (AudioSource* hit = hitAndFallingSource.get()) {
        hit->SetClip(fallingSound);
        hit->pitch = 1;
        hit->Play();
    }
    if (AudioSource* engine = engineSource.get()) engine->Stop();
}

// Picks the riding sound only under throttle and with the bike not flying; coasting, braking and
// jumps go to the other branch. The rev burst is tested either way.
void MotocrossController::EngineSound() {
    AudioSource* engine = engineSource.get();
    if (!engine || gearDatas.empty()) return;
    float dt = Time::deltaTime();
    if (torque > 0 && !isFlying)
        RidingSound(*engine, dt);
    else
        IdleOrFlyingSound(*engine, dt);
    RevOnTakeOff();
}

// Needs at least one gear row, which EngineSound checks. It compares the speed with a sample
// renewed every refreshTime, as differences between single frames would be too small and jumpy to
// tell slowing down.
void MotocrossController::RidingSound(AudioSource& engine, float dt) {
    isSlowDown = lastSpeed > currentSpeed;
    timer2 += dt;
    if (timer2 > refreshTime) {
        timer2 = 0;
        lastSpeed = currentSpeed;
    }
    // While slowing down the gear is held, so the pitch falls instead of jumping a gear down.
    currentGear = BikeMath::GearForSpeed(currentSpeed, gearLength, maxGear);
    if (!isSlowDown) lastGear = currentGear;
    // The clamp keeps the row valid when maxGear exceeds the table: gear 5 with three rows uses
    // row 2.
    const GearData& gear = gearDatas[size_t(std::clamp(lastGear, 0, int(gearDatas.size()) - 1))];
    float target = BikeMath::GearPitch(currentSpeed, gear.maxSpeed, gear.maxValue);
    currPitch = Mathf::Lerp(currPitch, target, 6 * dt);
    engine.pitch = currPitch;
    refPitch = engine.pitch;
    // Starts the loop once on entering the riding state; IdleOrFlyingSound clears the flag when it
    // goes back to idle.
    if (!setUped) {
        engine.SetClip(engineRideSound);
        engine.Play();
        setUped = true;
    }
    engine.SetClip(currentSpeed > minSpeedToStabilize ? engineMaxSound : engineRideSound);
    // A pitch of 1.5 plays at the full chosen volume, a pitch of 0.75 at half of it.
    float volume = currPitch / 1.5f * maxVol;
    if (timer > 0) {
        // Just down from a high jump: the engine comes back from a share of its own volume, so
        // an engine turned down to nothing stays silent.
        timer -= dt;
        engine.volume = Mathf::Lerp(kLandingVolume * maxVol, volume, timer * dt);
        timer = std::max(timer, 0.0f);
    } else {
        engine.volume = Mathf::Lerp(engine.volume, volume, 10 * dt);
    }
}

// During a jump scream the pitch climbs above the last riding pitch and the air time collects in
// timer, which RidingSound spends after landing. At a rate of 50 a 0.02 s frame reaches the target
// at once, while the idle rate of 2 covers only 4% of the gap.
void MotocrossController::IdleOrFlyingSound(AudioSource& engine, float dt) {
    float rate, target;
    if (BikeMath::IsJumpScream(isFrontWhheelOnGround, timer, distanceToGround, currentSpeed)) {
        timer += dt;
        rate = 50;
        target = refPitch + kScreamPitchRise;
    } else {
        rate = 2;
        target = kIdlePitch;
        if (setUped) {
            engine.SetClip(engineIdleSound);
            engine.Play();
            setUped = false;
        }
    }
    engine.pitch = Mathf::Lerp(engine.pitch, target, rate * dt);
    engine.volume = Mathf::Lerp(engine.volume, maxVol, rate * dt);
}

// The flag lets the burst play once per take-off, and it is armed again as soon as the take-off
// condition ends.
void MotocrossController::RevOnTakeOff() {
    if (!BikeMath::IsTakeOff(distanceToGround, currentSpeed)) {
        reved = false;
        return;
    }
    if (reved) return;
    reved = true;
    if (AudioSource* rev = revSource.get()) rev->Play();
}

bool MotocrossController::IsFreeRide() {
    // Read without creating the game state: a scene without it is no free ride.
    StaticData* data = StaticData::instance.get();
    return data && data->isFreeRide;
}

float MotocrossController::BoostRequest() { return StaticData::dValue; }

// ---- frame step ----

void MotocrossController::Update() {
    // A bike on the grid or waiting for its restart skips the rest, so input, wheels and engine
    // sound stay untouched. One that is falling but no longer broken goes on with all requests at
    // zero.
    if (!isStarted) {
        CountDownToStart();
        return;
    }
    if (IsBroken) {
        CrashCountdown(Time::deltaTime());
        return;
    }
    float dt = Time::deltaTime();
    if (isFalling) {
        angleDef = brake = angle = angleVertical = torque = 0;
    } else {
        ReadInput();
        KeepInRouteCorridor();
        // Steering has no effect until the first throttle. With timeToTurn at 10 and a 0.02 s
        // frame, angle moves by at most 0.2, so full steer takes five frames.
        if (isRided) angle = Mathf::MoveTowards(angle, angleDef, timeToTurn * dt);
    }
    ProbeGround();
    float handlebar = BikeMath::HandlebarTarget(angle, isOnGround, distanceToGround);
    // This second rate limit is for the handlebar, the fork and the wheel's steer angle; the
    // handling aids in the physics step read angle instead.
    finalAngleDef = Mathf::MoveTowards(finalAngleDef, handlebar, timeToTurn * dt);
    // On the ground the held heading follows the bike. In the air it stays at the take-off value,
    // to which StabilizeHeading pulls the bike back.
    if (rotationSetup && isOnGround) defaultRotationY = transform()->eulerAngles().y;
    DriveWheels();
    if (steer)
        steer->SetLocalEulerAngles(
            {kHandlebarRest.x, kHandlebarRest.y, finalAngleDef * maxSteerAngle + kHandlebarRest.z});
    // Take-off and landing use different tests: flight begins above the height limit but ends only
    // when both wheels touch. A bike touching down on one wheel therefore still counts as flying.
    if (isFlying)
        isFlying = !isOnGround;
    else
        isFlying = distanceToGround > kFlyingHeight;
    CheckGround();
    // Tested again here because CheckGround may have crashed the rider a moment ago, and the
    // engine sound must not restart a source that PlayFallSound has just stopped.
    if (!isFalling) EngineSound();
}

void MotocrossController::CountDownToStart() {
    if (!isReady) return;
    timerReady += Time::deltaTime();
    if (timerReady > timeStart) isStarted = true;
}

// A computer rider's requests are already in place from Move, so only its boost smoke is turned
// off. The first positive throttle sets isRided for good.
void MotocrossController::ReadInput() {
    if (!isAI)
        ReadHumanInput();
    else if (smoke)
        smoke->SetActive(false);
    if (torque > 0) isRided = true;
}

// Without IsManual every request comes from the axes. Scheme 0 keeps the steering and brake from
// Move and raises a throttle of, say, 0.1 to 0.3, so it never rolls to a halt for lack of
// throttle. Scheme 1 leaves only the steering to Move.
void MotocrossController::ReadHumanInput() {
    float horizontal = Input::GetAxis("Horizontal");
    if (!IsManual) {
        angleDef = horizontal;
        angleVertical = Input::GetAxis("Vertical");
        torque = Input::GetAxis("Torque");
        brake = Input::GetAxis("Brake");
        return;
    }
    if (controllerIndex == 0) {
        torque = Mathf::Clamp(torque, kSchemeZeroMinThrottle, 1.0f);
        float boost = BoostRequest() > kBoostThreshold ? Input::GetAxis("Boost") : 0.0f;
        if (smoke) smoke->SetActive(boost > 0);
        if (boost > 0) torque = 1;
        // Computed from the start values rather than added to the current ones, so the boost
        // cannot pile up and is gone once the axis returns to 0. At full boost the defaults give
        // 130 mph and 5700 N m.
        maxSpeed = startMaxSpeed + boost * additionalSpeed;
        maxTorque = startTorque + boost * additionalTorque;
    } else if (controllerIndex == 1) {
        torque = Input::GetAxis("Torque");
        brake = Input::GetAxis("Brake");
    }
}

void MotocrossController::KeepInRouteCorridor() {
    if (tracker && tracker->isRacing) angleDef = BikeMath::RouteCorridor(angleDef, tracker->steer);
}

void MotocrossController::ProbeGround() {
    WheelCollider* rear = RearCollider();
    if (!rear) return;
    RaycastHit hit;
    Vector3 from = rear->transform()->position();
    if (Physics::Raycast(from, Vec3::down, hit, kGroundProbeLength, Physics::AllLayers))
        distanceToGround = Vec3::Distance(from, hit.point);
}

// The torque and the route bend must be fresh before DriveWheel uses them. ler is also read later
// by SteerHelper.
void MotocrossController::DriveWheels() {
    for (WheelData& w : wheelDatas) {
        finalTorque = BikeMath::TorqueCurve(currentSpeed, minTorque, maxTorque, minSpeedToStabilize);
        ler = BikeMath::RouteBend(TrackerRealDot());
        DriveWheel(w);
        PlaceVisualWheel(w);
    }
}

void MotocrossController::DriveWheel(WheelData& w) {
    WheelCollider* c = w.collider.get();
    if (!c) return;
    // At full steer the wheel aims for 4 degrees on a straight route (ler 0) and for 34 on the
    // sharpest bend (ler 1, maxAngle 30).
    if (w.isSteer)
        c->steerAngle =
            Mathf::Lerp(c->steerAngle, finalAngleDef * (ler * maxAngle + 4), rotationTimeOnGround);
    if (w.isDrive) {
        c->motorTorque = BikeMath::DriveTorque(torque, finalTorque, isAI, brake);
        // The AI's brake request is 0 or negative; a wheel brake only ever holds.
        c->brakeTorque = isFrontWhheelOnGround ? Mathf::Max(0.0f, brake * brakeTorque) : 0.0f;
        currentTorque = c->motorTorque;
        currentBrakeTorque = c->brakeTorque;
    }
}

void MotocrossController::PlaceVisualWheel(WheelData& w) {
    WheelCollider* c = w.collider.get();
    if (Transform* wheel = w.wheel.get(); wheel && c) {
        Vector3 position;
        Quaternion rotation;
        c->GetWorldPose(position, rotation);
        // The wheel stays in the bike's plane; one write each for place and spin.
        Transform* parent = wheel->parent();
        Vector3 local = parent ? parent->InverseTransformPoint(position) : position;
        // Dropping the sideways part keeps suspension and steering from moving the wheel out of
        // the frame.
        local.x = 0;
        wheel->SetLocalPosition(local);
        // At 60.4 mph and a rotationSpeed of 1 the wheel turns 60 degrees each frame. The turn is
        // multiplied on the right, so it goes round the wheel's own axle.
        float spin = rotationSpeed * Mathf::Round(currentSpeed);
        wheel->SetLocalRotation(wheel->localRotation() * Quat::AngleAxis(spin, Vec3::right));
    }
    if (Transform* fork = w.wheelSteer.get(); fork && w.isSteer) {
        float yaw =
            Mathf::Lerp(fork->localEulerAngles().y, finalAngleDef * maxSteerAngle, rotationTimeOnGround);
        fork->SetLocalEulerAngles({0, yaw, -frontWheelAngle * finalAngleDef});
    }
}

// Refreshes the contact flags at the end of the frame step, so the earlier parts of Update work
// with those of the previous frame. Both wheels may report a crash in one pass; SetupBody acts on
// the first as new.
void MotocrossController::CheckGround() {
    int grounded = 0;
    for (const WheelData& w : wheelDatas) {
        WheelCollider* c = w.collider.get();
        if (!c) continue;
        if (c->isGrounded()) ++grounded;
        WheelHit hit;
        if (c->GetGroundHit(hit) && BikeMath::IsWheelCrash(hit.force, wheelCollideForce)) {
            Log("Crash Wheel of " + gameObject()->name + " with Force " + fmt::format("{}", hit.force));
            SetupBody(true);
        }
    }
    WheelCollider* front = FrontCollider();
    isFrontWhheelOnGround = front && front->isGrounded();
    isOnGround = grounded == 2;
}

WheelCollider* MotocrossController::FrontCollider() const {
    return wheelDatas.size() > 0 ? wheelDatas[0].collider.get() : nullptr;
}

WheelCollider* MotocrossController::RearCollider() const {
    return wheelDatas.size() > 1 ? wheelDatas[1].collider.get() : nullptr;
}

// A bike without a tracker gets a fixed 0.5, so its steering still works off the route.
float MotocrossController::TrackerRealDot() const { return tracker ? tracker->realDot : 0.5f; }

bool MotocrossController::TrackerIsOut() const { return tracker && tracker->isOut; }

// ---- physics step ----

void MotocrossController::FixedUpdate() {
    if (!rb) return;
    float dt = Time::fixedDeltaTime();
    // Requests may arrive while the bike waits on the grid; clearing them here keeps the aids
    // below from acting on them.
    if (!isStarted) brake = torque = 0;
    DownForce();
    // After the step that releases the body, only DownForce still runs, and the crash countdown is
    // left to Update.
    if (setupForFalling) return;
    if (isFalling) {
        ReleaseBodyForFall();
    } else {
        StabilizeHeading(dt);
        ManageDrag(dt);
        ManageYawRate(dt);
        SteerHelper();
        TranctactionControl();
    }
    CapSpeed();
    if (IsBroken)
        CrashCountdown(dt);
    else if (!isFlying)
        LimitTurnSpeed(dt);
}

// A force equal to the mass is an acceleration of 1 m/s² along the bike's own down direction,
// which on a leaning bike is not straight down.
void MotocrossController::DownForce() { rb->AddForce(-transform()->up() * rb->mass, ForceMode::Force); }

// Lets the body tumble freely. Runs once per bike, as the flag it sets ends every later physics
// step early.
void MotocrossController::ReleaseBodyForFall() {
    rb->angularDrag = 0;
    rb->constraints = RigidbodyConstraints::None;
    setupForFalling = true;
}

// Turns the body a small part of the way to its target each step, 4% at a rate of 2 and a 0.02 s
// step. The ground target keeps the pitch and sets yaw and lean; the air target also takes the
// rider's lean request.
void MotocrossController::StabilizeHeading(float dt) {
    Transform* self = transform();
    if (!rotationSetup) {
        defaultRotationY = self->eulerAngles().y;
        return;
    }
    Quaternion target;
    float rate;
    if (!isFlying || isOnGround) {
        float roll = BikeMath::GroundLean(currentSpeed, angle, maxSpeedTurnAngle, maxTurnAngle);
        target = Quat::Euler(self->localEulerAngles().x, defaultRotationY, roll);
        rate = rotationTimeOnGround;
    } else {
        target = Quat::Euler(BikeMath::AirTarget(distanceToGround, angleVertical, angle, defaultRotationY,
                                                 maxRotationOnAir, maxZRotationOnAir));
        rate = rotationTimeOnAir;
    }
    // Turned about the centre of mass: turning about the pivot at the wheels' feet walked a braked
    // bike along the ground, one small rotation per step.
    Quaternion turned = Quat::Lerp(rb->rotation(), target, rate * dt);
    Vector3 centre = rb->worldCenterOfMass();
    Vector3 localCentre = Quat::Inverse(rb->rotation()) * (centre - rb->position());
    rb->SetRotation(turned);
    // The new position is the one at which the turned body still has its centre of mass at the
    // point measured above.
    rb->SetPosition(centre - turned * localCentre);
}

// Coasting and riding are separate cases. Coasting eases both drags up so the bike slows by
// itself, and adds a rolling brake on the rear wheel when no brake is asked for.
void MotocrossController::ManageDrag(float dt) {
    float pitch = Mathf::Abs(transform()->eulerAngles().x);
    if (torque == 0) {
        if (brake == 0)
            if (WheelCollider* rear = RearCollider())
                rear->brakeTorque =
                    BikeMath::RollingBrake(currentSpeed, isFrontWhheelOnGround, pitch, brakeTorque);
        float drag = Mathf::Lerp(rb->drag, breakForce, timeToBreak * dt);
        float angular = Mathf::Lerp(rb->angularDrag, maxStabilizedAngularDrag, timeToBreak * dt);
        rb->drag = isOnGround ? drag : groundDrag;
        rb->angularDrag = angular;
        return;
    }
    // Overwrites the rolling brake left on the rear wheel by coasting, which would otherwise work
    // against the throttle.
    for (WheelData& w : wheelDatas)
        if (w.collider) w.collider->brakeTorque = Mathf::Max(0.0f, brake * brakeTorque);
    angularDrag = angle != 0 ? maxStabilizedAngularDrag : 0.0f;
    float targetDrag = isFlying ? stabilizedDrag : groundDrag;
    if (!isOnGround)
        angularDrag = angularDragOnAir;
    else if (angle != 0)
        angularDrag =
            Mathf::Clamp(maxStabilizedAngularDrag * (1 - Mathf::Abs(angle * maxTurnAngle) / maxTurnAngle),
                         minStabilizedAngularDrag, maxStabilizedAngularDrag);
    // Steering applies the drags at once, while riding straight eases them back so the bike does
    // not jerk out of a turn.
    if (angle != 0) {
        rb->drag = targetDrag;
        rb->angularDrag = angularDrag;
    } else {
        rb->drag = Mathf::Lerp(rb->drag, targetDrag, restoreDragTime * dt);
        rb->angularDrag = Mathf::Lerp(rb->angularDrag, angularDrag, restoreDragTime * dt);
    }
    // From this speed on dragMid replaces whatever was chosen above, steering or not.
    if (currentSpeed >= minSpeedToStabilize) rb->drag = dragMid;
}

// Under throttle the yaw rate is set outright. Coasting blends towards the target with timer3,
// which grows by 2 per second and so takes over fully after half a second; throttle resets it.
void MotocrossController::ManageYawRate(float dt) {
    if (isFlying) return;
    Vector3 w = rb->angularVelocity();
    float target;
    if (torque > 0) {
        timer3 = 0;
        target = BikeMath::ThrottleYawRate(torque, TrackerIsOut(), angle, maxAngularYNormal);
        w.y = target;
    } else {
        timer3 = Mathf::Min(timer3 + 2 * dt, 1.0f);
        // Half steer gives 0.5 rad/s coasting and 2 rad/s on the brake. At 3 mph or less the
        // target is 0, so a standing bike does not pivot.
        target = currentSpeed > 3 ? angle * (brake > 0 ? maxAngularYBreak : maxAngularYNormal) : 0.0f;
        w = Vec3::Lerp(w, Vector3(0, target, w.z), timer3);
    }
    // Stops the bike from turning faster than the target in the direction of the steering.
    if (angle > 0 && w.y > target) w.y = target;
    if (angle < 0 && w.y < target) w.y = target;
    rb->SetAngularVelocity(w);
}

// Turns the velocity along with part of the heading change, so the bike follows its nose instead
// of sliding. With an AI at half steer and a yaw going from 90 to 92, the velocity turns by 1
// degree. It needs every wheel on the ground.
void MotocrossController::SteerHelper() {
    for (const WheelData& w : wheelDatas) {
        WheelHit hit;
        if (!w.collider || !w.collider->GetGroundHit(hit) || hit.normal == Vec3::zero) return;
    }
    float yaw = transform()->eulerAngles().y;
    // Skips the step when the yaw differs too much: after a jump, when the old value is out of
    // date, or when it wraps from 359 to 1 and the difference reads 358.
    if (Mathf::Abs(m_OldRotation - yaw) < 10) {
        float factor =
            isAI ? m_SteerHelper * Mathf::Abs(angle) : (ler * m_SteerHelper + 0.04f) * Mathf::Abs(angle);
        Quaternion turn = Quat::AngleAxis((yaw - m_OldRotation) * factor, Vec3::up);
        rb->SetVelocity(turn * rb->velocity());
    }
    m_OldRotation = yaw;
}

// Launch assist along the bike's nose: full at standstill, half at 20 mph with startAcel at 40.
// Past 30 mph it switches itself off and stays off until the speed falls below 1, so it does not
// push again in mid-ride.
void MotocrossController::TranctactionControl() {
    if (forceUsed) {
        if (currentSpeed < 1) forceUsed = false;
        return;
    }
    if (!isOnGround) return;
    float fade = Mathf::InverseLerp(startAcel, 0, currentSpeed);
    rb->SetVelocity(rb->velocity() + transform()->forward() * (fade * forceAcel * torque));
    if (currentSpeed > 30) forceUsed = true;
}

// Measures currentSpeed for the whole class, after the aids have run, so they still see the
// previous step's value. At 110 mph with a cap of 100 the body is slowed, but currentSpeed reads
// 110 until the next step.
void MotocrossController::CapSpeed() {
    Vector3 v = rb->velocity();
    currentSpeed = BikeMath::SpeedMph(v);
    if (currentSpeed > maxSpeed) rb->SetVelocity(BikeMath::CapSpeed(v, maxSpeed));
}

// Works in the bike's own axes, where forward and sideways speed are separate, and turns the
// result back to world axes. Each 0.02 s step closes a tenth of the gap to the target, so a turn
// bleeds speed off gradually.
void MotocrossController::LimitTurnSpeed(float dt) {
    Transform* self = transform();
    localVelocity = self->InverseTransformDirection(rb->velocity());
    float limit = BikeMath::TurnSpeedLimit(angle, minSpeedToStabilize, maxSpeedTurnAngle);
    Vector3 target =
        BikeMath::TurnSpeedTarget(localVelocity, angle, limit, isOnGround, dt, currentSpeed, maxSpeed);
    localVelocity = Vec3::Lerp(localVelocity, target, 5 * dt);
    rb->SetVelocity(self->TransformDirection(localVelocity));
}
