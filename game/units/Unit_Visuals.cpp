/*
 * Sets how a unit looks: it picks the material for the unit's renderers, writes sheen and stealth
 * values, places the unit in its preview pose and starts its effects. UpdateMaterial replaces what
 * sits in the renderer slots, while UpdateSheen and UpdateStealth write into whatever material a
 * renderer holds at that moment, so the material has to be chosen first. An absent mesh container,
 * pose or coin pivot turns the call that needs it into a no-op.
 */
#include "game/units/Unit.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/render/Renderer.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/units/PooledEffects.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/UnitFXController.h"
#include "game/units/UnitMeshContainer.h"

namespace {

// The id keys the enemy material cache and appears in the log lines. A unit without a squad gets
// -1, so such units share one key.
int SquadId(const Unit& unit) {
    const UnitPrefabContainer* squad = unit.PrefabContainer();
    return squad != nullptr ? squad->ID() : -1;
}

}  // namespace

void Unit::UpdateMaterial() {
    UnitEnvironment& environment = Environment();
    std::shared_ptr<engine::Material> material;
    if (isPlayer) {
        if (const ArmyManager* army = environment.ArmyManager()) material = army->GetMaterialForRank(Rank());
    }
    // Enemies start from this material too. It also covers a player unit whose army is absent or
    // has no material for its rank.
    if (!material && !playerMaterials.empty()) material = playerMaterials.front();
    const int id = SquadId(*this);
    if (!material) {
        engine::EngineLog::Error(fmt::format("Missing material for unit {}", id));
        return;
    }
    // Ordinary enemies get a copy, so that the toggle set below does not change the source
    // material, which other units may be using. The copy is made once per squad id and then
    // reused: a second unit of squad 7 finds the first one's copy, even if its own source material
    // differs.
    if (!isPlayer && !IsBoss() && !environment.InFTUECutsceneBattle()) {
        std::shared_ptr<engine::Material>& shared = enemyMaterialInstances[id];
        if (!shared) {
            shared = std::make_shared<engine::Material>(*material);
            shared->SetInt("_EnemyToggle", 1);
            shared->SetName("enemyMaterial");
        }
        material = shared;
    }
    const std::vector<engine::Renderer*> targets = MaterialTargets();
    if (targets.empty()) {
        engine::EngineLog::Error(fmt::format("Toy has no renderers: {}, recache renderers", id));
        return;
    }
    for (engine::Renderer* target : targets) {
        if (target == nullptr) {
            engine::EngineLog::Info(fmt::format("Missing renderer on toy: {}", id));
            continue;
        }
        // Every slot takes the same material: a renderer with 3 slots gets 3 pointers to it, and
        // one that reports 0 slots still gets 1.
        const int slots = std::max(1, target->MaterialCount());
        target->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(static_cast<std::size_t>(slots), material));
    }
}

void Unit::UpdateSheen(float value) {
    for (engine::Renderer* target : MaterialTargets()) {
        if (target == nullptr) continue;
        if (auto material = target->GetMaterial()) material->SetFloat("_SheenVal", value);
    }
}

void Unit::UpdateStealth(float value) {
    for (engine::Renderer* target : MaterialTargets()) {
        if (target == nullptr) continue;
        if (auto material = target->GetMaterial()) material->SetFloat("_Stealth", value);
    }
}

// The placement sheen belongs to the squad, which has none yet.
void Unit::StopSheening() {}

void Unit::GoToPreviewPose(int swarmIndex) {
    const UnitMeshContainer* mesh = meshContainer.Get();
    if (mesh == nullptr) return;
    const std::optional<Pose> pose = mesh->GetPreviewPose(swarmIndex);
    if (!pose) return;
    GetTransform().localPosition = pose->position;
    GetTransform().SetLocalEulerAngles(pose->rotation);
}

void Unit::PlayWalkingPFX() { ToggleFX(AnimalPFX::Walk, true); }
void Unit::PlayAttackPFX() { ToggleFX(AnimalPFX::Attack, true); }
void Unit::PlayPlacePFX() { ToggleFX(AnimalPFX::Place, true); }
void Unit::PlayMergePFX() { ToggleFX(AnimalPFX::Merge, true); }

std::vector<engine::GameObject*> Unit::pfxPivots() const {
    std::vector<engine::GameObject*> pivots;
    if (const UnitFXController* fx = fxController.Get()) {
        for (const auto& pivot : fx->pivots) pivots.push_back(pivot.Get());
    }
    return pivots;
}

void Unit::PlayCoinPFX() {
    if (!GetGameObject().ActiveInHierarchy()) return;
    const UnitFXController* fx = fxController.Get();
    const engine::GameObject* pivot = fx != nullptr ? fx->Pivot(PfxPivots::Walk) : nullptr;
    IPooledEffects* effects = Environment().effects.get();
    if (pivot == nullptr || effects == nullptr) return;
    engine::GameObject* coin = effects->EmitFX(FXTypes::BossCoinDrop, pivot->GetTransform().Position());
    if (coin != nullptr) (void)StartRoutine(CoinFlight(this, coin));
}

// The coins play for a second, then fly off to where the coin counter is.
engine::Routine Unit::CoinFlight(Unit* self, engine::Handle<engine::GameObject> coin) {
    co_await engine::WaitForSeconds(1.0f);
    // The coin is held by a handle across the wait, so one destroyed within that second reads as
    // null and is left alone.
    if (engine::GameObject* live = coin.Get()) {
        live->GetTransform().SetPosition({self->coinMovePositionX, self->coinMovePositionY, self->coinMovePositionZ});
    }
}
