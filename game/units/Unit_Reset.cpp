/*
 * Builds a unit from its catalogue entry and rank tables, gives it a body, and returns it to a
 * known idle state for a battle. InitialiseAnimal runs first: it binds the squad's container,
 * finds the nav agent and, for a boss, overwrites the rank tables that ResetAnimal later reads.
 * ResetAnimal then works out health, damage and speeds, and swaps the body when the rank differs
 * from loadedMeshRank. Body changes go through SetMeshContainer, which replaces the handles into
 * the old mesh and hooks the new one's animation events back to the unit. BossDrop is a routine
 * that runs over several frames and moves only the design object.
 */
#include "game/units/Unit.h"

#include <algorithm>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/di/Container.h"
#include "engine/core/navigation/NavAgent.h"
#include "engine/core/navigation/NavObstacle.h"
#include "engine/core/physics/Collider.h"
#include "game/battle/BattleManager.h"
#include "game/battle/FightArea.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/Global.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/SavedValueName.h"
#include "game/core/Services.h"
#include "game/core/Variables.h"
#include "game/liveops/ABTestingManager.h"
#include "game/progression/LevelManager.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/AnimationEventRelay.h"
#include "game/units/UnitContext.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/UnitFXController.h"
#include "game/units/UnitMeshContainer.h"
#include "game/units/UnitMeshLibrary.h"

namespace {

// Out-of-range indices take the nearest end of the table: with five values, -1 reads entry 0 and 7
// reads entry 4.
float AtRank(const RankValues& values, int index) {
    return values[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(values.size()) - 1))];
}

// A uniform draw between the two values of "AttackSpeedVariance"; 0 after an error line without them.
float AttackSpeedVariance() {
    try {
        const std::vector<float>& range = Variables::GetFloats(Variables::AttackSpeedVariance);
        // Entries after the first two are ignored.
        if (range.size() >= 2) return engine::Random::Range(range[0], range[1]);
        Logger::DebugLogError("Unit", "AttackSpeedVariance needs two values");
    } catch (const MissingTuningValueError& error) {
        Logger::DebugLogError("Unit", std::string("No attack speed variance: ") + error.what());
    }
    return 0.0f;
}

// Multipliers for an enemy's health and damage; 1 leaves the stat as it is.
struct EnemyFactors {
    float health = 1.0f;
    float damage = 1.0f;
};

// Picks one pair of multipliers. Regular enemies share one pair; a boss's pair depends on whether
// the player has bought anything and, if so, on the bosses beaten since.
EnemyFactors AbFactors(bool boss, const UnitEnvironment& environment) {
    if (!boss) return {ABTestingManager::RegularEnemyHealthMultiplier(), ABTestingManager::RegularEnemyDamageOutputMultiplier()};
    ISaveManager& save = environment.SaveManager();
    if (!Global::HasPurchasedAnything(save)) {
        return {ABTestingManager::BossEnemyHealthMultiplier(), ABTestingManager::BossEnemyDamageOutputMultiplier()};
    }
    // The comparison is strict: with a threshold of 3, saved counts 0 to 2 get the initial pair
    // and a count of 3 moves on to the lasting purchaser pair.
    if (save.GetInt(SavedValueName::BossesDefeatedPostPurchase) < ABTestingManager::PurchaserBossWinsForInitialMultipliers()) {
        return {ABTestingManager::InitialPurchaserBossHealthMultiplier(),
                ABTestingManager::InitialPurchaserBossDamageOutputMultiplier()};
    }
    return {ABTestingManager::PurchaserBossHealthMultiplier(), ABTestingManager::PurchaserBossDamageOutputMultiplier()};
}

}  // namespace

// ---------------------------------------------------------------- initialisation

void Unit::InitialiseAnimal(int id, UnitPrefabContainer& container) {
    if (!diggingAnimals) diggingAnimals = std::make_unique<std::vector<engine::Handle<Unit>>>();
    if (const AnimalsContainer* catalogue = Environment().AnimalsContainer()) {
        if (const UnitData* data = catalogue->FindAnimal(id)) {
            blendIndex = data->blendIndex;
            animalEnum = data->animalEnum;
            rankPerkUnlockedAt = data->rankPerkUnlockedAt;
            WeightClass = data->weight;
            AnimalType = data->animalType;
        } else {
            (void)catalogue->GetAnimalUnit(id);  // writes the catalogue's error line
        }
    }
    // Bound before any body is looked up, because GetMeshContainer names the squad's ID in its
    // error line.
    prefabContainer = &container;
    if (container.leaveOutFirstBody) {
        // Only the body's animator would be read before the battle's body replaces it, and only for its
        // layer count; a template whose build is unknown is built as usual.
        const engine::Prefab* first = GetMeshContainer(0);
        const std::optional<int> layers =
            first != nullptr ? Environment().MeshLibrary().AnimatorLayersOf(*first) : std::nullopt;
        if (layers) {
            // No body exists on this path; the layer count stands in for its animator until
            // SetMeshContainer sets the field back to -1.
            leftOutBodyLayers = *layers;
        } else if (first != nullptr) {
            // The same outcome as SetRank(0), using the template already found instead of looking
            // it up again.
            loadedMeshRank = 0;
            SetMeshContainer(*first);
        }
    } else {
        SetRank(0);
    }
    agent = GetComponent<engine::NavAgent>();
    if (const engine::Collider* body = collisionCollider.Get()) extents = body->GetBounds().extents;
    const engine::NavAgent* a = agent.Get();
    // The agent's radius is scaled by the container's z scale: a radius of 0.5 in a container
    // scaled to 2 gives 1.0. Without an agent, 0.5 is the starting radius.
    AnimalRadius = (a != nullptr ? a->radius : 0.5f) * container.GetTransform().localScale.z;
    // Comes after the agent is fetched, since Bossify copies its radius to the obstacle.
    if (container.IsBoss()) Bossify();
}

// Writes one value into every rank's slot, so a boss has the same base stats whatever rank is
// read.
void Unit::Bossify() {
    baseDamages.fill(static_cast<float>(Global::bossBaseDamage));
    baseHealths.fill(static_cast<float>(Global::bossBaseHealth));
    baseAttackSpeeds.fill(static_cast<float>(Global::bossBaseAttackSpeed));
    baseMoveSpeeds.fill(static_cast<float>(Global::bossBaseMoveSpeed));
    // A repeated call refreshes the stats but does not add a second obstacle.
    if (navMeshObstacle.Get() != nullptr) return;
    engine::NavObstacle* obstacle = GetGameObject().AddComponent<engine::NavObstacle>();
    obstacle->carving = true;
    obstacle->carvingMoveThreshold = 2.0f;
    const engine::NavAgent* a = agent.Get();
    obstacle->radius = a != nullptr ? a->radius : 0.5f;
    obstacle->SetEnabled(false);
    navMeshObstacle = obstacle;
}

// ---------------------------------------------------------------- meshes

const engine::Prefab* Unit::GetMeshContainer(int rank) {
    // The rank is first mapped to a mesh level, and a missing body falls back to the next lower
    // one: for level 3 it tries _03, then _02, then _01. A level of 0 or less skips the loop and
    // goes straight to the error with an empty path.
    int level = Global::GetMeshUpgradeLevel(rank);
    std::string path;
    UnitEnvironment& environment = Environment();
    while (level > 0) {
        // "<directory><name>/<prefix><name>_<level, two digits at least>", put together by hand: a unit's
        // bodies are looked up twice in its set-up.
        path.clear();
        path.append(meshContainerBaseDirectory).append(meshContainerNameBase).append(1, '/');
        path.append(meshContainerPrefix).append(meshContainerNameBase).append(1, '_');
        if (level < 10) path.append(1, '0');
        path.append(std::to_string(level));
        if (const engine::Prefab* found = environment.MeshLibrary().Load(path, environment.Animations())) return found;
        --level;
    }
    const UnitPrefabContainer* squad = prefabContainer.Get();
    // The path logged is the last one tried, so the lowest level, not the one first asked for.
    engine::EngineLog::Error(fmt::format("Couldn't load mesh for {} at path {}", squad != nullptr ? squad->ID() : -1, path));
    return nullptr;
}

// Without a template the current body and loadedMeshRank both stay, so the next ResetAnimal still
// sees a different rank and tries again.
void Unit::SetRank(int rank) {
    const engine::Prefab* meshTemplate = GetMeshContainer(rank);
    if (meshTemplate == nullptr) return;
    loadedMeshRank = rank;
    SetMeshContainer(*meshTemplate);
}

// Swaps the body in a fixed order: retire the old mesh and its services, create the new one,
// refresh the handles, then wire events and materials, which read those handles.
void Unit::SetMeshContainer(const engine::Prefab& meshTemplate) {
    leftOutBodyLayers = -1;
    if (UnitMeshContainer* old = meshContainer.Get()) {
        // Off at once, so the old body's animator sends no more events; gone at the end of the frame.
        old->GetGameObject().SetActive(false);
        engine::World::Destroy(&old->GetGameObject());
    }
    // The old mesh's services are disposed before InstallMesh makes the new set, so the two never
    // overlap.
    if (_meshDiContainer) _meshDiContainer->DisposeAll();
    _meshDiContainer.reset();

    engine::GameObject* parent = designContainer.Get();
    engine::GameObject* mesh = GetWorld().Instantiate(meshTemplate, parent != nullptr ? parent : &GetGameObject());
    if (_diContainer) _meshDiContainer = UnitContext::InstallMesh(*_diContainer, *mesh);
    UnitMeshContainer* container = mesh->GetComponent<UnitMeshContainer>();
    meshContainer = container;
    if (container != nullptr) {
        crown = container->crown;
        shadow = container->shadow;
        animalAnimator = container->animalAnimator;
        playerMaterials = container->playerMaterials;
        materialTargets = container->materialTargets;
        animationEventRelay = container->animationEventRelay;
    } else {
        // A body without a UnitMeshContainer has no crown, shadow or material lists, so these are
        // cleared rather than left on the old body. Its animator and relay are looked up on the
        // mesh object itself.
        crown = nullptr;
        shadow = nullptr;
        animalAnimator = mesh->GetComponent<engine::Animator>();
        playerMaterials.clear();
        materialTargets.clear();
        animationEventRelay = mesh->GetComponent<AnimationEventRelay>();
    }
    if (!materialTargets.empty()) bodyRenderer = materialTargets.front();
    _speedShown = -1.0f;  // a fresh animator has not been told the speed
    WireMesh();
    if (container != nullptr) container->Init(isPlayer, Rank());
    if (AnimationEventRelay* relay = animationEventRelay.Get()) {
        // The callbacks hold a handle and resolve it at each event, so one that fires after the
        // unit is gone does nothing.
        engine::Handle<Unit> self = this;
        relay->SubcribeToEvent(0, [self] {
            if (Unit* unit = self.Get()) unit->Attack();
        });
        relay->SubcribeToEvent(relayAbilityIndex, [self] {
            if (Unit* unit = self.Get()) unit->TriggerPerkEvent();
        });
    }
    SubscribeAbility();
    UpdateMaterial();
}

// Tells the animator which charge clips this body replaces. The flags are only ever raised here,
// so it relies on a newly created animator starting with them down.
void Unit::WireMesh() {
    engine::Animator* animator = animalAnimator.Get();
    if (animator == nullptr) return;
    const ToyReferences* refs = references.Get();
    if (refs == nullptr) return;
    for (const auto& [base, replacement] : animator->GetClipOverrides()) {
        // A pair without a replacement means the body keeps the default clip, so its flag must not
        // be raised.
        if (base == nullptr || replacement == nullptr) continue;
        if (!refs->chargeEntryDefaultClip.empty() && base->name == refs->chargeEntryDefaultClip) {
            animator->SetBool(UseChargeEntryHash, true);
        }
        if (!refs->chargeExitDefaultClip.empty() && base->name == refs->chargeExitDefaultClip) {
            animator->SetBool(UseChargeExitHash, true);
        }
    }
}

// ---------------------------------------------------------------- reset

void Unit::ResetAnimal(bool player, UnitBehaviour behaviour) {
    // Set before the rank check, because a body swap passes isPlayer on to the new mesh's Init.
    isPlayer = player;
    unitBehaviour = behaviour;
    const int rank = Rank();
    if (rank != loadedMeshRank) SetRank(rank);
    // Ranks count from 1 and the tables from 0: rank 3 reads entry 2. Rank 0 gives -1, which
    // AtRank turns into entry 0.
    const int i = rank - 1;
    UnitEnvironment& environment = Environment();
    const bool boss = IsBoss();

    if (isPlayer) {
        maxHealth = AtRank(baseHealths, i);
        damage = AtRank(baseDamages, i);
    } else {
        // Enemy health is a running product: base 100, difficulty 0.9, level 2 and test factor 1.5
        // end at 270.
        maxHealth = AtRank(baseHealths, i) * environment.DynamicDifficulty().HpModificator();
        // The dampener is the share taken away: 0.2 turns a base damage of 50 into 40.
        uneditedDamage = AtRank(baseDamages, i) * (1.0f - enemyStatDampener);
        const FightArea* area = environment.FightArea();
        // Menu animals and challenge levels skip the campaign level's multipliers and the nerf
        // below. With no fight area the level counts as an ordinary one.
        const bool levelFactors = !isMenuAnimal() && (area == nullptr || !area->IsChallengeLevel());
        if (levelFactors) {
            const LevelManager* levels = environment.LevelManager();
            if (const Level* level = levels != nullptr ? levels->CurrentCampaignLevel() : nullptr) {
                maxHealth *= level->HealthMultiplier();
                uneditedDamage *= level->DamageMultiplier();
            }
        }
        const EnemyFactors ab = AbFactors(boss, environment);
        maxHealth *= ab.health;
        uneditedDamage *= ab.damage;
        // uneditedDamage stays free of the nerf multiplier so that UpdateDamage can apply a new
        // one from the same starting point.
        damage = uneditedDamage;
        if (!boss && levelFactors) {
            if (const BattleManager* battle = environment.BattleManager()) damage *= battle->CurrentNerfMultiplier();
        }
    }

    if (engine::GameObject* c = crown.Get()) c->SetActive(isPlayer);
    // Copied only after every multiplier is in, so the unit starts at full health.
    health = maxHealth;
    GetGameObject().SetLayer(Global::DefaultLayer);
    if (engine::GameObject* design = designContainer.Get()) {
        design->GetTransform().localPosition = engine::Vector3::Zero();
        design->GetTransform().localRotation = engine::Quaternion::Identity();
    }
    SetTargetable(true);

    attackSpeed = AtRank(baseAttackSpeeds, i);
    // Drawn anew at each reset, so two regular units of the same rank can differ; a boss keeps its
    // exact base value.
    if (!boss) attackSpeed += AttackSpeedVariance();
    // Must follow the variance, so that the timer starts from the same interval the unit will use.
    attackTimer = attackSpeed;

    moveSpeed = AtRank(baseMoveSpeeds, i);
    engine::NavAgent* a = agent.Get();
    if (a != nullptr) a->speed = moveSpeed;
    attackRange = baseAttackRange;
    targetSelectionRange = baseTargetSelectionRange;
    GetTransform().localRotation = engine::Quaternion::Identity();

    Dead = false;
    // Nothing of the last battle carries over: a poison still running would tick in the next one.
    poisonTimer = 0.0f;
    // Collider and agent are switched off and active is cleared below: a reset unit stays inert
    // until it is started.
    if (engine::Collider* body = collisionCollider.Get()) body->SetEnabled(false);
    if (a != nullptr) {
        a->SetEnabled(false);
        a->updatePosition = true;
        a->updateRotation = true;
    }
    if (UnitFXController* fx = fxController.Get()) {
        fx->ResetFX();
        fx->FreeLocalInstances();
        const UnitPrefabContainer* squad = prefabContainer.Get();
        const AnimalsContainer* catalogue = environment.AnimalsContainer();
        if (squad != nullptr && catalogue != nullptr) {
            if (const UnitData* data = catalogue->FindAnimal(squad->ID())) fx->SetRarity(data->rarity);
        }
    }
    active = false;
    // Samples and average are cleared together, so the old battle's movement cannot leak into the
    // new average.
    moveSpeedSamples.fill(0.0f);
    averageSpeed = 0.0f;
}

// Starts from uneditedDamage each time, so nerfs replace one another instead of piling up: from
// 100, a nerf of 0.8 gives 80 and a later 0.5 gives 50, not 40. Without a battle the multiplier is
// 1.
void Unit::UpdateDamage() {
    const BattleManager* battle = Environment().BattleManager();
    damage = uneditedDamage * (battle != nullptr ? battle->CurrentNerfMultiplier() : 1.0f);
}

void Unit::SetScale(engine::Vector3 scale) {
    if (engine::GameObject* design = designContainer.Get()) design->GetTransform().localScale = scale;
}

// Reads x alone, so it describes the whole scale only while SetScale is given equal components.
float Unit::GetDesignContainerScale() const {
    const engine::GameObject* design = designContainer.Get();
    return design != nullptr ? design->GetTransform().localScale.x : 1.0f;
}

void Unit::StartBossDrop(float height, float speed, const engine::AnimationCurve& curve) {
    // An inactive unit skips the drop altogether, including the landing effect.
    if (GetGameObject().ActiveInHierarchy()) (void)StartRoutine(BossDrop(this, height, speed, curve));
}

// The curve is taken by value because the routine goes on after StartBossDrop returns, when a
// reference to the caller's curve might no longer hold.
engine::Routine Unit::BossDrop(Unit* self, float height, float speed, engine::AnimationCurve curve) {
    engine::GameObject* design = self->designContainer.Get();
    if (design == nullptr) co_return;
    float dropTime = 0.0f;
    engine::Transform& t = design->GetTransform();
    engine::Vector3 p = t.Position();
    // Only the height is changed; x and z are read back each frame, so sideways movement during
    // the fall is kept.
    t.SetPosition({p.x, height, p.z});
    for (;;) {
        dropTime += engine::Time::DeltaTime();
        p = t.Position();
        // A speed or curve worth nothing would keep the boss in the air for good: it falls at least a
        // hundredth of the height each frame.
        const float fall = std::max(speed * curve.Evaluate(dropTime), height * 0.01f);
        // The clamp makes the last step land on exactly 0, which ends the loop. From a height of
        // 10 the smallest step is 0.1, so the fall takes about 100 frames at most.
        const float next = std::clamp(p.y - fall, 0.0f, height);
        t.SetPosition({p.x, next, p.z});
        if (AnimalShadow* s = self->shadow.Get()) s->UpdatePostition(self->Position(), true);
        if (next <= 0.0f) break;
        co_await engine::NextFrame();
        // The design object can vanish during the wait, and t refers to its transform, so this is
        // checked before t is used again. The landing effect is then skipped.
        if (self->designContainer.Get() == nullptr) co_return;
    }
    self->PlayPlacePFX();
}

// ---------------------------------------------------------------- per-rank readers

float Unit::GetMaxHealth(int index) const { return AtRank(baseHealths, index); }
// These readers take a table index from 0, not a rank from 1, and return the base value without
// the difficulty, level or test multipliers of ResetAnimal.
float Unit::GetAttack(int index) const { return AtRank(baseDamages, index); }
float Unit::GetAttackSpeed(int index) const { return AtRank(baseAttackSpeeds, index); }
float Unit::GetMoveSpeed(int index) const { return AtRank(baseMoveSpeeds, index); }
