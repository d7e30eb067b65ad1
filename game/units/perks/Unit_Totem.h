#pragma once
// The static unit that carries a totem: it never moves or turns and is never a target. What the totem
// does to the units around it lives in its own zone and effect services; the unit holds the totem's
// definition and shows its radius on its body.

#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "game/units/Unit.h"

class ITotemData;

class Unit_Totem final : public Unit {
public:
    // Binds a totem definition to the radius visual on the totem's body. The totem system sets it; a
    // totem starts without binding anything while it is empty.
    using VisualizerBinder = std::function<void(engine::GameObject& body, const ITotemData& totemData)>;
    static VisualizerBinder bindVisualizer;

    // Called by the totem's container with the totem's definition.
    void Construct(std::shared_ptr<const ITotemData> totemData);
    [[nodiscard]] const ITotemData* TotemData() const { return _totemData.get(); }

    [[nodiscard]] bool Targetable() const override { return false; }
    // Whatever the value: the agent stays off.
    void SetPaused(bool paused) override;
    void LookUpdate() override {}
    void Activate() override;
    void Start() override;

private:
    std::shared_ptr<const ITotemData> _totemData;
};
