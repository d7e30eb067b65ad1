#pragma once
// The squad: one placeable grid item holding one or more units of one unit id and rank. A stand-in
// until the squads land: it keeps the identity, rank and side, initialises and resets its units, and
// counts what its units report (boss hits, deaths).

#include <array>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
}

class Unit;
enum class UnitBehaviour : int;

class UnitPrefabContainer final : public engine::Component {
public:
    UnitPrefabContainer() { SkipFrameCallbacks(); }

    bool isBoss = false;
    std::array<int, 2> size{1, 1};
    std::vector<engine::Handle<Unit>> animals;
    engine::Handle<engine::Collider> gridCollider;
    // Uniform scale of each unit's design container per rank; ranks past the table take its last entry.
    std::vector<float> animalScalesFloat{0.75f, 0.9f, 1.1f, 1.15f, 1.175f, 2.0f};

    // Once, right after the squad is built: stores the id and boss flag and initialises every unit.
    void Initialise(int id, bool boss);
    // Readies the squad for a use: rank 5 for a boss, else the rank held to at least 1.
    void Reset(bool player, int newRank, int newArmyID, UnitBehaviour behaviour);

    // A boss unit reports every hit; the boss's reward sections come with the squads.
    void UpdateBossHealth() { ++_bossHealthUpdates; }
    void DisableGridCollider();
    // Deactivates the squad once every unit is dead.
    void CheckToDisable();

    [[nodiscard]] int ID() const { return _id; }
    [[nodiscard]] int ArmyID() const { return _armyID; }
    [[nodiscard]] int Rank() const { return _rank; }
    [[nodiscard]] bool IsPlayer() const { return _isPlayer; }
    [[nodiscard]] bool IsBoss() const { return isBoss; }
    [[nodiscard]] Unit* GetAnimalScript() const;
    [[nodiscard]] std::vector<Unit*> GetAnimals() const;
    [[nodiscard]] int BossHealthUpdates() const { return _bossHealthUpdates; }

private:
    int _id = 0;
    int _armyID = -1;
    int _rank = 1;
    bool _isPlayer = false;
    int _bossHealthUpdates = 0;

    // --- added for timed, charge and burrowing perks ---
public:
    // Every unit of the squad that is not dead uses its special, unless less than minTime seconds of game
    // time have passed since the last group special.
    void UseGroupSpecial(float minTime);

private:
    double _lastGroupSpecial = -std::numeric_limits<double>::infinity();  // the first one always goes
public:
    // --- added for army ---
    // The squad's record in the saved formation; null before its first placement.
    std::shared_ptr<class UnitLoccationContainer> locationRecord;
    // Takes the squad off its grid; deactivates it when selfDestruct. Freeing tiles and returning totems
    // come with the grids.
    void RemoveFromGrid(bool selfDestruct, bool addIfTotems);
    // After a merge: readies the squad again at the new rank.
    void Upgrade(int newRank, bool playSound);
    // Every unit plays its merge effect; counted until the squads land.
    void ShowMergePFX() { ++mergeEffectsShown; }
    int mergeEffectsShown = 0;
    // --- added for battle flow ---
    [[nodiscard]] int RemovedFromGridCount() const { return _removedFromGrid; }

private:
    int _removedFromGrid = 0;
};
