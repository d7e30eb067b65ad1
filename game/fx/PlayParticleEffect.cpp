/*
 * Runs one call, Play or Stop, over a list of particle systems, either on those whose object bears
 * a given name or on the whole list.
 */
#include "game/fx/PlayParticleEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/render/ParticleSystem.h"

namespace {

template <typename F>
void ForTargets(const std::vector<engine::Handle<engine::ParticleSystem>>& targets, std::string_view* name, F&& call) {
    for (const auto& target : targets) {
        engine::ParticleSystem* system = target.Get();
        // An entry whose handle yields no system is passed over, so the rest of the list still
        // gets the call.
        if (system == nullptr) continue;
        if (name != nullptr && system->GetGameObject().Name() != *name) continue;
        call(*system);
    }
}

}  // namespace

void PlayParticleEffect::PlayEffect(std::string_view name) {
    ForTargets(targets, &name, [](engine::ParticleSystem& s) { s.Play(); });
}

void PlayParticleEffect::StopEffect(std::string_view name) {
    ForTargets(targets, &name, [](engine::ParticleSystem& s) { s.Stop(); });
}

void PlayParticleEffect::PlayAll() {
    ForTargets(targets, nullptr, [](engine::ParticleSystem& s) { s.Play(); });
}

void PlayParticleEffect::StopAll() {
    ForTargets(targets, nullptr, [](engine::ParticleSystem& s) { s.Stop(); });
}
