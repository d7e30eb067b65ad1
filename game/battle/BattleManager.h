#pragma once
// Battle flow; a stand-in until the battle manager lands. It keeps the battle-in-progress flag and
// raises the event when it changes, holds the two live armies and drives them (BattleDrive), answers
// the units' questions about the armies and ends the battle when a unit finds no target: the player
// wins exactly when the enemy army is empty. The end-of-round routine, rewards and nerfs come with the
// battle manager; here the winners celebrate and the battle flag drops at once.

#include <functional>
#include <string>
#include <optional>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "game/battle/BattleDrive.h"
#include "game/core/HandlerList.h"
#include "game/core/StandIn.h"
#include "game/progression/Level.h"

class BattleEventLog;
class MissionManager;

class BattleManager final : public StandInManager {
public:
    struct Outcome {
        bool playerWon = false;
        bool surrender = false;
        float gameTime = 0.0f;  // seconds of game time since the battle started
        std::int64_t physicsSteps = 0;
    };

    void Initialise() { Record("Initialise"); }
    void GiveRewardsForLevel(const Level* level, bool showRewards) {
        Record("GiveRewardsForLevel " + (level != nullptr ? std::to_string(level->levelIndex) : std::string("none")) +
               (showRewards ? " shown" : ""));
    }

    [[nodiscard]] bool BattleInProgress() const { return _battleInProgress; }
    void SetBattleInProgress(bool inProgress) {
        _battleInProgress = inProgress;
        BattleInProgressChangedEvent.Run(inProgress);
    }

    // Raised with true when a battle starts and with false when its end-of-round wait is over.
    HandlerList<bool> BattleInProgressChangedEvent;

    // --- armies ---
    void AddToCurrentAnimals(Unit* animal, bool isPlayer) { _drive.AddToCurrentAnimals(animal, isPlayer); }
    void RemoveFromCurrentAnimals(Unit* animal, bool isPlayer, bool updateCounts) {
        (void)updateCounts;
        _drive.RemoveFromCurrentAnimals(animal, isPlayer);
    }
    void EraseArmies() { _drive.EraseArmies(); }
    [[nodiscard]] std::vector<Unit*> GetEnemies(bool isPlayer) const { return _drive.GetEnemies(isPlayer); }
    void GetEnemies(bool isPlayer, std::vector<Unit*>& enemies) const { _drive.GetEnemies(isPlayer, enemies); }
    [[nodiscard]] const std::vector<Unit*>& EnemiesView(bool isPlayer) const { return _drive.EnemiesView(isPlayer); }
    [[nodiscard]] std::vector<Unit*> GetFriendlies(bool isPlayer) const { return _drive.GetFriendlies(isPlayer); }
    [[nodiscard]] int PlayerArmySize() const { return _drive.PlayerArmySize(); }
    [[nodiscard]] int EnemyArmySize() const { return _drive.EnemyArmySize(); }
    [[nodiscard]] BattleDrive& Drive() { return _drive; }

    // The enemies' damage factor of the losing nerf; 1 until the nerf lands.
    float currentNerfMultiplier = 1.0f;
    [[nodiscard]] float CurrentNerfMultiplier() const { return currentNerfMultiplier; }

    // --- flow ---
    // Nothing with an empty player army; else the flag goes up and every enemy, then every player unit
    // activates.
    void StartBattle();
    // Ignored outside a battle and after the battle has ended once.
    void EndBattle(bool surrender, InstantWinType winType);
    // Every player unit dies (last first), then the battle ends as a surrender.
    void GiveUp();
    [[nodiscard]] const std::optional<Outcome>& LastOutcome() const { return _outcome; }
    [[nodiscard]] std::int64_t PhysicsSteps() const { return _physicsSteps; }

    // Where the battle's events go; none by default.
    BattleEventLog* eventLog = nullptr;
    // Saves the missions when a battle ends; the registry's when unset.
    engine::Handle<MissionManager> missionManager;

    void Update() override;
    void FixedUpdate() override;

private:
    BattleDrive _drive;
    bool _battleInProgress = false;
    bool _ended = false;
    double _startTime = 0.0;
    std::int64_t _physicsSteps = 0;
    std::optional<Outcome> _outcome;

    // --- added for field ---
public:
    // How a boss drops onto the field; scene values, none by default (a boss then lands at once).
    float bossDropHeight = 0.0f;
    float bossDropSpeed = 0.0f;
    engine::AnimationCurve bossDropCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    [[nodiscard]] float BossDropHeight() const { return bossDropHeight; }
    [[nodiscard]] float BossDropSpeed() const { return bossDropSpeed; }
    [[nodiscard]] const engine::AnimationCurve& BossDropCurve() const { return bossDropCurve; }
    // --- end of the part added for field ---
};
