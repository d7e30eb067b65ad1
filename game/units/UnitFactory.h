#pragma once
// Builds the squads of catalogue entries for a battle: each unit with its navigation agent, body
// collider, stat modifiers, effect controller, references, installers and context, the shooting base for
// units that fire projectiles, and its body loaded for rank 1. The squad pool builds its squads with it;
// the battle drive's tests and the simulator use it directly.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "game/units/UnitClasses.h"

namespace engine {
class GameObject;
class World;
namespace di {
class Container;
}
}  // namespace engine

class BattleManager;
class Unit;
class UnitData;
class UnitEnvironment;
class UnitGhostEffectConfigScriptableObject;
class UnitPrefabContainer;
enum class UnitBehaviour : int;

class UnitFactory final {
public:
    // Units take the environment; their contexts hang under the parent container (the scene's when null).
    explicit UnitFactory(std::shared_ptr<UnitEnvironment> environment,
                         std::shared_ptr<engine::di::Container> parentContainer = nullptr);

    // Side by side, this far apart, the units of a squad of several.
    static constexpr float UnitSpacing = 1.1f;
    // The pick box over a squad's footprint: the share of each tile it covers, and its height.
    static constexpr float PickFootprint = 0.9f;
    static constexpr float PickHeight = 1.6f;

    // A squad of the entry at the position (under `parent` when given), initialised for the entry's id (a
    // boss squad holds one unit, scaled by the entry's boss size); not yet reset for a side.
    UnitPrefabContainer& BuildSquad(engine::World& world, const UnitData& data, engine::Vector3 position,
                                    bool isBoss = false, engine::GameObject* parent = nullptr);
    // Takes the battle ids BuildSquad would give such a squad, and builds nothing: the squads built after it
    // get the ids they would have got had it been built.
    void SkipSquad(const UnitData& data, bool isBoss = false);
    // Resets the squad for the side and rank and adds its units to the battle's live army.
    static std::vector<Unit*> Deploy(UnitPrefabContainer& squad, bool isPlayer, int rank, BattleManager& battle);

    // The battle id the next unit gets.
    int nextBattleId = 0;
    // Squads built for a battle that resets them at once: see UnitPrefabContainer::leaveOutFirstBody.
    bool leaveOutFirstBodies = false;
    // Which class each kind's units get; the game's by default.
    const UnitClassRegistry* unitClasses = &UnitClassRegistry::Game();

private:
    std::shared_ptr<UnitEnvironment> _environment;
    std::shared_ptr<engine::di::Container> _parentContainer;
    std::shared_ptr<UnitGhostEffectConfigScriptableObject> _ghostConfig;  // one for every unit it builds
};
