/*
 * Moves one creature of the menu skirmish and lets it fight. Update drives it: with a target it
 * walks there, slows down and starts attacks; without one it sits out the retreat timer and then
 * heads for its spawn point. An attack is only triggered here; the strike comes back from the
 * animation as an event, and Hit then deals the damage and allows the next attack. Targets are
 * dropped here but set from outside. Initialise has to run before Activate, since it leaves the
 * agent off and Update does nothing without an enabled agent.
 */
#include "game/menu/Animal_Menu.h"

#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/animation/AnimatorController.h"
#include "engine/core/audio/AudioPlayer.h"
#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"
#include "game/core/SettingsFile.h"
#include "game/fx/FXMaster.h"
#include "game/menu/MenuDiorama.h"

namespace {

// A random point within radius of the centre on the ground plane, at the given height.
engine::Vector3 NearPoint(engine::Vector3 centre, float radius, float height) {
    const float angle = engine::Random::Range(0.0f, 6.2831853f);
    // The square root spreads the points evenly over the disc. A random value of 0.25 gives half
    // the radius, so a quarter of the points fall in the inner quarter of the area; without the
    // root, half of them would crowd there.
    const float distance = radius * std::sqrt(engine::Random::Value());
    return {centre.x + distance * std::cos(angle), height, centre.z + distance * std::sin(angle)};
}

}  // namespace

// ---------------------------------------------------------------- set-up

void Animal_Menu::Awake() {
    if (agent.Get() == nullptr) agent = GetGameObject().GetComponent<engine::NavAgent>();
    if (animator.Get() == nullptr) animator = GetGameObject().GetComponent<engine::Animator>();
    // Read before the animator checks, which may return early, so a creature without an animator
    // gets its numbers too.
    LoadSettings();
    engine::Animator* anim = animator.Get();
    if (anim == nullptr || anim->HasController()) return;
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(AnimatorPath);
    std::shared_ptr<const engine::AnimatorController> controller =
        asset ? engine::AnimatorController::FromJson(asset->text, std::string(AnimatorPath)) : nullptr;
    // Update starts an attack only while the animator plays WalkState, so without a controller
    // that condition is not met.
    if (controller == nullptr) {
        Logger::DebugLogError(*this, fmt::format("No menu creature animation at {}; the creature never attacks.",
                                                 AnimatorPath));
        return;
    }
    anim->SetController(std::move(controller));
}

void Animal_Menu::LoadSettings() {
    std::optional<engine::Json> json = LoadSettingsObject(*this, SettingsPath);
    if (!json) return;
    // Each field is judged by itself, so one bad value does not stop the others. Zero is accepted;
    // a negative number or another type keeps the value the field already has.
    auto readFloat = [this, &json](const char* name, float& field) {
        auto it = json->find(name);
        if (it == json->end()) return;
        if (!it->is_number() || it->get<float>() < 0.0f) {
            Logger::DebugLogError(*this, fmt::format("{} in {} must be a number of at least 0; keeping {}.", name,
                                                     SettingsPath, field));
            return;
        }
        field = it->get<float>();
    };
    readFloat("health", health);
    readFloat("damage", damage);
    readFloat("attackRange", attackRange);
    readFloat("walkingMovementSpeed", walkingMovementSpeed);
    readFloat("attackingMovementSpeed", attackingMovementSpeed);
    readFloat("slowdownDistance", slowdownDistance);
    readFloat("retreatTime", retreatTime);
    if (auto fx = json->find("deathFx"); fx != json->end()) {
        const std::optional<FXTypes> type =
            fx->is_string() ? engine::EnumFromName<FXTypes>(fx->get<std::string>()) : std::nullopt;
        if (type) {
            deathFx = *type;
        } else {
            Logger::DebugLogError(*this, fmt::format("deathFx in {} must name an effect type; keeping {}.",
                                                     SettingsPath, engine::EnumName(deathFx)));
        }
    }
}

void Animal_Menu::Initialise(bool player, MenuDiorama* owner, engine::GameObject* spawn) {
    isPlayer = player;
    diorama = owner;
    spawnPoint = spawn;
    const std::shared_ptr<engine::Material>& material = isPlayer ? playerMaterial : enemyMaterial;
    for (const auto& handle : materialTargets) {
        if (engine::Renderer* renderer = handle.Get()) renderer->SetSharedMaterial(material);
    }
    // Takes x and z from around the spawn point but keeps the creature's own height. An enemy is
    // not moved here; Reset is what puts it on its spawn point.
    if (isPlayer) Place(NearPoint(SpawnPosition(), 1.0f, Centre().y));
    engine::NavAgent* nav = agent.Get();
    if (nav != nullptr) nav->speed = walkingMovementSpeed;
    if (engine::Animator* anim = animator.Get()) {
        anim->SetBool("Walking", true);
        anim->SetBool("Active", true);
    }
    currentHealth = health;
    // Keeps the creature standing until Activate, because Update returns at once while the agent
    // is off.
    if (nav != nullptr) nav->SetEnabled(false);
}

void Animal_Menu::Activate() {
    if (engine::NavAgent* nav = agent.Get()) nav->SetEnabled(true);
    Resume();
}

void Animal_Menu::Resume() {
    if (engine::NavAgent* nav = agent.Get()) nav->speed = walkingMovementSpeed;
    attacking = false;
    if (engine::Animator* anim = animator.Get()) {
        anim->SetBool("Walking", true);
        anim->SetBool("Active", true);
    }
}

// ---------------------------------------------------------------- walking and fighting

float Animal_Menu::Radius() const {
    const engine::NavAgent* nav = agent.Get();
    return nav != nullptr ? nav->radius : 0.0f;
}

// Without a spawn point the creature's own position serves as home, so it goes nowhere when it
// retreats.
engine::Vector3 Animal_Menu::SpawnPosition() const {
    const engine::GameObject* spawn = spawnPoint.Get();
    return spawn != nullptr ? spawn->GetTransform().Position() : Centre();
}

// Centres 1.2 apart with radii of 0.3 each give 0.6. Overlapping creatures give a negative
// distance, which still counts as in range.
float Animal_Menu::EdgeDistanceTo(const Animal_Menu& other) const {
    return engine::Vector3::Distance(Centre(), other.Centre()) - Radius() - other.Radius();
}

bool Animal_Menu::InRange(float distanceToCheck) const {
    const Animal_Menu* current = target.Get();
    return current != nullptr && EdgeDistanceTo(*current) <= distanceToCheck;
}

void Animal_Menu::Update() {
    engine::NavAgent* nav = agent.Get();
    if (nav == nullptr || !nav->IsActiveAndEnabled()) return;
    const Animal_Menu* current = target.Get();
    if (current == nullptr) {
        // The timer runs only while there is no target, and no new destination is set until it is
        // used up. A target given in the meantime is followed at once.
        if (retreatTimer > 0.0f) {
            retreatTimer -= engine::Time::DeltaTime();
            return;
        }
        WalkTo(SpawnPosition());
        return;
    }
    // The speed is only lowered here; Resume, DropTarget and Reset bring back the walking speed.
    if (EdgeDistanceTo(*current) < slowdownDistance) nav->speed = attackingMovementSpeed;
    WalkTo(current->Centre());
    if (attacking) return;
    const engine::Animator* anim = animator.Get();
    // Hit clears the attacking flag at the strike, before the animation has to be over. The check
    // for the walk state is what holds back the next attack until the action layer walks again.
    if (anim != nullptr && anim->GetCurrentAnimatorStateInfo(1).IsName(WalkState) && InRange(attackRange)) Attack();
}

void Animal_Menu::WalkTo(engine::Vector3 position) {
    if (engine::NavAgent* nav = agent.Get()) nav->SetDestination(position);
}

// The transform is written directly only when there is no agent or the agent has no navigation
// system. A refused warp is just logged, so callers such as Reset carry on either way.
void Animal_Menu::Place(engine::Vector3 position) {
    engine::NavAgent* nav = agent.Get();
    // A disabled agent takes the object's position when it is enabled again.
    if (nav == nullptr || nav->System() == nullptr) {
        GetGameObject().GetTransform().SetPosition(position);
        return;
    }
    if (!nav->Warp(position)) {
        Logger::DebugLogWarning(*this, fmt::format("{} cannot be placed off the walkable area at ({:.2f}, {:.2f}).",
                                                   GetGameObject().Name(), position.x, position.z));
    }
}

void Animal_Menu::Attack() {
    // Stays set until event 0 of the animation reaches Hit, or until Resume or Reset clears it, so
    // Update cannot trigger a second attack meanwhile.
    attacking = true;
    if (engine::Animator* anim = animator.Get()) anim->SetTrigger("Attack");
}

void Animal_Menu::OnAnimationEvent(int index) {
    if (index == 0) Hit();
}

void Animal_Menu::Hit() {
    if (MenuDiorama::ShouldPlayDioramaAudio()) engine::Audio::Player().Play("SFX_Melee");
    Animal_Menu* current = target.Get();
    // Damage answers true when the enemy has gone back to its spawn point; dropping it keeps this
    // creature from chasing it there.
    if (current != nullptr && current->Damage(damage)) DropTarget();
    attacking = false;
}

void Animal_Menu::CheckTarget(float distance) {
    const Animal_Menu* current = target.Get();
    if (current == nullptr) return;
    // Measured from home to the target's centre, not from where this creature stands, and without
    // the radii that EdgeDistanceTo takes off. A target exactly at the distance is kept.
    if (engine::Vector3::Distance(current->Centre(), SpawnPosition()) > distance) DropTarget();
}

// The attacking flag is left alone: a strike under way still reaches Hit, which finds no target
// and clears the flag.
void Animal_Menu::DropTarget() {
    target.Reset();
    retreatTimer = retreatTime;
    if (engine::NavAgent* nav = agent.Get()) nav->speed = walkingMovementSpeed;
}

// ---------------------------------------------------------------- damage and death

bool Animal_Menu::Damage(float amount) {
    if (isPlayer) return false;
    currentHealth -= amount;
    // Exactly 0 is still alive. With the defaults of 30 health and 10 damage, three strikes leave
    // 20, 10 and 0, and the fourth brings the reset.
    if (currentHealth >= 0.0f) return false;
    Reset();
    return true;
}

void Animal_Menu::Reset() {
    // The place is read before Place moves the creature, so the coin and the death effect appear
    // where it fell.
    const engine::GameObject* pivot = deathPivot.Get();
    const engine::Vector3 at = pivot != nullptr ? pivot->GetTransform().Position() : Centre();
    MenuDiorama* owner = diorama.Get();
    if (owner != nullptr) owner->ShowCoinFX(at);
    FXMaster::EmitFX(deathFx, at, nullptr, std::nullopt, enemyMaterial);
    Place(SpawnPosition());
    currentHealth = health;
    if (engine::NavAgent* nav = agent.Get()) nav->speed = walkingMovementSpeed;
    // Asked for only after the creature is back at its spawn point with full health, so the new
    // choice of targets sees it there.
    if (owner != nullptr) owner->UpdateTargets();
    attacking = false;
    const bool chestFull = owner != nullptr && owner->IsChestFull();
    if (MenuDiorama::ShouldPlayDioramaAudio() && !chestFull) engine::Audio::Player().Play("UI_MMChestFillAnim");
}
