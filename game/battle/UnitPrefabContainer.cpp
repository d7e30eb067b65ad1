/*
 * Runs a squad through its life: set up once, reset for each use, placed on tiles or off the grid,
 * taken away again and at last destroyed. Initialise must come first, because it captures the unit
 * offsets, rank scales and starting size that Reset and ChangePosition rely on. The units are not
 * children of the squad, so changes of position, turn, scale and activity are passed on to them by
 * hand. Placement and removal keep the tiles, the location record and the army's availability in
 * step, reaching the army and battle managers through Environment.
 */
#include "game/battle/UnitPrefabContainer.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/core/audio/AudioPlayer.h"
#include "engine/core/physics/Collider.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/BattleManager.h"
#include "game/battle/GridElement.h"
#include "game/core/Logger.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/Unit.h"
#include "game/units/UnitEnvironment.h"

namespace {

std::string_view UpgradeSound(int rank) {
    switch (rank) {
        case 2: return "UI_UpgradeLvl2";
        case 3: return "UI_UpgradeLvl3";
        case 4: return "UI_UpgradeLvl4";
        // Ranks from 5 up share the last sound, so an upgrade to rank 7 plays UI_UpgradeLvl5.
        default: return "UI_UpgradeLvl5";
    }
}

}  // namespace

void UnitPrefabContainer::SetEnvironment(std::shared_ptr<UnitEnvironment> environment) {
    _environment = std::move(environment);
}

void UnitPrefabContainer::Construct(std::function<void(int)> returnTotemResource) {
    _returnTotemResource = std::move(returnTotemResource);
}

// ---------------------------------------------------------------- life

void UnitPrefabContainer::Initialise(int id, bool boss) {
    _id = id;
    isBoss = boss;
    _filledTiles.clear();
    // A 2 by 3 footprint reserves six tiles. The floor of 0 stops a negative product from turning
    // into a huge unsigned size.
    _filledTiles.reserve(static_cast<std::size_t>(std::max(0, size[0] * size[1])));
    const std::vector<engine::Keyframe>& keys = sheenCurve.Keys();
    _sheenLength = keys.empty() ? 0.0f : keys.back().time;
    if (isBoss) {
        ApplyScale(GetTransform().localScale * bossSizeMultiplier);
        // Has to happen before the offsets are taken: the remaining unit is moved onto the squad's
        // position, so its offset comes out as zero.
        ConvertToSingle();
    }
    const engine::Vector3 origin = GetTransform().Position();
    // One slot for each entry of animals, null ones included, so both lists can be read with the
    // same index.
    _startingOffsets.assign(animals.size(), engine::Vector3::Zero());
    for (std::size_t i = 0; i < animals.size(); ++i) {
        Unit* unit = animals[i].Get();
        if (unit == nullptr) {
            Logger::DebugLogError(*this, fmt::format("Null unit in UnitPrefabContainer for unit {}", id));
            continue;
        }
        _startingOffsets[i] = unit->GetTransform().Position() - origin;
        unit->InitialiseAnimal(id, *this);
    }
    _animalScales.clear();
    for (float f : animalScalesFloat) _animalScales.push_back({f, f, f});
    _bossRewardsDropped = 0;
    // Taken after the boss scaling, so that Reset restores a boss to its enlarged size and not to
    // the template's.
    _startingSize = GetTransform().localScale;
}

// Keeps the first unit and destroys the rest. The list is cut to one entry so that later loops do
// not visit the destroyed units.
void UnitPrefabContainer::ConvertToSingle() {
    if (animals.empty()) return;
    for (std::size_t i = 1; i < animals.size(); ++i) {
        if (Unit* extra = animals[i].Get()) engine::World::Destroy(&extra->GetGameObject());
    }
    animals.resize(1);
    if (Unit* first = animals.front().Get()) first->GetTransform().SetPosition(GetTransform().Position());
}

void UnitPrefabContainer::Reset(bool player, int newRank, int newArmyID, UnitBehaviour behaviour) {
    // A boss is rank 5 whatever is asked for, and a rank of 0 becomes 1. The lower bound also
    // keeps `_rank - 1` from wrapping when it is cast to an unsigned index below.
    _rank = isBoss ? 5 : std::max(1, newRank);
    if (locationRecord) {
        locationRecord->armyID = newArmyID;
        locationRecord->unitRank = _rank;
    }
    _armyID = newArmyID;
    _isPlayer = player;
    UnitEnvironment& environment = Environment();
    const bool cutsceneBattle = environment.InFTUECutsceneBattle();
    if (cutsceneBattle && !player) ApplyScale(GetTransform().localScale * 3.0f);

    // With the default table of six scales, rank 1 takes entry 0 (0.75), a boss entry 4 (1.175),
    // and ranks 6 to 10 the last entry (2.0).
    const std::size_t scaleIndex = _animalScales.empty()
                                       ? 0
                                       : std::min(static_cast<std::size_t>(_rank - 1), _animalScales.size() - 1);
    const BattleManager* battle = environment.BattleManager();
    const engine::Quaternion turn = GetTransform().Rotation();
    for (const auto& handle : animals) {
        Unit* unit = handle.Get();
        if (unit == nullptr) {
            Logger::DebugLogError(*this, fmt::format("Unit prefab container {} is missing a unit.", _id));
            continue;
        }
        // Wakes units that OnDisable put to sleep when the squad was last returned.
        unit->GetGameObject().SetActive(true);
        unit->ResetAnimal(player, behaviour);
        // The units stand at the scene root: they take the squad's turn as a child would.
        unit->GetTransform().SetRotation(turn);
        if (!_animalScales.empty()) unit->SetScale(_animalScales[scaleIndex]);
        unit->UpdateMaterial();
        if (isBoss && battle != nullptr) {
            unit->StartBossDrop(battle->BossDropHeight(), battle->BossDropSpeed(), battle->BossDropCurve());
        }
    }
    if (engine::Collider* grid = gridCollider.Get()) grid->SetEnabled(true);
    // A boss goes back to the size saved by Initialise and can pay its sections anew. Other squads
    // return to scale one, except in the cutscene battle, where the scale set above has to stay.
    if (isBoss) {
        _bossRewardsDropped = 0;
        ApplyScale(_startingSize);
    } else if (!cutsceneBattle) {
        ApplyScale(engine::Vector3::One());
    }
}

void UnitPrefabContainer::Upgrade(int newRank, bool playSound) {
    if (playSound) engine::Audio::Player().Play(UpgradeSound(newRank));
    // Side and army id carry over, and Reset also writes the new rank into an existing location
    // record.
    Reset(_isPlayer, newRank, _armyID, UnitBehaviour::Default);
}

void UnitPrefabContainer::OnDisable() {
    _sheening = false;
    _sheenTime = 0.0f;
    for (const auto& handle : animals) {
        Unit* unit = handle.Get();
        if (unit != nullptr && !unit->GetGameObject().IsPendingDestroy()) unit->GetGameObject().SetActive(false);
    }
}

// Destroying the squad would not take units at the scene root with it, so they are destroyed here.
void UnitPrefabContainer::OnDestroy() {
    for (const auto& handle : animals) {
        if (Unit* unit = handle.Get()) engine::World::Destroy(&unit->GetGameObject());
    }
}

// ---------------------------------------------------------------- placement

void UnitPrefabContainer::WriteLocation(GridType gridType) {
    // An existing record is overwritten in place, so whoever shares the pointer sees the new
    // position. Replacing the pointer would leave them with the old one.
    if (locationRecord) {
        *locationRecord = {_id, _armyID, _rank, _anchorTile, _pivotTile, gridType, isBoss};
    } else {
        locationRecord = std::make_shared<::UnitLoccationContainer>(_id, _armyID, _rank, _anchorTile, _pivotTile,
                                                                    gridType, isBoss);
    }
}

void UnitPrefabContainer::PlaceAnimal(std::vector<GridElement*> tiles, GridTile anchor, GridTile pivot,
                                      bool addToFormation, GridType gridType) {
    _anchorTile = anchor;
    _pivotTile = pivot;
    _filledTiles.clear();
    for (GridElement* tile : tiles) _filledTiles.emplace_back(tile);
    // Totems count as the player's, though they have no owned unit behind them.
    _isPlayer = gridType == GridType::Player || gridType == GridType::Totems;
    WriteLocation(gridType);
    UnitEnvironment& environment = Environment();
    // Enemy squads and cutscene placements stop here: their tiles and record are set, but army,
    // formation and battle hear nothing of them.
    if (!_isPlayer || environment.InFTUECutscene()) return;
    if (ArmyManager* army = environment.ArmyManager()) army->ModifyAvailable(_id, _armyID, true);
    if (!addToFormation) return;
    if (ArmyManager* army = environment.ArmyManager()) army->AddToFormation(*this);
    ShowPlacePFX();
    if (BattleManager* battle = environment.BattleManager()) {
        for (Unit* unit : GetAnimals()) battle->AddToCurrentAnimals(unit, true);
    }
}

void UnitPrefabContainer::PlaceAnimalOffGrid(engine::Vector3 position, GridType gridType) {
    ChangePosition(position);
    // A squad that already has a record keeps its grid; the argument counts only for the first
    // record.
    WriteLocation(locationRecord ? locationRecord->GridType : gridType);
    if (BattleManager* battle = Environment().BattleManager()) {
        for (Unit* unit : GetAnimals()) battle->AddToCurrentAnimals(unit, _isPlayer);
    }
}

void UnitPrefabContainer::RemoveFromGrid(bool selfDestruct, bool addIfTotems) {
    // Only the tiles that still name this squad: a tile another squad has taken since stays taken.
    for (const auto& handle : _filledTiles) {
        GridElement* tile = handle.Get();
        // If another squad was placed on the tile in the meantime, clearing it here would make
        // that squad vanish from the grid.
        if (tile != nullptr && tile->CurrentAnimal() == this) tile->currentAnimal = nullptr;
    }
    _filledTiles.clear();
    UnitEnvironment& environment = Environment();
    // Army id -1 means there is no owned unit to free, so only a player totem has something to
    // give back. An owned unit becomes available again unless selfDestruct is set, in which case
    // its availability stays as it is.
    if (_armyID == -1) {
        if (addIfTotems && _isPlayer && CatalogueType() == UnitTypes::Totem) ReturnTotem();
    } else if (_isPlayer && !environment.InFTUECutscene() && !selfDestruct) {
        if (ArmyManager* army = environment.ArmyManager()) army->ModifyAvailable(_id, _armyID, false);
    }
    if (selfDestruct) GetGameObject().SetActive(false);
}

void UnitPrefabContainer::ReturnTotem() {
    if (!_returnTotemResource) {
        Logger::DebugLogWarning(*this, fmt::format("No resource inventory to take totem {} back.", _id));
        return;
    }
    _returnTotemResource(_id);
}

void UnitPrefabContainer::ChangePosition(engine::Vector3 position) {
    GetTransform().SetPosition(position);
    const engine::Quaternion turn = GetTransform().Rotation();
    for (std::size_t i = 0; i < animals.size(); ++i) {
        Unit* unit = animals[i].Get();
        if (unit == nullptr) {
            Logger::DebugLogError("AnimalprefabContainer", "Attemping to change position on animal that is null");
            continue;
        }
        const engine::Vector3 offset = i < _startingOffsets.size() ? _startingOffsets[i] : engine::Vector3::Zero();
        // Offsets are kept unturned and rotated at each move, so repeated turns do not add up. At
        // position (10, 0, 0) with no turn, an offset of (1, 0, 0) puts the unit at (11, 0, 0).
        unit->ChangePosition(position + turn * offset);
    }
}

void UnitPrefabContainer::SetRotation(engine::Quaternion rotation) {
    GetTransform().SetRotation(rotation);
    for (Unit* unit : GetAnimals()) unit->GetTransform().SetRotation(rotation);
    // Moving to the same position looks idle, but it recomputes the unit positions with the new
    // turn, so the rotation must be set first.
    ChangePosition(GetTransform().Position());
}

void UnitPrefabContainer::ApplyScale(engine::Vector3 scale) {
    GetTransform().localScale = scale;
    // Sets the units to the squad's scale instead of multiplying theirs: a squad scaled to 2 gives
    // units of scale 2, whatever they had before.
    for (Unit* unit : GetAnimals()) unit->GetTransform().localScale = scale;
}

// ---------------------------------------------------------------- readers

std::vector<GridElement*> UnitPrefabContainer::FilledTiles() const {
    std::vector<GridElement*> tiles;
    for (const auto& handle : _filledTiles) {
        if (GridElement* tile = handle.Get()) tiles.push_back(tile);
    }
    return tiles;
}

UnitTypes UnitPrefabContainer::MainType() const {
    const Unit* first = GetAnimalScript();
    return first != nullptr ? first->AnimalType : UnitTypes::Meelee;
}

// Prefers the catalogue's type for this id and falls back on the first unit's own type when there
// is no catalogue or no entry.
UnitTypes UnitPrefabContainer::CatalogueType() const {
    if (const AnimalsContainer* catalogue = Environment().AnimalsContainer()) {
        if (const UnitData* entry = catalogue->FindAnimal(_id)) return entry->animalType;
    }
    return MainType();
}

Unit* UnitPrefabContainer::GetAnimalScript() const { return animals.empty() ? nullptr : animals.front().Get(); }

std::vector<Unit*> UnitPrefabContainer::GetAnimals() const {
    std::vector<Unit*> result;
    result.reserve(animals.size());
    for (const auto& handle : animals) {
        // Null handles are left out, so positions in this result may not match those in animals or
        // _startingOffsets; code that needs the offsets must walk animals itself.
        if (Unit* unit = handle.Get()) result.push_back(unit);
    }
    return result;
}

MaterialState UnitPrefabContainer::GetMaterialState(int forRank) const {
    if (animalMaterialState.empty()) return MaterialState::Normal;
    // Rank 3 reads entry 2, Silver in the default table. Ranks below 1 take the first entry and
    // ranks past the end the last.
    const int index = std::clamp(forRank - 1, 0, static_cast<int>(animalMaterialState.size()) - 1);
    return animalMaterialState[static_cast<std::size_t>(index)];
}

bool UnitPrefabContainer::CanMergeWith(const UnitPrefabContainer& merging) const {
    // The army ids must differ so that a squad cannot merge with itself. This also rules out two
    // squads that both carry -1.
    return _id == merging._id && _armyID != merging._armyID && _rank == merging._rank;
}

UnitEnvironment& UnitPrefabContainer::Environment() const {
    // The squad's own environment comes first, then that of its first unit, and the registry's
    // only when neither is there.
    if (_environment) return *_environment;
    if (const Unit* first = GetAnimalScript()) return first->Environment();
    return *UnitEnvironment::Registry();
}
