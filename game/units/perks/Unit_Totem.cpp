#include "game/units/perks/Unit_Totem.h"

#include <utility>

#include "engine/core/navigation/NavAgent.h"
#include "game/battle/BattleManager.h"
#include "game/core/Logger.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/UnitMeshContainer.h"
#include "game/units/totems/TotemVisualizer.h"

Unit_Totem::VisualizerBinder Unit_Totem::bindVisualizer = [](engine::GameObject& body, const ITotemData& totemData) {
    if (auto* visualizer = body.GetComponentInChildren<TotemVisualizer>()) visualizer->BindData(totemData);
};

void Unit_Totem::Construct(std::shared_ptr<const ITotemData> totemData) { _totemData = std::move(totemData); }

void Unit_Totem::SetPaused(bool /*paused*/) {
    if (engine::NavAgent* a = Agent()) a->SetEnabled(false);
}

void Unit_Totem::Activate() {
    Unit::Activate();
    PauseNavMeshAgent(true);
    if (engine::NavAgent* a = Agent()) a->SetEnabled(false);
    if (isPlayer || isMenuAnimal()) return;
    // Totems stand in the player's army only. An enemy one could never be targeted, so the player's
    // units would never run out of targets and the battle would never end: it leaves the battle.
    Logger::DebugLogError(*this, "A totem stands in the player's army only; the enemy's " + GetGameObject().Name() +
                                     " leaves the battle");
    if (BattleManager* battle = Environment().BattleManager()) battle->RemoveFromCurrentAnimals(this, false, true);
    Deactivate();
    GetGameObject().SetActive(false);
}

void Unit_Totem::Start() {
    SetPaused(true);
    UnitMeshContainer* body = MeshContainer();
    if (body == nullptr || _totemData == nullptr || !bindVisualizer) return;
    bindVisualizer(body->GetGameObject(), *_totemData);
}
