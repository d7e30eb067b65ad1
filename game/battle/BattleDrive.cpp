/*
 * Keeps both armies as lists of handles and drives their units every frame and every physics step.
 * Each change to a list raises a version number, and the cached enemy views compare it, together
 * with the frame number, to know when they must be rebuilt. Cached positions live for a shorter
 * time: they belong to one numbered physics pass and go stale at the next placement write. The
 * queries return living units only, while the army sizes also count handles whose unit is gone.
 */
#include "game/battle/BattleDrive.h"

#include <algorithm>

#include "engine/core/PlacementWrites.h"
#include "engine/core/Time.h"
#include "game/units/Unit.h"

namespace {

using UnitList = std::vector<engine::Handle<Unit>>;

template <typename F>
void ForEachLive(UnitList& army, F&& call) {
    // An index rather than iterators, since the call may add or remove units and so invalidate
    // iterators.
    for (std::size_t i = 0; i < army.size(); ++i) {
        if (Unit* unit = army[i].Get()) call(*unit);
    }
}

}  // namespace

void BattleDrive::AddToCurrentAnimals(Unit* animal, bool isPlayer) {
    if (animal == nullptr || Contains(animal, isPlayer)) return;
    ArmyOf(isPlayer).emplace_back(animal);
    ++_version;
}

void BattleDrive::RemoveFromCurrentAnimals(Unit* animal, bool isPlayer) {
    UnitList& army = ArmyOf(isPlayer);
    auto it = std::find_if(army.begin(), army.end(), [&](const engine::Handle<Unit>& h) { return h.Get() == animal; });
    if (it == army.end()) return;
    int& index = isPlayer ? _playerArmyUpdateIndex : _enemyArmyUpdateIndex;
    // With index 3 and the unit at position 1 removed, the unit due next slides from 3 to 2 and
    // the index follows it. Removing the unit at the index itself leaves the index alone, so its
    // successor is due.
    if (static_cast<int>(it - army.begin()) < index) --index;
    army.erase(it);
    ++_version;
}

void BattleDrive::EraseArmies() {
    _playerArmy.clear();
    _enemyArmy.clear();
    _playerArmyUpdateIndex = 0;
    _enemyArmyUpdateIndex = 0;
    ++_version;
}

void BattleDrive::GetEnemies(bool isPlayer, std::vector<Unit*>& enemies) const {
    enemies.clear();
    for (const engine::Handle<Unit>& handle : ArmyOf(!isPlayer)) {
        Unit* unit = handle.Get();
        if (unit == nullptr) continue;
        if (!isPlayer && unit->AnimalType == UnitTypes::Totem) continue;
        enemies.push_back(unit);
    }
}

std::vector<Unit*> BattleDrive::GetEnemies(bool isPlayer) const {
    std::vector<Unit*> enemies;
    GetEnemies(isPlayer, enemies);
    return enemies;
}

const std::vector<Unit*>& BattleDrive::EnemiesView(bool isPlayer) const {
    View& view = _views[isPlayer ? 1 : 0];
    const std::int64_t frame = engine::Time::FrameCount();
    // The version alone is not enough: a destroyed unit stays in the list as a dead handle without
    // raising it, so the raw pointers are renewed every frame as well.
    if (view.version != _version || view.frame != frame) {
        GetEnemies(isPlayer, view.units);
        view.objects.clear();  // filled again when it is asked for
        view.placesPass = 0;
        view.version = _version;
        view.frame = frame;
    }
    return view.units;
}

const std::vector<const engine::GameObject*>& BattleDrive::EnemyObjectsView(bool isPlayer) const {
    const std::vector<Unit*>& units = EnemiesView(isPlayer);
    View& view = _views[isPlayer ? 1 : 0];
    // Emptied at every new view: a list of the view's length is that view's.
    if (view.objects.size() != units.size()) {
        view.objects.clear();
        for (const Unit* unit : units) view.objects.push_back(&unit->GetGameObject());
    }
    return view.objects;
}

BattleDrive::EnemyPlaces BattleDrive::EnemyPlacesView(bool isPlayer) const {
    if (_pass == 0) return {};
    // This must run before the rows are examined, as it may rebuild the view and mark its places
    // as not taken.
    const std::size_t count = EnemiesView(isPlayer).size();
    View& view = _views[isPlayer ? 1 : 0];
    // The buffer only grows. With 4 enemies, x fills entries 0 to 3, y 4 to 7 and z 8 to 11.
    if (view.places.size() < 3 * count) view.places.resize(3 * count);
    float* const rows = view.places.data();
    const bool current = view.placesPass == _pass && view.placesWrites == engine::PlacementWrites();
    return {rows, rows + count, rows + 2 * count, current};
}

void BattleDrive::TookEnemyPlaces(bool isPlayer) const {
    if (_pass == 0) return;
    View& view = _views[isPlayer ? 1 : 0];
    view.placesPass = _pass;
    view.placesWrites = engine::PlacementWrites();
}

std::vector<Unit*> BattleDrive::GetFriendlies(bool isPlayer) const {
    std::vector<Unit*> friends;
    for (const engine::Handle<Unit>& handle : ArmyOf(isPlayer)) {
        if (Unit* unit = handle.Get()) friends.push_back(unit);
    }
    return friends;
}

bool BattleDrive::Contains(const Unit* animal, bool isPlayer) const {
    const UnitList& army = ArmyOf(isPlayer);
    return std::any_of(army.begin(), army.end(), [&](const engine::Handle<Unit>& h) { return h.Get() == animal; });
}

void BattleDrive::FrameUpdate() {
    ForEachLive(_playerArmy, [](Unit& unit) { unit.OnUpdate(); });
    ForEachLive(_enemyArmy, [](Unit& unit) { unit.OnUpdate(); });
}

void BattleDrive::PhysicsStep() {
    // The copies of the enemies' places are kept for this pass only.
    struct Pass {
        std::uint64_t& current;
        ~Pass() { current = 0; }
    } const pass{_pass};
    // Pass numbers are never reused, so rows taken in an earlier step cannot pass for current
    // ones.
    _pass = ++_passes;
    ForEachLive(_playerArmy, [](Unit& unit) { unit.OnFixedUpdate(); });
    ForEachLive(_enemyArmy, [](Unit& unit) { unit.OnFixedUpdate(); });
    // With three units the index acts at 0, 1 and 2, is raised to 3 after the last act, and wraps
    // to 0 here on the next step.
    if (_playerArmyUpdateIndex < 0 || _playerArmyUpdateIndex >= PlayerArmySize()) _playerArmyUpdateIndex = 0;
    if (_enemyArmyUpdateIndex < 0 || _enemyArmyUpdateIndex >= EnemyArmySize()) _enemyArmyUpdateIndex = 0;
    ActAt(_playerArmy, _playerArmyUpdateIndex);
    ActAt(_enemyArmy, _enemyArmyUpdateIndex);
    ++_playerArmyUpdateIndex;
    ++_enemyArmyUpdateIndex;
}

void BattleDrive::ActAt(UnitList& army, int& index) {
    // Checked again because the player unit's act, which runs first, can shrink the enemy army
    // after the wrap above.
    if (index < 0 || index >= static_cast<int>(army.size())) return;
    if (Unit* unit = army[static_cast<std::size_t>(index)].Get()) unit->ActCycled();
}
