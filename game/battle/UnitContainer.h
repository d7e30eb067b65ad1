#pragma once
// One owned unit of the player's army: its rank, its army id and its forge power. A value record: two
// units are the same unit exactly when their army ids are equal. It is also the forge's view of the
// unit as a worker.

#include <cstddef>
#include <functional>

#include "engine/core/Json.h"
#include "game/progression/ICrafterUnit.h"

class UnitData;

class UnitContainer final : public ICrafterUnit {
public:
    int unitRank = 0;       // 1 to 10
    int armyID = 0;         // unique among owned units, never negative
    int craftingPower = 0;  // 0: the unit catalogue's forge power applies

    UnitContainer() = default;
    UnitContainer(int rank, int armyId, int power = 0) : unitRank(rank), armyID(armyId), craftingPower(power) {}

    [[nodiscard]] int ArmyId() const override { return armyID; }
    // The own power unless 0, else the catalogue's power of the type that owns this army id in the
    // registry's army; 0 when the unit is not owned or nothing on the way is there.
    [[nodiscard]] int CraftingPower() const override;
    // The unit-state service of the game scene's container marks the unit as working, or free again.
    void OnAssignToCraft() override;
    void OnReleaseFromCraft() override;

    // The power a unit of this power shows for a catalogue entry (null: none).
    [[nodiscard]] static int EffectiveCraftingPower(int ownPower, const UnitData* entry);

    // Its stored form, with "CraftingPower" as given: the three fields, then the crafter view's two.
    [[nodiscard]] engine::Json ToJson(int effectiveCraftingPower) const;

    friend bool operator==(const UnitContainer& a, const UnitContainer& b) { return a.armyID == b.armyID; }
};

// The crafter view's "CraftingPower" comes from the registry; the army writes its units with the power
// of their own type instead (see ArmyDictionary).
void to_json(engine::Json& json, const UnitContainer& unit);
// Reads "unitRank", "armyID" and "craftingPower"; the crafter view's members are ignored.
void from_json(const engine::Json& json, UnitContainer& unit);

template <>
struct std::hash<UnitContainer> {
    std::size_t operator()(const UnitContainer& unit) const noexcept { return std::hash<int>()(unit.armyID); }
};

// Two owned units of one type and rank that merge-all would merge.
struct MergeableAnimalsData {
    UnitContainer animalA;
    UnitContainer animalB;
};
