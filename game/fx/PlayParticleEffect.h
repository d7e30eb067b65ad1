#pragma once
// Plays and stops a set of particle effects from animation or UI events, by object name or all at once.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

class PlayParticleEffect final : public engine::Component {
public:
    PlayParticleEffect() { SkipFrameCallbacks(); }

    std::vector<engine::Handle<engine::ParticleSystem>> targets;

    // The targets whose objects carry that name.
    void PlayEffect(std::string_view name);
    void StopEffect(std::string_view name);
    void PlayAll();
    void StopAll();
};
