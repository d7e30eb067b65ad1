#pragma once
// The forge as its screens, tutorials and services see it: the slot states, the crafting settings, the
// crafters and the adapters onto the older managers (campaign, inventory, ads, army).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/EnumNames.h"
#include "game/progression/Currency.h"
#include "game/progression/ICrafterUnit.h"

class IGameResourceData;

#define THORNVALE_CRAFTING_SLOT_STATES(X) X(Locked, 0) X(Free, 1) X(Crafting, 2) X(Completed, 3)
THORNVALE_ENUM(CraftingSlotState, int, THORNVALE_CRAFTING_SLOT_STATES)

class ICraftersProvider {
public:
    virtual ~ICraftersProvider() = default;
    // The army is loaded.
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // The owned unit with that army id as a crafter, or null.
    [[nodiscard]] virtual std::shared_ptr<ICrafterUnit> GetCrafter(int armyId) const = 0;
};

class ICraftingSettings {
public:
    virtual ~ICraftingSettings() = default;
    [[nodiscard]] virtual engine::TimeSpan MinTimeForCrafting() const = 0;
    [[nodiscard]] virtual int TotalSlots() const = 0;
    [[nodiscard]] virtual engine::TimeSpan FinishTimePerAd() const = 0;
    [[nodiscard]] virtual engine::TimeSpan FinishTimePerGem() const = 0;
    // Crafting units per second one crafter of that power adds.
    [[nodiscard]] virtual int GetUnitsPerSecondForPower(int power) const = 0;
};

// The campaign position as the forge reads it.
class ILevelManagerForgeAdapter {
public:
    virtual ~ILevelManagerForgeAdapter() = default;
    [[nodiscard]] virtual int CurrentCampaignLevelIndex() const = 0;
    // Raised after each campaign advance, once the new index is in place.
    virtual int AddOnMovedToNextCampingLevel(std::function<void()> handler) = 0;
    virtual void RemoveOnMovedToNextCampingLevel(int id) = 0;
};

class IInventoryManagerForgeAdapter {
public:
    virtual ~IInventoryManagerForgeAdapter() = default;
    [[nodiscard]] virtual bool HasEnoughCurrency(int amount, Currency currency, bool showPopupIfEmpty) = 0;
    virtual bool RemoveFromCurrencies(int amount, Currency currency, CurrencyPlacement placement) = 0;
};

class IAdManagerForgeAdapter {
public:
    virtual ~IAdManagerForgeAdapter() = default;
    virtual void ShowRewarded(const std::string& placementId, std::function<void()> onSuccessful,
                              std::function<void()> onFailed) = 0;
};
