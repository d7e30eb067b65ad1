#pragma once
// The battle unit: every fighting unit of either side, in a battle, the menu diorama or a preview. Once
// activated it runs on its own under the battle's drive: it picks the best enemy, walks to it on the
// navigation area, turns to face it, attacks on a timer, may use its perk, can be knocked back, stunned
// and poisoned, and dies with its kill reward. The unit types derive from it (or from its ranged base)
// and override its virtual operations.
//
// The drive calls OnUpdate every frame and, every physics step, OnFixedUpdate of each unit and then
// ActCycled of one unit per side. The unit has no per-frame callbacks of its own.
//
// The source is split by concern: Unit.cpp (lifecycle, states, the step), Unit_Targeting.cpp,
// Unit_Movement.cpp (paths, knockback, stun, turning), Unit_Combat.cpp (attacks, damage, death),
// Unit_Perks.cpp, Unit_Reset.cpp (rank, boss, stats) and Unit_Visuals.cpp.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/animation/AnimatorStateInfo.h"
#include "engine/core/render/Color.h"
#include "engine/core/render/Material.h"
#include "game/units/Modifier.h"
#include "game/units/UnitData.h"
#include "game/units/UnitEnums.h"

namespace engine {
class Animator;
class Collider;
class NavAgent;
class NavObstacle;
class Renderer;
struct Prefab;
namespace di {
class Container;
}
}  // namespace engine

class AnimalShadow;
class BattleEventLog;
class AnimationEventRelay;
class IUnitBattleKernel;
class IUnitDeathOverrider;
class UnitEnvironment;
class UnitFXController;
class UnitMeshContainer;
class UnitPrefabContainer;
class UnitStatsModifiers;
enum class AnimalPFX : int;

#define THORNVALE_ANIMAL_STATES(X) \
    X(Idle, 0) X(Moving, 1) X(Attacking, 2) X(UsingSpecial, 3) X(GettingKnockedBack, 4) X(Stunned, 5)
THORNVALE_ENUM(AnimalStates, int, THORNVALE_ANIMAL_STATES)

// What a unit object is used for: battle, menu diorama or unit preview.
#define THORNVALE_UNIT_BEHAVIOURS(X) X(Default, 0) X(Menu, 1) X(Preview, 2)
THORNVALE_ENUM(UnitBehaviour, int, THORNVALE_UNIT_BEHAVIOURS)

// A stun's seconds are the tuning value "StunTimes" at the level's index.
#define THORNVALE_STUN_LEVELS(X) X(Light, 0) X(Moderate, 1) X(Heavy, 2)
THORNVALE_ENUM(StunLevels, int, THORNVALE_STUN_LEVELS)

// The seconds of a stun level; 0 after an error line when the tuning table lacks it.
[[nodiscard]] float StunSeconds(StunLevels level);

// The unit's sibling that holds the references a template sets on it.
class ToyReferences final : public engine::Component {
public:
    ToyReferences() { SkipFrameCallbacks(); }

    engine::Handle<engine::GameObject> designContainer;
    engine::Handle<UnitStatsModifiers> statModifier;
    engine::Handle<UnitPrefabContainer> prefabContainer;
    engine::Handle<engine::Collider> collisionCollider;
    std::string chargeEntryDefaultClip;
    std::string chargeExitDefaultClip;
};

class Unit : public engine::Component {
public:
    // --- shared ---
    static constexpr engine::Color playersDamageColor{1.0f, 1.0f, 1.0f, 1.0f};  // over enemy units
    static constexpr engine::Color enemiesDamageColor{1.0f, 0.0f, 0.0f, 1.0f};  // over player units
    static constexpr engine::Color healColor{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr int moveSpeedSampleCount = 5;
    static constexpr int findTargetMaxChecks = 5;
    static constexpr int relayAbilityIndex = 1;
    static constexpr std::string_view meshContainerBaseDirectory = "Toys/";
    static constexpr std::string_view meshContainerPrefix = "CH_";
    // Sampling the navigation area around the aim point of a new path.
    static constexpr float pathSampleDistance = 2.2f;
    static constexpr float pathLeadFraction = 0.75f;
    // A knockback never crawls below this share of its own speed.
    static constexpr float minimumKnockbackSpeedFraction = 0.1f;

    static constexpr int BlendHash = engine::AnimatorStringToHash("Blend");
    static constexpr int MovementTypeHash = engine::AnimatorStringToHash("MovementType");
    static constexpr int ActiveHash = engine::AnimatorStringToHash("Active");
    static constexpr int AttackHash = engine::AnimatorStringToHash("Attack");
    static constexpr int ChargingHash = engine::AnimatorStringToHash("Charging");
    static constexpr int WalkingHash = engine::AnimatorStringToHash("Walking");
    static constexpr int PerkHash = engine::AnimatorStringToHash("Perk");
    static constexpr int SpeedHash = engine::AnimatorStringToHash("Speed");
    static constexpr int UseChargeEntryHash = engine::AnimatorStringToHash("UseChargeEntry");
    static constexpr int UseChargeExitHash = engine::AnimatorStringToHash("UseChargeExit");
    static constexpr int CutsceneLandHash = engine::AnimatorStringToHash("Cutscene_Land");
    static constexpr int BigAttackHash = engine::AnimatorStringToHash("BigAttack");
    static constexpr int ShoutHash = engine::AnimatorStringToHash("Shout");
    static constexpr int SlamHash = engine::AnimatorStringToHash("Slam");
    static constexpr int CelebrateHash = engine::AnimatorStringToHash("Celebrate");

    // Burrowing unit types share this list; made by the first initialisation.
    static std::unique_ptr<std::vector<engine::Handle<Unit>>> diggingAnimals;
    // One tinted material per unit id for all enemy units of that id, for as long as the game runs.
    static std::map<int, std::shared_ptr<engine::Material>> enemyMaterialInstances;

    Unit();
    ~Unit() override;

    // --- set from the unit template ---
    std::string meshContainerNameBase;
    float enemyStatDampener = 0.0f;
    RankValues baseHealths{};
    RankValues baseDamages{};
    RankValues baseAttackSpeeds{};
    RankValues baseMoveSpeeds{};
    float baseAttackRange = 0.0f;
    int baseCurrencyReward = 0;
    float baseTargetSelectionRange = 0.0f;
    float retargetFrequency = 0.0f;
    bool destroyAtEOR = false;
    engine::Color fxColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool movesDuringSpecial = false;
    engine::Handle<engine::GameObject> designContainer;
    engine::Handle<UnitStatsModifiers> statModifier;
    engine::Handle<UnitFXController> fxController;
    engine::Handle<UnitPrefabContainer> prefabContainer;
    engine::Handle<engine::Collider> collisionCollider;
    bool isSlithering = false;
    engine::Handle<engine::GameObject> crown;
    engine::Handle<AnimalShadow> shadow;
    std::vector<std::shared_ptr<engine::Material>> playerMaterials;
    std::vector<std::shared_ptr<engine::Material>> enemyMaterials;
    engine::Handle<engine::GameObject> playerMaterialEffect;
    engine::Handle<engine::GameObject> enemyMaterialEffect;
    engine::Handle<engine::Renderer> bodyRenderer;
    std::vector<engine::Handle<engine::Renderer>> materialTargets;
    bool isPlayer = false;
    std::string perkAudio;
    std::string perkSecondaryAudio;
    std::string perkLoopAudio;
    std::string perkLoopEndAudio;
    std::string attackAudio;

    // --- run-time state ---
    float AnimalRadius = 0.5f;
    UnitWeights WeightClass = UnitWeights::Light;
    UnitTypes AnimalType = UnitTypes::Meelee;
    UnitBehaviour unitBehaviour = UnitBehaviour::Default;
    float coinBeforeToMove = 1.0f;
    float coinMovePositionX = -20.0f;
    float coinMovePositionY = 0.0f;
    float coinMovePositionZ = 20.0f;
    Animals animalEnum = Animals::SabreToothTiger;
    int rankPerkUnlockedAt = 0;
    float health = 0.0f;
    float maxHealth = 0.0f;
    float uneditedDamage = 0.0f;
    float damage = 0.0f;
    float attackSpeed = 1.0f;
    float attackRange = 0.0f;
    float targetSelectionRange = 0.0f;
    float stunTimer = 0.0f;
    float knockbackDistance = 0.0f;
    engine::AnimationCurve defaultKnockbackYCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    engine::AnimationCurve knockbackYCurve = defaultKnockbackYCurve;
    bool knockbackUsesDefaultCurve = true;
    float knockbackOrigYPos = 0.0f;
    float currentStunLength = 0.0f;
    float currentKnockbackTargetDistance = 0.0f;
    float currentKnockbackSpeed = 0.0f;
    float knockbackSpeed = 0.0f;
    float knockbackElapsed = 0.0f;
    float knockbackTimeLimit = 0.0f;
    engine::Vector3 currentKnockbackTargetDirection{};
    engine::Vector3 extents{};
    float LastPoisonUpdateTime = -1.0e9f;  // no tick yet: the first one comes at once
    engine::Vector3 previousPosition{};
    engine::Vector3 targetPosition{};
    int blendIndex = 0;
    int loadedMeshRank = -1;
    // While the squad's first body is left out (UnitPrefabContainer::leaveOutFirstBody), the layer count
    // of that body's animator; -1 once a body is set or when none was left out.
    int leftOutBodyLayers = -1;
    bool updating = false;
    engine::RoutineHandle useSpecialRoutine;
    engine::RoutineHandle pauseNavMeshRoutine;
    engine::Handle<UnitMeshContainer> meshContainer;
    engine::Handle<AnimationEventRelay> animationEventRelay;
    engine::Handle<engine::NavObstacle> navMeshObstacle;
    engine::Handle<ToyReferences> references;
    bool finalFtueCutsceneUnit = false;
    // Names the unit in the battle's event log; given by whoever builds the battle.
    int battleId = -1;

    // --- read by every frame's update and every step (kept together, with the private values after them,
    // so that the drive's passes touch few cache lines of each unit) ---
    bool active = false;
    bool Dead = false;
    bool facingTarget = false;
    bool canAttackAnyFacing = false;  // from the unit template
    AnimalStates currentState = AnimalStates::Idle;
    float averageSpeed = 0.0f;
    float moveSpeed = 0.0f;
    float attackTimer = 0.0f;
    float poisonTimer = 0.0f;
    float targetAttackRange = 0.0f;
    float knockbackImmunity = 0.0f;
    float stunImmunity = 0.0f;
    float knockbackImmunityLength = 0.0f;  // from the unit template
    float stunImmunityLength = 0.0f;       // from the unit template
    int moveSpeedSampleIndex = 0;
    std::array<float, moveSpeedSampleCount> moveSpeedSamples{};
    engine::Handle<engine::NavAgent> agent;
    engine::Handle<Unit> targetAnimal;
    engine::Handle<engine::Animator> animalAnimator;
    // The facing turn's (LookUpdate, every frame of an attacking unit).
    float attackAngle = 30.0f;         // from the unit template
    float lookSpeed = 360.0f;          // from the unit template
    float inAngleLookSpeed = 180.0f;   // from the unit template
    engine::Quaternion targetRotation{};
    engine::Quaternion currentRotation{};

    // --- injection ---
    void Construct(std::shared_ptr<engine::di::Container> container, std::shared_ptr<IUnitBattleKernel> battleKernel,
                   std::shared_ptr<IUnitDeathOverrider> deathOverrider);
    // The managers and services the unit reaches; the registry's when none is given.
    void SetEnvironment(std::shared_ptr<UnitEnvironment> environment);
    [[nodiscard]] UnitEnvironment& Environment() const { return *_environment; }
    [[nodiscard]] const std::shared_ptr<engine::di::Container>& DiContainer() const { return _diContainer; }
    // The template's settings and per-rank stats.
    void CopyTemplate(const UnitTemplate& unitTemplate);

    // --- virtual operations, in slot order ---
    [[nodiscard]] virtual engine::Vector3 AnimalExtents() const { return extents; }
    [[nodiscard]] virtual bool Targetable() const { return _targetable; }
    virtual void SetTargetable(bool targetable) { _targetable = targetable; }
    [[nodiscard]] virtual engine::Renderer* BodyRenderer() const;
    [[nodiscard]] virtual std::vector<engine::Renderer*> MaterialTargets() const;
    virtual void GetReferences();
    virtual void SubscribeAbility() {}
    void Awake() override { GetReferences(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void SetPaused(bool paused);
    virtual void Move();
    virtual void UpdateKnockBack();
    virtual void LookUpdate();
    virtual void StartAttack();
    virtual void UseSpecial();
    virtual void UpdateSpecial() {}
    virtual void GetTarget();
    virtual void Die();
    [[nodiscard]] virtual Unit* FindTarget();
    virtual void SetCurrentState(AnimalStates newState);
    virtual void Attack();
    virtual void SetRank(int rank);
    virtual void SetMeshContainer(const engine::Prefab& meshTemplate);
    // True when this hit killed the unit (a death that an overrider cancelled is no kill).
    virtual bool DamageFinalHit(float damage, Unit* aggressor, UnitTypes damageType);
    virtual void Damage(float damage, Unit* aggressor, UnitTypes damageType);
    virtual void Activate();
    virtual void Deactivate();
    virtual void TriggerPerkEvent() {}
    // The type's perk values from its template ("perk" in the unit file); called by CopyTemplate.
    virtual void ReadPerkValues(const engine::Json& /*values*/) {}

    // --- the step ---
    void OnFixedUpdate();
    void OnUpdate();
    void ActCycled();
    void Pause(bool paused);

    // --- targeting ---
    void ForceCheckForNewTarget() { GetTarget(); }
    // A new target when the current one is gone, inactive or not targetable.
    void CheckForTarget() {
        const Unit* target = targetAnimal.Get();
        if (target == nullptr || !target->GetGameObject().ActiveInHierarchy() || !target->Targetable()) GetTarget();
    }
    void CheckIfAnyEnemyIsInRange();
    [[nodiscard]] bool IsInAttackRange(const Unit& enemy) const;
    void SetTargetAnimal(Unit* unit);
    void UpdateTargetPosition();
    [[nodiscard]] Unit* TargetAnimal() const { return targetAnimal.Get(); }

    // --- movement ---
    void CheckForMovementModifiers();
    void TryResetPath();
    void TrySetDestination(engine::Vector3 position);
    void PauseNavMeshAgent(bool paused);
    void ChangePosition(engine::Vector3 position);
    [[nodiscard]] engine::Vector3 GetRandomPositionOnNavMesh() const;
    void KnockBack(engine::Vector3 direction, float distance, float speed);
    void KnockBack(engine::Vector3 direction, float distance, float speed, const engine::AnimationCurve& heightCurve);
    // A knockback by the weight table: the attacker's weight against this unit's.
    void KnockBackByWeight(engine::Vector3 direction, UnitWeights attackerWeight);
    void Stun(float seconds);
    void StunWithDelay(float seconds, float delay);
    [[nodiscard]] bool IsGettingKnockedBack() const { return currentState == AnimalStates::GettingKnockedBack; }
    [[nodiscard]] bool IsStunned() const { return currentState == AnimalStates::Stunned; }
    void TriggerCelebration();
    void PlayCutsceneLand();

    // --- combat ---
    [[nodiscard]] float GetModifiedAttackDamage() const;
    [[nodiscard]] float GetModifiedAttackSpeed() const;
    [[nodiscard]] float GetCurrentDPS() const;
    void DelayDamage(float damage, Unit* aggressor, UnitTypes damageType, float delay);
    void Heal(float value);
    void HealPercentageOfFullHealth(float fraction) { Heal(maxHealth * fraction); }
    void HealBackToFull() { health = maxHealth; }
    void Poison(float seconds);
    void DieImmedietly() { Die(); }
    [[nodiscard]] engine::Vector3 GetDamageFlyoutLocalPos() const;
    void PlayDeathPFX();
    void SetAsFinalFtueCutsceneUnit();
    [[nodiscard]] int CurrentHP() const { return static_cast<int>(health); }
    [[nodiscard]] int CurrentMaxHP() const { return static_cast<int>(maxHealth); }
    [[nodiscard]] bool IsPoisoned() const { return poisonTimer > 0.0f; }
    // Adds an additive and/or a multiplicative modifier; nothing for a boss's unit or a dead unit.
    void SetBuff(ModifiableAnimalStats stat, std::optional<float> additive, std::optional<float> multiplicative);

    // --- perks ---
    [[nodiscard]] bool CanUsePerk() const;
    [[nodiscard]] static float ModifiedChanceForPerk(float chance);
    void UseGroupSpecial() { UseSpecial(); }
    void StartUseSpecialRepeating(float seconds);
    void PlayPerkAnimation(bool playAudio);
    void PlayPerkAudio();
    void PlayPerkSecondaryAudio();
    void TogglePerkAudioLoop(bool on);
    void PlayCharmPFX();
    void PlayTauntPFX();

    // --- rank, boss and reset ---
    void InitialiseAnimal(int id, UnitPrefabContainer& container);
    [[nodiscard]] const engine::Prefab* GetMeshContainer(int rank);
    void Bossify();
    void ResetAnimal(bool player, UnitBehaviour behaviour);
    void UpdateDamage();
    void SetScale(engine::Vector3 scale);
    [[nodiscard]] float GetDesignContainerScale() const;
    void StartBossDrop(float height, float speed, const engine::AnimationCurve& curve);
    [[nodiscard]] float GetMaxHealth() const { return GetMaxHealth(Rank() - 1); }
    [[nodiscard]] float GetAttack() const { return GetAttack(Rank() - 1); }
    [[nodiscard]] float GetAttackSpeed() const { return GetAttackSpeed(Rank() - 1); }
    [[nodiscard]] float GetMoveSpeed() const { return GetMoveSpeed(Rank() - 1); }
    [[nodiscard]] float GetMaxHealth(int index) const;
    [[nodiscard]] float GetAttack(int index) const;
    [[nodiscard]] float GetAttackSpeed(int index) const;
    [[nodiscard]] float GetMoveSpeed(int index) const;
    [[nodiscard]] UnitMeshContainer* MeshContainer() const { return meshContainer.Get(); }
    [[nodiscard]] UnitMeshContainer* GetCurrentMeshContainer() const { return MeshContainer(); }
    [[nodiscard]] UnitStatsModifiers* StatModifier() const;

    // --- visuals ---
    void GoToPreviewPose(int swarmIndex);
    void UpdateMaterial();
    void UpdateSheen(float value);
    void UpdateStealth(float value);
    void StopSheening();
    void PlayWalkingPFX();
    void PlayAttackPFX();
    void PlayPlacePFX();
    void PlayMergePFX();
    void PlayCoinPFX();
    [[nodiscard]] std::vector<engine::GameObject*> pfxPivots() const;

    // --- readers ---
    [[nodiscard]] UnitPrefabContainer* PrefabContainer();
    [[nodiscard]] UnitPrefabContainer* PrefabContainer() const { return prefabContainer.Get(); }
    // The squad's rank (1..10); 1 without a squad.
    [[nodiscard]] int Rank() const;
    [[nodiscard]] bool IsBoss() const;
    [[nodiscard]] bool isMenuAnimal() const { return unitBehaviour == UnitBehaviour::Menu; }
    [[nodiscard]] bool isPreviewAnimal() const { return unitBehaviour == UnitBehaviour::Preview; }
    [[nodiscard]] bool DestroyAtEOR() const { return destroyAtEOR; }
    [[nodiscard]] engine::NavAgent* Agent() const { return agent.Get(); }
    [[nodiscard]] engine::Animator* AnimalAnimator() const { return animalAnimator.Get(); }
    // A unit at the top of the scene stands at its own position: no walk up the transforms.
    [[nodiscard]] engine::Vector3 Position() const {
        const engine::GameObject& object = GetGameObject();
        return object.Parent() == nullptr ? object.GetTransform().localPosition : object.GetTransform().Position();
    }

    // What FindTarget compares of each enemy, read once per search.
    struct TargetCandidate {
        float distance = 0.0f;
        bool targetable = false;
        bool flies = false;
    };

protected:
    // Effect shortcuts that write the warning a unit without an effect controller owes.
    void ToggleFXOrWarn(AnimalPFX type, bool on);
    void ToggleFX(AnimalPFX type, bool on);
    void PlaySound(std::string_view sound) const;
    [[nodiscard]] bool PlaysMenuSounds() const;
    [[nodiscard]] float StepSeconds() const;
    [[nodiscard]] BattleEventLog* EventLog() const;

private:
    void Act();
    void UpdateImmunities();
    void UpdatePoison();
    void SampleSpeed();
    void UpdateShadow();
    void CheckAttackRange();
    void UpdateAttack();
    void UpdateStun();
    void ExitState(AnimalStates state);
    void EnterState(AnimalStates state);
    void PayKill();
    void AddToMission(int mission, int amount);
    [[nodiscard]] bool KnockbackFinished() const;
    void WireMesh();

    static engine::Routine StunAfter(Unit* self, float seconds, float delay);
    static engine::Routine DamageAfter(Unit* self, float damage, engine::Handle<Unit> aggressor, UnitTypes type,
                                       float delay);
    static engine::Routine RepeatSpecial(Unit* self, float seconds);
    static engine::Routine PauseBoss(Unit* self, bool paused);
    static engine::Routine CharmEffect(Unit* self);
    static engine::Routine BossDrop(Unit* self, float height, float speed, engine::AnimationCurve curve);
    static engine::Routine CoinFlight(Unit* self, engine::Handle<engine::GameObject> coin);

    // The rest of the values every frame and step reads, right after the public ones.
    bool _targetable = true;
    bool _battleKernelTicks = false;  // the kernel has tick handlers (its lists are fixed when it is made)
    float _speedShown = -1.0f;  // the animator's "Speed" as last set
    std::uint32_t _averagedSpeedBits = 0;  // the bits of averageSpeed as SampleSpeed last took it
    std::shared_ptr<engine::di::Container> _diContainer;  // before the kernel: released after it, as always
    std::shared_ptr<IUnitBattleKernel> _battleKernel;
    float _cosineAngle = -1.0f;  // the attack angle whose cosine is kept
    float _attackAngleCosine = 1.0f;
    // The facing turn's last aim, by the bits of the flat offset to the target it was taken from.
    bool _hasTurnAim = false;
    std::uint32_t _turnAimX = 0;
    std::uint32_t _turnAimZ = 0;
    engine::Quaternion _turnAim{};

    std::shared_ptr<IUnitDeathOverrider> _deathOverrider;
    std::shared_ptr<UnitEnvironment> _environment;
    std::shared_ptr<engine::di::Container> _meshDiContainer;
    std::vector<TargetCandidate> _targetScratch;
};
