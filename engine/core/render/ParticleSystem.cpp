/*
 * Tracks play state and elapsed time, and counts requests. Play and Stop switch the state, and
 * Update advances the clock until a non-looping effect reaches its duration.
 */
#include "engine/core/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

template <typename F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& call) {
    if (!withChildren) {
        call(*this);
        return;
    }
    for (ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) call(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        // Checked per system, so an inactive child is neither started nor counted while its active
        // siblings play.
        if (!s.GetGameObject().ActiveInHierarchy()) return;
        ++s._playCount;
        // A repeated Play is counted but does not restart the clock.
        if (s._playing) return;
        s._playing = true;
        s._elapsed = 0.0f;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        ++s._stopCount;
        s._playing = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { ++s._clearCount; });
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

// Resets state directly, so the stop and clear counts stay unchanged.
void ParticleSystem::OnDisable() {
    _playing = false;
    _elapsed = 0.0f;
}

void ParticleSystem::Update() {
    if (!_playing) return;
    _elapsed += useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (!loop && _elapsed >= duration) _playing = false;
}

}  // namespace engine
