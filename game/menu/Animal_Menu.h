#pragma once
// A self-contained creature of the menu diorama's skirmish: it walks to its target on its navigation agent,
// slows down near it, attacks once its walk plays and the target is in reach, and walks back to its spawn
// point when it has none. An enemy creature that loses all its health drops a coin into the chest and starts
// again at its spawn point; player creatures take no damage.
//
// Its agent and animator are the ones on its object unless set before it wakes; an animator without a
// controller plays data/Menu/MenuCreatureAnimator.json, whose event 0 is the strike of an attack (Hit).
// The editor values come from data/Menu/Animal_Menu.json, read on wake; a missing or bad value keeps its
// default.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/animation/AnimationEventListener.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/navigation/NavAgent.h"
#include "engine/core/render/Material.h"
#include "engine/core/render/Renderer.h"
#include "game/units/PooledEffects.h"

class MenuDiorama;

class Animal_Menu final : public engine::Component, public engine::IAnimationEventListener {
public:
    static constexpr std::string_view SettingsPath = "Menu/Animal_Menu";
    static constexpr std::string_view AnimatorPath = "Menu/MenuCreatureAnimator";
    // The walk of the action layer (1), in which an attack may start.
    static constexpr std::string_view WalkState = "CH_Walk_CLP";

    float health = 30.0f;
    float damage = 10.0f;
    float attackRange = 0.4f;
    float walkingMovementSpeed = 1.8f;
    float attackingMovementSpeed = 0.6f;
    float slowdownDistance = 1.5f;
    float retreatTime = 1.5f;  // seconds it waits after dropping a target before it walks home
    engine::Handle<engine::NavAgent> agent;
    engine::Handle<engine::Animator> animator;
    std::vector<engine::Handle<engine::Renderer>> materialTargets;
    std::shared_ptr<engine::Material> playerMaterial;
    std::shared_ptr<engine::Material> enemyMaterial;
    FXTypes deathFx = FXTypes::EnemyDeathSmall;
    engine::Handle<engine::GameObject> deathPivot;  // null: the creature's own position
    engine::Handle<engine::GameObject> spawnPoint;
    engine::Handle<MenuDiorama> diorama;
    engine::Handle<Animal_Menu> target;
    bool attacking = false;
    float retreatTimer = 0.0f;
    float currentHealth = 0.0f;
    bool isPlayer = false;

    // The agent's radius; 0 without an agent.
    [[nodiscard]] float Radius() const;

    // Takes its side, diorama and spawn point and colours itself for the side; a player creature stands
    // within 1 unit of its spawn point. Its agent stays off until Activate.
    void Initialise(bool player, MenuDiorama* owner, engine::GameObject* spawn);
    void Activate();
    // Walks on at walking speed, no longer attacking.
    void Resume();
    // The target is within the distance, counted between the two agents' edges.
    [[nodiscard]] bool InRange(float distanceToCheck) const;
    void Attack();
    // The strike of an attack: an enemy target loses `damage`; a target that starts again is dropped.
    void Hit();
    // Drops a target farther than the distance from this creature's spawn point.
    void CheckTarget(float distance);
    // An enemy loses the amount and starts again below 0 health (true); a player creature takes none (false).
    bool Damage(float amount);
    // An enemy's death: a coin for the chest, the death effect, and a fresh start at its spawn point.
    void Reset();

    void Awake() override;
    void Update() override;
    void OnAnimationEvent(int index) override;

private:
    void LoadSettings();
    void DropTarget();
    void Place(engine::Vector3 position);
    void WalkTo(engine::Vector3 position);
    [[nodiscard]] engine::Vector3 Centre() const { return GetGameObject().GetTransform().Position(); }
    [[nodiscard]] engine::Vector3 SpawnPosition() const;
    [[nodiscard]] float EdgeDistanceTo(const Animal_Menu& other) const;
};
