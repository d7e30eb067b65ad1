#include "engine/core/animation/Animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <optional>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/InterfaceCast.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// A loop far shorter than a frame would otherwise send thousands of events in one frame.
constexpr int MaxLoopsPerFrame = 1000;

// The time a frame runs an animator's layers on by (before their states' speeds).
float FrameDelta(const Animator& animator) {
    const float seconds =
        animator.updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    return std::max(0.0f, seconds) * std::max(0.0f, animator.speed);
}

// Calls `visit(index)` for each event of the clip that running it from `from` to `to` passes, in
// order, until `visit` returns false; false then. The events at `from` itself are due on a fresh start.
template <typename Visit>
bool ForEachDueEvent(const AnimationClip& clip, float from, float to, bool fresh, Visit&& visit) {
    auto due = [&](float t) { return (t > from || (fresh && t >= from)) && t <= to; };
    if (!clip.loop) {
        for (const AnimationEvent& e : clip.events) {
            if (due(e.time) && !visit(e.index)) return false;
        }
        return true;
    }
    const float length = clip.length;
    const double firstLoop = std::floor(static_cast<double>(from) / length);
    const double lastLoop = std::min(std::floor(static_cast<double>(to) / length), firstLoop + MaxLoopsPerFrame);
    for (double loop = firstLoop; loop <= lastLoop; loop += 1.0) {
        for (const AnimationEvent& e : clip.events) {
            const float at = static_cast<float>(loop * length) + e.time;
            if (due(at) && !visit(e.index)) return false;
        }
    }
    return true;
}

// The listeners from the component at `from` on, as they stand.
template <typename Listener, typename Call>
void CallListenersFrom(Component& owner, std::size_t from, Call&& call) {
    GameObject& object = owner.GetGameObject();
    Handle<Component> self(&owner);
    for (std::size_t i = from; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (!c->IsActiveAndEnabled() || c->IsPendingDestroy()) continue;
        if (auto* listener = InterfaceCast<Listener>(*c)) {
            call(*listener);
            if (self.Get() == nullptr) return;
        }
    }
}

}  // namespace

template <typename Listener, typename Call>
void Animator::CallListeners(ComponentListeners<Listener>& cache, Call&& call) {
    GameObject& object = GetGameObject();
    const auto& components = object.Components();
    cache.Refresh(object);
    if (cache.count == 0) return;
    if (cache.count == ComponentListeners<Listener>::Many) {
        CallListenersFrom<Listener>(*this, cache.index[0], call);
        return;
    }
    // A listener may make the cache again: what is walked is a copy.
    const ComponentListeners<Listener> known = cache;
    Handle<Component> self(this);
    for (std::uint32_t k = 0; k < known.count; ++k) {
        const std::size_t i = known.index[k];
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled() || c->IsPendingDestroy()) continue;
        call(*known.listener[k]);
        if (self.Get() == nullptr) return;
        // A listener that changed the object's components: the rest as they now stand.
        if (components.size() != known.size || LastComponentId(object) != known.lastId) {
            CallListenersFrom<Listener>(*this, i + 1, call);
            return;
        }
    }
}

// ---------------------------------------------------------------- set-up

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    Rebind();
}

void Animator::Rebind() {
    Wake();
    ++_generation;
    ++_parameterVersion;
    _parameters.clear();
    _parameterSlots.fill(0);
    _layers.clear();
    if (!_controller) return;
    for (const AnimatorParameter& p : _controller->Parameters()) {
        std::uint8_t& slot = _parameterSlots[static_cast<std::uint32_t>(p.hash) % ParameterSlots];
        if (slot == 0 && _parameters.size() < 255) slot = static_cast<std::uint8_t>(_parameters.size() + 1);
        _parameters.push_back({p.hash, p.type, p.defaultValue, 0});
    }
    // ReadingLayers for each, in one pass over the conditions. Only the first parameter of a hash is
    // ever found, so a later one of the same hash needs no mask.
    const auto& layers = _controller->Layers();
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const std::uint32_t bit = std::uint32_t{1} << std::min<std::size_t>(l, ReadMaskLayers - 1);
        for (const AnimatorTransition& t : layers[l].transitions) {
            for (const AnimatorCondition& c : t.conditions) {
                if (auto* read = const_cast<Parameter*>(FindParameter(c.parameterHash))) read->readByLayers |= bit;
            }
        }
    }
    for (const AnimatorLayer& layer : _controller->Layers()) {
        LayerRun run;
        run.current.state = layer.defaultState;
        run.exitClocks.resize(layer.transitions.size());
        _layers.push_back(run);
    }
}

void Animator::OnEnable() { _hook = GetWorld().AddHook(FramePhase::Update, &Animator::RunFrame, this); }

void Animator::RunFrame(void* animator) {
    auto& self = *static_cast<Animator*>(animator);
    if (self._asleep) {
        // The world calls it again (its sleep is over): the frames it slept through come first.
        self.CatchUp();
        self._asleep = false;
    }
    if (!self.AdvanceBy(FrameDelta(self))) return;
    // The frames it sleeps through run at the speed and update mode as a listener may have left them.
    if (self._fastStamp == self._generation + self._parameterVersion) self.SleepAfterFastFrame(FrameDelta(self));
}

std::uint64_t Animator::FastFramesAhead(const LayerRun& run, float delta, std::uint64_t cap) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // The fast frame's own tests, frame after frame, on the same sums.
    const float time = run.current.time;
    if (!(time < run.fastExitAt)) return 0;
    const float step = delta * run.fastSpeed;
    if (step <= 0.0f) return cap;  // the time stays where it is
    if (!(step < 1e30f) || !(time < 1e30f)) return 0;
    // Within the cap, sums of such finite terms stay finite: below both limits when they are infinite.
    if (run.fastExitAt == infinity && run.fastEventAt == infinity) return cap;
    float t = time;
    for (std::uint64_t frame = 0; frame < cap; ++frame) {
        if (!(t < run.fastExitAt)) return frame;
        const float to = t + step;
        if (!(to < run.fastEventAt)) return frame;
        t = to;
    }
    return cap;
}

void Animator::SleepAfterFastFrame(float delta) {
    // The world watches the speed and the update mode as one word.
    if (reinterpret_cast<const char*>(&updateMode) != reinterpret_cast<const char*>(&speed) + sizeof(float) ||
        sizeof(AnimatorUpdateMode) != sizeof(float)) {
        return;
    }
    std::uint64_t frames = MaxSleepFrames;
    for (const LayerRun& run : _layers) {
        frames = std::min(frames, FastFramesAhead(run, delta, frames));
        if (frames == 0) return;
    }
    World& world = GetWorld();
    const std::uint64_t pass = world.HookPasses(FramePhase::Update);
    if (!world.SleepRunningHook(_hook, pass + frames + 1, &speed)) return;
    _asleep = true;
    _donePasses = pass;
    _asleepDelta = delta;
}

void Animator::CatchUp() {
    if (!_asleep) return;
    const std::uint64_t reached = GetWorld().HookPassesReached(FramePhase::Update, _hook);
    assert(reached >= _donePasses);
    const std::uint64_t frames = reached - _donePasses;
    _donePasses = reached;
    if (frames == 0) return;
    // Each frame as the fast frame makes it: the limits were found to hold for every one of them.
    for (LayerRun& run : _layers) {
        Playing& playing = run.current;
        const float step = _asleepDelta * run.fastSpeed;
        if (step <= 0.0f) {
            playing.lastTime = playing.time;
            continue;
        }
        float time = playing.time;
        float last = time;
        std::uint64_t frame = 0;
        for (; frame + 4 <= frames; frame += 4) {  // the same sums, four frames a round
            assert(time < run.fastExitAt);
            const float second = time + step;
            const float third = second + step;
            last = third + step;
            time = last + step;
            assert(last < run.fastExitAt && time < run.fastEventAt);  // the times only grow
        }
        for (; frame < frames; ++frame) {
            assert(time < run.fastExitAt);
            last = time;
            time = time + step;
            assert(time < run.fastEventAt);
        }
        playing.lastTime = last;
        playing.time = time;
        playing.fresh = false;
    }
}

void Animator::WakeNow() {
    CatchUp();
    _asleep = false;
    GetWorld().WakeHook(_hook);
}

void Animator::OnDisable() {
    Wake();
    GetWorld().RemoveHook(_hook);
    _hook = {};
    // A pooled object comes back as new; an animator merely switched off (a pause) keeps its place.
    if (!keepStateOnDisable && !GetGameObject().ActiveInHierarchy()) Rebind();
}

// ---------------------------------------------------------------- parameters

const Animator::Parameter* Animator::FindParameter(int hash) const {
    // The slot holds the first parameter of its hash, if any: an earlier one of the same hash would
    // have taken the slot.
    if (const std::uint8_t slot = _parameterSlots[static_cast<std::uint32_t>(hash) % ParameterSlots]; slot != 0) {
        const Parameter& p = _parameters[slot - 1u];
        if (p.hash == hash) return &p;
    }
    for (const Parameter& p : _parameters) {
        if (p.hash == hash) return &p;
    }
    return nullptr;
}

std::uint32_t Animator::ReadingLayers(int hash) const {
    if (!_controller) return 0;
    std::uint32_t mask = 0;
    const auto& layers = _controller->Layers();
    for (std::size_t l = 0; l < layers.size(); ++l) {
        for (const AnimatorTransition& t : layers[l].transitions) {
            for (const AnimatorCondition& c : t.conditions) {
                if (c.parameterHash == hash) mask |= std::uint32_t{1} << std::min<std::size_t>(l, ReadMaskLayers - 1);
            }
        }
    }
    return mask;
}

void Animator::ParameterChanged(std::uint32_t readByLayers) {
    Wake();
    ++_parameterVersion;
    const std::size_t count = _layers.size();
    for (std::size_t l = 0; l < count; ++l) {
        if ((readByLayers >> std::min<std::size_t>(l, ReadMaskLayers - 1)) & 1u) ++_layers[l].version;
    }
}

void Animator::SetValue(int hash, AnimatorParameterType type, float value) {
    auto* p = const_cast<Parameter*>(FindParameter(hash));
    if (p == nullptr) {
        _parameters.push_back({hash, type, 0.0f, ReadingLayers(hash)});
        p = &_parameters.back();
        // A condition may read it by its hash (as 0 while it was missing): every layer looks again.
        ParameterChanged(~std::uint32_t{0});
    }
    const float stored = p->type == AnimatorParameterType::Int ? std::trunc(value) : value;
    if (p->readByLayers != 0 && std::memcmp(&stored, &p->value, sizeof stored) != 0) ParameterChanged(p->readByLayers);
    p->value = stored;
}

float Animator::Value(int hash) const {
    const Parameter* p = FindParameter(hash);
    return p != nullptr ? p->value : 0.0f;
}

// ---------------------------------------------------------------- states

int Animator::LayerCount() const { return static_cast<int>(_layers.size()); }

int Animator::GetLayerIndex(std::string_view name) const {
    if (!_controller) return -1;
    const auto& layers = _controller->Layers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const AnimatorState* Animator::StateOf(int layer, int state) const {
    if (!_controller || layer < 0 || layer >= LayerCount()) return nullptr;
    const auto& states = _controller->Layers()[static_cast<std::size_t>(layer)].states;
    if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
    return &states[static_cast<std::size_t>(state)];
}

float Animator::LengthOf(const AnimatorState& state) const {
    const AnimationClip* clip = _controller->ClipOf(state);
    return clip != nullptr ? clip->length : 1.0f;
}

AnimatorStateInfo Animator::InfoOf(int layer, const Playing& playing) const {
    const AnimatorState* state = StateOf(layer, playing.state);
    if (state == nullptr) return {};
    const AnimationClip* clip = _controller->ClipOf(*state);
    AnimatorStateInfo info;
    info.shortNameHash = state->nameHash;
    info.fullPathHash = state->fullPathHash;
    info.name = state->name;
    info.length = LengthOf(*state);
    info.normalizedTime = playing.time / info.length;
    info.speed = state->speed;
    info.loop = clip != nullptr && clip->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    if (_asleep) const_cast<Animator*>(this)->CatchUp();
    return InfoOf(layer, _layers[static_cast<std::size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount() || !_layers[static_cast<std::size_t>(layer)].inTransition) return {};
    if (_asleep) const_cast<Animator*>(this)->CatchUp();
    return InfoOf(layer, _layers[static_cast<std::size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && _layers[static_cast<std::size_t>(layer)].inTransition;
}

std::vector<std::pair<const AnimationClip*, const AnimationClip*>> Animator::GetClipOverrides() const {
    if (!_controller) return {};
    return _controller->ClipOverrides();
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!_controller) return;
    const int hash = StringToHash(state);
    for (int l = 0; l < LayerCount(); ++l) {
        if (layer >= 0 && l != layer) continue;
        const auto& states = _controller->Layers()[static_cast<std::size_t>(l)].states;
        for (std::size_t s = 0; s < states.size(); ++s) {
            if (states[s].nameHash == hash || states[s].fullPathHash == hash) {
                PlayState(l, static_cast<int>(s), normalizedTime);
                return;
            }
        }
    }
    EngineLog::Warning(
        fmt::format("Animator on '{}' has no state '{}' on layer {}", GetGameObject().Name(), state, layer));
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!_controller) return;
    for (int l = 0; l < LayerCount(); ++l) {
        if (layer >= 0 && l != layer) continue;
        const auto& states = _controller->Layers()[static_cast<std::size_t>(l)].states;
        for (std::size_t s = 0; s < states.size(); ++s) {
            if (states[s].nameHash == stateHash || states[s].fullPathHash == stateHash) {
                PlayState(l, static_cast<int>(s), normalizedTime);
                return;
            }
        }
    }
    EngineLog::Warning(
        fmt::format("Animator on '{}' has no state with hash {} on layer {}", GetGameObject().Name(), stateHash, layer));
}

void Animator::PlayState(int layer, int state, float normalizedTime) {
    Wake();
    LayerRun& run = _layers[static_cast<std::size_t>(layer)];
    const bool keep = std::isinf(normalizedTime) && normalizedTime < 0.0f;
    const Playing old = run.current;
    const Playing oldNext = run.next;
    const bool wasInTransition = run.inTransition;
    ++_generation;
    run.inTransition = false;
    if (keep && old.state == state) {
        if (wasInTransition) NotifyState(layer, oldNext, false);
        return;
    }
    const float time = (keep ? 0.0f : std::max(0.0f, normalizedTime)) * LengthOf(*StateOf(layer, state));
    run.current = Playing{state, time, time, true};
    const Playing now = run.current;
    Handle<Animator> self(this);
    NotifyState(layer, old, false);
    if (wasInTransition && self.Get() != nullptr) NotifyState(layer, oldNext, false);
    if (self.Get() != nullptr) NotifyState(layer, now, true);
}

// ---------------------------------------------------------------- transitions

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        const float v = c.parameterIndex >= 0 ? _parameters[static_cast<std::size_t>(c.parameterIndex)].value
                                              : Value(c.parameterHash);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = v != 0.0f; break;
            case AnimatorConditionMode::IfNot: holds = v == 0.0f; break;
            case AnimatorConditionMode::Greater: holds = v > c.threshold; break;
            case AnimatorConditionMode::Less: holds = v < c.threshold; break;
            case AnimatorConditionMode::Equals: holds = v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: holds = v != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(int layer, const AnimatorTransition& transition) const {
    const Playing& playing = _layers[static_cast<std::size_t>(layer)].current;
    const AnimatorState* state = StateOf(layer, playing.state);
    if (state == nullptr) return false;
    return ExitTimeReached(playing, _controller->ClipOf(*state), transition);
}

bool Animator::ExitTimeReached(const Playing& playing, const AnimationClip* clip, const AnimatorTransition& transition) {
    const float length = clip != nullptr ? clip->length : 1.0f;
    const float now = playing.time / length;
    const float exit = transition.exitTime;
    if (clip == nullptr || !clip->loop || exit >= 1.0f) return now >= exit;
    // A loop passes its exit point once per cycle: the last step must have crossed it.
    const float before = playing.lastTime / length;
    return std::floor(before - exit) < std::floor(now - exit);
}

void Animator::EvaluateTransitions(int layer) {
    const LayerRun& run = _layers[static_cast<std::size_t>(layer)];
    if (run.inTransition || run.current.state < 0) return;
    const int current = run.current.state;
    const AnimatorLayer& definition = _controller->Layers()[static_cast<std::size_t>(layer)];
    // The any-state transitions first, then the current state's own.
    for (const int index : definition.triedFrom[static_cast<std::size_t>(current)]) {
        const AnimatorTransition& t = definition.transitions[static_cast<std::size_t>(index)];
        if (t.from == AnimatorTransition::AnyState && !t.canTransitionToSelf && t.to == current) continue;
        if (!ConditionsHold(t)) continue;
        if (t.hasExitTime && !ExitTimeReached(layer, t)) continue;
        StartTransition(layer, t);
        return;
    }
}

void Animator::StartTransition(int layer, const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.conditions) {
        const Parameter* p = FindParameter(c.parameterHash);
        if (p != nullptr && p->type == AnimatorParameterType::Trigger) ResetTrigger(c.parameterHash);
    }
    ++_generation;
    LayerRun& run = _layers[static_cast<std::size_t>(layer)];
    const float start = transition.offset * LengthOf(*StateOf(layer, transition.to));
    const Playing destination{transition.to, start, start, true};
    if (transition.duration <= 0.0f) {
        const Playing old = run.current;
        run.current = destination;
        Handle<Animator> self(this);
        NotifyState(layer, old, false);
        if (self.Get() != nullptr) NotifyState(layer, destination, true);
        return;
    }
    run.next = destination;
    run.inTransition = true;
    run.transitionElapsed = 0.0f;
    run.transitionDuration = transition.duration;
    NotifyState(layer, destination, true);
}

// ---------------------------------------------------------------- running

void Animator::CheckConditions(int layer) {
    LayerRun& run = _layers[static_cast<std::size_t>(layer)];
    const int current = run.current.state;
    const AnimatorLayer& definition = _controller->Layers()[static_cast<std::size_t>(layer)];
    // Conditions read only the parameters: the same tries as EvaluateTransitions, kept until the
    // state or a parameter they read changes.
    run.checkedState = current;
    run.checkedVersion = run.version;
    run.conditionsStart = false;
    run.exitTimeCandidates.clear();
    for (const int index : definition.triedFrom[static_cast<std::size_t>(current)]) {
        const AnimatorTransition& t = definition.transitions[static_cast<std::size_t>(index)];
        if (t.from == AnimatorTransition::AnyState && !t.canTransitionToSelf && t.to == current) continue;
        if (!ConditionsHold(t)) continue;
        if (!t.hasExitTime) {
            run.conditionsStart = true;
            break;
        }
        run.exitTimeCandidates.push_back(index);
    }
    if (run.lookedUpState != current) {
        run.lookedUpState = current;
        run.state = StateOf(layer, current);
        run.clip = run.state != nullptr ? _controller->ClipOf(*run.state) : nullptr;
    }
    run.steady = !run.conditionsStart && run.exitTimeCandidates.empty() && run.state != nullptr &&
                 (run.clip == nullptr || run.clip->events.empty());
}

bool Animator::NoTransitionDue(int layer) {
    LayerRun& run = _layers[static_cast<std::size_t>(layer)];
    if (run.inTransition || run.current.state < 0) return true;
    if (run.checkedState != run.current.state || run.checkedVersion != run.version) CheckConditions(layer);
    if (run.conditionsStart) return false;
    const AnimatorLayer& definition = _controller->Layers()[static_cast<std::size_t>(layer)];
    for (const int index : run.exitTimeCandidates) {
        if (ExitTimeReached(layer, definition.transitions[static_cast<std::size_t>(index)])) return false;
    }
    return true;
}

bool Animator::RunsQuietly(int layer, const Playing& playing, float delta, Playing& after) const {
    after = playing;
    after.lastTime = playing.time;
    const AnimatorState* state = StateOf(layer, playing.state);
    if (state == nullptr) return true;
    const float step = delta * state->speed;
    if (step <= 0.0f) return true;
    const float from = playing.time;
    const float to = from + step;
    after.time = to;
    after.fresh = false;
    const AnimationClip* clip = _controller->ClipOf(*state);
    if (clip == nullptr || clip->events.empty()) return true;
    return ForEachDueEvent(*clip, from, to, playing.fresh, [](int) { return false; });
}

bool Animator::QuietStep(int layer, float delta) {
    LayerRun& run = _layers[static_cast<std::size_t>(layer)];
    const int current = run.current.state;
    if (!run.inTransition && current >= 0) {
        // The common frame: one state playing, no transition running.
        if (run.lookedUpState != current) {
            run.lookedUpState = current;
            run.state = StateOf(layer, current);
            run.clip = run.state != nullptr ? _controller->ClipOf(*run.state) : nullptr;
        }
        if (run.state != nullptr) {
            if (run.checkedState != current || run.checkedVersion != run.version) CheckConditions(layer);
            if (run.conditionsStart) return false;
            const AnimatorLayer& definition = _controller->Layers()[static_cast<std::size_t>(layer)];
            for (const int index : run.exitTimeCandidates) {
                const AnimatorTransition& t = definition.transitions[static_cast<std::size_t>(index)];
                if (ExitTimeReached(run.current, run.clip, t)) return false;
            }
            Playing& playing = run.current;
            const float step = delta * run.state->speed;
            if (step <= 0.0f) {
                playing.lastTime = playing.time;
                // A paused state keeps a clock too: its exit times are what its frames look at.
                if (run.clockState != current || run.clockVersion != run.version) SetClock(layer);
                return true;
            }
            const float from = playing.time;
            const float to = from + step;
            if (run.clip != nullptr && !run.clip->events.empty() &&
                !ForEachDueEvent(*run.clip, from, to, playing.fresh, [](int) { return false; })) {
                return false;
            }
            playing.lastTime = from;
            playing.time = to;
            playing.fresh = false;
            // Made again once the time has passed the event it waited for (the event was sent by the
            // full run), so that the frames after an event are read from the clock as well.
            if (run.clockState != current || run.clockVersion != run.version || !(to < run.nextEventAt)) {
                SetClock(layer);
            }
            return true;
        }
    }
    if (!NoTransitionDue(layer)) return false;
    Playing currentAfter;
    if (!RunsQuietly(layer, run.current, delta, currentAfter)) return false;
    if (!run.inTransition) {
        run.current = currentAfter;
        return true;
    }
    Playing next;
    if (!RunsQuietly(layer, run.next, delta, next)) return false;
    const float elapsed = run.transitionElapsed + delta;
    if (!(elapsed < run.transitionDuration)) return false;  // the transition ends: its exit is sent
    run.current = currentAfter;
    run.next = next;
    run.transitionElapsed = elapsed;
    return true;
}

namespace {
// The least time at which ExitTimeReached holds for a clip that does not loop (or an exit at or past its
// end): `time / length >= exit` grows with the time, so it holds from that time on. NaN when there is
// no such clock to read.
float ExitClock(const AnimationClip* clip, float exit) {
    constexpr float none = std::numeric_limits<float>::quiet_NaN();
    if (clip != nullptr && clip->loop && !(exit >= 1.0f)) return none;
    const float length = clip != nullptr ? clip->length : 1.0f;
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(exit)) return none;
    float at = exit * length;
    if (!std::isfinite(at)) return none;
    auto reached = [&](float time) { return time / length >= exit; };
    // The product is within a few steps of the quotient's edge; step down past it, then up onto it.
    for (int i = 0; reached(at); ++i) {
        if (i == 8) return none;
        at = std::nextafter(at, -std::numeric_limits<float>::infinity());
    }
    for (int i = 0; !reached(at); ++i) {
        if (i == 8) return none;
        at = std::nextafter(at, std::numeric_limits<float>::infinity());
    }
    return at;
}
}  // namespace

void Animator::SetClock(int layer) {
    LayerRun& run = _layers[static_cast<std::size_t>(layer)];
    run.clockState = -1;
    const AnimatorLayer& definition = _controller->Layers()[static_cast<std::size_t>(layer)];
    float exitAt = std::numeric_limits<float>::infinity();
    for (const int index : run.exitTimeCandidates) {
        LayerRun::ExitClockMemo& memo = run.exitClocks[static_cast<std::size_t>(index)];
        if (!memo.known || memo.clip != run.clip) {
            memo = {true, run.clip, ExitClock(run.clip, definition.transitions[static_cast<std::size_t>(index)].exitTime)};
        }
        const float at = memo.at;
        if (std::isnan(at)) return;
        exitAt = std::min(exitAt, at);
    }
    const float from = run.current.time;
    float nextEventAt = std::numeric_limits<float>::infinity();
    if (run.clip != nullptr && !run.clip->events.empty()) {
        if (run.clip->loop) return;
        // A clip that does not loop passes an event at e.time when from < e.time <= to.
        for (const AnimationEvent& e : run.clip->events) {
            if (e.time > from && e.time < nextEventAt) nextEventAt = e.time;
        }
    }
    run.clockState = run.current.state;
    run.clockVersion = run.version;
    run.exitAt = exitAt;
    run.eventFrom = from;
    run.nextEventAt = nextEventAt;
}

bool Animator::QuietByClock(LayerRun& run, float delta) const {
    Playing& playing = run.current;
    if (run.clockState != playing.state || run.clockVersion != run.version || run.inTransition ||
        run.lookedUpState != playing.state) {
        return false;
    }
    // The conditions as checked for this state and version: nothing without an exit time holds.
    if (!(playing.time >= run.eventFrom && playing.time < run.exitAt)) return false;
    const float step = delta * run.state->speed;
    if (step <= 0.0f) {  // no clip time passes, so no event is due, even those at the start of a fresh run
        playing.lastTime = playing.time;
        return true;
    }
    if (playing.fresh) return false;
    const float to = playing.time + step;
    if (!(to < run.nextEventAt)) return false;
    playing.lastTime = playing.time;
    playing.time = to;
    playing.fresh = false;
    return true;
}

// A layer whose state and parameters are those its remembered checks were made for, outside a transition.
bool Animator::SteadyNow(const LayerRun& run) const {
    return run.steady && !run.inTransition && run.checkedState == run.current.state &&
           run.checkedVersion == run.version;
}

// As RunOn with no events to send: the clock moves on by the state's speed.
void Animator::MoveClockOn(LayerRun& run, float delta) {
    Playing& playing = run.current;
    const float step = delta * run.state->speed;
    playing.lastTime = playing.time;
    if (step <= 0.0f) return;
    playing.time = playing.time + step;
    playing.fresh = false;
}

bool Animator::PrepareFastFrames() {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    for (LayerRun& run : _layers) {
        const Playing& playing = run.current;
        if (run.inTransition || playing.state < 0 || run.lookedUpState != playing.state || run.state == nullptr) {
            return false;
        }
        if (SteadyNow(run)) {
            // MoveClockOn's frame: nothing to look at but the sum itself.
            run.fastExitAt = infinity;
            run.fastEventAt = infinity;
        } else if (run.clockState == playing.state && run.clockVersion == run.version &&
                   playing.time >= run.eventFrom) {
            // QuietByClock's frame. A fresh state sends the events at its start on its first moving
            // frame, so that frame takes the long path.
            run.fastExitAt = run.exitAt;
            run.fastEventAt = playing.fresh ? -infinity : run.nextEventAt;
        } else {
            return false;
        }
        run.fastSpeed = run.state->speed;
    }
    return true;
}

void Animator::Advance(float seconds) {
    Wake();
    AdvanceBy(std::max(0.0f, seconds) * std::max(0.0f, speed));
}

bool Animator::AdvanceBy(float delta) {
    // Most frames send nothing and start nothing: every layer is steady or its clock says nothing is
    // due. Those frames only move the clocks on, here, as MoveClockOn and QuietByClock would; the
    // first layer whose limit is reached, and every layer after it, take their own checks.
    if (_fastStamp != _generation + _parameterVersion) return AdvanceChecked(0, delta);
    LayerRun* const first = _layers.data();
    LayerRun* const end = first + _layers.size();
    for (LayerRun* run = first; run != end; ++run) {
        Playing& playing = run->current;
        const float step = delta * run->fastSpeed;
#ifndef NDEBUG
        LayerRun check = *run;
        const bool quiet = SteadyNow(check) ? (MoveClockOn(check, delta), true) : QuietByClock(check, delta);
#endif
        if (!(playing.time < run->fastExitAt)) return AdvanceChecked(static_cast<std::size_t>(run - first), delta);
        if (step <= 0.0f) {
            playing.lastTime = playing.time;
        } else {
            const float to = playing.time + step;
            if (!(to < run->fastEventAt)) return AdvanceChecked(static_cast<std::size_t>(run - first), delta);
            playing.lastTime = playing.time;
            playing.time = to;
            playing.fresh = false;
        }
#ifndef NDEBUG
        assert(quiet && std::memcmp(&check.current.time, &playing.time, sizeof(float)) == 0 &&
               std::memcmp(&check.current.lastTime, &playing.lastTime, sizeof(float)) == 0 &&
               check.current.fresh == playing.fresh && check.current.state == playing.state);
#endif
    }
    return true;
}

[[gnu::noinline]] bool Animator::AdvanceChecked(std::size_t layer, float delta) {
    if (!_controller) return true;
    _fastStamp = NoFastFrames;
    const std::size_t count = _layers.size();
    for (; layer < count; ++layer) {
        LayerRun& run = _layers[layer];
        if (!SteadyNow(run)) {
            if (QuietByClock(run, delta)) continue;
            // Nothing more to do when a listener destroyed the animator.
            if (!AdvanceFrom(static_cast<int>(layer), delta)) return false;
            break;
        }
        MoveClockOn(run, delta);
    }
    // Made from the state as this frame leaves it (the same as the next frame would find it: only Play,
    // a parameter, Rebind and the frames change it). A listener that ran Advance again made them for
    // a state this frame may have changed since; they are made again here.
    if (_controller && PrepareFastFrames()) _fastStamp = _generation + _parameterVersion;
    return true;
}

// Kept out of Advance so that the steady frame stays a short call.
[[gnu::noinline]] bool Animator::AdvanceFrom(int startLayer, float delta) {
    const int count = LayerCount();
    int layer = startLayer;
    for (; layer < count; ++layer) {
        LayerRun& run = _layers[static_cast<std::size_t>(layer)];
        if (!SteadyNow(run)) {
            if (!QuietStep(layer, delta)) break;
            continue;
        }
        MoveClockOn(run, delta);
    }
    if (layer == count) return true;
    const std::shared_ptr<const AnimatorController> keep = _controller;
    Handle<Animator> self(this);
    for (bool first = true; layer < LayerCount(); ++layer, first = false) {
        if (!first && QuietStep(layer, delta)) continue;
        EvaluateTransitions(layer);
        if (self.Get() == nullptr) return false;
        if (_controller != keep) return true;
        if (!RunOn(layer, _layers[static_cast<std::size_t>(layer)].current, delta)) {
            if (self.Get() == nullptr || _controller != keep) return self.Get() != nullptr;
            continue;
        }
        if (!_layers[static_cast<std::size_t>(layer)].inTransition) continue;
        if (!RunOn(layer, _layers[static_cast<std::size_t>(layer)].next, delta)) {
            if (self.Get() == nullptr || _controller != keep) return self.Get() != nullptr;
            continue;
        }
        LayerRun& run = _layers[static_cast<std::size_t>(layer)];
        run.transitionElapsed += delta;
        if (run.transitionElapsed < run.transitionDuration) continue;
        const Playing old = run.current;
        run.current = run.next;
        run.inTransition = false;
        ++_generation;
        NotifyState(layer, old, false);
        if (self.Get() == nullptr || _controller != keep) return self.Get() != nullptr;
    }
    return true;
}

bool Animator::RunOn(int layer, Playing& playing, float delta) {
    const AnimatorState* state = StateOf(layer, playing.state);
    playing.lastTime = playing.time;
    if (state == nullptr) return true;
    const float step = delta * state->speed;
    if (step <= 0.0f) return true;  // paused: even the events at the start wait
    const float from = playing.time;
    const float to = from + step;
    const bool fresh = playing.fresh;
    playing.time = to;
    playing.fresh = false;
    const AnimationClip* clip = _controller->ClipOf(*state);
    if (clip == nullptr || clip->events.empty()) return true;

    // `playing` may not outlive a listener; nothing below touches it.
    const std::shared_ptr<const AnimatorController> keep = _controller;
    const std::uint64_t generation = _generation;
    Handle<Animator> self(this);
    return ForEachDueEvent(*clip, from, to, fresh, [&](int index) {
        SendEvent(index);
        return self.Get() != nullptr && _generation == generation;
    });
}

void Animator::SendEvent(int index) {
    Handle<Animator> self(this);
    CallListeners<IAnimationEventListener>(_eventListeners,
                                           [&](IAnimationEventListener& l) { l.OnAnimationEvent(index); });
    if (self.Get() == nullptr || !_eventCallback) return;
    const std::function<void(int)> callback = _eventCallback;  // it may replace itself
    callback(index);
}

void Animator::NotifyState(int layer, const Playing& playing, bool enter) {
    if (playing.state < 0 || !_controller) return;
    const std::shared_ptr<const AnimatorController> keep = _controller;  // the info's name lives in it
    // Worked out for the first listener (most objects have none), then the same for the rest.
    std::optional<AnimatorStateInfo> info;
    CallListeners<IAnimatorStateListener>(_stateListeners, [&](IAnimatorStateListener& l) {
        if (!info) info = InfoOf(layer, playing);
        if (enter) {
            l.OnStateEnter(*this, *info, layer);
        } else {
            l.OnStateExit(*this, *info, layer);
        }
    });
}

}  // namespace engine
