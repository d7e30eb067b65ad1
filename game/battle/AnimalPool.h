#pragma once
// The unit-squad pool: owns every squad of the game scene (squads are children of its object). It builds
// squads ahead of need (at start-up, for the saved formation plus what the current level container's
// enemy armies need, capped per unit id), resizes to a new level container, trims surplus after a battle
// and grows an id's list by a fixed step when a caller finds no free squad. Bosses have lists of their
// own. Callers borrow a squad by activating it and return it by deactivating it: a squad is free exactly
// when its object is inactive. Only the pool destroys squads, one per frame, once a cull is triggered.
//
// Only free squads are ever taken out of the lists: a trim that finds too few free squads takes what it
// can and tries again at the next cull, so a squad on a grid, in a live army or on the menu shelf is
// never destroyed under its user.
//
// Settings: data/Battle/AnimalPool.json {"increaseByAtCapacity": 2, "increaseByAtCapacityBoss": 1,
// "poolMaximum": 6}, read when the pool is made; a missing or bad value keeps its default.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine::di {
class Container;
}

class UnitClassRegistry;
class UnitData;
class UnitEnvironment;
class UnitFactory;
class UnitPrefabContainer;

class AnimalPool final : public engine::Component {
public:
    static constexpr std::string_view SettingsPath = "Battle/AnimalPool";

    AnimalPool();
    ~AnimalPool() override;

    int increaseByAtCapacity = 1;      // at least 1
    int increaseByAtCapacityBoss = 1;  // at least 1
    int poolMaximum = 6;               // squads prefilled per id for the level's enemies
    std::map<int, std::vector<engine::Handle<UnitPrefabContainer>>> pool;      // oldest first
    std::map<int, std::vector<engine::Handle<UnitPrefabContainer>>> bossPool;  // oldest first
    std::deque<engine::Handle<engine::GameObject>> deletionQueue;
    engine::RoutineHandle cullingRoutine;

    // The managers the pool reads (catalogue, army, levels) and hands to its squads; the registry's when
    // none is given.
    std::shared_ptr<UnitEnvironment> environment;
    // How a player totem taken back returns to the resource inventory; handed to every squad made.
    std::function<void(int totemUnitId)> returnTotemResource;
    // Which class each kind's units get; null: the game's.
    const UnitClassRegistry* unitClasses = nullptr;
    // Squads lent only to be reset at once (a simulated battle): see UnitPrefabContainer::leaveOutFirstBody.
    bool leaveOutFirstBodies = false;
    // Every squad that will be lent, by unit id, when all loans are known before the first (a simulated
    // battle): a squad the pool would add at capacity beyond them would never leave the pool, so it is not
    // built; its battle ids are still taken, so every squad built keeps its ids. Unset: every squad is built.
    std::optional<std::map<int, int>> knownLoans;

    // The registered pool; when none is registered yet, the pool found in the scene is registered and
    // initialised first.
    [[nodiscard]] static AnimalPool* Instance();

    void Construct(std::shared_ptr<engine::di::Container> diContainer);
    void Awake() override;

    // Start-up prefill: a list for every catalogue id, topped up to the formation's and the current level
    // container's needs. Safe to call again.
    void Initialise();
    // Grows or trims the lists to the needs of the current level container.
    void UpdateForNewContainer();
    // After a battle: every id keeps at most poolMaximum squads plus its squads in the formation.
    void CullExtraPooledAnimals();
    // Retries unfinished trims, then destroys the queued squads, one per frame, the first at once.
    void TriggerCull();
    void DisableAll();

    // A free squad of the id, of that rank when one is; handed out inactive. The list grows when none is
    // free; null (after an error line) for an id the catalogue does not know.
    [[nodiscard]] UnitPrefabContainer* GetAnimalFromPool(int id, int rank);
    [[nodiscard]] UnitPrefabContainer* GetBossFromPool(int id);
    // Makes one squad of the id unless one is free; true when one was made.
    bool TryAddToAnimalPool(int animalID);
    void AddToAnimalPool(std::span<const int> animalIDs);

    // Squads of the id in the lists (free or not), and of them the free ones.
    [[nodiscard]] int PooledCount(int id, bool isBoss = false) const;
    [[nodiscard]] int FreeCount(int id, bool isBoss = false) const;

private:
    using SquadList = std::vector<engine::Handle<UnitPrefabContainer>>;
    using Requirements = std::map<int, int>;

    [[nodiscard]] UnitEnvironment& Environment() const;
    [[nodiscard]] UnitFactory& Factory();
    void LoadSettings();
    [[nodiscard]] std::pair<Requirements, Requirements> Needs() const;  // units, bosses
    [[nodiscard]] UnitPrefabContainer* InstatiateAnimal(int id, bool isBoss);
    // Appends count squads; the first of them, or null when the id has no template.
    UnitPrefabContainer* AddSquads(int id, bool isBoss, int count);
    // With known loans: true, after taking its battle ids, when a squad added to the list would never be lent.
    bool SkipUnlentSquad(int id, const SquadList& list);
    void UpdatePool(bool isBossPool, const Requirements& requirements);
    UnitPrefabContainer* IncreasePoolSize(int id);
    UnitPrefabContainer* IncreaseBossPoolSize(int id);
    // Queues free squads, oldest first, until the list holds `allowed`; false when too few were free.
    bool Trim(SquadList& list, int allowed);
    void RetryTrims();
    static engine::Routine CullAnimals(AnimalPool* self);

    std::shared_ptr<engine::di::Container> _diContainer;
    std::unique_ptr<UnitFactory> _factory;
    // Trims left unfinished because too few squads were free: id -> the length the list should come down to.
    std::map<int, int> _pendingTrims;
    std::map<int, int> _pendingBossTrims;
    // With known loans: the loans made so far, and the units whose unlent squads were left out.
    std::map<int, int> _loansMade;
    std::set<int> _leftOut;
};
