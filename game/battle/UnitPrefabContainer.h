#pragma once
// The squad: one placeable grid item holding one or more battle units of one unit id and rank. It has a
// footprint on a grid, a rank from 1 to 10 shown by a per-rank scale, an army id linking it to one owned
// unit (-1 for enemies and totems) and a location record the saved formation stores. It pays a boss's
// health sections, runs the placement sheen and the group special.
//
// The pool owns squads: others borrow one by activating it and return it by deactivating it. The units
// stand at the scene root (reading a unit's position then walks no parents), so the squad carries its
// activity, position, turn and scale over to them itself.
//
// Source: UnitPrefabContainer.cpp (life, reset, placement), UnitPrefabContainer_Battle.cpp (boss sections,
// sheen, group special and the other per-use operations).

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/battle/GridType.h"
#include "game/battle/UnitLoccationContainer.h"

namespace engine {
class Collider;
}

class GridElement;
class Unit;
class UnitEnvironment;
enum class UnitBehaviour : int;
enum class UnitTypes : int;

#define THORNVALE_MATERIAL_STATES(X) X(Normal, 0) X(Silver, 1) X(Gold, 2) X(Crystal, 3) X(Galaxy, 4)
THORNVALE_ENUM(MaterialState, int, THORNVALE_MATERIAL_STATES)

class UnitPrefabContainer final : public engine::Component {
public:
    UnitPrefabContainer() { SkipFrameCallbacks(); }

    // --- template data ---
    bool isBoss = false;
    std::array<int, 2> size{1, 1};  // footprint: columns, rows
    std::vector<engine::Handle<Unit>> animals;
    engine::Handle<engine::Collider> gridCollider;
    engine::Handle<engine::GameObject> starsPopupTransform;
    // The placement sheen's value over time: a short flash that fades.
    engine::AnimationCurve sheenCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 0.6f, 0.0f);
    // Uniform scale of each unit's design container per rank; ranks past the table take its last entry.
    std::vector<float> animalScalesFloat{0.75f, 0.9f, 1.1f, 1.15f, 1.175f, 2.0f};
    std::vector<MaterialState> animalMaterialState{
        MaterialState::Normal, MaterialState::Normal, MaterialState::Silver,  MaterialState::Silver,
        MaterialState::Gold,   MaterialState::Gold,   MaterialState::Crystal, MaterialState::Crystal,
        MaterialState::Galaxy, MaterialState::Galaxy};
    // The unit type's catalogue factor on a boss squad's scale; the builder copies it from the entry.
    float bossSizeMultiplier = 1.0f;
    // Initialise gives the units no body until their first Reset, which builds the body of the squad's
    // rank: for a squad that is reset before anything looks at it (a simulated battle). Off by default:
    // a squad on the set-up grid shows its rank-1 body.
    bool leaveOutFirstBody = false;

    // Where the squad reports (army, battle, rewards, catalogue); the registry's when none is given.
    void SetEnvironment(std::shared_ptr<UnitEnvironment> environment);
    // How a player totem taken back goes back to the resource inventory: one of the resource of that totem
    // unit id, received from the barracks. The pool hands in the totem system's; without one a totem taken
    // back is reported and nothing is returned.
    void Construct(std::function<void(int totemUnitId)> returnTotemResource);

    // --- life ---
    // Once, right after the squad is built: a boss is scaled and reduced to one unit; every unit is
    // initialised for this id and squad.
    void Initialise(int id, bool boss);
    // Readies the squad for a use: rank 5 for a boss, else the rank held to at least 1.
    void Reset(bool player, int newRank, int newArmyID, UnitBehaviour behaviour);
    // After a merge: the rank's upgrade sound (unless playSound is off), then a reset to the new rank.
    void Upgrade(int newRank, bool playSound);

    // --- placement ---
    // Called by the grid once it has marked the tiles: records the place and, for a player squad outside
    // the first-run cutscene, marks the owned unit on the field (and with addToFormation joins the
    // formation and the live army).
    void PlaceAnimal(std::vector<GridElement*> tiles, GridTile anchor, GridTile pivot, bool addToFormation,
                     GridType gridType);
    void PlaceAnimalOffGrid(engine::Vector3 position, GridType gridType);
    // Frees the tiles this squad covers; a totem may go back to the resources, an owned unit back to the
    // barracks; with selfDestruct the squad is deactivated. Formation and live army are the caller's.
    void RemoveFromGrid(bool selfDestruct, bool addIfTotems);
    // Moves the squad and warps every unit to the squad's position plus its starting offset.
    void ChangePosition(engine::Vector3 position);
    // Turns the squad and its units; the units' offsets turn with it.
    void SetRotation(engine::Quaternion rotation);

    // --- sheen and pick-up ---
    void StartSheening();
    void StopSheening();
    void PickupAnimal();

    // --- battle ---
    // A boss unit reports every hit: pays the health sections passed since the last report.
    void UpdateBossHealth();
    void DisableGridCollider();
    // Deactivates the squad once every unit is dead.
    void CheckToDisable();
    void ForceDisable();
    void Disable();
    void ShowPlacePFX();
    void ShowMergePFX();
    void GoToPreviewPose();
    // Every living unit uses its special, at most once per minTime seconds of game time.
    void UseGroupSpecial(float minTime);
    [[nodiscard]] bool CanMergeWith(const UnitPrefabContainer& merging) const;
    void ConvertToSingle();

    // The squad's location record, made at its first placement and reused after; null before.
    std::shared_ptr<::UnitLoccationContainer> locationRecord;

    // --- readers ---
    [[nodiscard]] const ::UnitLoccationContainer* UnitLoccationContainer() const { return locationRecord.get(); }
    void SetUnitLoccationContainer(const ::UnitLoccationContainer& record) {
        locationRecord = std::make_shared<::UnitLoccationContainer>(record);
    }
    [[nodiscard]] engine::GameObject* StarsPopupTransform() const { return starsPopupTransform.Get(); }
    [[nodiscard]] std::vector<GridElement*> FilledTiles() const;
    [[nodiscard]] std::array<int, 2> AnimalSize() const { return size; }
    [[nodiscard]] GridTile AnchorTile() const { return _anchorTile; }
    [[nodiscard]] GridTile PivotTile() const { return _pivotTile; }
    [[nodiscard]] int ID() const { return _id; }
    [[nodiscard]] int ArmyID() const { return _armyID; }
    [[nodiscard]] int Rank() const { return _rank; }
    [[nodiscard]] bool IsPlayer() const { return _isPlayer; }
    [[nodiscard]] bool IsBoss() const { return isBoss; }
    [[nodiscard]] UnitTypes MainType() const;
    [[nodiscard]] Unit* GetAnimalScript() const;
    [[nodiscard]] std::vector<Unit*> GetAnimals() const;
    [[nodiscard]] MaterialState GetMaterialState(int forRank) const;
    [[nodiscard]] bool Sheening() const { return _sheening; }
    [[nodiscard]] int BossRewardsDropped() const { return _bossRewardsDropped; }

    void OnDisable() override;
    void OnDestroy() override;

private:
    [[nodiscard]] UnitEnvironment& Environment() const;
    void ApplyScale(engine::Vector3 scale);
    void WriteLocation(GridType gridType);
    void PayBossSection(int section, int sections);
    void ReturnTotem();
    [[nodiscard]] UnitTypes CatalogueType() const;
    static engine::Routine Sheen(UnitPrefabContainer* self);

    std::shared_ptr<UnitEnvironment> _environment;
    std::function<void(int)> _returnTotemResource;
    std::vector<engine::Handle<GridElement>> _filledTiles;
    GridTile _anchorTile{};
    GridTile _pivotTile{};
    std::vector<engine::Vector3> _animalScales;
    bool _sheening = false;
    float _sheenTime = 0.0f;
    float _sheenVal = 0.0f;
    float _sheenLength = 0.0f;
    engine::RoutineHandle _sheenRoutine;
    int _bossRewardsDropped = 0;
    std::vector<engine::Vector3> _startingOffsets;
    engine::Vector3 _startingSize{1.0f, 1.0f, 1.0f};
    int _id = 0;
    int _armyID = -1;
    int _rank = 1;
    bool _isPlayer = false;
    float _lastGroupSpecial = -1.0e9f;  // none yet
};
