/*
 * Works out a unit's forge power, reports its forge work to the scene and converts it to and from
 * JSON. A unit's own power wins when it is not 0; otherwise the army id leads to a unit type and
 * from there to its catalogue entry.
 */
#include "game/battle/UnitContainer.h"

#include <memory>

#include "engine/core/di/Container.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/IUnitStateManager.h"
#include "game/core/GlobalSceneContext.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/UnitData.h"

namespace {

constexpr const char* kTag = "UnitContainer";

void SetState(int armyId, UnitInArmyState state) {
    const std::shared_ptr<engine::di::Container>& scene = GlobalSceneContext::SceneContainer();
    // Both a missing scene container and a container without the service end in the warning below,
    // and the state change is dropped.
    std::shared_ptr<IUnitStateManager> states = scene ? scene->TryResolve<IUnitStateManager>() : nullptr;
    if (!states) {
        Logger::DebugLogWarning(kTag, "No unit-state service in the scene; army id " + std::to_string(armyId) +
                                          " keeps its state.");
        return;
    }
    states->SetUnitState(armyId, state);
}

}  // namespace

int UnitContainer::EffectiveCraftingPower(int ownPower, const UnitData* entry) {
    if (ownPower != 0) return ownPower;
    return entry != nullptr ? entry->ForgePower() : 0;
}

int UnitContainer::CraftingPower() const {
    if (craftingPower != 0) return craftingPower;
    const ArmyManager* army = MasterManager::ArmyManager();
    if (army == nullptr) return 0;
    int animalId = -1;
    UnitContainer owned;
    // Only the type id found here is used; the copy in `owned` is there because the lookup fills
    // both.
    if (!army->TryGetAnimalIDAndUnit(armyID, animalId, owned)) return 0;
    const AnimalsContainer* catalogue = army->Catalogue();
    return EffectiveCraftingPower(0, catalogue != nullptr ? catalogue->FindAnimal(animalId) : nullptr);
}

void UnitContainer::OnAssignToCraft() { SetState(armyID, UnitInArmyState::InForge); }

void UnitContainer::OnReleaseFromCraft() { SetState(armyID, UnitInArmyState::Free); }

// Keeps the raw power beside the effective one. A unit with own power 0 and a catalogue power of 7
// stores craftingPower 0 and CraftingPower 7.
engine::Json UnitContainer::ToJson(int effectiveCraftingPower) const {
    engine::Json json = engine::Json::object();
    json["unitRank"] = unitRank;
    json["armyID"] = armyID;
    json["craftingPower"] = craftingPower;
    json["ArmyId"] = armyID;
    json["CraftingPower"] = effectiveCraftingPower;
    return json;
}

void to_json(engine::Json& json, const UnitContainer& unit) { json = unit.ToJson(unit.CraftingPower()); }

void from_json(const engine::Json& json, UnitContainer& unit) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "type must be object", &json);
    engine::ReadJsonMember(json, "unitRank", unit.unitRank);
    engine::ReadJsonMember(json, "armyID", unit.armyID);
    // Reads the raw member, not "CraftingPower"; otherwise a catalogue figure would come back as
    // the unit's own power and later catalogue changes would no longer reach it.
    engine::ReadJsonMember(json, "craftingPower", unit.craftingPower);
}
