#pragma once
// The battle: the two live armies and their drive (every frame each unit's update; every physics step each
// unit's act and one cycled act per side in round robin), the start of a battle, its winner, the hand-over
// of its result (rewards into the round's pot, the next campaign or challenge level, missions, analytics,
// dynamic difficulty, the enemy-damage nerf) and the end-of-round routine that leads to the end-of-round
// screens; plus the geometric questions units, the camera and input ask about the armies.
//
// The battle flag is up from StartBattle until the end-of-round wait is over (or at once for the first-run
// battle), so the drives run through the celebration and only the first EndBattle of a battle counts.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/battle/BattleDrive.h"
#include "game/core/HandlerList.h"
#include "game/progression/Level.h"

namespace engine {
class Transform;
}

class AdManager;
class AnalyticsManager;
class AnimalPool;
class BattlefieldCamera;
class BattleEventLog;
class BattleTimeManager;
class ChallengesContainer;
class InputManager;
class ISaveManager;
class LeaderboardAchievementManager;
class UI_AnimalRankFlyout;
class UIManager;
class UnitEnvironment;
class UnitPrefabContainer;

#define THORNVALE_DAMAGE_NERF_TYPES(X) X(Loss, 0) X(Moving, 1)
THORNVALE_ENUM(DamageNerfType, int, THORNVALE_DAMAGE_NERF_TYPES)

class BattleManager final : public engine::Component {
public:
    // One physics step of game time, the battle's tick; the manager sets the engine's step to it when made.
    // A frame runs as many steps as its game time holds, at most MaximumDeltaTime / step (17 at the
    // engine's defaults); at a high battle speed on a slow frame the rest of that frame's game time is
    // dropped from physics (units move and act less than the clock advanced), not carried over.
    static constexpr float PhysicsStepSeconds = 0.02f;
    // The scene values: end-of-round delay, nerf amounts, boss shrink and drop.
    static constexpr std::string_view SettingsPath = "Battle/BattleManager";

    // What the last battle came to, for the simulator and tests.
    struct Outcome {
        bool playerWon = false;
        bool surrender = false;
        float gameTime = 0.0f;  // seconds of game time since the battle started
        std::int64_t physicsSteps = 0;
    };

    // --- scene values (read from SettingsPath when the component is made) ---
    float damageNerfForLosing = 10.0f;  // nerf points off per lost campaign battle
    float damageNerfForMoving = 5.0f;   // nerf points off once for moving, placing or merging squads
    float maximumDamageNerf = 30.0f;    // the nerf never goes below its negation
    float eorDelay = 3.0f;              // seconds of game time from the end of a battle to the end-of-round screen
    engine::AnimationCurve bossSizeDecreaseCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float bossSizeDecreaseTime = 0.4f;
    float bossSizeDecreasePercentage = 0.1f;
    float bossDropHeight = 12.0f;
    float bossDropSpeed = 0.5f;
    engine::AnimationCurve bossDropCurve = engine::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 1.0f);

    // Raised with the new value whenever the battle flag is written.
    HandlerList<bool> BattleInProgressChangedEvent;

    // --- what the battle reaches ---
    // The managers it shares with the units (and their save store and difficulty service). The other
    // references below fall back to the registry's, or the scene's single instance, when empty, unless the
    // environment turns fallbacks off.
    std::shared_ptr<UnitEnvironment> environment;
    engine::Handle<::ChallengesContainer> challengesContainer;
    engine::Handle<::InputManager> inputManager;
    engine::Handle<::BattleTimeManager> battleTimeManager;
    engine::Handle<::AnimalPool> animalPool;
    engine::Handle<::BattlefieldCamera> battlefieldCamera;
    engine::Handle<::LeaderboardAchievementManager> leaderboard;
    engine::Handle<::UIManager> uiManager;
    engine::Handle<::AnalyticsManager> analytics;
    engine::Handle<::AdManager> ads;
    // Where the battle's events go; none by default.
    BattleEventLog* eventLog = nullptr;

    BattleManager();
    ~BattleManager() override;

    // Reads the scene values and sets the engine's physics step.
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    // Loads the nerf, builds the end-of-round wait, follows the registry's pause and applies the remote
    // switches of damage numbers and rank labels. Safe to call again (the developer skip of the first run).
    void Initialise();

    // --- battle flag ---
    [[nodiscard]] bool BattleInProgress() const { return _battleInProgressRawValue; }
    // Stores the flag and raises the event, also when it is unchanged.
    void SetBattleInProgress(bool inProgress);
    [[nodiscard]] bool EndOfRoundRunning() const;

    // --- armies ---
    [[nodiscard]] std::vector<Unit*> PlayerArmy() const { return _drive.GetFriendlies(true); }
    [[nodiscard]] std::vector<Unit*> EnemyArmy() const { return _drive.GetFriendlies(false); }
    [[nodiscard]] int PlayerArmySize() const { return _drive.PlayerArmySize(); }
    [[nodiscard]] int EnemyArmySize() const { return _drive.EnemyArmySize(); }
    [[nodiscard]] int PlayerArmyWithoutTotemsSize() const;
    // Fewer than two player units remain.
    [[nodiscard]] bool FinalAnimal() const { return PlayerArmySize() < 2; }
    [[nodiscard]] BattleDrive& Drive() { return _drive; }
    [[nodiscard]] const BattleDrive& Drive() const { return _drive; }

    // Appends the unit to its side when not there yet, then refreshes the counts (once for a list).
    void AddToCurrentAnimals(Unit* animal, bool isPlayer);
    void AddToCurrentAnimals(const std::vector<Unit*>& animals, bool isPlayer);
    // Removes the unit; one that stood before the side's round-robin index moves the index back, so the
    // unit due next keeps its turn. The list form refreshes the counts once at the end.
    void RemoveFromCurrentAnimals(Unit* animal, bool isPlayer, bool updateCounts);
    void RemoveFromCurrentAnimals(const std::vector<Unit*>& animals, bool isPlayer);
    // The HUD's and the set-up screen's unit counts.
    void UpdateUnitCounts();

    void ActivateAnimals();
    // The registry's pause: while a battle runs, every player unit, then every enemy unit.
    void PauseUnits(bool paused);
    // Deactivates every unit, takes its squad off the grid and empties both armies.
    void EraseArmies();
    // From the last unit to the first: celebrate, then deactivate.
    void TriggerAnimalCelebrate(const std::vector<Unit*>& animals);
    void UpdateEnemyAnimalDamage();

    // --- flow ---
    // Nothing with an empty player army.
    void StartBattle();
    // Ignored outside a battle and once the end-of-round routine runs: only the first unit that finds no
    // target ends the battle. The player wins on PLAYER_WIN, or on CALCULATE_WINNER with no enemy left.
    void EndBattle(bool surrender, InstantWinType winType);
    // Every player unit dies (last first), then the battle ends as a surrender (no loss nerf).
    void GiveUp();
    // Developer tools: starts the battle when none runs and kills the losing side.
    void InstantWin(InstantWinType instantWinType);
    [[nodiscard]] const std::optional<Outcome>& LastOutcome() const { return _outcome; }
    [[nodiscard]] std::int64_t PhysicsSteps() const { return _physicsSteps; }

    // --- rewards ---
    // A copy of the level last won, taken when the battle ended: the fight area's level is replaced by the
    // next set-up, while the end-of-round screen may still pay this one's rewards.
    [[nodiscard]] const Level* LastLevelCompleted() const {
        return _lastLevelCompleted ? &*_lastLevelCompleted : nullptr;
    }
    void GiveRewards();
    void GiveRewardsForLevel(int levelId, bool showRewards);
    // Unlocks, the base coins and currencies into the round's pot, chests into the inventory at once.
    void GiveRewardsForLevel(const Level* level, bool showRewards);

    // --- enemy-damage nerf ---
    void AddToNerf(DamageNerfType damageNerfType);
    void ResetNerfs();
    // (nerf + 100) / 100 while the A/B value allows the nerf, else 1.
    [[nodiscard]] float CurrentNerfMultiplier() const;
    [[nodiscard]] float CurrentNerf() const { return _currentNerf; }
    [[nodiscard]] bool MovingNerfClaimed() const { return _movingNerfClaimed; }

    // --- set-up screen ---
    void MergerAllAnimals();
    void OnAnimalRankToggled();

    // --- queries ---
    [[nodiscard]] static float GetTotalHealth(const std::vector<Unit*>& animals);
    [[nodiscard]] static float GetTotalDPS(const std::vector<Unit*>& animals);
    // For the player side the enemy army; for the enemy side the player's units that are not totems.
    [[nodiscard]] std::vector<Unit*> GetEnemies(bool isPlayer) const { return _drive.GetEnemies(isPlayer); }
    void GetEnemies(bool isPlayer, std::vector<Unit*>& enemies) const { _drive.GetEnemies(isPlayer, enemies); }
    [[nodiscard]] const std::vector<Unit*>& EnemiesView(bool isPlayer) const { return _drive.EnemiesView(isPlayer); }
    [[nodiscard]] const std::vector<const engine::GameObject*>& EnemyObjectsView(bool isPlayer) const {
        return _drive.EnemyObjectsView(isPlayer);
    }
    [[nodiscard]] std::vector<Unit*> GetFriendlies(bool isPlayer) const { return _drive.GetFriendlies(isPlayer); }
    // The squad of the first player unit with that army id; null when none.
    [[nodiscard]] UnitPrefabContainer* GetFromCurrent(int armyID) const;
    // Over the side's enemies (isPlayer names the side asking).
    [[nodiscard]] engine::Vector3 GetMidPointOfEnemyArmy(bool isPlayer) const;
    [[nodiscard]] engine::Vector3 GetPointBehindEnemyArmy(bool isPlayer, float distanceBehind) const;
    // (smallest, largest) x; (+infinity, -infinity) for an empty army.
    [[nodiscard]] std::pair<float, float> GetEnemyArmyXBounds(bool isPlayer) const;
    [[nodiscard]] engine::Vector3 GetEmptyPositionNearPoint(engine::Vector3 referencePoint, float radius,
                                                          float maxDistance) const;
    // The centre of both armies on the ground; bounds: the largest pitch and yaw (degrees) of a unit seen
    // from the camera.
    [[nodiscard]] engine::Vector3 GetCenterPointAndBoundsOfBothArmies(engine::Vector2& bounds,
                                                                    const engine::Transform& camera) const;

    // --- boss settings, read by boss squads ---
    [[nodiscard]] const engine::AnimationCurve& BossSizeDecreaseCurve() const { return bossSizeDecreaseCurve; }
    [[nodiscard]] float BossSizeDecreaseTime() const { return bossSizeDecreaseTime; }
    [[nodiscard]] float BossSizeDecreasePercentage() const { return bossSizeDecreasePercentage; }
    [[nodiscard]] float BossDropHeight() const { return bossDropHeight; }
    [[nodiscard]] float BossDropSpeed() const { return bossDropSpeed; }
    [[nodiscard]] const engine::AnimationCurve& BossDropCurve() const { return bossDropCurve; }

    // Reads the scene values from their file; a bad file keeps the built-in ones after an error line.
    void LoadSettings();

private:
    static engine::Routine EORWait(BattleManager* self, bool win);
    void EndFirstRunBattle();
    void HandOnWin(const Level* level, const std::string& levelName, engine::Json& parameters);
    void HandOnLoss(const Level* level, const std::string& levelName, engine::Json& parameters, bool surrender);
    void PlayStartMusic();
    void DestroyRankFlyouts();

    [[nodiscard]] UnitEnvironment& Environment() const;
    [[nodiscard]] ISaveManager& Save() const;
    [[nodiscard]] ::ChallengesContainer* Challenges() const;
    [[nodiscard]] ::InputManager* Input() const;
    [[nodiscard]] ::BattleTimeManager* BattleTime() const;
    [[nodiscard]] ::AnimalPool* Pool() const;
    [[nodiscard]] ::BattlefieldCamera* Camera() const;
    [[nodiscard]] ::LeaderboardAchievementManager* Leaderboard() const;
    [[nodiscard]] ::UIManager* UI() const;
    [[nodiscard]] ::AnalyticsManager* Analytics() const;
    [[nodiscard]] ::AdManager* Ads() const;

    BattleDrive _drive;
    std::vector<engine::Handle<UI_AnimalRankFlyout>> _rankFlyouts;
    bool _movingNerfClaimed = false;
    float _eorWaitSeconds = 0.0f;
    engine::RoutineHandle _eor;
    float _playerArmyStartingHealth = 0.0f;
    float _enemyArmyStartingHealth = 0.0f;
    std::optional<Level> _lastLevelCompleted;
    bool _battleInProgressRawValue = false;
    float _currentNerf = 0.0f;
    int _pauseHandler = 0;

    double _startTime = 0.0;
    std::int64_t _physicsSteps = 0;
    std::optional<Outcome> _outcome;
};
