#pragma once
// Forge-made game resources: plain items, battle abilities and totems. A record names one resource; the
// registry lists every record in catalogue order, loaded from one data file (docs/editor-data.md):
//
//   data/ScriptableObjects/Game Resources.json
//   {"resources": [{"id": 1, "name": "Fireball", "type": "Ability", "abilityId": "fireball",
//                   "description": "Fireball_Description", "icon": "Icons/Fireball", "craftingCost": 600,
//                   "unlockOnLevel": 50}, ...]}
//
// A bad file gives an empty registry and a bad record is skipped, each after one error line. The
// inventory keeps the player's stock in the save store as {"<id>":count,...}.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/di/Installer.h"
#include "game/core/HandlerList.h"

class ISaveManager;

#define THORNVALE_GAME_RESOURCE_TYPES(X) X(Generic, 0) X(Ability, 1) X(Totem, 2)
THORNVALE_ENUM(GameResourceType, int, THORNVALE_GAME_RESOURCE_TYPES)

// Where a stock change came from.
#define THORNVALE_GAME_RESOURCE_RECEIPT_SOURCES(X) X(Unknown, 0) X(Forge, 1) X(ReturnToBarracks, 2)
THORNVALE_ENUM(GameResourceReceiptSource, int, THORNVALE_GAME_RESOURCE_RECEIPT_SOURCES)

class IGameResourceData {
public:
    virtual ~IGameResourceData() = default;
    [[nodiscard]] virtual int Id() const = 0;
    [[nodiscard]] virtual const std::string& Name() const = 0;
    [[nodiscard]] virtual GameResourceType ResourceType() const = 0;
    [[nodiscard]] GameResourceType Type() const { return ResourceType(); }
    // Text id of the description, and the icon's resource path.
    [[nodiscard]] virtual const std::string& Description() const = 0;
    [[nodiscard]] virtual const std::string& Icon() const = 0;
    // Crafting units one item costs in a forge slot; 0 means it cannot be crafted.
    [[nodiscard]] virtual int CraftingCost() const = 0;
    // Campaign level index (0-based) from which it may be crafted.
    [[nodiscard]] virtual int UnlockOnLevel() const = 0;
};

class GameResourceData : public IGameResourceData {
public:
    GameResourceData(int id, std::string name) : _id(id), _name(std::move(name)) {}

    [[nodiscard]] int Id() const override { return _id; }
    [[nodiscard]] const std::string& Name() const override { return _name; }
    [[nodiscard]] GameResourceType ResourceType() const override { return GameResourceType::Generic; }
    [[nodiscard]] const std::string& Description() const override { return _description; }
    [[nodiscard]] const std::string& Icon() const override { return _icon; }
    [[nodiscard]] int CraftingCost() const override { return _craftingCost; }
    [[nodiscard]] int UnlockOnLevel() const override { return _unlockOnLevel; }

    void SetForgeValues(int craftingCost, int unlockOnLevel) {
        _craftingCost = craftingCost;
        _unlockOnLevel = unlockOnLevel;
    }
    void SetTexts(std::string description, std::string icon) {
        _description = std::move(description);
        _icon = std::move(icon);
    }

private:
    int _id;
    std::string _name;
    std::string _description;
    std::string _icon;
    int _craftingCost = 0;
    int _unlockOnLevel = 0;
};

// A battle ability: casts the ability whose id it names.
class AbilityResourceData final : public GameResourceData {
public:
    AbilityResourceData(int id, std::string name, std::string abilityId)
        : GameResourceData(id, std::move(name)), _abilityId(std::move(abilityId)) {}

    [[nodiscard]] GameResourceType ResourceType() const override { return GameResourceType::Ability; }
    [[nodiscard]] const std::string& AbilityId() const { return _abilityId; }

    std::string _abilityId;
};

// A totem: places the totem unit of that unit id (an Animals value).
class TotemsResourceData final : public GameResourceData {
public:
    TotemsResourceData(int id, std::string name, int totemUnitId)
        : GameResourceData(id, std::move(name)), _totemUnitId(totemUnitId) {}

    [[nodiscard]] GameResourceType ResourceType() const override { return GameResourceType::Totem; }
    [[nodiscard]] int TotemUnitId() const { return _totemUnitId; }

    int _totemUnitId;
};

class IGameResourcesDataRegistry {
public:
    virtual ~IGameResourcesDataRegistry() = default;
    [[nodiscard]] virtual const std::vector<std::shared_ptr<const IGameResourceData>>& ResourcesDataRegistry()
        const = 0;
    // The record with the id, or null.
    [[nodiscard]] virtual std::shared_ptr<const IGameResourceData> GetById(int resourceId) const = 0;
};

class GameResourcesDataRegistry final : public IGameResourcesDataRegistry {
public:
    static constexpr std::string_view DefaultPath = "ScriptableObjects/Game Resources";

    GameResourcesDataRegistry() = default;
    explicit GameResourcesDataRegistry(std::vector<std::shared_ptr<const IGameResourceData>> records)
        : _records(std::move(records)) {}

    [[nodiscard]] static std::shared_ptr<GameResourcesDataRegistry> Load(std::string_view path = DefaultPath);
    [[nodiscard]] static std::shared_ptr<GameResourcesDataRegistry> FromText(std::string_view text,
                                                                             std::string_view what);

    [[nodiscard]] const std::vector<std::shared_ptr<const IGameResourceData>>& ResourcesDataRegistry() const override {
        return _records;
    }
    [[nodiscard]] std::shared_ptr<const IGameResourceData> GetById(int resourceId) const override;

private:
    std::vector<std::shared_ptr<const IGameResourceData>> _records;
};

// One held resource.
struct GameResource {
    std::shared_ptr<const IGameResourceData> ResourceData;
    int Count = 0;
};

// The player's stock of forge resources.
class IGameResourcesInventory {
public:
    using AddedHandler = std::function<void(const IGameResourceData&, int, GameResourceReceiptSource)>;
    using RemovedHandler = std::function<void(const IGameResourceData&, int)>;

    virtual ~IGameResourcesInventory() = default;
    virtual void AddResources(const IGameResourceData& resource, int count, GameResourceReceiptSource source) = 0;
    // Takes `count` away when the stock holds that many; false, and nothing taken, otherwise.
    [[nodiscard]] virtual bool RemoveResources(const IGameResourceData& resource, int count) = 0;
    [[nodiscard]] virtual int GetCount(const IGameResourceData& resource) const = 0;
    // The held resources, each with a count of 1 or more.
    [[nodiscard]] virtual const std::vector<GameResource>& Inventory() const = 0;
    // OnResourceAdded (with the added count, not the total) and OnResourceRemoved.
    virtual int AddOnResourceAdded(AddedHandler handler) = 0;
    virtual void RemoveOnResourceAdded(int id) = 0;
    virtual int AddOnResourceRemoved(RemovedHandler handler) = 0;
    virtual void RemoveOnResourceRemoved(int id) = 0;
};

// The stock by resource id. Over a save store it loads itself once, when made, and writes the saved
// form after every change (the store flushes it at its next save); without one it lives in memory.
class GameResourcesInventory final : public IGameResourcesInventory {
public:
    GameResourcesInventory() = default;
    GameResourcesInventory(std::shared_ptr<const IGameResourcesDataRegistry> registry, ISaveManager* saveManager);

    void AddResources(const IGameResourceData& resource, int count, GameResourceReceiptSource source) override;
    [[nodiscard]] bool RemoveResources(const IGameResourceData& resource, int count) override;
    [[nodiscard]] int GetCount(const IGameResourceData& resource) const override;
    [[nodiscard]] const std::vector<GameResource>& Inventory() const override { return _inventory; }
    int AddOnResourceAdded(AddedHandler handler) override { return _onAdded.Add(std::move(handler)); }
    void RemoveOnResourceAdded(int id) override { _onAdded.Remove(id); }
    int AddOnResourceRemoved(RemovedHandler handler) override { return _onRemoved.Add(std::move(handler)); }
    void RemoveOnResourceRemoved(int id) override { _onRemoved.Remove(id); }

private:
    void Write();

    std::shared_ptr<const IGameResourcesDataRegistry> _registry;
    ISaveManager* _saveManager = nullptr;
    std::vector<GameResource> _inventory;
    std::vector<std::pair<std::string, int>> _unknown;  // saved ids the catalogue no longer has, kept as saved
    HandlerList<const IGameResourceData&, int, GameResourceReceiptSource> _onAdded;
    HandlerList<const IGameResourceData&, int> _onRemoved;
};

namespace engine::di {
class Container;
}

// The scene's game-resource records (loaded from their data file when none are given) and the stock,
// each one instance behind its interface. The stock is saved in the given save store, or kept in memory
// when none is given (battle simulations).
class GameResourcesInstaller final : public engine::di::IInstaller {
public:
    explicit GameResourcesInstaller(std::shared_ptr<IGameResourcesDataRegistry> registry = nullptr,
                                    std::shared_ptr<IGameResourcesInventory> inventory = nullptr,
                                    ISaveManager* saveManager = nullptr)
        : _registry(std::move(registry)), _inventory(std::move(inventory)), _saveManager(saveManager) {}
    void InstallBindings(engine::di::Container& container) override;

private:
    std::shared_ptr<IGameResourcesDataRegistry> _registry;
    std::shared_ptr<IGameResourcesInventory> _inventory;
    ISaveManager* _saveManager;
};
