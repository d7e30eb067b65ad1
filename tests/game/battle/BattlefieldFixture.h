#pragma once
// The unit fixture plus a battlefield: a small catalogue of hand-made squads, the squad pool, the fight
// area with its three grids and the army with a unit-state service that keeps states in a map, all wired
// to the fixture's managers. A test gives the army its owned units, formation and new-unit queue as saved
// values it starts on (StartArmy). Totems given back to the resources are collected in `returnedTotems`.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/battle/AnimalPool.h"
#include "game/battle/AreaManager.h"
#include "game/battle/ArmySaveData.h"
#include "game/battle/FightArea.h"
#include "game/battle/GridElement.h"
#include "game/battle/GridManager.h"
#include "game/battle/LevelLayouts.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/SavedValueName.h"
#include "game/units/AnimalsContainer.h"
#include "tests/game/battle/MapUnitStates.h"
#include "tests/game/units/UnitFixture.h"

namespace testing_support {

class BattlefieldFixture : public UnitFixture {
protected:
    // The catalogue's unit ids.
    static constexpr int Tiger = 0;     // one unit, may be a boss
    static constexpr int Raiders = 1;   // three units
    static constexpr int Caveman = 2;   // one unit
    static constexpr int Mammoth = 3;   // one unit on a 2 x 2 footprint
    static constexpr int Totem = 50;    // a totem

    AnimalsContainer* catalogue = nullptr;
    AreaManager* areas = nullptr;
    AnimalPool* pool = nullptr;
    std::shared_ptr<MapUnitStates> states = std::make_shared<MapUnitStates>();
    std::vector<int> returnedTotems;

    // One owned unit of the army.
    struct OwnedUnit {
        int unitID = 0;
        int armyID = 0;
        int rank = 1;
    };

    void SetUp() override {
        UnitFixture::SetUp();
        engine::GameObject* managers = world.Find("Managers");
        catalogue = managers->AddComponent<AnimalsContainer>();
        catalogue->SetCatalogue({Entry(Tiger, 1, {1, 1}), Entry(Raiders, 3, {1, 1}), Entry(Caveman, 1, {1, 1}),
                                 Entry(Mammoth, 1, {2, 2}), Entry(Totem, 1, {1, 1}, UnitTypes::Totem)},
                                {});
        catalogue->Initialise();
        areas = managers->AddComponent<AreaManager>();
        environment->animalsContainer = catalogue;
        environment->areaManager = areas;

        pool = world.CreateGameObject("AnimalPool")->AddComponent<AnimalPool>();
        pool->environment = environment;
        pool->unitClasses = &noUnitClasses;
        pool->increaseByAtCapacity = 2;
        pool->increaseByAtCapacityBoss = 1;
        pool->returnTotemResource = [this](int totemUnitId) { returnedTotems.push_back(totemUnitId); };
        pool->Initialise();

        army->environment = environment;
        army->animalPool = pool;
        army->Construct(states);

        fightArea->environment = environment;
        fightArea->animalPool = pool;
        fightArea->Initialise();
    }

    static UnitData Entry(int id, int unitCount, std::array<int, 2> size, UnitTypes type = UnitTypes::Meelee) {
        UnitData data = MakeUnitData({.id = id, .type = type, .unitCount = unitCount});
        data.animal.size = size;
        data.canBeBoss = id == Tiger;
        return data;
    }

    // Starts the army on saved values, as a run after earlier ones left them: the owned units (unit types in
    // the order first listed), the formation and the new-unit queue. Without units the army starts as a new
    // player's, with the empty starting army.
    void StartArmy(const std::vector<OwnedUnit>& units, const std::vector<UnitLoccationContainer>& formation = {},
                   const std::vector<int>& newAnimalQueue = {}) {
        auto saved = std::make_shared<ArmyDictionary>();
        for (const OwnedUnit& unit : units) saved->units[unit.unitID].emplace_back(unit.rank, unit.armyID);
        save->SetJson(SavedValueName::ArmyInventory, saved);
        save->SetJson(SavedValueName::CurrentFormation,
                      std::make_shared<std::vector<UnitLoccationContainer>>(formation));
        save->SetString(SavedValueName::NewAnimalQueue, FormatNewAnimalQueue(newAnimalQueue));
        army->Initialise();
    }

    GridManager& PlayerGrid() const { return *fightArea->playerGrid; }
    GridManager& TotemsGrid() const { return *fightArea->totemsGrid; }
    GridManager& EnemyGrid() const { return *fightArea->enemyGrid; }

    // A squad of the id from the pool, active and readied as a player squad of the rank and army id.
    UnitPrefabContainer& PlayerSquad(int id, int armyID = -1, int rank = 1) const {
        UnitPrefabContainer* squad = pool->GetAnimalFromPool(id, 1);
        squad->GetGameObject().SetActive(true);
        squad->Reset(true, rank, armyID, UnitBehaviour::Default);
        return *squad;
    }

    static UnitLoccationContainer Record(int unitID, int armyID, GridTile pivot, GridType grid = GridType::Player,
                                         GridTile anchor = {0, 0}, int rank = 1, bool boss = false) {
        return {unitID, armyID, rank, anchor, pivot, grid, boss};
    }

    // The squad covering each tile of the grid, row by row ('.' for a free tile, else the squad's army id,
    // or its unit id on an enemy or totem squad).
    static std::string Occupancy(const GridManager& grid) {
        std::string rows;
        const GridManager::Size size = grid.GridSize();
        for (int y = 0; y < size[1]; ++y) {
            if (y > 0) rows += '|';
            for (int x = 0; x < size[0]; ++x) {
                const UnitPrefabContainer* squad = grid.Tile({x, y})->CurrentAnimal();
                rows += squad == nullptr ? std::string(".")
                                         : std::to_string(squad->ArmyID() >= 0 ? squad->ArmyID() : squad->ID());
            }
        }
        return rows;
    }

    bool Logged(const std::string& line) {
        for (const auto& entry : logs.Sink().Lines()) {
            if (entry == line) return true;
        }
        return false;
    }
};

}  // namespace testing_support
