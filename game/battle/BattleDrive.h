#pragma once
// The two live armies of a battle and the drive over them, in the order the battle manager keeps:
// every frame each unit's OnUpdate (player army, then enemy army); every physics step each unit's
// OnFixedUpdate, then the cycled act of one player unit and one enemy unit in round robin, both
// indices advancing by one per step and wrapping to 0. Units may leave the lists during a pass: the
// loops read the length again at every step and skip destroyed units.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"

class Unit;
namespace engine {
class GameObject;
}

#define THORNVALE_INSTANT_WIN_TYPES(X) X(PLAYER_WIN, 0) X(ENEMY_WIN, 1) X(CALCULATE_WINNER, 2)
THORNVALE_ENUM(InstantWinType, int, THORNVALE_INSTANT_WIN_TYPES)

class BattleDrive final {
public:
    // Appends the unit to its side when it is not there yet.
    void AddToCurrentAnimals(Unit* animal, bool isPlayer);
    // Removes the unit; when it stood before the side's round-robin index, the index moves back by one so
    // that the unit that was due next keeps its turn.
    void RemoveFromCurrentAnimals(Unit* animal, bool isPlayer);
    void EraseArmies();

    // The units the side fights: the enemy army for the player; for the enemy, the player's units that
    // are not totems (totems are never targets). The buffer form reuses the caller's buffer.
    void GetEnemies(bool isPlayer, std::vector<Unit*>& enemies) const;
    [[nodiscard]] std::vector<Unit*> GetEnemies(bool isPlayer) const;
    // The same units without a copy: valid until the armies change or the frame ends (objects go only
    // between frames). A loop that may kill or add units takes the buffer form instead.
    [[nodiscard]] const std::vector<Unit*>& EnemiesView(bool isPlayer) const;
    // The objects of EnemiesView's units, in the same order and valid as long (a unit keeps its object for
    // its whole life): the hot sweeps read where each enemy stands without going through the unit.
    [[nodiscard]] const std::vector<const engine::GameObject*>& EnemyObjectsView(bool isPlayer) const;
    [[nodiscard]] std::vector<Unit*> GetFriendlies(bool isPlayer) const;

    // A copy of where EnemiesView's units stand, kept for the units' pass of a physics step (their
    // OnFixedUpdate and the cycled acts): the x of each unit, then the y, then the z, each row as long as
    // the view. `current` when the rows hold the places as they are now: taken in this pass, for this view,
    // with no placement write since (engine::PlacementWrites). Otherwise, inside the pass, the rows are there
    // to be filled, and whoever fills them with every unit's place (all of them at the root of the scene)
    // calls TookEnemyPlaces; outside the pass the rows are null.
    struct EnemyPlaces {
        float* x = nullptr;
        float* y = nullptr;
        float* z = nullptr;
        bool current = false;
    };
    [[nodiscard]] EnemyPlaces EnemyPlacesView(bool isPlayer) const;
    void TookEnemyPlaces(bool isPlayer) const;

    [[nodiscard]] int PlayerArmySize() const { return static_cast<int>(_playerArmy.size()); }
    [[nodiscard]] int EnemyArmySize() const { return static_cast<int>(_enemyArmy.size()); }
    [[nodiscard]] int PlayerArmyUpdateIndex() const { return _playerArmyUpdateIndex; }
    [[nodiscard]] int EnemyArmyUpdateIndex() const { return _enemyArmyUpdateIndex; }
    [[nodiscard]] bool Contains(const Unit* animal, bool isPlayer) const;

    void FrameUpdate();
    void PhysicsStep();

private:
    [[nodiscard]] std::vector<engine::Handle<Unit>>& ArmyOf(bool isPlayer) { return isPlayer ? _playerArmy : _enemyArmy; }
    [[nodiscard]] const std::vector<engine::Handle<Unit>>& ArmyOf(bool isPlayer) const {
        return isPlayer ? _playerArmy : _enemyArmy;
    }
    static void ActAt(std::vector<engine::Handle<Unit>>& army, int& index);

    struct View {
        std::vector<Unit*> units;
        std::vector<const engine::GameObject*> objects;  // units[i]'s object at i
        std::vector<float> places;                       // EnemyPlacesView's rows, one after the other
        std::uint64_t placesPass = 0;                    // the pass they were taken in; 0: not taken
        std::uint64_t placesWrites = 0;                  // engine::PlacementWrites() when they were taken
        std::uint64_t version = 0;
        std::int64_t frame = -1;
    };

    std::vector<engine::Handle<Unit>> _playerArmy;
    std::vector<engine::Handle<Unit>> _enemyArmy;
    std::uint64_t _version = 1;  // changes with every change of the armies
    mutable View _views[2];      // index 1: the player's enemies
    std::uint64_t _pass = 0;     // the units' pass under way, counted from 1; 0 outside one
    std::uint64_t _passes = 0;
    int _playerArmyUpdateIndex = 0;
    int _enemyArmyUpdateIndex = 0;
};
