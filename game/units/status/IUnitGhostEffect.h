#pragma once
// The ghost look of a unit: while it is on, the unit's body renderers show the ghost material.

#include <memory>

namespace engine {
class Material;
}

class IUnitGhostEffect {
public:
    virtual ~IUnitGhostEffect() = default;
    [[nodiscard]] virtual bool Active() const = 0;
    // Switches the look on or off; nothing when it already is so.
    virtual void SetState(bool active) = 0;
};

class IUnitGhostEffectConfig {
public:
    virtual ~IUnitGhostEffectConfig() = default;
    // Null: the ghost look shows nothing.
    [[nodiscard]] virtual std::shared_ptr<engine::Material> GhostMaterial() const = 0;
};
