#pragma once
// The forge around its crafting slots: the settings, the crafting manager that owns the slots, the slot
// unlocker that opens slots as the campaign advances, the purchases service (ad speed-ups, gem finishes,
// gem slot unlocks), and the resource locker with its queue of announcements for the main menu.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/HandlerList.h"
#include "game/forge/CraftingSlot.h"

class IRemoteConfig;

// The authored values (data/ScriptableObjects/Crafting Settings.json) and the remote slot count.
class CraftingSettings final : public ICraftingSettings {
public:
    static constexpr std::string_view DefaultPath = "ScriptableObjects/Crafting Settings";

    CraftingSettings(const IRemoteConfig& remoteConfig, int minTimeForCraftingInSeconds,
                     std::vector<int> pointsPerSecondFromUnitsPower, int finishSecondsPerAd, int finishSecondsPerGem);
    // Reads the data file; a missing or malformed file keeps built-in values after an error line.
    [[nodiscard]] static std::shared_ptr<CraftingSettings> Load(const IRemoteConfig& remoteConfig,
                                                                std::string_view path = DefaultPath);
    [[nodiscard]] static std::shared_ptr<CraftingSettings> FromText(const IRemoteConfig& remoteConfig,
                                                                    std::string_view text, std::string_view what);

    [[nodiscard]] engine::TimeSpan MinTimeForCrafting() const override;
    [[nodiscard]] int TotalSlots() const override;
    [[nodiscard]] engine::TimeSpan FinishTimePerAd() const override;
    [[nodiscard]] engine::TimeSpan FinishTimePerGem() const override;
    // Powers outside the table use its nearest end; an empty table gives 0.
    [[nodiscard]] int GetUnitsPerSecondForPower(int power) const override;

private:
    const IRemoteConfig* _remoteConfig;
    int _minTimeForCraftingInSeconds;
    std::vector<int> _pointsPerSecondFromUnitsPower;
    int _finishSecondsPerAd;
    int _finishSecondsPerGem;
};

class ICraftingManager {
public:
    virtual ~ICraftingManager() = default;
    [[nodiscard]] virtual const std::vector<std::shared_ptr<ICraftingSlot>>& CraftingSlots() const = 0;
    // Unlocks the first locked slot in index order; false when none is locked.
    virtual bool TryToUnlockNewSlot() = 0;
};

class CraftingManager final : public ICraftingManager {
public:
    using SlotFactory = std::function<std::shared_ptr<ICraftingSlot>(int index)>;

    CraftingManager(const SlotFactory& factory, const ICraftingSettings& settings);

    [[nodiscard]] const std::vector<std::shared_ptr<ICraftingSlot>>& CraftingSlots() const override {
        return _craftingSlots;
    }
    bool TryToUnlockNewSlot() override;
    // One frame for every slot.
    void Tick(double unscaledDeltaSeconds);

private:
    std::vector<std::shared_ptr<ICraftingSlot>> _craftingSlots;
};

class ICraftingSlotUnlocker {
public:
    virtual ~ICraftingSlotUnlocker() = default;
    // The campaign level index that will open the slot, or -1.
    [[nodiscard]] virtual int GetUnlockLevel(int slotIndex) const = 0;
};

// Opens slots by campaign progress. The first check waits until every slot has read its saved record, so
// that it cannot unlock (and overwrite) a slot whose saved state has not been loaded yet.
class CraftingSlotsUnlocker final : public ICraftingSlotUnlocker {
public:
    CraftingSlotsUnlocker(const IRemoteConfig& remoteConfig, std::shared_ptr<ICraftingManager> craftingManager,
                          ISaveManager& saveManager, std::shared_ptr<ILevelManagerForgeAdapter> levelAdapter);
    ~CraftingSlotsUnlocker() override;
    CraftingSlotsUnlocker(const CraftingSlotsUnlocker&) = delete;
    CraftingSlotsUnlocker& operator=(const CraftingSlotsUnlocker&) = delete;

    [[nodiscard]] int GetUnlockLevel(int slotIndex) const override;
    // Runs the first check on the first frame on which every slot has loaded.
    void Tick();
    [[nodiscard]] const std::vector<int>& LevelsToUnlockSlots() const { return _levelsToUnlockSlots; }

private:
    void Check();

    std::vector<int> _levelsToUnlockSlots;
    std::shared_ptr<ICraftingManager> _craftingManager;
    ISaveManager* _saveManager;
    std::shared_ptr<ILevelManagerForgeAdapter> _levelAdapter;
    int _subscription = 0;
    bool _firstCheckDone = false;
};

class IForgePurchasesManager {
public:
    virtual ~IForgePurchasesManager() = default;
    virtual void SpeedUpCraftingByAd(ICraftingSlot& slot, std::function<void()> successCallback,
                                     std::function<void()> failCallback) = 0;
    // False, and nothing spent, when the slot is not crafting or the gems do not suffice.
    virtual bool FinishCraftingByGems(ICraftingSlot& slot, std::function<void()> successCallback) = 0;
    // False, and nothing spent, when no slot is locked or the gems do not suffice.
    virtual bool UnlockNewSlotByGems(std::function<void()> successCallback) = 0;
    [[nodiscard]] virtual int GetFinishCraftingCost(const ICraftingSlot& slot) const = 0;
    [[nodiscard]] virtual int GetUnlockNewSlotCost(const ICraftingSlot* slot) const = 0;
};

class ForgePurchasesManager final : public IForgePurchasesManager {
public:
    static constexpr int DefaultUnlockSlotCost = 500;

    ForgePurchasesManager(const IRemoteConfig& remoteConfig, std::shared_ptr<ICraftingManager> craftingManager,
                          std::shared_ptr<IInventoryManagerForgeAdapter> inventory,
                          std::shared_ptr<IAdManagerForgeAdapter> ads, std::shared_ptr<const ICraftingSettings> settings);

    void SpeedUpCraftingByAd(ICraftingSlot& slot, std::function<void()> successCallback,
                             std::function<void()> failCallback) override;
    bool FinishCraftingByGems(ICraftingSlot& slot, std::function<void()> successCallback) override;
    bool UnlockNewSlotByGems(std::function<void()> successCallback) override;
    [[nodiscard]] int GetFinishCraftingCost(const ICraftingSlot& slot) const override;
    [[nodiscard]] int GetUnlockNewSlotCost(const ICraftingSlot*) const override { return _unlockNewSlotCost; }

private:
    int _unlockNewSlotCost;
    std::shared_ptr<ICraftingManager> _craftingManager;
    std::shared_ptr<IInventoryManagerForgeAdapter> _inventory;
    std::shared_ptr<IAdManagerForgeAdapter> _ads;
    std::shared_ptr<const ICraftingSettings> _settings;
};

// Which resources may be crafted at the current campaign level; a remote list may override a resource's
// level. Announces each resource on the advance that reaches its level.
class IGameResourceLocker {
public:
    virtual ~IGameResourceLocker() = default;
    [[nodiscard]] virtual bool IsResourceUnlocked(const IGameResourceData& resourceData) const = 0;
    virtual int AddOnResourceUnlocked(std::function<void(std::shared_ptr<const IGameResourceData>)> handler) = 0;
    virtual void RemoveOnResourceUnlocked(int id) = 0;
};

class GameResourceLocker final : public IGameResourceLocker {
public:
    GameResourceLocker(const IRemoteConfig& remoteConfig, std::shared_ptr<const IGameResourcesDataRegistry> registry,
                       std::shared_ptr<ILevelManagerForgeAdapter> levelAdapter);
    ~GameResourceLocker() override;
    GameResourceLocker(const GameResourceLocker&) = delete;
    GameResourceLocker& operator=(const GameResourceLocker&) = delete;

    // Subscribes to the campaign's advances, once.
    void Initialize();
    [[nodiscard]] bool IsResourceUnlocked(const IGameResourceData& resourceData) const override;
    int AddOnResourceUnlocked(std::function<void(std::shared_ptr<const IGameResourceData>)> handler) override {
        return _onResourceUnlocked.Add(std::move(handler));
    }
    void RemoveOnResourceUnlocked(int id) override { _onResourceUnlocked.Remove(id); }

private:
    [[nodiscard]] int EffectiveLevel(const IGameResourceData& resourceData) const;
    void OnAdvance();

    std::vector<std::pair<int, int>> _unlockOnLevel;  // resource id, campaign level index
    std::shared_ptr<const IGameResourcesDataRegistry> _registry;
    std::shared_ptr<ILevelManagerForgeAdapter> _levelAdapter;
    int _subscription = 0;
    HandlerList<std::shared_ptr<const IGameResourceData>> _onResourceUnlocked;
};

// Keeps the locker's announcements, oldest first, until the main menu takes them; memory only.
class IUnlockedGameResourceProvider {
public:
    virtual ~IUnlockedGameResourceProvider() = default;
    [[nodiscard]] virtual std::shared_ptr<const IGameResourceData> TryGetResourceData() = 0;
};

class UnlockedGameResourceProvider final : public IUnlockedGameResourceProvider {
public:
    explicit UnlockedGameResourceProvider(std::shared_ptr<IGameResourceLocker> locker);
    ~UnlockedGameResourceProvider() override;
    UnlockedGameResourceProvider(const UnlockedGameResourceProvider&) = delete;
    UnlockedGameResourceProvider& operator=(const UnlockedGameResourceProvider&) = delete;

    // The oldest announcement, removed from the queue; null when none is pending.
    [[nodiscard]] std::shared_ptr<const IGameResourceData> TryGetResourceData() override;

private:
    std::shared_ptr<IGameResourceLocker> _locker;
    int _subscription = 0;
    std::deque<std::shared_ptr<const IGameResourceData>> _unlockQueue;
};
