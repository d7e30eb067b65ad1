/*
 * Carries the forge's calls over to the game managers, looking each manager up in MasterManager
 * again on every call, so no manager pointer is stored here. Rewarded ads are the exception: they
 * go through a static AdManager function with no lookup. The level adapter is the one class with
 * state. It subscribes to the campaign once, in its constructor, and passes each advance on to its
 * own handler list.
 */
#include "game/forge/ForgeAdapters.h"

#include <fmt/format.h>

#include "game/battle/ArmyManager.h"
#include "game/core/MasterManager.h"
#include "game/liveops/AdManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/UnitData.h"

void AdManagerForgeAdapter::ShowRewarded(const std::string& placementId, std::function<void()> onSuccessful,
                                         std::function<void()> onFailed) {
    AdManager::ShowRewarded(placementId, std::move(onSuccessful), std::move(onFailed));
}

// With no inventory the answer is false, so the gem purchases stop here before they try to take
// any currency.
bool InventoryManagerForgeAdapter::HasEnoughCurrency(int amount, Currency currency, bool showPopupIfEmpty) {
    InventoryManager* inventory = MasterManager::InventoryManager();
    return inventory != nullptr && inventory->HasEnoughCurrency(amount, currency, showPopupIfEmpty);
}

bool InventoryManagerForgeAdapter::RemoveFromCurrencies(int amount, Currency currency, CurrencyPlacement placement) {
    InventoryManager* inventory = MasterManager::InventoryManager();
    return inventory != nullptr && inventory->RemoveFromCurrencies(amount, currency, placement);
}

LevelManagerForgeAdapter::LevelManagerForgeAdapter() {
    // This is the one attempt to subscribe. If no level manager exists yet, _subscription stays 0
    // and this adapter's handlers are not run by a manager that appears later.
    if (LevelManager* levels = MasterManager::LevelManager()) {
        _subscription = levels->OnMovedToNextCampingLevel.Add([this] { _onMoved.Run(); });
    }
}

LevelManagerForgeAdapter::~LevelManagerForgeAdapter() {
    // 0 means the constructor never subscribed. Otherwise the handler must go, because it captures
    // this and would run on a destroyed adapter. The manager is looked up again since it may
    // already be gone.
    if (_subscription == 0) return;
    if (LevelManager* levels = MasterManager::LevelManager()) levels->OnMovedToNextCampingLevel.Remove(_subscription);
}

int LevelManagerForgeAdapter::CurrentCampaignLevelIndex() const {
    const LevelManager* levels = MasterManager::LevelManager();
    return levels != nullptr ? levels->CurrentCampaignLevelIndex() : 0;
}

bool ArmyManagerCraftersProvider::IsInitialized() const {
    const ArmyManager* army = MasterManager::ArmyManager();
    return army != nullptr && army->IsInitialized();
}

std::shared_ptr<ICrafterUnit> ArmyManagerCraftersProvider::GetCrafter(int armyId) const {
    const ArmyManager* army = MasterManager::ArmyManager();
    if (army == nullptr) return nullptr;
    // The lookup fills in the animal id as well, but a crafter needs just the unit, so the id is
    // dropped.
    int animalId = 0;
    UnitContainer unit;
    if (!army->TryGetAnimalIDAndUnit(armyId, animalId, unit)) return nullptr;
    return std::make_shared<UnitContainer>(unit);
}

std::vector<int> ArmyManagerUnitsBarracksProvider::UnitIDsByChronology() const {
    const AnimalsContainer* units = MasterManager::AnimalsContainer();
    return units != nullptr ? units->UnitIDsByChronology() : std::vector<int>{};
}

std::vector<UnitContainer> ArmyManagerUnitsBarracksProvider::GetUnits(int id) const {
    const ArmyManager* army = MasterManager::ArmyManager();
    if (army == nullptr) return {};
    // An id without an entry gives an empty list, the same answer as a missing army.
    return army->GetUnits(id).value_or(std::vector<UnitContainer>{});
}

bool ArmyManagerUnitsBarracksProvider::TryGetAnimalIDAndUnit(int armyID, int& animalId,
                                                             UnitContainer& unitContainer) const {
    // With no army the call returns false and leaves both output arguments as the caller set them.
    const ArmyManager* army = MasterManager::ArmyManager();
    return army != nullptr && army->TryGetAnimalIDAndUnit(armyID, animalId, unitContainer);
}

std::string ArmyManagerUnitsBarracksProvider::GetAnimalPortrait(int id) const {
    const AnimalsContainer* units = MasterManager::AnimalsContainer();
    const UnitData* entry = units != nullptr ? units->GetAnimalUnit(id) : nullptr;
    // An empty base name is refused too, as it would give the path "Units//_Portrait". A base name
    // of "Fox" gives "Units/Fox/Fox_Portrait".
    if (entry == nullptr || entry->animal.unit.meshContainerNameBase.empty()) return {};
    // Portraits sit beside the unit's meshes.
    return fmt::format("Units/{0}/{0}_Portrait", entry->animal.unit.meshContainerNameBase);
}

AnimalRarity ArmyManagerUnitsBarracksProvider::GetAnimalRarity(int id) const {
    const AnimalsContainer* units = MasterManager::AnimalsContainer();
    return units != nullptr ? units->GetAnimalRarity(id) : AnimalRarity::Normal;
}
