#include "game/screens/GameResources.h"

#include <algorithm>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/content/Resources.h"
#include "engine/core/di/Container.h"
#include "game/core/Logger.h"

namespace {

constexpr std::string_view kTag = "GameResourcesDataRegistry";

// One record, or none after one error line.
std::shared_ptr<const IGameResourceData> ReadRecord(const engine::Json& json, std::string_view what) {
    auto field = [&json](const char* name) -> const engine::Json* {
        auto it = json.is_object() ? json.find(name) : json.end();
        return json.is_object() && it != json.end() ? &*it : nullptr;
    };
    const engine::Json* id = field("id");
    const engine::Json* type = field("type");
    const engine::Json* name = field("name");
    const std::optional<GameResourceType> kind =
        type != nullptr && type->is_string() ? engine::EnumFromName<GameResourceType>(type->get<std::string>())
                                             : std::nullopt;
    const std::optional<int> readId = id != nullptr ? engine::JsonInt(*id) : std::nullopt;
    if (!readId || !kind) {
        Logger::DebugLogError(kTag, fmt::format("{}: a record needs a whole-number id and a type; skipped", what));
        return nullptr;
    }
    const int resourceId = *readId;
    const std::string resourceName = name != nullptr && name->is_string() ? name->get<std::string>() : std::string();
    switch (*kind) {
        case GameResourceType::Ability: {
            const engine::Json* ability = field("abilityId");
            if (ability == nullptr || !ability->is_string() || ability->get<std::string>().empty()) break;
            return std::make_shared<AbilityResourceData>(resourceId, resourceName, ability->get<std::string>());
        }
        case GameResourceType::Totem: {
            const engine::Json* unit = field("totemUnitId");
            const std::optional<int> unitId = unit != nullptr ? engine::JsonInt(*unit) : std::nullopt;
            if (!unitId) break;
            return std::make_shared<TotemsResourceData>(resourceId, resourceName, *unitId);
        }
        case GameResourceType::Generic: return std::make_shared<GameResourceData>(resourceId, resourceName);
    }
    Logger::DebugLogError(kTag, fmt::format("{}: record {} lacks what its type needs (abilityId or totemUnitId); "
                                            "skipped",
                                            what, resourceId));
    return nullptr;
}

}  // namespace

std::shared_ptr<GameResourcesDataRegistry> GameResourcesDataRegistry::Load(std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) {
        Logger::DebugLogError(kTag, fmt::format("Could not load the game resources \"{}\"; none exist", path));
        return std::make_shared<GameResourcesDataRegistry>();
    }
    return FromText(asset->text, path);
}

std::shared_ptr<GameResourcesDataRegistry> GameResourcesDataRegistry::FromText(std::string_view text,
                                                                               std::string_view what) {
    auto registry = std::make_shared<GameResourcesDataRegistry>();
    std::optional<engine::Json> json = engine::TryParseJson(text, what);
    const engine::Json* records = nullptr;
    if (json && json->is_object()) {
        if (auto it = json->find("resources"); it != json->end() && it->is_array()) records = &*it;
    }
    if (records == nullptr) {
        Logger::DebugLogError(kTag, fmt::format("The game resources \"{}\" have no resources array; none exist", what));
        return registry;
    }
    std::set<int> ids;
    for (const engine::Json& entry : *records) {
        std::shared_ptr<const IGameResourceData> record = ReadRecord(entry, what);
        if (!record) continue;
        if (!ids.insert(record->Id()).second) {
            Logger::DebugLogError(kTag, fmt::format("{}: a second record with id {}; skipped", what, record->Id()));
            continue;
        }
        registry->_records.push_back(std::move(record));
    }
    return registry;
}

std::shared_ptr<const IGameResourceData> GameResourcesDataRegistry::GetById(int resourceId) const {
    for (const auto& record : _records) {
        if (record->Id() == resourceId) return record;
    }
    return nullptr;
}

void GameResourcesInventory::AddResources(const IGameResourceData& resource, int count,
                                          GameResourceReceiptSource source) {
    (void)source;
    if (count <= 0) return;
    for (auto& [id, held] : _counts) {
        if (id == resource.Id()) {
            held += count;
            return;
        }
    }
    _counts.emplace_back(resource.Id(), count);
}

bool GameResourcesInventory::RemoveResources(const IGameResourceData& resource, int count) {
    if (count <= 0) return false;
    for (auto& [id, held] : _counts) {
        if (id != resource.Id()) continue;
        if (held < count) return false;
        held -= count;
        return true;
    }
    return false;
}

int GameResourcesInventory::GetCount(const IGameResourceData& resource) const {
    for (const auto& [id, held] : _counts) {
        if (id == resource.Id()) return held;
    }
    return 0;
}

void GameResourcesInstaller::InstallBindings(engine::di::Container& container) {
    if (!_registry) _registry = GameResourcesDataRegistry::Load();
    if (!_inventory) _inventory = std::make_shared<GameResourcesInventory>();
    container.Bind<IGameResourcesDataRegistry>().FromInstance(_registry);
    container.Bind<IGameResourcesInventory>().FromInstance(_inventory);
}
