/*
 * Runs a world: it owns the game objects, drives their components through the phases of a frame,
 * resumes coroutines, fires delayed calls, and copies and destroys hierarchies. Enabling a
 * component puts it in the pass lists it overrides and in the queue for Start; Frame drains that
 * queue, walks the lists and then handles routines, delayed calls and destruction. User code
 * called along the way may change the same lists, so removal is mostly a mark or a null slot, and
 * the cleanup waits for the end of the frame. Copies are built dormant and get their lifecycle
 * calls once Activate is reached.
 */
#include "platform/Engine.h"

#include <algorithm>

#include "platform/FrameProfiler.h"
#include "platform/Log.h"
#include "platform/Overrides.h"
#include "platform/PlayerPrefs.h"
#include "platform/TypeRegistry.h"

namespace {
// Set by the constructor and cleared by the destructor of the same world; the free functions at
// the end of the file go through it.
Engine* gCurrent = nullptr;
const bool transformRegistered = RegisterComponent<Transform>("Transform");
}  // namespace

Engine* Engine::Current() { return gCurrent; }

Engine::Engine() {
    if (gCurrent) Log("a second world was created; it replaces the current one");
    gCurrent = this;
}

// Routines are marked stopped first, so none is resumed while objects go away. Roots are gathered
// before the first deletion because DestroyObjectNow edits objects_. Subsystems still exist while
// OnDisable and OnDestroy run, and coroutine frames are freed after the objects.
Engine::~Engine() {
    shuttingDown_ = true;
    for (auto& r : routines_) r->stopped = true;
    std::vector<GameObject*> roots;
    for (GameObject* g : objects_)
        if (!g->transform()->parent()) roots.push_back(g);
    for (GameObject* g : roots) DestroyObjectNow(g);
    for (auto& s : subsystems_) s->Shutdown();
    if (PlayerPrefs::Dirty()) PlayerPrefs::Save();
    for (auto& r : routines_)
        if (r->root) r->root.destroy();
    routines_.clear();
    subsystems_.clear();
    subsystemIndex_.clear();
    // A newer world may have taken over gCurrent, and then it must stay in place.
    if (gCurrent == this) gCurrent = nullptr;
}

// With a null world the object is a template: it is not registered, so the finders and the scene
// unload do not see it.
GameObject* Engine::NewObject(Engine* world, const std::string& name) {
    auto* go = new GameObject(world);
    go->name = name;
    go->activeInHierarchy_ = false;
    if (world) world->Register(go);
    return go;
}

// The flag is set directly and not through Activate, so no lifecycle call is made from here.
GameObject* Engine::CreateObject(const std::string& name) {
    GameObject* go = NewObject(this, name);
    go->activeInHierarchy_ = true;
    return go;
}

// The stored index lets Unregister find the object without a search.
void Engine::Register(GameObject* go) {
    go->worldIndex_ = objects_.size();
    objects_.push_back(go);
}

// With [A, B, C, D], removing B moves D into slot 1, gives it index 1 and leaves [A, D, C]. The
// index of the removed object becomes size_t(-1), so a second call fails the range check and does
// nothing. That reset must stay last: when the object is itself the last entry, the move writes
// its index again.
void Engine::Unregister(GameObject* go) {
    size_t i = go->worldIndex_;
    if (i >= objects_.size() || objects_[i] != go) return;
    // Swap-remove keeps unloading a big scene linear; the order stays deterministic.
    objects_[i] = objects_.back();
    objects_[i]->worldIndex_ = i;
    objects_.pop_back();
    go->worldIndex_ = size_t(-1);
}

// The flag is cleared first so that SetActiveInHierarchy starts from the inactive state. The root
// becomes active if its own flag is set and its parent, when it has one, is active in the
// hierarchy.
void Engine::Activate(GameObject* root) {
    Transform* p = root->transform()->parent();
    bool parentActive = !p || p->gameObject()->activeInHierarchy();
    root->activeInHierarchy_ = false;
    root->SetActiveInHierarchy(parentActive && root->activeSelf_);
}

// ---- lifecycle ---------------------------------------------------------------------------

void Engine::AwakeComponent(Component* c) {
    // The mark is set before the call, so activation from inside Awake cannot run Awake twice.
    if (c->awakened_) return;
    c->awakened_ = true;
    c->Awake();
    // Awake may have destroyed or disabled the component or deactivated its object, hence the
    // check after the call.
    if (!c->destroyed_ && c->enabled_ && c->gameObject_->activeInHierarchy()) EnableComponent(c);
}

namespace {
using PassMember = void (Component::*)();
// The order must match the values of Engine::Pass, since the same number indexes this table,
// passes_ and passIndex_.
const PassMember kPassMembers[3] = {&Component::FixedUpdate, &Component::Update, &Component::LateUpdate};

bool OverridesPass(Component* c, int pass) { return Overrides(c, kPassMembers[pass]); }
}  // namespace

// The list entries and indices are in place before OnEnable runs, so a component that disables
// itself there is taken out correctly by DisableComponent. Enabling again appends at the end,
// which moves the component behind those enabled in the meantime.
void Engine::EnableComponent(Component* c) {
    if (c->inEnabledList_ || c->destroyed_) return;
    c->inEnabledList_ = true;
    for (int p = 0; p < 3; ++p) {
        if (!OverridesPass(c, p)) continue;
        c->passIndex_[p] = int(passes_[p].items.size());
        passes_[p].items.push_back(c);
    }
    if (!c->started_) pendingStart_.push_back(c);
    c->OnEnable();
}

// The slot is set to null and not erased, because RunPass may be walking the list and other
// components rely on their stored index. An entry in pendingStart_ stays behind; RunStarts drops
// it if the component is still disabled by then.
void Engine::DisableComponent(Component* c) {
    if (!c->inEnabledList_) return;
    c->inEnabledList_ = false;
    for (int p = 0; p < 3; ++p) {
        int i = c->passIndex_[p];
        auto& items = passes_[p].items;
        if (i >= 0 && size_t(i) < items.size() && items[i] == c) {
            items[i] = nullptr;
            passes_[p].holes = true;
        }
        c->passIndex_[p] = -1;
    }
    c->OnDisable();
}

// Closes the gaps in place and keeps the order: [A, null, C] becomes [A, C], and C's index changes
// from 2 to 1. It must not run during a pass, since it shifts the slots that RunPass is counting
// through.
void Engine::CompactPassLists() {
    for (int p = 0; p < 3; ++p) {
        PassList& list = passes_[p];
        if (!list.holes) continue;
        size_t w = 0;
        for (size_t r = 0; r < list.items.size(); ++r) {
            if (!list.items[r]) continue;
            list.items[w] = list.items[r];
            list.items[w]->passIndex_[p] = int(w);
            ++w;
        }
        list.items.resize(w);
        list.holes = false;
    }
}

// A Start call may enable further components. These land in the emptied pendingStart_ and form the
// next batch, for up to 16 batches; what is left then waits for the next call. A component
// disabled before its turn is dropped here and queued again when it is enabled.
void Engine::RunStarts() {
    for (int guard = 0; guard < 16 && !pendingStart_.empty(); ++guard) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (Component* c : batch) {
            if (c->started_ || c->destroyed_ || !c->inEnabledList_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// The count is taken at entry, so components enabled during the pass wait for the next one. Access
// by index survives a reallocation when the list grows. The started_ test skips components that
// came in after the last RunStarts: one created in the first of two fixed steps gets no
// FixedUpdate in the second.
void Engine::RunPass(Pass which, void (Component::*pass)()) {
    auto& items = passes_[which].items;
    size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = items[i];
        if (c && c->started_ && !c->destroyed_) (c->*pass)();
    }
}

void Engine::RunFixedStep() {
    time_.inFixedStep = true;
    time_.fixedTime += time_.fixedDeltaTime;
    ++fixedStepCount_;
    RunPass(kFixed, &Component::FixedUpdate);
    {
        FrameProfiler::Scope physics(FramePhase::Physics);
        // The size is read again each round, so a subsystem first requested during this loop still
        // gets its step.
        for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->FixedStep(time_.fixedDeltaTime);
    }
    RunRoutines(WaitKind::FixedStep);
    time_.inFixedStep = false;
}

int Engine::Frame(float realDelta) {
    FrameProfiler::BeginFrame();
    FrameProfiler::Scope whole(FramePhase::Engine);
    if (realDelta < 0) realDelta = 0;
    time_.frameCount++;
    time_.realtime += realDelta;
    time_.unscaledDeltaTime = realDelta;
    time_.unscaledTime += realDelta;
    // The cap applies before the scale, and to scaled time alone. A frame of 0.5 s with the
    // default values adds 0.5 to unscaledTime but about 0.333 to time. With timeScale 0 the passes
    // still run, with a deltaTime of 0.
    float dt = std::min(realDelta, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = dt;
    time_.time += dt;

    RunStarts();
    int steps = 0;
    // Unused time carries over to the next frame. From an empty accumulator, a dt of 0.333 with
    // steps of 0.02 gives 16 steps and leaves about 0.013. fixedDeltaTime must be above zero, or
    // the loop would not end.
    fixedAccumulator_ += dt;
    // A small tolerance keeps 0.02 s frames from losing a step to rounding.
    while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        RunFixedStep();
        ++steps;
    }
    // The tolerance can let a step through slightly early, which leaves a tiny negative rest.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    RunStarts();

    RunPass(kUpdate, &Component::Update);
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->Update();
    RunInvokes();
    RunRoutines(WaitKind::NextFrame);

    RunPass(kLate, &Component::LateUpdate);
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->LateUpdate();

    RunRoutines(WaitKind::EndOfFrame);
    // Destruction follows LateUpdate and the end-of-frame routines, so an object destroyed earlier
    // in the frame is still there for them.
    RunDestroys(false);
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->EndFrame();
    // Both cleanups come after RunDestroys, because destruction leaves new holes in the pass lists
    // and new stopped routines.
    CompactPassLists();
    CleanRoutines();
    if (PlayerPrefs::Dirty()) PlayerPrefs::Save();
    return steps;
}

// ---- routines and delayed calls ----------------------------------------------------------

Coroutine Engine::StartRoutine(Component* owner, Task task) {
    if (!task.Valid()) return {};
    auto r = std::make_unique<Routine>();
    r->id = nextRoutineId_++;
    r->owner.SetObject(owner);
    // From here the engine owns the coroutine frame; CleanRoutines or the destructor destroys it
    // through root.
    Task::Handle h = task.Release();
    h.promise().routine = r.get();
    r->root = h;
    r->resumePoint = h;
    Routine* raw = r.get();
    routines_.push_back(std::move(r));
    // The body runs at once up to its first suspension, before the caller receives the handle. It
    // may start other routines and so grow routines_; the Routine is held by pointer and keeps its
    // address.
    ResumeRoutine(*raw);
    return Coroutine{raw->id};
}

// The previous routine is restored afterwards because a routine may start another from its own
// body. The wait state is cleared before resuming, so the next suspension sets its own.
// routineDepth_ tells CleanRoutines that a coroutine frame is still executing.
void Engine::ResumeRoutine(Routine& r) {
    Routine* previous = coroutine_detail::Current();
    coroutine_detail::SetCurrent(&r);
    r.wait = WaitKind::None;
    r.condition = nullptr;
    ++routineDepth_;
    r.resumePoint.resume();
    --routineDepth_;
    coroutine_detail::SetCurrent(previous);
}

// Resumes the routines whose wait ends in the given phase. The count is fixed at entry, so
// routines started during the walk are first looked at in a later call.
void Engine::RunRoutines(WaitKind phase) {
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        Routine& r = *routines_[i];
        if (r.finished || r.stopped) continue;
        auto* owner = static_cast<Component*>(r.owner.GetObject());
        // A routine does not outlive its owner: once the owner is gone it is marked here and freed
        // by CleanRoutines.
        if (!owner || owner->destroyed_) {
            r.stopped = true;
            continue;
        }
        bool due = false;
        switch (r.wait) {
            case WaitKind::FixedStep:
                due = phase == WaitKind::FixedStep;
                break;
            case WaitKind::EndOfFrame:
                due = phase == WaitKind::EndOfFrame;
                break;
            case WaitKind::NextFrame:
                // The frame test keeps a routine that suspended during Update of frame 10 from
                // resuming in the same frame's NextFrame phase; it continues in frame 11.
                due = phase == WaitKind::NextFrame && r.suspendFrame < time_.frameCount;
                break;
            case WaitKind::ScaledTime:
                // There is no frame test for timed waits, so one whose time is already up can
                // resume in the same frame. The small tolerance absorbs rounding in the summed
                // time.
                due = phase == WaitKind::NextFrame && time_.time + 1e-9 >= r.until;
                break;
            case WaitKind::UnscaledTime:
                due = phase == WaitKind::NextFrame && time_.unscaledTime + 1e-9 >= r.until;
                break;
            case WaitKind::Until:
                // The condition is evaluated last, so it is called once a frame at most and not in
                // the frame in which the routine suspended.
                due = phase == WaitKind::NextFrame && r.suspendFrame < time_.frameCount && r.condition &&
                      r.condition();
                break;
            case WaitKind::None:
                break;
        }
        if (due) ResumeRoutine(r);
    }
}

void Engine::CleanRoutines() {
    // Destroying a coroutine frame that is still executing is undefined, so nothing is freed while
    // a routine is on the call stack.
    if (routineDepth_ > 0) return;
    auto it = std::remove_if(routines_.begin(), routines_.end(), [](const std::unique_ptr<Routine>& r) {
        if (!r->finished && !r->stopped) return false;
        if (r->root) r->root.destroy();
        return true;
    });
    routines_.erase(it, routines_.end());
}

// Sets a mark and leaves the coroutine frame alone, so a routine may stop itself: it runs on to
// its next suspension and is not resumed after that.
void Engine::StopRoutine(Coroutine c) {
    for (auto& r : routines_)
        if (r->id == c.id) r->stopped = true;
}

void Engine::StopRoutinesOf(const Component* owner) {
    for (auto& r : routines_)
        if (r->owner.GetObject() == owner) r->stopped = true;
}

// Delays count in scaled time, and a negative one acts as zero. A call added during Update with no
// delay fires in the same frame; one added from within another delayed call waits for the next
// frame.
void Engine::AddInvoke(Component* owner, std::function<void()> fn, float delay, float repeat,
                       const std::string& name) {
    Invocation inv;
    inv.owner = owner;
    inv.fn = std::move(fn);
    inv.due = time_.time + std::max(0.0f, delay);
    inv.repeat = repeat;
    inv.name = name;
    invokes_.push_back(std::move(inv));
}

// An empty name matches every call of the owner. Entries are marked and not erased, because a
// delayed call may cancel others while RunInvokes is walking the list.
void Engine::CancelInvokes(const Component* owner, const std::string& name) {
    for (auto& inv : invokes_)
        if (inv.owner.get() == owner && (name.empty() || inv.name == name)) inv.cancelled = true;
}

bool Engine::HasInvoke(const Component* owner, const std::string& name) const {
    for (auto& inv : invokes_)
        if (!inv.cancelled && inv.owner.get() == owner && (name.empty() || inv.name == name)) return true;
    return false;
}

void Engine::RunInvokes() {
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled) continue;
        Component* owner = invokes_[i].owner.get();
        if (!owner || owner->destroyed_) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (time_.time + 1e-9 < invokes_[i].due) continue;
        auto fn = invokes_[i].fn;  // the call may grow the list
        // The entry is updated before the call, so the function can cancel its own repetition. The
        // interval is added to the due time and not to the current time, which avoids drift: due
        // at 1.0 with a repeat of 0.5 and fired at 1.02, it is next due at 1.5. After a long frame
        // it catches up by one call per frame.
        if (invokes_[i].repeat > 0)
            invokes_[i].due += invokes_[i].repeat;
        else
            invokes_[i].cancelled = true;
        fn();
    }
    invokes_.erase(
        std::remove_if(invokes_.begin(), invokes_.end(), [](const Invocation& i) { return i.cancelled; }),
        invokes_.end());
}

// ---- destruction ---------------------------------------------------------------------------

void Engine::Destroy(Object* target, float delay) {
    if (!target) return;
    PendingDestroy d;
    d.target.SetObject(target);
    d.due = time_.time + std::max(0.0f, delay);
    // A delayed request leaves the target unmarked until it is due.
    if (delay <= 0) {
        if (auto* go = dynamic_cast<GameObject*>(target))
            go->destroying_ = true;
        else
            target->destroying_ = true;
    }
    destroys_.push_back(d);
}

// Due targets are moved to a separate list first, because OnDestroy may add requests to destroys_.
// Those already due are handled in the next round, for up to 8 rounds, and the rest stay queued
// for the next frame. A target that is already gone resolves to null and is skipped.
void Engine::RunDestroys(bool all) {
    for (int guard = 0; guard < 8; ++guard) {
        std::vector<RefBase> now;
        auto it = std::remove_if(destroys_.begin(), destroys_.end(), [&](const PendingDestroy& d) {
            if (all || time_.time + 1e-9 >= d.due) {
                now.push_back(d.target);
                return true;
            }
            return false;
        });
        destroys_.erase(it, destroys_.end());
        if (now.empty()) return;
        for (const RefBase& r : now)
            if (Object* o = r.GetObject()) DestroyImmediate(o);
    }
}

void Engine::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c)) {
            Log("a Transform cannot be destroyed on its own; destroy its object");
            return;
        }
        DestroyComponentNow(c);
    }
}

namespace {
// Lists parents before their children; DestroyObjectNow relies on this when it deletes from the
// back.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

// OnDisable comes before OnDestroy, and OnDestroy is called just for components that had their
// Awake. destroyed_ is set before the callback, so EnableComponent refuses the component from then
// on. RemoveComponent stays last because the steps above still use the component.
void Engine::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    DisableComponent(c);
    StopRoutinesOf(c);
    CancelInvokes(c, "");
    if (c->awakened_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
    }
    c->destroyed_ = true;
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), c), pendingStart_.end());
    go->RemoveComponent(c);
}

void Engine::DestroyObjectNow(GameObject* root) {
    // Templates and objects of another world are left untouched.
    if (!root || root->world_ != this) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::vector<RefBase> alive(subtree.size());
    for (size_t i = 0; i < subtree.size(); ++i) {
        subtree[i]->destroying_ = true;
        alive[i].SetObject(subtree[i]);
    }
    // The whole subtree is disabled before the first OnDestroy, so those callbacks find none of
    // its components still in the pass lists.
    for (GameObject* go : subtree)
        for (auto& c : go->components_) {
            DisableComponent(c.get());
            StopRoutinesOf(c.get());
            CancelInvokes(c.get(), "");
        }
    for (GameObject* go : subtree)
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->awakened_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            c->destroyed_ = true;
        }
    // Without this the parent would keep a pointer to a deleted child.
    if (Transform* p = root->transform()->parent()) p->DetachChild(root->transform());
    // The queue holds plain pointers, so entries of the subtree must go before its components are
    // deleted.
    for (auto& c : pendingStart_)
        if (c && c->gameObject_->destroying_) c = nullptr;
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr),
                        pendingStart_.end());
    // Going backwards deletes children before their parents: [root, A, A1] goes A1, A, root. An
    // entry whose reference no longer resolves to the object is skipped.
    for (size_t i = subtree.size(); i-- > 0;) {
        GameObject* go = subtree[i];
        if (alive[i].GetObject() != go) continue;
        Unregister(go);
        delete go;
    }
}

// The mark goes on the topmost ancestor, since UnloadSceneObjects tests roots alone; the whole
// tree around the object therefore survives.
void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    go->transform()->root()->gameObject()->dontDestroyOnLoad_ = true;
}

// Roots are collected first because destruction reorders objects_. They are held as references
// because OnDestroy of one root may destroy another, which then resolves to null.
void Engine::UnloadSceneObjects() {
    std::vector<GameObject*> roots;
    for (GameObject* g : objects_)
        if (!g->transform()->parent() && !g->dontDestroyOnLoad_) roots.push_back(g);
    std::vector<RefBase> refs(roots.size());
    for (size_t i = 0; i < roots.size(); ++i) refs[i].SetObject(roots[i]);
    for (auto& r : refs)
        if (auto* g = static_cast<GameObject*>(r.GetObject())) DestroyObjectNow(g);
}

// ---- finding -------------------------------------------------------------------------------

GameObject* Engine::FindByName(const std::string& name) const {
    for (GameObject* g : objects_)
        if (g->activeInHierarchy() && g->name == name) return g;
    return nullptr;
}

GameObject* Engine::FindByTag(const std::string& tag) const {
    for (GameObject* g : objects_)
        if (g->activeInHierarchy() && g->tag == tag) return g;
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllByTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (GameObject* g : objects_)
        if (g->activeInHierarchy() && g->tag == tag) out.push_back(g);
    return out;
}

// ---- instantiation -------------------------------------------------------------------------

namespace {
struct ClonePair {
    const GameObject* from;
    GameObject* to;
};

// Copies the objects and their local poses without components, parents first, so the first pair
// holds the root. The root copy gets no parent here, so the children being walked do not change
// even if the copy later goes below the original.
void CloneNodes(Engine* world, const GameObject* src, GameObject* parentCopy, std::vector<ClonePair>& out) {
    GameObject* copy = Engine::NewObject(world, src->name);
    copy->tag = src->tag;
    copy->layer = src->layer;
    if (parentCopy) {
        copy->transform()->SetParent(parentCopy->transform(), false);
    }
    copy->transform()->SetLocalPosition(src->transform()->localPosition());
    copy->transform()->SetLocalRotation(src->transform()->localRotation());
    copy->transform()->SetLocalScale(src->transform()->localScale());
    out.push_back({src, copy});
    for (Transform* c : src->transform()->children()) CloneNodes(world, c->gameObject(), copy, out);
}
}  // namespace

GameObject* Engine::CloneDormant(Engine* world, const GameObject* original) {
    if (!original) return nullptr;
    std::vector<ClonePair> nodes;
    CloneNodes(world, original, nullptr, nodes);
    // Active flags are set before any lifecycle call; the subtree is inactive until Activate.
    for (auto& n : nodes) {
        n.to->activeSelf_ = n.from->activeSelf();
        n.to->activeInHierarchy_ = false;
    }
    // Maps each source object, transform and component to its copy. References are remapped after
    // the whole tree is copied, because a field may point to a component that comes later in the
    // walk.
    RemapTable table;
    std::vector<std::pair<Component*, const ComponentType*>> copies;
    for (auto& n : nodes) {
        table.pairs.push_back({n.from, n.to});
        table.pairs.push_back({n.from->transform(), n.to->transform()});
        // Slot 0 is left out: the transform came with the new object, and its pose is already
        // copied.
        for (size_t i = 1; i < n.from->components_.size(); ++i) {
            const Component* src = n.from->components_[i].get();
            if (src->destroyed_) continue;
            const ComponentType* type = src->type_ ? src->type_ : TypeRegistry::Get().FindFor(src);
            if (!type) {
                Log(std::string("cannot copy unregistered component on ") + n.from->name);
                continue;
            }
            auto c = type->create();
            c->type_ = type;
            c->enabled_ = src->enabled_;
            c->name = src->name;
            CopyFields(c.get(), src, type->fields);
            c->gameObject_ = n.to;
            table.pairs.push_back({src, c.get()});
            copies.push_back({c.get(), type});
            n.to->components_.push_back(std::move(c));
        }
    }
    std::sort(table.pairs.begin(), table.pairs.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [c, type] : copies) RemapFields(c, type->fields, table);
    return nodes.front().to;
}

GameObject* Engine::CloneHierarchy(const GameObject* original, Transform* parent, bool active,
                                   bool keepWorldPose) {
    GameObject* root = CloneDormant(this, original);
    if (!root) return nullptr;
    Transform* rt = root->transform();
    bool rootActive = root->activeSelf_;
    root->activeSelf_ = false;  // no lifecycle while it is placed
    // The world pose is read from the original and applied after parenting. An original at local
    // (1, 0, 0) below an unrotated, unscaled parent at (5, 0, 0) gives a root copy at (6, 0, 0).
    // Scale stays the copied local one, and a template keeps its local pose.
    if (keepWorldPose && !original->isTemplate()) {
        Vector3 p = original->transform()->position();
        Quaternion q = original->transform()->rotation();
        if (parent) rt->SetParent(parent, false);
        rt->SetPositionAndRotation(p, q);
    } else if (parent) {
        rt->SetParent(parent, false);
    }
    // A copy of an inactive original stays inactive even when the caller asks for an active one.
    root->activeSelf_ = active && rootActive;
    Activate(root);
    return root;
}

// Without a parent the copy keeps the original's world pose; with one it keeps the local pose
// below the new parent.
GameObject* Engine::Instantiate(const GameObject* original, Transform* parent) {
    return CloneHierarchy(original, parent, true, parent == nullptr);
}

GameObject* Engine::Instantiate(const GameObject* original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    if (!original) return nullptr;
    // Build inactive so that Awake already sees the requested pose.
    bool wasActive = original->activeSelf();
    GameObject* copy = CloneHierarchy(original, parent, false, false);
    // The pose is in world space even when a parent is given.
    copy->transform()->SetPositionAndRotation(position, rotation);
    if (wasActive) copy->SetActive(true);
    return copy;
}

GameObject* Engine::InstantiateInactive(const GameObject* original, Transform* parent) {
    return CloneHierarchy(original, parent, false, parent == nullptr);
}

// ---- shorthands ----------------------------------------------------------------------------

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    // Without a world the result is null, so callers that may run during start-up or shut-down
    // have to check it.
    Engine* e = Engine::Current();
    return e ? e->Instantiate(original, parent) : nullptr;
}
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    Engine* e = Engine::Current();
    return e ? e->Instantiate(original, position, rotation, parent) : nullptr;
}
void Destroy(Object* target, float delay) {
    // Without a world the request is dropped, not queued for a later one.
    if (Engine* e = Engine::Current()) e->Destroy(target, delay);
}
void DestroyImmediate(Object* target) {
    if (Engine* e = Engine::Current()) e->DestroyImmediate(target);
}
void DontDestroyOnLoad(GameObject* go) {
    if (Engine* e = Engine::Current()) e->DontDestroyOnLoad(go);
}
