/*
 * Turns catalogue JSON into immutable records and keeps a counted stock of them in step with the
 * save store. Text goes through FromText and ReadRecord into the registry, and the stock uses that
 * registry to turn saved id strings back into records. Each successful add or remove changes the
 * stock first, then writes the whole saved form, then runs the handlers. Records are matched by
 * id, not by address, so two objects with one id share a stock entry.
 */
#include "game/screens/GameResources.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/content/Resources.h"
#include "engine/core/di/Container.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"

namespace {

using SavedCounts = std::map<std::string, int>;

constexpr std::string_view kTag = "GameResourcesDataRegistry";

// One record, or none after one error line.
std::shared_ptr<const IGameResourceData> ReadRecord(const engine::Json& json, std::string_view what) {
    // An entry that is not an object gives null for any name, so it needs no check of its own: it
    // fails the id test below and is skipped.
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
    auto text = [&field](const char* member) {
        const engine::Json* value = field(member);
        return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
    };
    // Missing or non-whole values become 0 and negative ones are raised to 0, so a bad number does
    // not reject the record. A craftingCost of -5 ends as 0, which marks the item as not
    // craftable.
    auto whole = [&field](const char* member) {
        const engine::Json* value = field(member);
        const std::optional<int> number = value != nullptr ? engine::JsonInt(*value) : std::nullopt;
        return number ? std::max(0, *number) : 0;
    };
    // Taking the record while it is still mutable lets the shared fields be filled in; it leaves
    // as a pointer to const, so holders cannot change it.
    auto withForgeValues = [&](std::shared_ptr<GameResourceData> record) -> std::shared_ptr<const IGameResourceData> {
        record->SetForgeValues(whole("craftingCost"), whole("unlockOnLevel"));
        record->SetTexts(text("description"), text("icon"));
        return record;
    };
    // A case that lacks its own field breaks out to the shared error line after the switch, while
    // a complete one returns directly.
    switch (*kind) {
        case GameResourceType::Ability: {
            const engine::Json* ability = field("abilityId");
            if (ability == nullptr || !ability->is_string() || ability->get<std::string>().empty()) break;
            return withForgeValues(
                std::make_shared<AbilityResourceData>(resourceId, resourceName, ability->get<std::string>()));
        }
        case GameResourceType::Totem: {
            const engine::Json* unit = field("totemUnitId");
            const std::optional<int> unitId = unit != nullptr ? engine::JsonInt(*unit) : std::nullopt;
            if (!unitId) break;
            return withForgeValues(std::make_shared<TotemsResourceData>(resourceId, resourceName, *unitId));
        }
        case GameResourceType::Generic: return withForgeValues(std::make_shared<GameResourceData>(resourceId, resourceName));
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
    // Unparsable text, a root that is not an object and a missing or non-array "resources" member
    // all end here. An empty array does not: it gives an empty registry without an error.
    if (records == nullptr) {
        Logger::DebugLogError(kTag, fmt::format("The game resources \"{}\" have no resources array; none exist", what));
        return registry;
    }
    std::set<int> ids;
    for (const engine::Json& entry : *records) {
        std::shared_ptr<const IGameResourceData> record = ReadRecord(entry, what);
        if (!record) continue;
        // The first record with an id wins. Ids 1, 2, 1 leave two records, and GetById(1) finds
        // the earlier one. Entries that ReadRecord rejected never reach the set, so a broken
        // record does not block a later good one with its id.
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

// Without a store or a registry nothing is loaded, because saved keys mean nothing until the
// registry resolves them. The store is a raw, non-owned pointer and must outlive the inventory.
GameResourcesInventory::GameResourcesInventory(std::shared_ptr<const IGameResourcesDataRegistry> registry,
                                               ISaveManager* saveManager)
    : _registry(std::move(registry)), _saveManager(saveManager) {
    if (_saveManager == nullptr || !_registry) return;
    const auto saved = _saveManager->GetJson<SavedCounts>(SavedValueName::GameResourcesInventory);
    if (!saved) return;
    for (const auto& [key, count] : *saved) {
        int id = 0;
        // The whole key has to be a number in int range: "12" gives 12, while "12x" stops early
        // and counts as unknown, as does a number too large for int.
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
        std::shared_ptr<const IGameResourceData> data =
            error == std::errc() && end == key.data() + key.size() ? _registry->GetById(id) : nullptr;
        if (!data) {
            // Kept in the saved form, so a catalogue that gets the entry back finds the stock again.
            Logger::DebugLogError("GameResourcesInventory",
                                  fmt::format("Saved resource {} is not in the catalogue; left aside", key));
            _unknown.emplace_back(key, count);
            continue;
        }
        // Entries of zero or less are dropped to keep the rule that held counts are at least 1.
        // They vanish from the save at the next Write.
        if (count > 0) _inventory.push_back(GameResource{std::move(data), count});
    }
}

void GameResourcesInventory::Write() {
    if (_saveManager == nullptr) return;
    auto saved = std::make_shared<SavedCounts>();
    // Unknown entries go in first, so if a held resource has the same id its live count replaces
    // the old saved one. The map is rebuilt from nothing, so a resource that ran out simply has no
    // key.
    for (const auto& [key, count] : _unknown) (*saved)[key] = count;
    for (const GameResource& held : _inventory) (*saved)[std::to_string(held.ResourceData->Id())] = held.Count;
    _saveManager->SetJson(SavedValueName::GameResourcesInventory, std::move(saved));
}

void GameResourcesInventory::AddResources(const IGameResourceData& resource, int count,
                                          GameResourceReceiptSource source) {
    if (count <= 0) return;
    auto held = std::find_if(_inventory.begin(), _inventory.end(),
                             [&](const GameResource& r) { return r.ResourceData->Id() == resource.Id(); });
    if (held != _inventory.end()) {
        held->Count += count;
    } else {
        // The registry's own pointer is preferred because it shares ownership; the caller's
        // reference may be to another object with the same id.
        std::shared_ptr<const IGameResourceData> data = _registry ? _registry->GetById(resource.Id()) : nullptr;
        // A record outside the registry is held by a non-owning pointer; records live as long as the scene.
        if (!data) data = std::shared_ptr<const IGameResourceData>(&resource, [](const IGameResourceData*) {});
        _inventory.push_back(GameResource{std::move(data), count});
    }
    // Handlers run after the stock and the saved form are up to date, so one that reads either
    // sees the new total. They get the added count: 2 added to 3 reports 2, while GetCount says 5.
    Write();
    _onAdded.Run(resource, count, source);
}

bool GameResourcesInventory::RemoveResources(const IGameResourceData& resource, int count) {
    if (count <= 0) return false;
    auto held = std::find_if(_inventory.begin(), _inventory.end(),
                             [&](const GameResource& r) { return r.ResourceData->Id() == resource.Id(); });
    // All or nothing: asking for 5 when 3 are held returns false, with no write and no handler
    // run.
    if (held == _inventory.end() || held->Count < count) return false;
    held->Count -= count;
    // Empty entries are erased so that Inventory lists held resources only. The iterator is
    // invalid from here on and must not be used below.
    if (held->Count == 0) _inventory.erase(held);
    Write();
    _onRemoved.Run(resource, count);
    return true;
}

int GameResourcesInventory::GetCount(const IGameResourceData& resource) const {
    for (const GameResource& held : _inventory) {
        if (held.ResourceData->Id() == resource.Id()) return held.Count;
    }
    return 0;
}

void GameResourcesInstaller::InstallBindings(engine::di::Container& container) {
    // The registry has to exist before the inventory, which looks up its saved ids while being
    // constructed. A given inventory is bound as it is, and the save store is then not used here.
    if (!_registry) _registry = GameResourcesDataRegistry::Load();
    if (!_inventory) _inventory = std::make_shared<GameResourcesInventory>(_registry, _saveManager);
    container.Bind<IGameResourcesDataRegistry>().FromInstance(_registry);
    container.Bind<IGameResourcesInventory>().FromInstance(_inventory);
}
