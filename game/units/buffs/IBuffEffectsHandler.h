#pragma once
// Turns one part of a buff definition into effects on its unit: called when an active entry is added and
// when it is removed, never when only its timer is renewed.

class IBuffData;

class IBuffEffectsHandler {
public:
    virtual ~IBuffEffectsHandler() = default;
    virtual void ApplyEffects(const IBuffData& buff) = 0;
    virtual void RemoveEffects(const IBuffData& buff) = 0;
};
