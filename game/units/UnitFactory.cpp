/*
 * Builds squads of units in code from catalogue entries and hands them to a battle. BuildSquad
 * reserves a run of battle ids, then instantiates a prefab whose build function makes the squad
 * root, its pick box and each unit through BuildUnit. BuildUnit adds the components, copies the
 * catalogue values and wires the installers to the unit's context. The running id counter is
 * shared with SkipSquad, so the order of calls decides which ids the units get. Deploy is a
 * separate, later step on a squad that is already built.
 */
#include "game/units/UnitFactory.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/navigation/NavAgent.h"
#include "engine/core/physics/BoxCollider.h"
#include "engine/core/physics/SphereCollider.h"
#include "game/battle/BattleManager.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/units/Animal_Ranged.h"
#include "game/units/Unit.h"
#include "game/units/UnitClasses.h"
#include "engine/core/di/Container.h"
#include "game/screens/ActiveBuffViewModel.h"
#include "game/units/buffs/visuals/CommonBuffsVisualizer.h"
#include "game/units/UnitContext.h"
#include "game/units/UnitData.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/UnitFXController.h"
#include "game/units/UnitInstallers.h"
#include "game/units/UnitStatsModifiers.h"
#include "game/units/status/UnitGhostEffectConfigScriptableObject.h"
#include "game/units/status/UnitGhostEffectInstaller.h"

namespace {

// The effect kinds of a unit's slots, by its weight class (small, medium, large).
std::vector<PFXContainer> EffectSlots(UnitWeights weight) {
    // Light (0) takes the small effect, Middle (1) the medium one, and any other value the large
    // one.
    const int size = engine::ToUnderlying(weight);
    auto pick = [size](FXTypes small, FXTypes medium, FXTypes large) {
        return size == 0 ? small : size == 1 ? medium : large;
    };
    // One slot per AnimalPFX member, so the enum value can serve as the index. None, Ability and
    // Upgrade_1 are not set below and keep FXTypes::None, which plays nothing.
    std::vector<PFXContainer> slots(engine::EnumCount<AnimalPFX>());
    auto set = [&slots](AnimalPFX type, PfxPivots pivot, FXTypes pfx, bool attach) {
        slots[static_cast<std::size_t>(engine::ToUnderlying(type))] = {pivot, pfx, attach, false};
    };
    set(AnimalPFX::Attack, PfxPivots::Attack,
        pick(FXTypes::AnimalAttackSmall, FXTypes::AnimalAttackMedium, FXTypes::AnimalAttackLarge), false);
    set(AnimalPFX::Merge, PfxPivots::Base, FXTypes::AnimalMergeCommon, true);
    set(AnimalPFX::Death, PfxPivots::Death,
        pick(FXTypes::AnimalDeathSmall, FXTypes::AnimalDeathMedium, FXTypes::AnimalDeathLarge), false);
    set(AnimalPFX::Walk, PfxPivots::Walk,
        pick(FXTypes::AnimalTrailSmall, FXTypes::AnimalTrailMedium, FXTypes::AnimalTrailLarge), true);
    set(AnimalPFX::Place, PfxPivots::Base,
        pick(FXTypes::AnimalDropSmall, FXTypes::AnimalDropMedium, FXTypes::AnimalDropLarge), false);
    set(AnimalPFX::Stunned, PfxPivots::Head, pick(FXTypes::StunSmall, FXTypes::StunMedium, FXTypes::StunLarge), true);
    set(AnimalPFX::Charm, PfxPivots::Head, FXTypes::CharmMedium, true);
    set(AnimalPFX::Taunt, PfxPivots::Head, FXTypes::TauntMedium, true);
    set(AnimalPFX::Poison, PfxPivots::Base, FXTypes::PoisonMedium, true);
    set(AnimalPFX::Bork, PfxPivots::Head, pick(FXTypes::BorkSmall, FXTypes::BorkMedium, FXTypes::BorkLarge), true);
    set(AnimalPFX::Slow, PfxPivots::Base, pick(FXTypes::SlowSmall, FXTypes::SlowMedium, FXTypes::SlowLarge), true);
    return slots;
}

// What BuildUnit needs for one unit. The raw pointers are borrowed for the duration of the build,
// and a null classes means no special classes are registered. BuildSquad fills it by position, so
// the order of the fields must match the list there.
struct UnitBuild {
    const UnitData* data;
    std::shared_ptr<UnitEnvironment> environment;
    std::shared_ptr<engine::di::Container> parentContainer;
    std::shared_ptr<UnitGhostEffectConfigScriptableObject> ghostConfig;
    UnitPrefabContainer* squad;
    int battleId;
    const UnitClassRegistry* classes;
};

// Turns an empty object into a complete unit. Parts that others refer to, such as the modifiers,
// pivots and effect controller, are made first, so that the references and the unit can be given
// finished pointers.
Unit& BuildUnit(engine::GameObject& go, const UnitBuild& build) {
    const UnitTemplate& unitTemplate = build.data->animal.unit;
    go.SetTag("Animal");
    auto* agent = go.AddComponent<engine::NavAgent>();
    agent->radius = unitTemplate.agentRadius;
    agent->speed = unitTemplate.baseMoveSpeeds[0];
    agent->acceleration = 24.0f;
    agent->angularSpeed = 720.0f;
    auto* body = go.AddComponent<engine::SphereCollider>();
    body->radius = unitTemplate.agentRadius;
    // Raised by its own radius, the sphere rests on the unit's origin: a radius of 0.5 covers
    // heights 0 to 1.
    body->center = {0.0f, unitTemplate.agentRadius, 0.0f};
    body->SetEnabled(false);
    auto* modifiers = go.AddComponent<UnitStatsModifiers>();

    engine::World& world = go.GetWorld();
    engine::GameObject* design = world.CreateGameObject("Design", &go);
    engine::GameObject* pivotBase = world.CreateGameObject("PivotBase", &go);
    engine::GameObject* pivotHead = world.CreateGameObject("PivotHead", &go);
    pivotHead->GetTransform().localPosition = {0.0f, 2.0f, 0.0f};
    engine::GameObject* pivotAttack = world.CreateGameObject("PivotAttack", &go);
    pivotAttack->GetTransform().localPosition = {0.0f, 1.0f, unitTemplate.agentRadius};

    auto* fx = go.AddComponent<UnitFXController>();
    // The order is that of PfxPivots, with three objects serving eight entries: Walk, Material and
    // Death share the base, Ability shares the attack pivot and Buff the head. A new pivot kind
    // needs an entry at its own index.
    fx->pivots = {pivotBase, pivotHead, pivotAttack, pivotBase, pivotAttack, pivotBase, pivotBase, pivotHead};
    fx->pfxContainers = EffectSlots(build.data->weight);
    fx->effects = build.environment->effects;

    auto* references = go.AddComponent<ToyReferences>();
    references->designContainer = design;
    references->statModifier = modifiers;
    references->collisionCollider = body;
    references->prefabContainer = build.squad;

    // A class registered for this animal wins. Without a registry, or when it makes nothing, the
    // presence of a projectile type decides between a ranged and a plain unit.
    Unit* unit = build.classes != nullptr ? build.classes->Make(build.data->animalEnum, go) : nullptr;
    if (unit == nullptr) {
        unit = unitTemplate.projectileType ? go.AddComponent<Animal_Ranged>() : go.AddComponent<Unit>();
    }
    // The cast also catches registered classes derived from Animal_Ranged, so they receive the
    // catalogue's projectile settings as well. A ranged class whose entry has no projectile type
    // keeps its own.
    if (auto* ranged = dynamic_cast<Animal_Ranged*>(unit); ranged != nullptr && unitTemplate.projectileType) {
        ranged->projectileType = *unitTemplate.projectileType;
        ranged->projectileSpeed = unitTemplate.projectileSpeed;
        ranged->projectilePivot = pivotAttack;
    }
    unit->SetEnvironment(build.environment);
    unit->CopyTemplate(unitTemplate);
    unit->fxController = fx;
    unit->references = references;
    unit->battleId = build.battleId;
    unit->WeightClass = build.data->weight;
    unit->AnimalType = build.data->animalType;
    unit->animalEnum = build.data->animalEnum;
    unit->rankPerkUnlockedAt = build.data->rankPerkUnlockedAt;
    unit->blendIndex = build.data->blendIndex;

    auto* unitInstaller = go.AddComponent<UnitInstaller>();
    unitInstaller->_animalStatModifier = modifiers;
    // Buff icons over the unit, where the scene's container makes their view models.
    if (build.parentContainer && build.parentContainer->HasBinding<ActiveBuffViewModel::Factory>()) {
        go.AddComponent<CommonBuffsVisualizer>();
    }
    go.AddComponent<UnitBuffsInstaller>();
    go.AddComponent<UnitGhostEffectInstaller>()->_ghostEffectConfig = build.ghostConfig;
    auto* autoFetch = go.AddComponent<UnitAutoFetchInstaller>();
    auto* context = go.AddComponent<UnitContext>();
    context->parentContainer = build.parentContainer;
    // Context and installer point at each other, so both components must exist before either link
    // is set.
    context->installers = {autoFetch};
    autoFetch->_context = context;
    return *unit;
}

}  // namespace

// A null environment is replaced by the shared registry one, so the rest of the factory can use it
// unchecked. The ghost configuration is loaded once here and shared by every unit built.
UnitFactory::UnitFactory(std::shared_ptr<UnitEnvironment> environment,
                         std::shared_ptr<engine::di::Container> parentContainer)
    : _environment(environment ? std::move(environment) : UnitEnvironment::Registry()),
      _parentContainer(std::move(parentContainer)),
      _ghostConfig(UnitGhostEffectConfigScriptableObject::Load()) {}

namespace {

// A boss stands alone whatever its entry says, and a count of zero or less still gives one unit.
// Building and skipping both use this, which keeps their id steps equal.
int SquadSize(const UnitData& data, bool isBoss) { return isBoss ? 1 : std::max(1, data.animal.unitCount); }

}  // namespace

// Uses up the ids the squad would have taken without building it, so squads built afterwards get
// the same ids either way. With the counter at 5, skipping three units moves it to 8.
void UnitFactory::SkipSquad(const UnitData& data, bool isBoss) { nextBattleId += SquadSize(data, isBoss); }

UnitPrefabContainer& UnitFactory::BuildSquad(engine::World& world, const UnitData& data, engine::Vector3 position,
                                             bool isBoss, engine::GameObject* parent) {
    const int count = SquadSize(data, isBoss);
    const int firstId = nextBattleId;
    // The whole run is reserved before any unit is made. With the counter at 10 and three units,
    // they get 10, 11 and 12, and the next squad starts at 13.
    nextBattleId += count;
    engine::Prefab prefab;
    prefab.name = std::string(engine::EnumName(data.animalEnum)) + " squad";
    // data is captured by reference, so this function must not be kept and run after the entry is
    // gone.
    prefab.build = [this, &data, position, count, firstId](engine::GameObject& root) {
        root.GetTransform().SetPosition(position);
        auto* squad = root.AddComponent<UnitPrefabContainer>();
        squad->size = data.animal.size;
        squad->bossSizeMultiplier = data.bossSizeMultiplier;  // the squad scales itself when it is a boss
        squad->leaveOutFirstBody = leaveOutFirstBodies;
        squad->SetEnvironment(_environment);
        // What a finger picks the squad up by on the set-up grid: a box over its footprint, switched on when
        // the squad is readied and off when its units join a battle.
        engine::GameObject* pick = root.GetWorld().CreateGameObject("Pick", &root);
        pick->SetTag("Animal");
        auto* box = pick->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {static_cast<float>(data.animal.size[0]) * PickFootprint, PickHeight,
                     static_cast<float>(data.animal.size[1]) * PickFootprint};
        // Half the height up, so that the bottom of the box lies level with the root.
        box->center = {0.0f, PickHeight / 2.0f, 0.0f};
        box->SetEnabled(false);
        squad->gridCollider = box;
        for (int i = 0; i < count; ++i) {
            // Units stand at the root of the scene, so that reading where a unit is (which the battle does
            // all the time) walks no parents; the squad keeps them by handle and places them.
            engine::GameObject* go =
                root.GetWorld().CreateGameObject(std::string(engine::EnumName(data.animalEnum)) + " " + std::to_string(i));
            // Centres the row on the squad's position: three units stand at -1, 0 and 1 times the
            // spacing, four at -1.5, -0.5, 0.5 and 1.5, and a single one at 0.
            const float offset = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * UnitSpacing;
            // With no parent, the local position is the world position, so the squad's position
            // has to be added here.
            go->GetTransform().localPosition = position + engine::Vector3{offset, 0.0f, 0.0f};
            Unit& unit = BuildUnit(*go, {&data, _environment, _parentContainer, _ghostConfig, squad, firstId + i, unitClasses});
            squad->animals.emplace_back(&unit);
        }
    };
    engine::GameObject* root = world.Instantiate(prefab, parent);
    auto* squad = root->GetComponent<UnitPrefabContainer>();
    // Called after Instantiate, when the root carries the squad component and its list of units is
    // filled.
    squad->Initialise(data.id, isBoss);
    return *squad;
}

// Resets the squad for its side and rank before reading its units, then adds them to the battle in
// squad order. The returned pointers are borrowed and give the caller no ownership.
std::vector<Unit*> UnitFactory::Deploy(UnitPrefabContainer& squad, bool isPlayer, int rank, BattleManager& battle) {
    squad.Reset(isPlayer, rank, -1, UnitBehaviour::Default);
    std::vector<Unit*> units = squad.GetAnimals();
    for (Unit* unit : units) battle.AddToCurrentAnimals(unit, isPlayer);
    return units;
}
