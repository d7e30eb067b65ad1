#include "engine/core/World.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Every world alive, in the order they were made; the current one is the newest. Worlds need not end in
// the reverse order they were made (a test's world may outlive one a service made inside it).
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
}  // namespace

void Time::Reset() {
    _deltaTime = 0.0;
    _unscaledDeltaTime = 0.0;
    _time = 0.0;
    _unscaledTime = 0.0;
    _realtime = 0.0;
    _fixedDeltaTime = 0.02;
    _timeScale = 1.0;
    _maximumDeltaTime = 1.0 / 3.0;
    _frameCount = 0;
    _inFixedStep = false;
}

World::World()
    : _input(std::make_unique<InputSystem>()),
      _tasks(std::make_unique<detail::TaskScheduler>()),
      _activeScene(std::make_unique<Scene>("Untitled", -1)),
      _persistentScene(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    LiveWorlds().push_back(this);
    _current = this;
    Time::Reset();
    Application::_quitting = false;
    Application::_focused = true;
    Application::_paused = false;
    Application::_targetFrameRate = -1;
}

World::~World() {
    _tearingDown = true;
    for (Scene* scene : {_activeScene.get(), _persistentScene.get()}) {
        for (std::size_t i = 0; i < scene->_roots.size(); ++i) Teardown(*scene->_roots[i]);
    }
    for (std::vector<Component*>* list : Lists()) list->clear();
    _startCandidates.clear();
    _startCandidatesLater.clear();
    for (int k = 0; k < Component::FrameCallbackCount; ++k) {
        _runningPlaces[k].clear();
        _joiningPlaces[k].clear();
    }
    _tasks->DestroyAll();
    for (auto& state : _routines) {
        if (!state->finished) {
            state->running = false;
            FinishRoutine(*state);
        }
    }
    _routines.clear();
    _routineById.clear();
    _activeScene.reset();
    _persistentScene.reset();
    std::vector<World*>& live = LiveWorlds();
    std::erase(live, this);
    _current = live.empty() ? nullptr : live.back();
}

// ---------------------------------------------------------------- frame loop

void World::Step(float deltaSeconds) {
    const double delta = deltaSeconds > 0.0f ? deltaSeconds : 0.0;
    ++Time::_frameCount;
    Time::_unscaledDeltaTime = delta;
    Time::_realtime += delta;
    Time::_unscaledTime += delta;
    const double capped = std::min(delta, Time::_maximumDeltaTime);
    Time::_deltaTime = capped * Time::_timeScale;
    Time::_time += Time::_deltaTime;
    // A sleeping hook assumes every frame it sleeps through has the delta of the frame it fell asleep in.
    const std::uint64_t deltaBits = (std::uint64_t{std::bit_cast<std::uint32_t>(Time::DeltaTime())} << 32) |
                                    std::bit_cast<std::uint32_t>(Time::UnscaledDeltaTime());
    if (deltaBits != _frameDeltaBits) {
        _frameDeltaBits = deltaBits;
        ++_hookSleepEpoch;
    }

    _input->BeginFrame();
    ProcessSceneLoads();
    RunStarts();
    RunHooks(FramePhase::EarlyUpdate);

    // Physics steps. The cap keeps a long frame from running an unbounded number of steps.
    const double step = Time::_fixedDeltaTime;
    const int maxSteps = std::max(1, static_cast<int>(std::ceil(Time::_maximumDeltaTime / step - 1e-9)));
    _fixedAccumulator += Time::_deltaTime;
    int steps = 0;
    while (_fixedAccumulator + 1e-9 >= step && steps < maxSteps) {
        _fixedAccumulator -= step;
        ++steps;
        Time::_inFixedStep = true;
        ForEachFrameBehaviour(Component::FixedUpdateCall, [](Component& c) { c.FixedUpdate(); });
        RunHooks(FramePhase::FixedUpdate);
        Time::_inFixedStep = false;
    }
    if (steps == maxSteps && _fixedAccumulator > step) _fixedAccumulator = 0.0;
    if (_fixedAccumulator < 0.0) _fixedAccumulator = 0.0;

    RunStarts();
    ForEachFrameBehaviour(Component::UpdateCall, [](Component& c) { c.Update(); });
    _tasks->RunPolls();
    RunHooks(FramePhase::Update);

    RunRoutinePhase(false);

    ForEachFrameBehaviour(Component::LateUpdateCall, [](Component& c) { c.LateUpdate(); });
    RunHooks(FramePhase::LateUpdate);
    RunHooks(FramePhase::Render);

    _inEndOfFramePhase = true;
    RunRoutinePhase(true);
    ForEachFrameBehaviour(Component::EndOfFrameCall, [](Component& c) { c.OnEndOfFrame(); });
    RunHooks(FramePhase::EndOfFrame);
    _inEndOfFramePhase = false;

    FlushDestroyed();
}

void World::StepFrames(int frames, float deltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(deltaSeconds);
}

HookId World::AddHook(FramePhase phase, std::function<void()> callback) {
    HookId id{_nextHookId++};
    _hooks[static_cast<int>(phase)].push_back(std::make_shared<Hook>(Hook{id.id, std::move(callback), false}));
    return id;
}

HookId World::AddHook(FramePhase phase, void (*callback)(void* context), void* context) {
    HookId id{_nextHookId++};
    _hooks[static_cast<int>(phase)].push_back(std::make_shared<Hook>(Hook{id.id, {}, false, callback, context}));
    return id;
}

void World::RemoveHook(HookId id) {
    // Ids are never reused, so the first match is the only one; hooks are mostly removed soon after they
    // are added (a body readied and put back in the pool), so the search runs from the newest.
    for (auto& list : _hooks) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if ((*it)->id == id.id) {
                if (!(*it)->removed) ++_removedHooks[&list - _hooks];
                (*it)->removed = true;
                return;
            }
        }
    }
}

bool World::SleepRunningHook(HookId id, std::uint64_t wakePass, const void* watch) {
    Hook* hook = _runningHook;
    if (hook == nullptr || hook->id != id.id || hook->removed || watch == nullptr) return false;
    hook->wakePass = wakePass;
    hook->sleepEpoch = _hookSleepEpoch;
    hook->watch = watch;
    std::memcpy(&hook->watched, watch, sizeof hook->watched);
    return true;
}

void World::WakeHook(HookId id) {
    // Each list is in the order of the ids.
    for (auto& list : _hooks) {
        const auto before = [](const std::shared_ptr<Hook>& h, std::uint64_t v) { return h->id < v; };
        auto it = std::lower_bound(list.begin(), list.end(), id.id, before);
        if (it != list.end() && (*it)->id == id.id) {
            (*it)->wakePass = 0;
            return;
        }
    }
}

void World::RunHooks(FramePhase phase) {
    const int p = static_cast<int>(phase);
    auto& list = _hooks[p];
    const std::uint64_t pass = ++_hookPasses[p];
    const std::uint64_t epoch = _hookSleepEpoch;
    Hook* const outer = _runningHook;
    const std::uint64_t outerCursor = _hookCursor[p];
    _hookCursor[p] = 0;
    const std::size_t count = list.size();
    const auto passedOver = [&](const Hook& hook) {
        // Removed, or asleep: its owner works this call out when it next runs or is read.
        return hook.removed || (hook.wakePass > pass && hook.sleepEpoch == epoch &&
                                std::memcmp(hook.watch, &hook.watched, sizeof hook.watched) == 0);
    };
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        {
            // Nothing is called while hooks are passed over, so the list stays where it is.
            const std::size_t end = std::min(count, list.size());
            const std::shared_ptr<Hook>* const hooks = list.data();
            while (i < end && passedOver(*hooks[i])) ++i;
            if (i == end) break;
        }
        // No copy of the pointer is needed to keep the hook alive: a hook that removes itself is only
        // marked, and hooks added meanwhile move the list's pointers, not the hooks.
        Hook& hook = *list[i];
        hook.wakePass = 0;
        _hookCursor[p] = hook.id;
        _runningHook = &hook;
        if (hook.plain != nullptr) {
            hook.plain(hook.context);
        } else {
            hook.callback();
        }
    }
    _runningHook = outer;
    _hookCursor[p] = outerCursor;
    if (_removedHooks[p] != 0) {
        _removedHooks[p] = 0;
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& h) { return h->removed; }), list.end());
    }
}

template <typename F>
void World::ForEachBehaviour(F&& call) {
    const std::size_t count = _behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _behaviours[i];
        if (c != nullptr && c->_started && Runs(*c)) call(*c);
    }
}

template <typename F>
void World::ForEachFrameBehaviour(Component::FrameCallback callback, F&& call) {
    // The same calls as a walk up the whole list that calls each component ready when it is reached,
    // up to the list's size at the start, but only through the places that may run. A component that
    // becomes ready during the pass joins; if its place is ahead of the one the pass has reached (and
    // within that size), it is visited in its turn, as the walk would reach it; at or behind that place it
    // waits for the next pass, as it would with the walk. A place is visited once however it is listed.
    const std::vector<Component*>& list = _frameBehaviours[callback];
    std::vector<std::size_t>& places = _runningPlaces[callback];
    const std::vector<std::size_t>& joining = _joiningPlaces[callback];
    if (!joining.empty()) MergeJoiningPlaces(callback);
#ifndef NDEBUG
    CheckRunningPlaces(callback);
#endif
    const std::size_t count = list.size();
    const std::size_t listed = places.size();
    // Runs(*c) with the started flag, the component's own flags taken together.
    const auto runs = [](const Component* c) {
        if (c == nullptr) return false;
        const bool ready = c->_frameCallbacks & c->_started & c->_enabled & !c->_destroyed;
        const GameObject* object = c->_gameObject;
        return ready && object != nullptr && object->_activeInHierarchy;
    };
    std::size_t kept = 0;
    std::size_t next = 0;
    std::size_t last = 0;
    bool joined = false;
    // Until a call makes another component ready, the places are the whole pass.
    while (next < listed) {
        const std::size_t at = places[next++];
        Component* c = list[at];
        if (!runs(c)) continue;  // leaves the places
        places[kept++] = at;
        call(*c);
        if (!joining.empty()) {
            joined = true;
            last = at;
            break;
        }
    }
    if (joined) {
        // The rest of the pass also takes, in place order, the joined places ahead of the last one visited.
        std::vector<std::size_t>& ahead = _aheadPlaces;
        ahead.clear();
        std::size_t seen = 0;
        for (;;) {
            for (; seen < joining.size(); ++seen) {
                const std::size_t place = joining[seen];
                if (place > last && place < count) {
                    ahead.push_back(place);
                    std::push_heap(ahead.begin(), ahead.end(), std::greater<>());
                }
            }
            std::size_t at = 0;
            bool fromPlaces = false;
            if (!ahead.empty() && (next >= listed || ahead.front() < places[next])) {
                std::pop_heap(ahead.begin(), ahead.end(), std::greater<>());
                at = ahead.back();
                ahead.pop_back();
            } else if (next < listed) {
                at = places[next++];
                fromPlaces = true;
            } else {
                break;
            }
            if (at <= last) continue;  // listed twice
            last = at;
            Component* c = list[at];
            if (!runs(c)) continue;
            if (fromPlaces) places[kept++] = at;
            call(*c);
        }
    }
    places.resize(kept);
}

void World::MarkMayRun(Component& component) {
    if (!RunsFrameCallbacks(component)) return;  // the change that makes it run will mark it
    for (int k = 0; k < Component::FrameCallbackCount; ++k) {
        const std::size_t at = component._worldSlots[1 + k];
        if (at != Component::NoSlot) _joiningPlaces[k].push_back(at);
    }
}

void World::MarkMayBeReady(Component& component) {
    if (component._started) {
        MarkMayRun(component);
    } else {
        MarkStartCandidate(component);
    }
}

void World::MergeJoiningPlaces(int callback) {
    std::vector<std::size_t>& places = _runningPlaces[callback];
    std::vector<std::size_t>& joining = _joiningPlaces[callback];
    std::sort(joining.begin(), joining.end());
    joining.erase(std::unique(joining.begin(), joining.end()), joining.end());
    if (places.empty() || joining.front() > places.back()) {
        places.insert(places.end(), joining.begin(), joining.end());
        joining.clear();
        return;
    }
    // Most passes have only a few joiners among many places: each goes in at its own place (a move of the
    // places after it), where a merge would step through every place.
    if (joining.size() <= 8) {
        auto from = places.begin();
        for (const std::size_t place : joining) {
            from = std::lower_bound(from, places.end(), place);
            if (from == places.end() || *from != place) from = places.insert(from, place);
            ++from;
        }
        joining.clear();
        return;
    }
    _mergedPlaces.clear();
    std::set_union(places.begin(), places.end(), joining.begin(), joining.end(), std::back_inserter(_mergedPlaces));
    _mergedPlaces.erase(std::unique(_mergedPlaces.begin(), _mergedPlaces.end()), _mergedPlaces.end());
    places.swap(_mergedPlaces);
    joining.clear();
}

void World::RebuildRunningPlaces(int callback) {
    const std::vector<Component*>& list = _frameBehaviours[callback];
    std::vector<std::size_t>& places = _runningPlaces[callback];
    places.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (RunsFrameCallbacks(*list[i])) places.push_back(i);
    }
    _joiningPlaces[callback].clear();
}

void World::CheckRunningPlaces([[maybe_unused]] int callback) const {
#ifndef NDEBUG
    const std::vector<Component*>& list = _frameBehaviours[callback];
    const std::vector<std::size_t>& places = _runningPlaces[callback];
    assert(std::is_sorted(places.begin(), places.end()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Component* c = list[i];
        assert(c == nullptr || !RunsFrameCallbacks(*c) || std::binary_search(places.begin(), places.end(), i));
    }
#endif
}

void World::RunStarts() {
    // Components woken by a Start get their own Start in the same pass. Only components that have not
    // started are visited; those on inactive objects wait in the queue.
    // Only a wake or an enable makes a waiting component ready, so without one there is nothing to do.
    if (!_startsPending) return;
    _startsPending = false;
    // The pass goes up the queue as a scan of it would, but only through the candidates: the others are
    // not ready. One that becomes ready during the pass at a place the pass has not reached yet joins the
    // heap and is visited in its turn; one at or behind that place waits for the next pass.
    bool startedAny = false;
    bool visitedAny = false;
    _startPassRunning = true;
    while (!_startCandidates.empty()) {
        std::pop_heap(_startCandidates.begin(), _startCandidates.end(), std::greater<>());
        const std::size_t at = _startCandidates.back();
        _startCandidates.pop_back();
        if (visitedAny && at <= _startPassAt) continue;  // a repeat
        visitedAny = true;
        _startPassAt = at;
        Component* c = _startQueue[at];
        if (c != nullptr && !c->_started && Runs(*c)) {
            c->_started = true;
            startedAny = true;
            MarkMayRun(*c);
            c->Start();
        }
    }
    _startPassRunning = false;
    for (const std::size_t at : _startCandidatesLater) _startCandidates.push_back(at);
    _startCandidatesLater.clear();
    std::make_heap(_startCandidates.begin(), _startCandidates.end(), std::greater<>());
#ifndef NDEBUG
    // What a scan of the whole queue would still find ready is among the candidates.
    for (std::size_t i = 0; i < _startQueue.size(); ++i) {
        const Component* c = _startQueue[i];
        assert(c == nullptr || c->_started || !Runs(*c) ||
               std::find(_startCandidates.begin(), _startCandidates.end(), i) != _startCandidates.end());
    }
#endif
    if (startedAny) {
        const std::vector<Component*> held = HoldStartCandidates();
        for (Component* c : _startQueue) {
            if (c != nullptr && c->_started) c->_worldSlots[StartQueueSlot] = Component::NoSlot;
        }
        _startQueue.erase(std::remove_if(_startQueue.begin(), _startQueue.end(),
                                         [](const Component* c) { return c == nullptr || c->_started; }),
                          _startQueue.end());
        for (std::size_t i = 0; i < _startQueue.size(); ++i) _startQueue[i]->_worldSlots[StartQueueSlot] = i;
        RestoreStartCandidates(held);
    }
}

void World::MarkStartCandidate(Component& component) {
    if (component._started || !component._awoken || component._destroyed) return;
    const std::size_t at = component._worldSlots[StartQueueSlot];
    if (at == Component::NoSlot) return;
    if (_startPassRunning && at <= _startPassAt) {
        _startCandidatesLater.push_back(at);
        return;
    }
    _startCandidates.push_back(at);
    std::push_heap(_startCandidates.begin(), _startCandidates.end(), std::greater<>());
}

void World::MarkStartCandidates(GameObject& object) {
    for (const auto& component : object._components) MarkMayBeReady(*component);
}

std::vector<Component*> World::HoldStartCandidates() {
    std::vector<Component*> held;
    if (_startCandidates.empty()) return held;
    std::sort(_startCandidates.begin(), _startCandidates.end());
    _startCandidates.erase(std::unique(_startCandidates.begin(), _startCandidates.end()), _startCandidates.end());
    for (const std::size_t at : _startCandidates) {
        Component* c = at < _startQueue.size() ? _startQueue[at] : nullptr;
        if (c != nullptr && !c->_started) held.push_back(c);
    }
    _startCandidates.clear();
    return held;
}

void World::RestoreStartCandidates(const std::vector<Component*>& held) {
    // The held ones stay in the queue (only empty places and started components leave it), in order.
    for (const Component* c : held) _startCandidates.push_back(c->_worldSlots[StartQueueSlot]);
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(std::string name, GameObject* parent, Scene* scene) {
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
    GameObject* raw = object.get();
    if (parent != nullptr) {
        raw->_parent = parent;
        raw->_activeInHierarchy = parent->_activeInHierarchy;
        parent->_children.push_back(std::move(object));
    } else {
        raw->_scene = scene;
        scene->_roots.push_back(std::move(object));
    }
    if (_buildDepth > 0) _pendingWake.emplace_back(raw);
    return raw;
}

GameObject* World::CreateGameObject(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent, _activeScene.get());
}

GameObject* World::Instantiate(const Prefab& prefab, GameObject* parent) {
    ++_buildDepth;
    GameObject* object = NewObject(prefab.name, parent, _activeScene.get());
    Handle<GameObject> handle(object);
    if (prefab.build) prefab.build(*object);
    --_buildDepth;
    if (_buildDepth == 0) WakePending();
    return handle.Get();
}

void World::WakePending() {
    std::vector<Handle<GameObject>> pending;
    while (!_pendingWake.empty()) {
        pending.swap(_pendingWake);
        for (const auto& handle : pending) {
            GameObject* object = handle.Get();
            if (object != nullptr && object->ActiveInHierarchy()) OnActivated(*object);
        }
        pending.clear();
        // The emptied list goes back, with its room, for the next build to fill.
        if (_pendingWake.empty()) _pendingWake.swap(pending);
    }
}

void World::Register(Component* component) {
    GameObject& owner = *component->_gameObject;
    if (_buildDepth > 0) {
        // Waking an object wakes all of it, so waking it twice in a row does nothing the second time: a
        // build that adds several components to one object queues the object once.
        if (_pendingWake.empty() || _pendingWake.back().Get() != &owner) _pendingWake.emplace_back(&owner);
        return;
    }
    if (owner.ActiveInHierarchy()) {
        WakeComponent(*component);
        if (component->_enabled && !component->_destroyed && owner.ActiveInHierarchy()) EnableComponent(*component);
    }
}

void World::WakeComponent(Component& component) {
    if (component._awoken) return;
    component._awoken = true;
    component._worldSlots[0] = _behaviours.size();
    _behaviours.push_back(&component);
    for (int k = 0; component._frameCallbacks && k < Component::FrameCallbackCount; ++k) {
        if ((component._overriddenFrameCallbacks & (1u << k)) == 0) continue;
        component._worldSlots[1 + k] = _frameBehaviours[k].size();
        _frameBehaviours[k].push_back(&component);
    }
    component._worldSlots[StartQueueSlot] = _startQueue.size();
    _startQueue.push_back(&component);
    MarkStartCandidate(component);
    _startsPending = true;
    component.Awake();
}

void World::EnableComponent(Component& component) {
    if (component._enableCalled || component._destroyed) return;
    component._enableCalled = true;
    _startsPending = true;
    component.OnEnable();
}

void World::DisableComponent(Component& component) {
    if (!component._enableCalled) return;
    component._enableCalled = false;
    component.OnDisable();
}

void World::OnActivated(GameObject& object) {
    Handle<GameObject> self(&object);
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component* c = object._components[i].get();
        if (c->_destroyed || c->IsPendingDestroy()) continue;
        WakeComponent(*c);
        if (self.Get() == nullptr || !object.ActiveInHierarchy()) return;
        if (c->_enabled) EnableComponent(*c);
        if (self.Get() == nullptr || !object.ActiveInHierarchy()) return;
    }
    for (std::size_t i = 0; i < object._children.size(); ++i) {
        GameObject& child = *object._children[i];
        if (child._activeSelf) OnActivated(child);
        if (self.Get() == nullptr || !object.ActiveInHierarchy()) return;
    }
}

void World::OnDeactivated(GameObject& object) {
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component* c = object._components[i].get();
        DisableComponent(*c);
        StopRoutinesOf(c);
    }
    for (std::size_t i = 0; i < object._children.size(); ++i) {
        GameObject& child = *object._children[i];
        if (child._activeSelf) OnDeactivated(child);
    }
}

void World::Destroy(Object* object) {
    if (object == nullptr || object->IsPendingDestroy()) return;
    World* world = _current;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        world = go->_world;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        world = c->_gameObject != nullptr ? c->_gameObject->_world : world;
    }
    if (world == nullptr) return;
    object->MarkPendingDestroy();
    world->_destroyQueue.push_back(object->LifeToken());
}

void World::DestroyImmediate(GameObject* object) {
    if (object == nullptr) return;
    object->MarkPendingDestroy();
    Teardown(*object);
    std::unique_ptr<GameObject> owned = DetachObject(*object);
}

void World::TeardownComponent(Component& component) {
    if (component._destroyed) return;
    DisableComponent(component);
    StopRoutinesOf(&component);
    component._destroyed = true;
    if (component._awoken) {
        component.OnDestroy();
        StopRoutinesOf(&component);  // OnDestroy may start one on itself
        // A world that is going away drops its lists whole afterwards; a search per component would make
        // its teardown quadratic.
        if (!_tearingDown) {
            const auto lists = Lists();
            for (std::size_t k = 0; k < lists.size(); ++k) {
                std::vector<Component*>& list = *lists[k];
                const std::size_t slot = component._worldSlots[k];
                if (slot < list.size() && list[slot] == &component) {
                    list[slot] = nullptr;
                } else if (slot != Component::NoSlot) {
                    auto it = std::find(list.begin(), list.end(), &component);
                    if (it != list.end()) *it = nullptr;
                }
                component._worldSlots[k] = Component::NoSlot;
            }
        }
    }
}

void World::Teardown(GameObject& object) {
    if (object.ActiveInHierarchy()) {
        for (std::size_t i = 0; i < object._components.size(); ++i) DisableComponent(*object._components[i]);
    }
    object.MarkPendingDestroy();
    for (std::size_t i = 0; i < object._components.size(); ++i) TeardownComponent(*object._components[i]);
    for (std::size_t i = 0; i < object._children.size(); ++i) Teardown(*object._children[i]);
}

std::unique_ptr<GameObject> World::DetachObject(GameObject& object) {
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) -> std::unique_ptr<GameObject> {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == &object) {
                std::unique_ptr<GameObject> owned = std::move(*it);
                list.erase(it);
                return owned;
            }
        }
        return nullptr;
    };
    if (object._parent != nullptr) return take(object._parent->_children);
    if (object._scene != nullptr) return take(object._scene->_roots);
    return nullptr;
}

void World::FlushDestroyed() {
    if (_destroyQueue.empty()) return;
    while (!_destroyQueue.empty()) {
        std::vector<std::shared_ptr<detail::LifeToken>> queue;
        queue.swap(_destroyQueue);
        for (const auto& token : queue) {
            Object* object = token->object;
            if (object == nullptr) continue;  // went with an earlier parent
            if (auto* go = dynamic_cast<GameObject*>(object)) {
                Teardown(*go);
                if (token->object == nullptr) continue;
                std::unique_ptr<GameObject> owned = DetachObject(*go);
            } else if (auto* c = dynamic_cast<Component*>(object)) {
                TeardownComponent(*c);
                if (token->object == nullptr) continue;
                auto& list = c->_gameObject->_components;
                auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
                if (it != list.end()) {
                    std::unique_ptr<Component> owned = std::move(*it);
                    list.erase(it);
                }
            }
        }
    }
    CompactLists();
}

std::array<std::vector<Component*>*, World::StartQueueSlot + 1> World::Lists() {
    static_assert(Component::FrameCallbackCount == 4, "one list per per-frame callback");
    return {&_behaviours, &_frameBehaviours[0], &_frameBehaviours[1], &_frameBehaviours[2], &_frameBehaviours[3],
            &_startQueue};
}

void World::CompactLists() {
    const std::vector<Component*> held = HoldStartCandidates();
    const auto lists = Lists();
    for (std::size_t k = 0; k < lists.size(); ++k) {
        std::vector<Component*>& list = *lists[k];
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->_worldSlots[k] = i;
    }
    for (int k = 0; k < Component::FrameCallbackCount; ++k) RebuildRunningPlaces(k);
    RestoreStartCandidates(held);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) return;
    GameObject* root = object;
    while (root->_parent != nullptr) root = root->_parent;
    if (root->_scene == _persistentScene.get()) return;
    std::unique_ptr<GameObject> owned = DetachObject(*root);
    if (!owned) return;
    owned->_scene = _persistentScene.get();
    _persistentScene->_roots.push_back(std::move(owned));
}

void World::ForEachObject(bool includeInactive, const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& go) {
        if (!includeInactive && !go._activeSelf) return;
        visit(go);
        for (std::size_t i = 0; i < go._children.size(); ++i) walk(*go._children[i]);
    };
    for (const Scene* scene : {_activeScene.get(), _persistentScene.get()}) {
        for (std::size_t i = 0; i < scene->_roots.size(); ++i) walk(*scene->_roots[i]);
    }
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& go) {
        if (found == nullptr && go.CompareTag(tag)) found = &go;
    });
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    ForEachObject(false, [&](GameObject& go) {
        if (go.CompareTag(tag)) found.push_back(&go);
    });
    return found;
}

GameObject* World::Find(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& go) {
        if (found == nullptr && go.Name() == name) found = &go;
    });
    return found;
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(SceneDefinition definition) { _sceneDefinitions.push_back(std::move(definition)); }

const SceneDefinition* World::FindScene(std::string_view nameOrIndex) const {
    for (const auto& d : _sceneDefinitions) {
        if (d.name == nameOrIndex) return &d;
    }
    return nullptr;
}

const SceneDefinition* World::FindScene(int buildIndex) const {
    for (const auto& d : _sceneDefinitions) {
        if (d.buildIndex == buildIndex) return &d;
    }
    return nullptr;
}

namespace {
std::shared_ptr<SceneLoadOperation> MissingScene(const std::string& what) {
    EngineLog::Error("Scene '" + what + "' couldn't be loaded because it is not registered");
    return nullptr;
}
}  // namespace

void World::LoadScene(std::string_view nameOrIndex) {
    const SceneDefinition* d = FindScene(nameOrIndex);
    if (d == nullptr) {
        MissingScene(std::string(nameOrIndex));
        return;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->_sceneName = d->name;
    _pendingLoads.push_back({d, op});
}

void World::LoadScene(int buildIndex) {
    const SceneDefinition* d = FindScene(buildIndex);
    if (d == nullptr) {
        MissingScene(std::to_string(buildIndex));
        return;
    }
    LoadScene(d->name);
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(std::string_view name) {
    const SceneDefinition* d = FindScene(name);
    if (d == nullptr) return MissingScene(std::string(name));
    auto op = std::make_shared<SceneLoadOperation>();
    op->_sceneName = d->name;
    op->_framesLeft = _sceneLoadFrames;
    _pendingLoads.push_back({d, op});
    return op;
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(int buildIndex) {
    const SceneDefinition* d = FindScene(buildIndex);
    if (d == nullptr) return MissingScene(std::to_string(buildIndex));
    return LoadSceneAsync(d->name);
}

void World::ProcessSceneLoads() {
    if (_pendingLoads.empty()) return;
    // Loads progress together; they activate one at a time, in the order they were asked for.
    for (auto& load : _pendingLoads) {
        SceneLoadOperation& op = *load.operation;
        if (op._framesLeft > 0) {
            --op._framesLeft;
            const int total = std::max(_sceneLoadFrames, 1);
            op._progress = 0.9f * static_cast<float>(total - op._framesLeft) / static_cast<float>(total);
        } else {
            op._progress = 0.9f;
        }
    }
    PendingLoad& first = _pendingLoads.front();
    if (first.operation->_framesLeft > 0 || !first.operation->_allowActivation) return;
    PendingLoad load = first;
    _pendingLoads.erase(_pendingLoads.begin());
    ActivateScene(*load.definition);
    load.operation->_progress = 1.0f;
    load.operation->_done = true;
}

void World::ActivateScene(const SceneDefinition& definition) {
    std::unique_ptr<Scene> old = std::move(_activeScene);
    for (std::size_t i = 0; i < old->_roots.size(); ++i) Teardown(*old->_roots[i]);
    old.reset();
    _activeScene = std::make_unique<Scene>(definition.name, definition.buildIndex);
    ++_buildDepth;
    if (definition.build) definition.build(*this, *_activeScene);
    --_buildDepth;
    if (_buildDepth == 0) WakePending();
}

// ---------------------------------------------------------------- application

void World::SetApplicationFocus(bool focused) {
    Application::_focused = focused;
    ForEachBehaviour([&](Component& c) { c.OnApplicationFocus(focused); });
}

void World::SetApplicationPause(bool paused) {
    Application::_paused = paused;
    ForEachBehaviour([&](Component& c) { c.OnApplicationPause(paused); });
}

void World::Quit() {
    if (_quitRequested) return;
    Application::_quitting = true;
    ForEachBehaviour([](Component& c) { c.OnApplicationQuit(); });
    _quitRequested = true;
}

}  // namespace engine
