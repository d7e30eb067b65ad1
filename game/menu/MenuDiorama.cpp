/*
 * Runs the menu's two displays: a shelf with squads of the player's army and a skirmish of
 * single-unit squads. Awake loads the settings, makes the skirmish slots and builds the shelf;
 * Activate then fills the shelf, and until it has run, OnEnemyDie, UpdateTargets and the two
 * target getters do nothing. Both displays borrow their squads from the same kind of pool, where a
 * squad counts as free once it is inactive. The diorama constructed or woken last is the active
 * instance.
 */
#include "game/menu/MenuDiorama.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/core/content/Resources.h"
#include "game/battle/AnimalPool.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/Logger.h"
#include "game/core/SettingsFile.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/Unit.h"
#include "game/units/UnitData.h"
#include "game/units/UnitEnvironment.h"

namespace {

// A pool given to the owner wins over the shared one. The lookup is repeated on each call, so a
// shared pool that appears later is still found; callers have to handle null.
AnimalPool* PoolOr(const engine::Handle<AnimalPool>& given) {
    AnimalPool* pool = given.Get();
    return pool != nullptr ? pool : AnimalPool::Instance();
}

// A random point within radius of the centre on the ground plane, at the centre's height.
engine::Vector3 NearPoint(engine::Vector3 centre, float radius) {
    const float angle = engine::Random::Range(0.0f, 6.2831853f);
    // The square root keeps the points from crowding at the centre: with a radius of 1, a random
    // value of 0.81 lands at 0.9, so 81 percent of the points cover the inner 81 percent of the
    // area.
    const float distance = radius * std::sqrt(engine::Random::Value());
    return {centre.x + distance * std::cos(angle), centre.y, centre.z + distance * std::sin(angle)};
}

// Three numbers as a point; none otherwise.
std::optional<engine::Vector3> ReadPoint(const engine::Json& value) {
    // Size and types are checked first, so the conversions below cannot meet a missing element or
    // a text.
    if (!value.is_array() || value.size() != 3 ||
        !std::all_of(value.begin(), value.end(), [](const engine::Json& v) { return v.is_number(); })) {
        return std::nullopt;
    }
    return engine::Vector3{value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

}  // namespace

// ---------------------------------------------------------------- shelf slot

AnimalPool* MenuToyContainer::Pool() const { return PoolOr(animalPool); }

// The unit and rank are kept in fields because OnEnable borrows a squad again from them after
// OnDisable has given the last one back. A unit that is not found leaves the slot empty.
void MenuToyContainer::Init(int unitID, int newRank) {
    UnitEnvironment& env = environment ? *environment : *UnitEnvironment::Registry();
    const AnimalsContainer* catalogue = env.AnimalsContainer();
    toy = catalogue != nullptr ? catalogue->GetAnimalUnit(unitID) : nullptr;
    rank = newRank;
    toyBehaviour = MenuToyBehaviour::Standing;
    SpawnAnimal();
}

void MenuToyContainer::SpawnAnimal() {
    // The squad shown so far goes back first; otherwise its handle would be overwritten while it
    // is still active, and the pool could not lend it again.
    Clear();
    if (toy == nullptr) return;
    AnimalPool* pool = Pool();
    if (pool == nullptr) {
        Logger::DebugLogError(*this, "No squad pool to borrow a shelf unit from.");
        return;
    }
    animalPrefab = pool->GetAnimalFromPool(toy->id, 1);
    ResetAnimal();
}

void MenuToyContainer::ResetAnimal() {
    UnitPrefabContainer* squad = animalPrefab.Get();
    if (squad == nullptr) return;
    squad->GetGameObject().SetActive(true);
    // Shelf squads are set up for the player's side and with the rank from Init, so the rank must
    // be stored before SpawnAnimal gets here.
    squad->Reset(true, rank, -1, UnitBehaviour::Menu);
    squad->ChangePosition(GetGameObject().GetTransform().Position());
    const engine::Quaternion turn = GetGameObject().GetTransform().Rotation();
    squad->SetRotation(turn);
    // The units are turned and switched on one by one as well, so one that earlier use left turned
    // or inactive still stands properly on the shelf.
    for (Unit* unit : squad->GetAnimals()) {
        unit->GetGameObject().GetTransform().SetRotation(turn);
        unit->GetGameObject().SetActive(true);
    }
}

void MenuToyContainer::Clear() {
    UnitPrefabContainer* squad = animalPrefab.Get();
    // Emptied before the squad is disabled, so a second Clear finds nothing to do. That happens
    // when OnDestroy follows OnDisable.
    animalPrefab = {};
    // A deactivated squad is free again in the pool.
    if (squad != nullptr) squad->ForceDisable();
}

// OnDisable has normally emptied the handle, so showing the slot again borrows a new squad. A
// squad that is still held is only set up afresh.
void MenuToyContainer::OnEnable() {
    UnitPrefabContainer* squad = animalPrefab.Get();
    if (squad == nullptr) {
        SpawnAnimal();
        return;
    }
    ResetAnimal();
}

void MenuToyContainer::OnDisable() { Clear(); }
void MenuToyContainer::OnDestroy() { Clear(); }

// ---------------------------------------------------------------- diorama life

MenuDiorama::MenuDiorama() { activeInstance = this; }

// An older diorama may end after a newer one has taken over; the check keeps it from wiping the
// newer one's entry.
MenuDiorama::~MenuDiorama() {
    if (activeInstance == this) activeInstance = nullptr;
}

UnitEnvironment& MenuDiorama::Environment() const {
    return environment ? *environment : *UnitEnvironment::Registry();
}

AnimalPool* MenuDiorama::Pool() const { return PoolOr(animalPool); }

void MenuDiorama::Awake() {
    activeInstance = this;
    // Has to come first: the slot counts below and the layout that BuildShelf reads are filled
    // from the settings.
    LoadSettings();
    enemies.assign(static_cast<std::size_t>(enemySpawnCount), {});
    friendlyAnimals.assign(static_cast<std::size_t>(playerSpawnCount), {});
    // Shelf slots that are already assigned are kept, and the layout from the settings is then not
    // used.
    if (menuToyContainers.empty()) BuildShelf();
    if (chestAnimator.Get() == nullptr) BuildChest();
}

void MenuDiorama::OnDestroy() {
    if (activeInstance == this) activeInstance = nullptr;
}

// Each setting is read by itself, so a bad one keeps its default and the rest still apply. The
// shelf slots stay last because that part returns early; a setting read after it would be skipped
// in a file without slots.
void MenuDiorama::LoadSettings() {
    std::optional<engine::Json> json = LoadSettingsObject(*this, SettingsPath);
    if (!json) return;
    ReadSettingInt(*this, *json, SettingsPath, "enemySpawnCount", enemySpawnCount, 0);
    ReadSettingInt(*this, *json, SettingsPath, "playerSpawnCount", playerSpawnCount, 0);
    ReadSettingInt(*this, *json, SettingsPath, "levelLookAhead", levelLookAhead, 0);
    ReadSettingInt(*this, *json, SettingsPath, "maxSpawnDraws", maxSpawnDraws, 1);
    ReadSettingNumber(*this, *json, SettingsPath, "playerTargetDistance", playerTargetDistance);
    ReadSettingNumber(*this, *json, SettingsPath, "chanceToSpawnUnlockableAnimal", chanceToSpawnUnlockableAnimal);
    ReadSettingNumber(*this, *json, SettingsPath, "coinWaitTime", coinWaitTime);
    ReadSettingNumber(*this, *json, SettingsPath, "coinLifeSpan", coinLifeSpan);
    if (auto fx = json->find("coinFX"); fx != json->end()) {
        const std::optional<FXTypes> type =
            fx->is_string() ? engine::EnumFromName<FXTypes>(fx->get<std::string>()) : std::nullopt;
        if (type) {
            coinFX = *type;
        } else {
            Logger::DebugLogError(*this, fmt::format("coinFX in {} must name an effect type; keeping {}.", SettingsPath,
                                                     engine::EnumName(coinFX)));
        }
    }
    if (auto chest = json->find("chestPosition"); chest != json->end()) {
        if (std::optional<engine::Vector3> position = ReadPoint(*chest)) {
            _chestPosition = *position;
        } else {
            Logger::DebugLogError(*this, fmt::format("chestPosition in {} must be three numbers; keeping the default.",
                                                     SettingsPath));
        }
    }

    auto slots = json->find("shelfSlots");
    if (slots == json->end()) return;
    if (!slots->is_array()) {
        Logger::DebugLogError(*this, fmt::format("shelfSlots in {} must be a list; the shelf stays empty.",
                                                 SettingsPath));
        return;
    }
    for (const engine::Json& slot : *slots) {
        // An entry that is not an object is treated like one without a position, so both end in
        // the same message and are skipped.
        auto position = slot.is_object() ? slot.find("position") : slot.end();
        std::optional<engine::Vector3> point = position != slot.end() ? ReadPoint(*position) : std::nullopt;
        if (!point) {
            Logger::DebugLogError(*this, fmt::format("A shelf slot in {} lacks a position of three numbers; "
                                                     "skipping it.", SettingsPath));
            continue;
        }
        ShelfSlot parsed{*point};
        auto turn = slot.find("turnDegrees");
        // The turn is optional: when it is missing or not a number, the slot keeps the default
        // turn without a message.
        if (turn != slot.end() && turn->is_number()) parsed.turnDegrees = turn->get<float>();
        _shelfLayout.push_back(parsed);
    }
}

// The slots keep the order of the settings file, and FillShelf fills them in that order, beginning
// with the smallest preview size.
void MenuDiorama::BuildShelf() {
    engine::World& world = GetGameObject().GetWorld();
    for (std::size_t i = 0; i < _shelfLayout.size(); ++i) {
        engine::GameObject* slot = world.CreateGameObject(fmt::format("Shelf slot {}", i), &GetGameObject());
        slot->GetTransform().SetPosition(_shelfLayout[i].position);
        slot->GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, _shelfLayout[i].turnDegrees, 0.0f));
        auto* toy = slot->AddComponent<MenuToyContainer>();
        toy->environment = environment;
        toy->animalPool = animalPool;
        menuToyContainers.emplace_back(toy);
    }
}

// ---------------------------------------------------------------- shelf

void MenuDiorama::Activate() {
    if (isActivated) return;
    // Set before the shelf is filled and kept even when there is no army, so a later call does not
    // try to fill the shelf again.
    isActivated = true;
    FillShelf();
}

void MenuDiorama::FillShelf() {
    const ArmyManager* army = Environment().ArmyManager();
    if (army == nullptr) {
        Logger::DebugLogWarning(*this, "No army to show on the shelf.");
        return;
    }
    std::vector<UnitContainer> units = army->GetAllUnits();
    // This first sort decides which units are shown, the later one where they stand. With three
    // slots and ranks 2, 5, 4 and 4, the unit of rank 2 drops out. Units of equal rank keep the
    // army's order.
    std::stable_sort(units.begin(), units.end(),
                     [](const UnitContainer& a, const UnitContainer& b) { return a.unitRank > b.unitRank; });
    // All slots are cleared before the first is filled, so their squads are free to be borrowed
    // again and slots beyond the shown units stay empty.
    for (const auto& slot : menuToyContainers) {
        if (MenuToyContainer* toy = slot.Get()) toy->Clear();
    }
    // Also keeps the index of the last loop inside the list of slots.
    if (units.size() > menuToyContainers.size()) units.resize(menuToyContainers.size());

    struct Shown {
        int unitID = -1;
        int rank = 1;
        int previewSize = 0;
    };
    const AnimalsContainer* catalogue = Environment().AnimalsContainer();
    std::vector<Shown> shown;
    for (const UnitContainer& unit : units) {
        Shown entry{-1, unit.unitRank, 0};
        // A unit without a known id is not removed: it goes on with id -1 and preview size 0 and
        // still takes up a place.
        if (!army->TryGetAnimalID(unit.armyID, entry.unitID)) entry.unitID = -1;
        const UnitData* data = catalogue != nullptr ? catalogue->FindAnimal(entry.unitID) : nullptr;
        if (data != nullptr) entry.previewSize = static_cast<int>(data->previewSize);
        shown.push_back(entry);
    }
    // Small previews come first, and among equal sizes the higher rank. Size 2 with rank 5, size 1
    // with rank 3 and size 1 with rank 4 become size 1 rank 4, size 1 rank 3, size 2 rank 5.
    std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
        if (a.previewSize != b.previewSize) return a.previewSize < b.previewSize;
        return a.rank > b.rank;
    });
    for (std::size_t i = 0; i < shown.size(); ++i) {
        MenuToyContainer* toy = menuToyContainers[i].Get();
        if (toy == nullptr) continue;
        // Slots that were assigned rather than built may lack these two; what a slot already has
        // is kept. Both must be in place before Init, which looks up the unit and borrows the
        // squad.
        if (!toy->environment) toy->environment = environment;
        if (toy->animalPool.Get() == nullptr) toy->animalPool = animalPool;
        toy->Init(shown[i].unitID, shown[i].rank);
    }
}

// ---------------------------------------------------------------- skirmish

UnitPrefabContainer* MenuDiorama::DrawMenuSquad(bool isPlayer) {
    const AnimalsContainer* catalogue = Environment().AnimalsContainer();
    AnimalPool* pool = Pool();
    if (catalogue == nullptr || pool == nullptr) {
        Logger::DebugLogError(*this, "No catalogue or squad pool to draw a menu unit from.");
        return nullptr;
    }
    // The catalogue may offer no single-unit melee unit for a side; the draws are bounded so the menu
    // never hangs on it. A rejected squad stays inactive, so it is still free in the pool.
    for (int draw = 0; draw < maxSpawnDraws; ++draw) {
        // A negative id means that nothing was offered, and it uses up a draw like any other
        // refusal.
        const int id = catalogue->GetMenuAnimal(isPlayer, chanceToSpawnUnlockableAnimal, levelLookAhead);
        if (id < 0) continue;
        UnitPrefabContainer* squad = pool->GetAnimalFromPool(id, 1);
        // The squad must have exactly one member. It is returned still inactive; SpawnAnimal
        // switches it on, so a caller that does not do so has not taken it from the pool.
        if (squad == nullptr || squad->animals.size() != 1) continue;
        if (catalogue->GetAnimalType(id) == UnitTypes::Ranged) continue;
        return squad;
    }
    Logger::DebugLogWarning(*this, fmt::format("No single-unit, non-ranged menu unit found for the {} side after "
                                               "{} draws; the slot stays empty.",
                                               isPlayer ? "player" : "enemy", maxSpawnDraws));
    return nullptr;
}

UnitPrefabContainer* MenuDiorama::SpawnAnimal(bool isPlayer) {
    UnitPrefabContainer* squad = DrawMenuSquad(isPlayer);
    if (squad == nullptr) return nullptr;
    squad->GetGameObject().SetActive(true);
    // Skirmish squads start at rank 1, whatever ranks the army has.
    squad->Reset(isPlayer, 1, -1, UnitBehaviour::Menu);
    const engine::GameObject* point = isPlayer ? playerDefensePoint.Get() : enemySpawnPoint.Get();
    // Without a spawn point the units gather around the world's origin.
    const engine::Vector3 centre = point != nullptr ? point->GetTransform().Position() : engine::Vector3{};
    for (Unit* unit : squad->GetAnimals()) {
        unit->Activate();
        unit->ChangePosition(NearPoint(centre, 1.0f));
        unit->GetGameObject().SetActive(true);
    }
    return squad;
}

// Goes over all enemy slots, not just that of the fallen squad. The slots start out empty, so the
// first call after Activate fills the whole side. A squad counts as fallen once its object is
// inactive, so it must be switched off before this call. A slot for which no squad is found stays
// empty and is tried again next time.
void MenuDiorama::OnEnemyDie() {
    if (!isActivated) return;
    for (auto& slot : enemies) {
        const UnitPrefabContainer* squad = slot.Get();
        if (squad != nullptr && squad->GetGameObject().ActiveSelf()) continue;
        slot = SpawnAnimal(false);
    }
}

// Only the player's units are told to look again. Animal_Menu calls this when an enemy has gone
// back to its spawn point.
void MenuDiorama::UpdateTargets() {
    if (!isActivated) return;
    for (const auto& slot : friendlyAnimals) {
        const UnitPrefabContainer* squad = slot.Get();
        if (squad == nullptr) continue;
        for (Unit* unit : squad->GetAnimals()) unit->ForceCheckForNewTarget();
    }
}

Unit* MenuDiorama::GetTargetForPlayer() {
    const engine::GameObject* defence = playerDefensePoint.Get();
    if (!isActivated || defence == nullptr) return nullptr;
    // The slots are made on wake; a diorama without them has no enemies to offer.
    if (enemies.empty()) {
        Logger::DebugLog(*this, "Attempting to get Target Player when enemies are null");
        return nullptr;
    }
    const engine::Vector3 centre = defence->GetTransform().Position();
    Unit* nearest = nullptr;
    // The limit serves as the first distance to beat, so an enemy exactly at the limit is not
    // chosen. With a limit of 6 and enemies at 7, 5 and 4, the first is passed over, the second
    // taken and the third replaces it. Distances count from the defence point, not from the unit
    // that asks, and of two equal ones the earlier stays.
    float nearestDistance = playerTargetDistance;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const UnitPrefabContainer* squad = enemies[i].Get();
        // An empty slot is normal here, since a spawn may have found no fitting squad.
        if (squad == nullptr) {
            Logger::DebugLog(*this, fmt::format("Enemies at index {} is null", i));
            continue;
        }
        if (squad->animals.empty()) {
            Logger::DebugLog(*this, "Animal " + squad->GetGameObject().Name() + " enemies are null");
            continue;
        }
        for (const engine::Handle<Unit>& handle : squad->animals) {
            Unit* unit = handle.Get();
            if (unit == nullptr) {
                Logger::DebugLog(*this, fmt::format("Animal {} enemies[{}] is null", squad->GetGameObject().Name(), i));
                continue;
            }
            const float distance = engine::Vector3::Distance(unit->Position(), centre);
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = unit;
            }
        }
    }
    return nearest;
}

Unit* MenuDiorama::GetTargetForEnemy() const {
    // The check for an empty list comes first because there would be no valid index to draw.
    if (!isActivated || friendlyAnimals.empty()) return nullptr;
    const UnitPrefabContainer* squad =
        friendlyAnimals[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(friendlyAnimals.size())))]
            .Get();
    if (squad == nullptr) return nullptr;
    std::vector<Unit*> units = squad->GetAnimals();
    if (units.empty()) return nullptr;
    return units[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(units.size())))];
}

// Without a defence point the answer is the origin, which a caller cannot tell from a point that
// really stands there.
engine::Vector3 MenuDiorama::GetDefencePointPosition() const {
    const engine::GameObject* defence = playerDefensePoint.Get();
    return defence != nullptr ? defence->GetTransform().Position() : engine::Vector3{};
}
