#pragma once
// One workbench of the forge. The player picks a resource for a free slot and assigns owned units as
// crafters; each adds crafting units per second by its crafting power, capped so that no item takes less
// than the minimum time. At the resource's cost the slot holds a finished item until it is collected.
// Progress also accrues while the game is closed, from the time saved with the slot's record.
//
// All slots share the saved list ForgeSlots; element i is slot i's record.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Json.h"
#include "game/core/HandlerList.h"
#include "game/forge/ForgeContracts.h"

class ISaveManager;
class IGameResourcesDataRegistry;
class IGameResourcesInventory;

// One slot's saved record.
// LastSavedTime is written as local time in this form.
inline constexpr std::string_view CraftingSlotTimeFormat = "yyyy-MM-dd'T'HH:mm:ss.fffffff";

struct CraftingSlotData {
    CraftingSlotState CurrentState = CraftingSlotState::Locked;
    int CraftingResourceId = -1;
    float CraftingPercent = 0.0f;
    std::vector<int> AssignedCrafterUnitsArmyIds;
    engine::DateTime LastSavedTime;
};
void to_json(engine::Json& json, const CraftingSlotData& data);
void from_json(const engine::Json& json, CraftingSlotData& data);

class ICraftingSlot {
public:
    using StateHandler = std::function<void(CraftingSlotState)>;
    using TimeHandler = std::function<void(engine::TimeSpan)>;

    virtual ~ICraftingSlot() = default;
    virtual int AddOnStateChanged(StateHandler handler) = 0;
    virtual void RemoveOnStateChanged(int id) = 0;
    virtual int AddOnTimeToFinishChanged(TimeHandler handler) = 0;
    virtual void RemoveOnTimeToFinishChanged(int id) = 0;
    [[nodiscard]] virtual CraftingSlotState State() const = 0;
    [[nodiscard]] virtual engine::TimeSpan TimeToFinish() const = 0;
    [[nodiscard]] virtual float CompletePercent() const = 0;
    [[nodiscard]] virtual const std::vector<std::shared_ptr<ICrafterUnit>>& AssignedCrafterUnits() const = 0;
    [[nodiscard]] virtual std::shared_ptr<const IGameResourceData> CraftingResource() const = 0;
    virtual void StartCrafting(std::shared_ptr<const IGameResourceData> resourceData,
                               std::shared_ptr<ICrafterUnit> crafterUnit) = 0;
    virtual void AddCraftingUnits(float unitsToAdd) = 0;
    virtual void AddCraftingUnits(engine::TimeSpan timeToSpend) = 0;
    virtual void CancelCrafting() = 0;
    virtual void FinishCrafting() = 0;
    virtual void CollectCraftingResult() = 0;
    virtual bool AssignCrafter(std::shared_ptr<ICrafterUnit> crafterUnit) = 0;
    virtual void ReleaseCrafter(const ICrafterUnit& crafterUnit) = 0;
    virtual void Unlock() = 0;
    // The saved record has been read (the army had loaded); the per-frame step runs from then on.
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    // One frame of unscaled time: loads once the army is there, then advances a crafting slot.
    virtual void Tick(double unscaledDeltaSeconds) = 0;
};

class CraftingSlot final : public ICraftingSlot {
public:
    using Clock = std::function<engine::DateTime()>;
    static constexpr int MaxUnitsToAssign = 100;
    static constexpr int CraftingTickPeriod = 1000;  // ms

    CraftingSlot(int index, ISaveManager& saveManager, std::shared_ptr<const IGameResourcesDataRegistry> registry,
                 std::shared_ptr<IGameResourcesInventory> inventory, std::shared_ptr<const ICraftingSettings> settings,
                 std::shared_ptr<const ICraftersProvider> craftersProvider, Clock now = {});

    int AddOnStateChanged(StateHandler handler) override { return _onStateChanged.Add(std::move(handler)); }
    void RemoveOnStateChanged(int id) override { _onStateChanged.Remove(id); }
    int AddOnTimeToFinishChanged(TimeHandler handler) override { return _onTimeChanged.Add(std::move(handler)); }
    void RemoveOnTimeToFinishChanged(int id) override { _onTimeChanged.Remove(id); }
    [[nodiscard]] CraftingSlotState State() const override { return _state; }
    [[nodiscard]] engine::TimeSpan TimeToFinish() const override { return _timeToFinish; }
    [[nodiscard]] float CompletePercent() const override { return _completePercent; }
    [[nodiscard]] const std::vector<std::shared_ptr<ICrafterUnit>>& AssignedCrafterUnits() const override {
        return _assignedCrafterUnits;
    }
    [[nodiscard]] std::shared_ptr<const IGameResourceData> CraftingResource() const override {
        return _craftingResource;
    }
    void StartCrafting(std::shared_ptr<const IGameResourceData> resourceData,
                       std::shared_ptr<ICrafterUnit> crafterUnit) override;
    void AddCraftingUnits(float unitsToAdd) override;
    void AddCraftingUnits(engine::TimeSpan timeToSpend) override;
    void CancelCrafting() override;
    void FinishCrafting() override;
    void CollectCraftingResult() override;
    bool AssignCrafter(std::shared_ptr<ICrafterUnit> crafterUnit) override;
    void ReleaseCrafter(const ICrafterUnit& crafterUnit) override;
    void Unlock() override;
    [[nodiscard]] bool IsLoaded() const override { return _loaded; }
    void Tick(double unscaledDeltaSeconds) override;

    [[nodiscard]] int Index() const { return _index; }
    [[nodiscard]] float CurrentCraftingUnits() const { return _currentCraftingUnits; }
    [[nodiscard]] float CraftingUnitsPerPeriod() const { return _craftingUnitsPerPeriod; }

private:
    [[nodiscard]] engine::DateTime Now() const;
    [[nodiscard]] std::shared_ptr<std::vector<CraftingSlotData>> SavedList() const;
    void Load();
    void SetState(CraftingSlotState state);
    void ComputeSpeedCap();
    void UpdateSpeed();
    void UpdateTimeToFinish();
    void ProgressStep(float amount);
    void ReleaseAll();
    void WriteRecord();
    void Refuse(std::string_view message) const;

    int _index;
    ISaveManager* _saveManager;
    std::shared_ptr<const IGameResourcesDataRegistry> _registry;
    std::shared_ptr<IGameResourcesInventory> _inventory;
    std::shared_ptr<const ICraftingSettings> _settings;
    std::shared_ptr<const ICraftersProvider> _craftersProvider;
    Clock _now;

    std::vector<std::shared_ptr<ICrafterUnit>> _assignedCrafterUnits;
    std::map<int, int> _countOfCraftingPower;
    std::shared_ptr<const IGameResourceData> _craftingResource;
    float _craftingUnitsPerPeriod = 0.0f;
    float _currentCraftingUnits = 0.0f;
    float _completePercent = 0.0f;
    CraftingSlotState _state = CraftingSlotState::Locked;
    engine::TimeSpan _timeToFinish;
    float _maxCraftingSpeed = 0.0f;  // 0: no cap
    bool _loaded = false;
    bool _cancelling = false;
    HandlerList<CraftingSlotState> _onStateChanged;
    HandlerList<engine::TimeSpan> _onTimeChanged;
};
