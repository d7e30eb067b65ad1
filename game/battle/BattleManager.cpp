/*
 * Runs a battle through its set-up, its start and each frame and physics step, and answers
 * questions about the armies' health, extent and free space. BattleDrive holds the unit lists; the
 * add and remove methods here change them through it and then refresh the counts on screen.
 * StartBattle raises the battle flag, and from then on Update and FixedUpdate hand their calls to
 * the drive. Initialise has to follow the loading of the settings, because it copies the
 * end-of-round delay. Other services are found through Linked, which prefers a reference given to
 * this manager.
 */
#include "game/battle/BattleManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/audio/AudioPlayer.h"
#include "engine/core/content/Resources.h"
#include "game/battle/AnimalPool.h"
#include "game/battle/BattleEventLog.h"
#include "game/battle/BattleTimeManager.h"
#include "game/battle/BattlefieldCamera.h"
#include "game/battle/FightArea.h"
#include "game/battle/InputManager.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/Global.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/core/SettingsFile.h"
#include "game/liveops/AdManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RemoteConfig.h"
#include "game/menu/UI_MissionNotifier.h"
#include "game/progression/ChallengesContainer.h"
#include "game/progression/FTUEManager.h"
#include "game/progression/LevelManager.h"
#include "game/saves/LeaderboardAchievementManager.h"
#include "game/ui/FlyoutManager.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIManager.h"
#include "game/units/Unit.h"
#include "game/units/UnitEnvironment.h"

namespace {

// Resolves a service: the given reference while it is alive, otherwise the fallback, but only if
// the environment permits the registry. Callers must expect null, as an environment without that
// permission yields nothing for an unset reference.
template <typename T, typename F>
T* Linked(const engine::Handle<T>& given, const UnitEnvironment& environment, F fallback) {
    if (T* live = given.Get()) return live;
    return environment.fallBackToRegistry ? fallback() : nullptr;
}

// A number of the settings file at or above `minimum`; the field keeps its value when the member is absent.
// False, after an error line, for a member that is not such a number.
bool ReadNumber(const engine::Json& json, const char* name, float minimum, float& field) {
    auto it = json.find(name);
    if (it == json.end()) return true;
    // The type is tested first, because get<double> throws on a string or an object. The finite
    // test keeps out infinity, which would pass the minimum.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < minimum) {
        Logger::DebugLogError("BattleManager", fmt::format("{}: \"{}\" must be a number of at least {}; the built-in "
                                                           "value stays.",
                                                           BattleManager::SettingsPath, name, minimum));
        return false;
    }
    field = it->get<float>();
    return true;
}

void ReadCurve(const engine::Json& json, const char* name, engine::AnimationCurve& field) {
    auto it = json.find(name);
    if (it == json.end()) return;
    std::optional<engine::AnimationCurve> curve =
        engine::AnimationCurveFromJson(*it, fmt::format("{} \"{}\"", BattleManager::SettingsPath, name));
    // A curve that cannot be read or has no keys leaves the built-in curve in place.
    if (curve && curve->Length() > 0) field = std::move(*curve);
}

}  // namespace

BattleManager::BattleManager() = default;
BattleManager::~BattleManager() = default;

// ---------------------------------------------------------------- set-up

void BattleManager::Awake() {
    LoadSettings();
    engine::Time::SetFixedDeltaTime(PhysicsStepSeconds);
}

void BattleManager::LoadSettings() {
    std::optional<engine::Json> json = LoadSettingsObject(*this, SettingsPath);
    // Without a settings object the built-in values stay. With one, each member is judged on its
    // own, so a bad number does not stop the others from loading.
    if (!json) return;
    (void)ReadNumber(*json, "damageNerfForLosing", 0.0f, damageNerfForLosing);
    (void)ReadNumber(*json, "damageNerfForMoving", 0.0f, damageNerfForMoving);
    // Read into a local so that the cap of 100 is applied before the field changes: 250 in the
    // file becomes 100, and a refused value leaves the field untouched.
    float maximum = maximumDamageNerf;
    if (ReadNumber(*json, "maximumDamageNerf", 0.0f, maximum)) maximumDamageNerf = std::min(maximum, 100.0f);
    (void)ReadNumber(*json, "eorDelay", 0.0f, eorDelay);
    ReadCurve(*json, "bossSizeDecreaseCurve", bossSizeDecreaseCurve);
    (void)ReadNumber(*json, "bossSizeDecreaseTime", 0.0f, bossSizeDecreaseTime);
    (void)ReadNumber(*json, "bossSizeDecreasePercentage", 0.0f, bossSizeDecreasePercentage);
    (void)ReadNumber(*json, "bossDropHeight", 0.0f, bossDropHeight);
    (void)ReadNumber(*json, "bossDropSpeed", 0.0f, bossDropSpeed);
    ReadCurve(*json, "bossDropCurve", bossDropCurve);
}

void BattleManager::Initialise() {
    ISaveManager& save = Save();
    _currentNerf = static_cast<float>(save.GetInt(SavedValueName::CurrentDamageNerf));
    _movingNerfClaimed = save.GetBool(SavedValueName::MovingNerfClaimed);
    _eorWaitSeconds = eorDelay;
    // A handler number of 0 means not registered. The test keeps a second Initialise from adding
    // another listener, which would pause the units twice.
    if (_pauseHandler == 0) _pauseHandler = MasterManager::OnPause.Add([this](bool paused) { PauseUnits(paused); });

    const IRemoteConfig& remote = AnalyticsManager::RemoteConfig();
    // With the main parameter off, the saved toggles are left as they are.
    if (!remote.GetBool(RemoteParameter::DamageAndUnitLevels)) return;
    // A display the HUD cannot offer a switch for is on.
    if (!remote.GetBool(RemoteParameter::DamageAndUnitLevels_Damage)) {
        save.SetBool(SavedValueName::DamageToggleOn, true);
    }
    if (!remote.GetBool(RemoteParameter::DamageAndUnitLevels_Levels)) {
        save.SetBool(SavedValueName::LevelToggleOn, true);
    }
}

void BattleManager::OnDestroy() {
    // The listener captures this object, so it must be gone before the object is, or the next
    // pause would call into freed memory.
    if (_pauseHandler != 0) MasterManager::OnPause.Remove(_pauseHandler);
    _pauseHandler = 0;
    DestroyRankFlyouts();
}

// ---------------------------------------------------------------- references

UnitEnvironment& BattleManager::Environment() const {
    return environment ? *environment : *UnitEnvironment::Registry();
}

ISaveManager& BattleManager::Save() const { return Environment().SaveManager(); }

::ChallengesContainer* BattleManager::Challenges() const {
    return Linked(challengesContainer, Environment(), [] { return MasterManager::ChallengesContainer(); });
}
::InputManager* BattleManager::Input() const {
    return Linked(inputManager, Environment(), [] { return MasterManager::InputManager(); });
}
::BattleTimeManager* BattleManager::BattleTime() const {
    return Linked(battleTimeManager, Environment(), [] { return MasterManager::BattleTimeManager(); });
}
::AnimalPool* BattleManager::Pool() const {
    return Linked(animalPool, Environment(), [] {
        // When a registry exists, only its own object is asked for the pool; the search through
        // the scene is for a scene without a registry.
        MasterManager* registry = MasterManager::Instance();
        return registry != nullptr ? registry->GetComponent<::AnimalPool>() : Global::FindObjectOfType<::AnimalPool>();
    });
}
::BattlefieldCamera* BattleManager::Camera() const {
    return Linked(battlefieldCamera, Environment(), [] { return Global::FindObjectOfType<::BattlefieldCamera>(); });
}
::LeaderboardAchievementManager* BattleManager::Leaderboard() const {
    return Linked(leaderboard, Environment(), [] { return MasterManager::LeaderboardAchivementManager(); });
}
::UIManager* BattleManager::UI() const {
    return Linked(uiManager, Environment(), [] { return MasterManager::UIManager(); });
}
::AnalyticsManager* BattleManager::Analytics() const {
    return Linked(analytics, Environment(),
                  [] { return ::AnalyticsManager::HasInstance() ? ::AnalyticsManager::Instance() : nullptr; });
}
::AdManager* BattleManager::Ads() const {
    return Linked(ads, Environment(), [] { return ::AdManager::HasInstance() ? ::AdManager::Instance() : nullptr; });
}

// ---------------------------------------------------------------- battle flag and drive

void BattleManager::SetBattleInProgress(bool inProgress) {
    // Stored before the event runs, so that whatever the listeners call already finds this manager
    // in the new state. The event also runs when the value is unchanged, so listeners must
    // tolerate repeats.
    _battleInProgressRawValue = inProgress;
    BattleInProgressChangedEvent.Run(inProgress);
}

// The handle stays set after the routine has finished, so a valid handle alone does not mean that
// it still runs.
bool BattleManager::EndOfRoundRunning() const { return _eor.IsValid() && GetWorld().IsRoutineRunning(_eor); }

void BattleManager::Update() {
    if (_battleInProgressRawValue) _drive.FrameUpdate();
}

void BattleManager::FixedUpdate() {
    if (!_battleInProgressRawValue) return;
    // Counted before the drive runs, so that hits and deaths of this step carry its number. The
    // first step is 1; 0 is left for events logged during the start.
    ++_physicsSteps;
    if (eventLog != nullptr) eventLog->SetStep(_physicsSteps);
    _drive.PhysicsStep();
    // The last units of both sides can fall in one step (two shots that cross, two blows on the same
    // animation frame); then no unit is left to find no target, and the battle would never end.
    if (PlayerArmySize() == 0 && EnemyArmySize() == 0) EndBattle(false, InstantWinType::CALCULATE_WINNER);
}

// ---------------------------------------------------------------- armies

int BattleManager::PlayerArmyWithoutTotemsSize() const {
    // PlayerArmySize counts totems as well, and handles of destroyed units; this count has
    // neither.
    const std::vector<Unit*> players = PlayerArmy();
    return static_cast<int>(
        std::count_if(players.begin(), players.end(), [](const Unit* u) { return u->AnimalType != UnitTypes::Totem; }));
}

void BattleManager::AddToCurrentAnimals(Unit* animal, bool isPlayer) {
    _drive.AddToCurrentAnimals(animal, isPlayer);
    UpdateUnitCounts();
}

void BattleManager::AddToCurrentAnimals(const std::vector<Unit*>& animals, bool isPlayer) {
    // Goes to the drive directly rather than through the single-unit form, so the screens are
    // refreshed once for the whole group.
    for (Unit* animal : animals) _drive.AddToCurrentAnimals(animal, isPlayer);
    UpdateUnitCounts();
}

void BattleManager::RemoveFromCurrentAnimals(Unit* animal, bool isPlayer, bool updateCounts) {
    _drive.RemoveFromCurrentAnimals(animal, isPlayer);
    // A caller that passes false leaves the numbers on screen as they were until the next refresh.
    if (updateCounts) UpdateUnitCounts();
}

void BattleManager::RemoveFromCurrentAnimals(const std::vector<Unit*>& animals, bool isPlayer) {
    for (Unit* animal : animals) _drive.RemoveFromCurrentAnimals(animal, isPlayer);
    UpdateUnitCounts();
}

void BattleManager::UpdateUnitCounts() {
    ::UIManager* ui = UI();
    // A battle can run without any UI, and either screen can be missing on its own.
    if (ui == nullptr) return;
    if (UI_HUD* hud = ui->uiHud.Get()) hud->UpdateUnitNumbers();
    if (UI_BattlefieldSetUp* setUp = ui->battleFieldSetup.Get()) {
        setUp->UpdateUnitNumbers();
        setUp->UpdateBarracksCount();
    }
}

void BattleManager::ActivateAnimals() {
    for (Unit* unit : _drive.GetFriendlies(false)) unit->Activate();
    for (Unit* unit : _drive.GetFriendlies(true)) unit->Activate();
}

void BattleManager::PauseUnits(bool paused) {
    // Outside a battle the pause is not passed on to the units.
    if (!_battleInProgressRawValue) return;
    for (Unit* unit : _drive.GetFriendlies(true)) unit->SetPaused(paused);
    for (Unit* unit : _drive.GetFriendlies(false)) unit->SetPaused(paused);
}

void BattleManager::EraseArmies() {
    for (bool isPlayer : {false, true}) {
        // GetFriendlies returns a fresh list, so the loop is not disturbed if leaving the grid
        // changes the drive's armies.
        for (Unit* unit : _drive.GetFriendlies(isPlayer)) {
            unit->GetGameObject().SetActive(false);
            if (UnitPrefabContainer* squad = unit->prefabContainer.Get()) {
                squad->RemoveFromGrid(/*selfDestruct=*/true, /*addIfTotems=*/false);
            }
        }
    }
    // Comes last because the loop above still reads the armies. It also resets both turn indices
    // for the next battle.
    _drive.EraseArmies();
}

void BattleManager::TriggerAnimalCelebrate(const std::vector<Unit*>& animals) {
    for (auto it = animals.rbegin(); it != animals.rend(); ++it) {
        (*it)->TriggerCelebration();
        (*it)->Deactivate();
    }
}

void BattleManager::UpdateEnemyAnimalDamage() {
    for (Unit* unit : _drive.GetFriendlies(false)) unit->UpdateDamage();
}

// ---------------------------------------------------------------- start

void BattleManager::StartBattle() {
    // Without a player army nothing is touched: the flag stays as it is and no event runs.
    if (PlayerArmySize() == 0) return;
    for (Unit* unit : _drive.GetFriendlies(true)) unit->StopSheening();
    // The previous battle's end-of-round routine may still be waiting; left running, it would go
    // on into the new battle.
    if (EndOfRoundRunning()) StopRoutine(_eor);
    _eor = {};
    _outcome.reset();
    _physicsSteps = 0;
    _startTime = engine::Time::TimeSinceStartPrecise();
    if (eventLog != nullptr) eventLog->SetStep(0);
    // The outcome, step count and start time are reset before this, since listeners run inside the
    // call. The units are activated after it, so anything they trigger already counts as part of
    // the battle; the death dispatcher, for one, refuses deaths until the flag is up.
    SetBattleInProgress(true);
    ActivateAnimals();

    if (::FightArea* area = Environment().FightArea()) area->StartFight();
    if (::InputManager* input = Input()) input->ChangeState(InputStates::BattlefieldCombat);
    UI_MissionNotifier::DisableCurrent();
    PanelManager::SwitchToScreen(PanelID::BattlefieldSetUp, PanelID::HUD);

    // The health of both sides at the start is measured here, after activation, and kept as the
    // reference for the rest of the battle.
    _enemyArmyStartingHealth = GetTotalHealth(EnemyArmy());
    _playerArmyStartingHealth = GetTotalHealth(PlayerArmy());
    PlayStartMusic();
    if (::FlyoutManager* flyouts = Environment().FlyoutManager()) {
        // Flyouts left from before the battle are removed before the display is switched on.
        flyouts->ClearAllFlyouts();
        flyouts->ToggleAllFlyouts(true);
    }
}

void BattleManager::PlayStartMusic() {
    engine::IAudioPlayer& audio = engine::Audio::Player();
    UnitEnvironment& scene = Environment();
    // The cutscene battle is decided first and returns, so its music plays whatever the campaign
    // level says.
    if (scene.InFTUECutsceneBattle()) {
        if (const ::FTUEManager* ftue = scene.FTUEManager()) {
            audio.Stop(ftue->battleStartSound);
            audio.Stop(ftue->sortieSound);
        }
        audio.Play("MUSIC_MiniBoss");
        return;
    }
    // The current campaign level decides, in a challenge too.
    const ::LevelManager* levels = scene.LevelManager();
    // Without a level manager or a current level, the ordinary battle music at the end is chosen.
    const Level* campaign = levels != nullptr ? levels->CurrentCampaignLevel() : nullptr;
    if (campaign != nullptr && campaign->hasBoss) {
        audio.Play("SFX_BossStart");
        audio.Play("MUSIC_MiniBoss");
        audio.Stop("SFX_BossSplash");  // the player has no fade; the splash stops at once
        audio.Stop("MUSIC_SortieBoss");
        return;
    }
    audio.Play("SFX_BattleStart");
    audio.Play("MUSIC_Battle");
}

// ---------------------------------------------------------------- queries

float BattleManager::GetTotalHealth(const std::vector<Unit*>& animals) {
    // Adds the current health, not the maximum, and gives 0 for an empty list. The pointers are
    // not tested, so the list must hold living units only.
    float total = 0.0f;
    for (const Unit* unit : animals) total += static_cast<float>(unit->CurrentHP());
    return total;
}

float BattleManager::GetTotalDPS(const std::vector<Unit*>& animals) {
    float total = 0.0f;
    for (const Unit* unit : animals) total += unit->GetCurrentDPS();
    return total;
}

UnitPrefabContainer* BattleManager::GetFromCurrent(int armyID) const {
    for (Unit* unit : _drive.GetFriendlies(true)) {
        // Several units can belong to one squad; the first unit whose squad carries the id settles
        // it. Units without a squad are passed over, and null means that no squad in the player's
        // army matches.
        UnitPrefabContainer* squad = unit->prefabContainer.Get();
        if (squad != nullptr && squad->ArmyID() == armyID) return squad;
    }
    return nullptr;
}

std::pair<float, float> BattleManager::GetEnemyArmyXBounds(bool isPlayer) const {
    // The starting values are inverted on purpose: an empty army returns a lowest bound above the
    // highest, which is how GetPointBehindEnemyArmy recognises it.
    float lowest = std::numeric_limits<float>::infinity();
    float highest = -std::numeric_limits<float>::infinity();
    // This is the opposing list with its totems. The drive's GetEnemies would drop the player's
    // totems when the enemy asks.
    for (const Unit* unit : _drive.GetFriendlies(!isPlayer)) {
        const float x = unit->Position().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    return {lowest, highest};
}

engine::Vector3 BattleManager::GetMidPointOfEnemyArmy(bool isPlayer) const {
    const std::vector<Unit*> enemies = _drive.GetFriendlies(!isPlayer);
    // Without this return, an empty army would add infinity to minus infinity below and give a
    // position that is not a number.
    if (enemies.empty()) return engine::Vector3::Zero();
    // The result is the middle of the box around the units, not their average: units at x 0, 0 and
    // 10 give 5, so a crowd on one side does not pull the point towards it.
    float minX = std::numeric_limits<float>::infinity(), maxX = -minX, minZ = minX, maxZ = -minX;
    for (const Unit* unit : enemies) {
        const engine::Vector3 p = unit->Position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    return {(minX + maxX) * 0.5f, 0.0f, (minZ + maxZ) * 0.5f};
}

engine::Vector3 BattleManager::GetPointBehindEnemyArmy(bool isPlayer, float distanceBehind) const {
    // Stays 0 when the opposing army is empty, so the result then lies just the given distance
    // from the middle line.
    float edge = 0.0f;
    for (const Unit* unit : _drive.GetFriendlies(!isPlayer)) {
        const float z = unit->Position().z;
        const float extent = unit->AnimalExtents().z;
        // Behind means towards larger z for the player and smaller z for the enemy. An enemy at z
        // 8 with an extent of 1.5 puts the edge at 9.5, and a distance of 2 then gives 11.5.
        edge = isPlayer ? std::max(edge, z + extent) : std::min(edge, z - extent);
    }
    const auto [lowest, highest] = GetEnemyArmyXBounds(isPlayer);
    // An empty army has no x bounds; the middle of the field stands in rather than infinity minus infinity.
    const float x = lowest <= highest ? (lowest + highest) * 0.5f : 0.0f;
    return {x, 0.0f, isPlayer ? edge + distanceBehind : edge - distanceBehind};
}

engine::Vector3 BattleManager::GetEmptyPositionNearPoint(engine::Vector3 referencePoint, float radius,
                                                         float maxDistance) const {
    // Positions and radii are copied once, as up to 100 candidates are tested against them.
    std::vector<std::pair<engine::Vector3, float>> occupied;
    for (bool isPlayer : {true, false}) {
        for (const Unit* unit : _drive.GetFriendlies(isPlayer)) {
            occupied.emplace_back(unit->Position(), unit->AnimalRadius);
        }
    }
    engine::Vector3 candidate = referencePoint;
    for (int i = 0; i < 100; ++i) {
        // The search square widens with each try. The first has a spread of 0 and so tests the
        // reference point itself; with a maximum of 10, try 50 reaches 5 to either side and the
        // last one 9.9.
        const float spread = static_cast<float>(i) / 100.0f * maxDistance;
        // Two separate statements fix the order of the draws, so the same random sequence gives
        // the same point.
        const float r1 = engine::Random::Range(-1.0f, 1.0f);
        const float r2 = engine::Random::Range(-1.0f, 1.0f);
        candidate = {referencePoint.x + r1 * spread, referencePoint.y, referencePoint.z + r2 * spread};
        const bool free = std::all_of(occupied.begin(), occupied.end(), [&](const auto& unit) {
            // Touching is allowed: a radius of 1 beside a unit of radius 0.5 needs a distance of
            // at least 1.5. Height counts in the distance as well.
            return engine::Vector3::Distance(candidate, unit.first) >= unit.second + radius;
        });
        if (free) return candidate;
    }
    // After 100 failed tries the last candidate is returned although it overlaps a unit, so the
    // caller gets a point in any case but no promise that it is free.
    return candidate;
}

engine::Vector3 BattleManager::GetCenterPointAndBoundsOfBothArmies(engine::Vector2& bounds,
                                                                   const engine::Transform& camera) const {
    // Cleared before the early return, so that the caller never reads old bounds when both armies
    // are empty.
    bounds = engine::Vector2{0.0f, 0.0f};
    std::vector<Unit*> units = EnemyArmy();
    for (Unit* unit : PlayerArmy()) units.push_back(unit);
    if (units.empty()) return engine::Vector3::Zero();
    const engine::Vector3 cameraPosition = camera.Position();
    // The inverse rotation turns world directions into the camera's own space, where straight
    // ahead has both angles at 0.
    const engine::Quaternion toCameraSpace = camera.Rotation().Inverse();
    // Gives the size of a turn regardless of its side: 350 degrees becomes 10, and 20 stays 20.
    const auto fold = [](float degrees) { return degrees > 180.0f ? 360.0f - degrees : degrees; };
    float minX = std::numeric_limits<float>::infinity(), maxX = -minX, minZ = minX, maxZ = -minX;
    for (const Unit* unit : units) {
        const engine::Vector3 p = unit->Position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
        const engine::Vector3 direction = toCameraSpace * (p - cameraPosition);
        if (direction.Magnitude() <= 0.0f) continue;  // a unit at the camera has no direction
        const engine::Vector3 angles = engine::Quaternion::LookRotation(direction).EulerAngles();
        // Each axis keeps its own largest angle, up or down in x and sideways in y, and the two
        // may come from different units. They are measured from the camera's line of sight, so
        // they are half angles and not the full width of the view.
        bounds.x = std::max(bounds.x, fold(angles.x));
        bounds.y = std::max(bounds.y, fold(angles.y));
    }
    // The centre is the middle of the box around all units on the ground plane, with the height
    // set to 0. A unit standing exactly at the camera adds no angle but still counts here.
    return {(minX + maxX) * 0.5f, 0.0f, (minZ + maxZ) * 0.5f};
}
