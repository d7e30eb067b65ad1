#pragma once
// The forge's services reach the older game managers only through these forwarders, each onto the
// manager of the scene's registry (MasterManager). A manager that is not there answers the neutral
// value (nothing owned, no currency, index 0) instead of failing.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/UnitContainer.h"
#include "game/core/HandlerList.h"
#include "game/forge/ForgeContracts.h"
#include "game/units/UnitEnums.h"

class AdManagerForgeAdapter final : public IAdManagerForgeAdapter {
public:
    void ShowRewarded(const std::string& placementId, std::function<void()> onSuccessful,
                      std::function<void()> onFailed) override;
};

class InventoryManagerForgeAdapter final : public IInventoryManagerForgeAdapter {
public:
    [[nodiscard]] bool HasEnoughCurrency(int amount, Currency currency, bool showPopupIfEmpty) override;
    bool RemoveFromCurrencies(int amount, Currency currency, CurrencyPlacement placement) override;
};

// Holds its own advance event, raised each time the campaign's own one is.
class LevelManagerForgeAdapter final : public ILevelManagerForgeAdapter {
public:
    LevelManagerForgeAdapter();
    ~LevelManagerForgeAdapter() override;
    LevelManagerForgeAdapter(const LevelManagerForgeAdapter&) = delete;
    LevelManagerForgeAdapter& operator=(const LevelManagerForgeAdapter&) = delete;

    [[nodiscard]] int CurrentCampaignLevelIndex() const override;
    int AddOnMovedToNextCampingLevel(std::function<void()> handler) override { return _onMoved.Add(std::move(handler)); }
    void RemoveOnMovedToNextCampingLevel(int id) override { _onMoved.Remove(id); }

private:
    HandlerList<> _onMoved;
    int _subscription = 0;
};

class ArmyManagerCraftersProvider final : public ICraftersProvider {
public:
    [[nodiscard]] bool IsInitialized() const override;
    // A copy of the army's record in its crafter role; its state changes go through the army.
    [[nodiscard]] std::shared_ptr<ICrafterUnit> GetCrafter(int armyId) const override;
};

// The units the forge screens list as free workers.
class IUnitsBarracksProvider {
public:
    virtual ~IUnitsBarracksProvider() = default;
    [[nodiscard]] virtual std::vector<int> UnitIDsByChronology() const = 0;
    [[nodiscard]] virtual std::vector<UnitContainer> GetUnits(int id) const = 0;
    [[nodiscard]] virtual bool TryGetAnimalIDAndUnit(int armyID, int& animalId, UnitContainer& unitContainer) const = 0;
    // The portrait's resource path; empty for an unknown id.
    [[nodiscard]] virtual std::string GetAnimalPortrait(int id) const = 0;
    [[nodiscard]] virtual AnimalRarity GetAnimalRarity(int id) const = 0;
};

class ArmyManagerUnitsBarracksProvider final : public IUnitsBarracksProvider {
public:
    [[nodiscard]] std::vector<int> UnitIDsByChronology() const override;
    [[nodiscard]] std::vector<UnitContainer> GetUnits(int id) const override;
    [[nodiscard]] bool TryGetAnimalIDAndUnit(int armyID, int& animalId, UnitContainer& unitContainer) const override;
    [[nodiscard]] std::string GetAnimalPortrait(int id) const override;
    [[nodiscard]] AnimalRarity GetAnimalRarity(int id) const override;
};
