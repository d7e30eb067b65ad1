#pragma once
// Forge-made game resources as the battle sees them; a stand-in until the forge lands. A record names one
// resource (a battle ability or a totem); the registry lists every record, loaded from one data file:
//
//   data/ScriptableObjects/Game Resources.json
//   {"resources": [{"id": 1, "name": "Fireball", "type": "Ability", "abilityId": "fireball"},
//                  {"id": 10, "name": "AttackTotem", "type": "Totem", "totemUnitId": 50}, ...]}
//
// A bad file gives an empty registry and a bad record is skipped, each after one error line.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/di/Installer.h"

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
};

class GameResourceData : public IGameResourceData {
public:
    GameResourceData(int id, std::string name) : _id(id), _name(std::move(name)) {}

    [[nodiscard]] int Id() const override { return _id; }
    [[nodiscard]] const std::string& Name() const override { return _name; }
    [[nodiscard]] GameResourceType ResourceType() const override { return GameResourceType::Generic; }

private:
    int _id;
    std::string _name;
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

// The player's stock of forge resources.
class IGameResourcesInventory {
public:
    virtual ~IGameResourcesInventory() = default;
    virtual void AddResources(const IGameResourceData& resource, int count, GameResourceReceiptSource source) = 0;
    // Takes `count` away when the stock holds that many; false, and nothing taken, otherwise.
    [[nodiscard]] virtual bool RemoveResources(const IGameResourceData& resource, int count) = 0;
    [[nodiscard]] virtual int GetCount(const IGameResourceData& resource) const = 0;
};

// The stock in memory, by resource id; the forge's inventory saves it when it lands.
class GameResourcesInventory final : public IGameResourcesInventory {
public:
    void AddResources(const IGameResourceData& resource, int count, GameResourceReceiptSource source) override;
    [[nodiscard]] bool RemoveResources(const IGameResourceData& resource, int count) override;
    [[nodiscard]] int GetCount(const IGameResourceData& resource) const override;

private:
    std::vector<std::pair<int, int>> _counts;  // resource id, count
};

namespace engine::di {
class Container;
}

// Until the forge lands: the scene's game-resource records (loaded from their data file when none are
// given) and an in-memory stock, each one instance behind its interface.
class GameResourcesInstaller final : public engine::di::IInstaller {
public:
    explicit GameResourcesInstaller(std::shared_ptr<IGameResourcesDataRegistry> registry = nullptr,
                                    std::shared_ptr<IGameResourcesInventory> inventory = nullptr)
        : _registry(std::move(registry)), _inventory(std::move(inventory)) {}
    void InstallBindings(engine::di::Container& container) override;

private:
    std::shared_ptr<IGameResourcesDataRegistry> _registry;
    std::shared_ptr<IGameResourcesInventory> _inventory;
};
