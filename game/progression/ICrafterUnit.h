#pragma once
// The forge's view of a worker unit. The crafting slots call OnAssignToCraft when a unit starts working
// (and when they read their saved slots at start-up) and OnReleaseFromCraft when they let it go.

class ICrafterUnit {
public:
    virtual ~ICrafterUnit() = default;
    [[nodiscard]] virtual int ArmyId() const = 0;
    [[nodiscard]] virtual int CraftingPower() const = 0;
    virtual void OnAssignToCraft() = 0;
    virtual void OnReleaseFromCraft() = 0;
};
