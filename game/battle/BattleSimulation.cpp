/*
 * Runs battles between two armies in a world of their own, without the full game around them, and
 * reports how they went. A scenario is read from JSON or generated from a seed, then Start builds
 * a fresh world, its managers and a squad pool, deploys both sides and starts the fight. Step
 * advances that world until an outcome exists, and Report reads the result from the battle manager
 * and the event log. Run chains these calls, and a series gathers many reports into running
 * averages. Start must come before Run's loop or Step can do anything.
 */
#include "game/battle/BattleSimulation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/navigation/Navigation.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/BattleEventLog.h"
#include "game/battle/BattleManager.h"
#include "game/battle/DynamicDifficultyManager.h"
#include "game/battle/FightArea.h"
#include "game/battle/AnimalPool.h"
#include "game/battle/BattleDelayedDeathDispatcher.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/units/Unit.h"
#include "game/screens/GameResources.h"
#include "game/units/buffs/BuffInstaller.h"
#include "game/units/totems/TotemInstallers.h"
#include "engine/core/di/Container.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/core/SaveManager.h"
#include "game/core/Services.h"
#include "game/core/Variables.h"
#include "game/progression/FTUEManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/RewardsManager.h"
#include "game/ui/FlyoutManager.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/ProjectilePool.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/UnitFactory.h"
#include "game/units/WeightHandler.h"

namespace {

constexpr std::string_view Tag = "BattleSimulation";
// The campaign level the battles count as: past the first levels' protection of a lone player unit.
constexpr int CampaignLevel = 10;

// An absent side is a valid empty army, while nullopt means the input is wrong. One bad entry
// rejects the whole side, so a scenario is never used with some of its squads silently dropped.
std::optional<std::vector<SquadPlacement>> ReadSide(const engine::Json& root, const char* side, std::string_view what) {
    std::vector<SquadPlacement> squads;
    const auto list = root.find(side);
    if (list == root.end()) return squads;
    if (!list->is_array()) {
        Logger::DebugLogError(Tag, fmt::format("{}: \"{}\" is not a list", what, side));
        return std::nullopt;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const engine::Json& entry = (*list)[i];
        // Logs which squad broke which rule, counting from 0, and yields the nullopt that the
        // caller returns directly.
        const auto fail = [&](std::string_view rule) {
            Logger::DebugLogError(Tag, fmt::format("{}: {} squad {} {}", what, side, i, rule));
            return std::nullopt;
        };
        // The entry is const, so indexing cannot add a missing key; the object and key checks have
        // to come before entry["id"].
        if (!entry.is_object() || !entry.contains("id")) return fail("has no id");
        const std::optional<int> unitId = engine::JsonInt(entry["id"]);
        if (!unitId) return fail("has an id that is not a whole number within the range of unit ids");
        SquadPlacement squad;
        squad.unitId = *unitId;
        // Rank is optional: without it the placement keeps its default, and the range check is not
        // reached.
        if (entry.contains("rank")) {
            const std::optional<int> rank = engine::JsonInt(entry["rank"]);
            if (!rank) return fail("has a rank that is not a whole number");
            squad.rank = *rank;
            if (squad.rank < 1 || squad.rank > Global::maxRank) return fail("has a rank outside 1..10");
        }
        const auto position = entry.find("position");
        // The order of these tests matters: elements 0 and 1 are read only once the value is known
        // to be an array of exactly two.
        if (position == entry.end() || !position->is_array() || position->size() != 2 || !(*position)[0].is_number() ||
            !(*position)[1].is_number()) {
            return fail("has no position of two numbers");
        }
        // The pair is x and z on the ground, with height fixed at 0, so [3, -8] becomes (3, 0,
        // -8).
        squad.position = {(*position)[0].get<float>(), 0.0f, (*position)[1].get<float>()};
        if (entry.contains("boss")) {
            if (!entry["boss"].is_boolean()) return fail("has a boss flag that is not true or false");
            squad.boss = entry["boss"].get<bool>();
        }
        squads.push_back(squad);
    }
    return squads;
}

// Adds random squads until the side has the wanted number of units or no candidate fits in the
// room left. The total therefore never exceeds the request but can fall short of it, and a request
// of zero or less gives an empty side.
std::vector<SquadPlacement> GenerateSide(const std::vector<const UnitData*>& candidates, int units, bool isPlayer,
                                         engine::RandomSource& random) {
    constexpr int Columns = 16;
    constexpr float SlotWidth = 2.4f;
    constexpr float RowDepth = 2.0f;
    constexpr float FrontDistance = 6.0f;
    std::vector<SquadPlacement> squads;
    int placed = 0;
    while (placed < units) {
        std::vector<const UnitData*> fitting;
        for (const UnitData* entry : candidates) {
            // A unit count below 1 is taken as 1, here and when adding to placed, so every round
            // makes progress and the loop ends. With 10 units wanted and 8 placed, a squad of 2
            // still fits and a squad of 3 does not.
            if (std::max(1, entry->animal.unitCount) <= units - placed) fitting.push_back(entry);
        }
        if (fitting.empty()) break;
        // Using the size as the upper limit relies on the integer Range leaving that limit out.
        const UnitData* entry = fitting[static_cast<std::size_t>(random.Range(0, static_cast<int>(fitting.size())))];
        const int slot = static_cast<int>(squads.size());
        // Centres the 16 columns on x = 0: slot 0 lands at -7.5 * 2.4 = -18 and slot 15 at 18,
        // before a shift of up to 0.3. Slot 17 is column 1 of the second row, so x is about -15.6
        // and the depth starts at 6 + 2 = 8.
        const float x = (static_cast<float>(slot % Columns) - (Columns - 1) * 0.5f) * SlotWidth + random.Range(-0.3f, 0.3f);
        const float depth = FrontDistance + static_cast<float>(slot / Columns) * RowDepth + random.Range(0.0f, 0.4f);
        // The sides face each other across z = 0, the player on the negative half. The draws for
        // unit, x, depth and rank come in a fixed order; reordering them changes what a given seed
        // produces.
        squads.push_back({entry->id, random.Range(1, 6), {x, 0.0f, isPlayer ? -depth : depth}, false});
        placed += std::max(1, entry->animal.unitCount);
    }
    return squads;
}

}  // namespace

std::optional<BattleScenario> BattleScenario::FromJson(std::string_view text, std::string_view what) {
    std::optional<engine::Json> root = engine::TryParseJson(text, what);
    if (!root) return std::nullopt;
    if (!root->is_object()) {
        Logger::DebugLogError(Tag, fmt::format("{}: a scenario is an object with \"player\" and \"enemy\"", what));
        return std::nullopt;
    }
    // Both sides are read before either is checked, so mistakes in both are logged in one go.
    auto player = ReadSide(*root, "player", what);
    auto enemy = ReadSide(*root, "enemy", what);
    if (!player || !enemy) return std::nullopt;
    return BattleScenario{std::move(*player), std::move(*enemy)};
}

// The same roster, size and seed give the same scenario. One generator serves both sides, so the
// enemy's draws continue where the player's stopped and depend on how many those were. The
// candidates point into the roster, but the scenario keeps only ids and outlives it.
BattleScenario BattleScenario::Generate(const std::vector<UnitData>& roster, int unitsPerSide, int seed) {
    std::vector<const UnitData*> candidates;
    for (const UnitData& entry : roster) {
        if (entry.animalType != UnitTypes::Totem) candidates.push_back(&entry);
    }
    engine::RandomSource random(seed);
    BattleScenario scenario;
    scenario.player = GenerateSide(candidates, unitsPerSide, true, random);
    scenario.enemy = GenerateSide(candidates, unitsPerSide, false, random);
    return scenario;
}

// ---------------------------------------------------------------- the battle

struct BattleSimulation::Battle {
    // Declared ahead of the world because members are destroyed in reverse order, and the
    // environment hands out a raw pointer to it.
    std::unique_ptr<SaveManager> save;
    // Never initialised: its factors stay 1 and the battle's result is not recorded.
    DynamicDifficultyManager difficulty;
    std::shared_ptr<UnitEnvironment> environment = std::make_shared<UnitEnvironment>();
    BattleEventLog log;
    // The scene's services the units reach through their containers: buffs, delayed deaths, totems.
    std::shared_ptr<engine::di::Container> scene;
    // Last, so that it goes first: the units it holds use everything above.
    std::unique_ptr<engine::World> world;
    // Borrowed: the component belongs to the world and goes with it.
    BattleManager* battle = nullptr;
    // Units actually put on the field, not squads and not what the scenario asked for.
    int playerUnits = 0;
    int enemyUnits = 0;
};

// The catalogue component lives in a temporary world, so the entries are returned by value and
// outlast it.
std::vector<UnitData> BattleSimulation::LoadRoster() {
    engine::World world;
    auto* catalogue = world.CreateGameObject("Catalogue")->AddComponent<AnimalsContainer>();
    catalogue->LoadCatalogue();
    return catalogue->AllAnimals();
}

BattleSimulation::BattleSimulation(std::vector<UnitData> roster) : _roster(std::move(roster)) {
    // The shipped tuning values, whatever was read before.
    Variables::Init();
}

// Defined here, where Battle is a complete type, as the owning pointer needs that to delete it.
BattleSimulation::~BattleSimulation() = default;

// Null for an unknown id. The pointer leads into the roster and holds only while the roster is
// unchanged.
const UnitData* BattleSimulation::Entry(int unitId) const {
    auto it = std::find_if(_roster.begin(), _roster.end(), [&](const UnitData& e) { return e.id == unitId; });
    return it != _roster.end() ? &*it : nullptr;
}

// Replaces any earlier battle with a new one. The order below matters: seed, field, managers,
// environment, container, pool and squads all have to be there before the battle starts.
void BattleSimulation::Start(const BattleScenario& scenario, int seed) {
    _battle.reset();
    // Read once, on the first Start in the process, and shared as const by every later battle.
    static const auto weights = std::make_shared<const WeightHandler>(WeightHandler::Load(Global::weightHandlerPath));

    auto battle = std::make_unique<Battle>();
    // Preferences kept in memory give each battle a save of its own that starts out empty.
    battle->save = std::make_unique<SaveManager>(std::make_shared<engine::InMemoryPreferences>());
    battle->world = std::make_unique<engine::World>();
    engine::World& world = *battle->world;
    world.SetDrawn(_drawWorld);
    // The simulator has no registry of managers. Units ask for it as they are readied; the search that
    // finds none is remembered for this world, and made now it walks a near-empty scene instead of every
    // squad of the pool.
    (void)MasterManager::Instance();
    // Seeded before the managers and the pool are made, so random draws during the set-up repeat
    // as well as those in the fight.
    engine::Random::InitState(seed);
    // Half the side of a square field centred on the origin. It grows to hold the farthest squad
    // plus the margin: a squad at x = -18, z = 8 asks for at least 18 + FieldMargin.
    float half = MinimumFieldHalfWidth;
    for (const auto* side : {&scenario.player, &scenario.enemy}) {
        for (const SquadPlacement& squad : *side) {
            half = std::max({half, std::fabs(squad.position.x) + FieldMargin, std::fabs(squad.position.z) + FieldMargin});
        }
    }
    engine::Navigation::Of(world).SetWalkableArea({engine::NavRect{-half, -half, half, half}});

    engine::GameObject* managers = world.CreateGameObject("Managers");
    BattleManager* battleManager = managers->AddComponent<BattleManager>();
    auto* missions = managers->AddComponent<MissionManager>();
    auto* levels = managers->AddComponent<LevelManager>();
    // Index 10 has to exist, so the list needs 11 entries; all of them are default levels.
    std::vector<Level> campaign(CampaignLevel + 1);
    levels->SetLevels(std::move(campaign));
    levels->SetCurrentCampaignLevelIndex(CampaignLevel);
    battleManager->eventLog = &battle->log;
    battleManager->environment = battle->environment;
    battle->log.KeepEvents(_keepEvents);

    UnitEnvironment& environment = *battle->environment;
    environment.fallBackToRegistry = false;
    environment.battleManager = battleManager;
    environment.inventoryManager = managers->AddComponent<InventoryManager>();
    environment.missionManager = missions;
    environment.levelManager = levels;
    environment.ftueManager = managers->AddComponent<FTUEManager>();
    environment.flyoutManager = managers->AddComponent<FlyoutManager>();
    environment.projectilePool = world.CreateGameObject("Projectiles")->AddComponent<ProjectilePool>();
    environment.rewardsManager = managers->AddComponent<RewardsManager>();
    environment.armyManager = managers->AddComponent<ArmyManager>();
    auto* fightArea = managers->AddComponent<FightArea>();
    // Points at an element of the level list, so the list must be filled before this and not be
    // resized while the battle lives.
    fightArea->SetCurrentLevel(&levels->levels[CampaignLevel]);
    environment.fightArea = fightArea;
    auto* catalogue = managers->AddComponent<AnimalsContainer>();
    catalogue->SetCatalogue(_roster, {});
    environment.animalsContainer = catalogue;
    environment.saveManager = battle->save.get();
    environment.dynamicDifficulty = &battle->difficulty;
    environment.weightHandler = weights;

    battle->scene = engine::di::Container::Create();
    BuffInstaller buffs;
    BattleDispatchersInstaller dispatchers(battleManager);
    GameResourcesInstaller resources;
    TotemsSystemInstaller totems;
    battle->scene->Install({&buffs, &dispatchers, &resources, &totems});
    battle->scene->InitializeAll();
    // The hook captures its own shared pointer by value, which keeps the container alive for as
    // long as the world may tick it, without referring to this function's locals.
    const std::shared_ptr<engine::di::Container> scene = battle->scene;
    (void)world.AddHook(engine::FramePhase::Update, [scene] { scene->TickAll(); });

    // The squads come from the squad pool, as on the battlefield: borrowed inactive, placed, readied for
    // their side and rank, then woken and added to the live armies.
    auto* pool = world.CreateGameObject("AnimalPool")->AddComponent<AnimalPool>();
    pool->environment = battle->environment;
    pool->Construct(battle->scene);
    // Every squad is reset for its side and rank before the first frame, which gives it the body of its
    // rank; the rank-1 body the pool would give it first is never seen.
    pool->leaveOutFirstBodies = true;
    // Every loan is known: the squads the pool would add at capacity and never lend are left out.
    std::map<int, int> loans;
    // Counts squads per unit id over both sides: three of unit 7 for the player and one for the
    // enemy give loans[7] = 4. Bosses are requested through a separate call and are not counted,
    // and unknown ids are never borrowed. This must match what deploy asks for.
    for (const auto* side : {&scenario.player, &scenario.enemy}) {
        for (const SquadPlacement& placement : *side) {
            if (!placement.boss && Entry(placement.unitId) != nullptr) ++loans[placement.unitId];
        }
    }
    pool->knownLoans = std::move(loans);
    // Comes after the environment, container, first-body setting and loan counts, so that the pool
    // is set up with all of them in place.
    pool->Initialise();
    // Both sides share these steps. An unknown id costs only its own squad, and the count rises
    // per unit added, so a squad of three adds 3.
    const auto deploy = [&](const std::vector<SquadPlacement>& squads, bool isPlayer, int& count) {
        for (const SquadPlacement& placement : squads) {
            if (Entry(placement.unitId) == nullptr) {
                Logger::DebugLogError(Tag, fmt::format("No unit {} in the catalogue; its squad is left out", placement.unitId));
                continue;
            }
            UnitPrefabContainer* squad = placement.boss ? pool->GetBossFromPool(placement.unitId)
                                                        : pool->GetAnimalFromPool(placement.unitId, placement.rank);
            if (squad == nullptr) continue;
            squad->GetTransform().SetPosition(placement.position);
            squad->Reset(isPlayer, placement.rank, -1, UnitBehaviour::Default);
            squad->GetGameObject().SetActive(true);
            for (Unit* unit : squad->GetAnimals()) {
                battleManager->AddToCurrentAnimals(unit, isPlayer);
                ++count;
            }
        }
    };
    // The player's squads go first and each side follows its list, so the same scenario fills the
    // armies in the same order on every run.
    deploy(scenario.player, true, battle->playerUnits);
    deploy(scenario.enemy, false, battle->enemyUnits);
    battle->battle = battleManager;
    // Moving the owner does not move the Battle itself, so the raw pointers to its log, save and
    // difficulty given out above still hold.
    _battle = std::move(battle);
    battleManager->StartBattle();
}

// Returns whether the fight is still on after the step, so false covers no battle, one already
// decided and one decided by this very step.
bool BattleSimulation::Step() {
    // Over once decided: the end-of-round celebration that follows is no part of the fight.
    const auto running = [this] { return _battle->battle->BattleInProgress() && !_battle->battle->LastOutcome(); };
    // The null test has to come first, because running reads through _battle.
    if (!_battle || !running()) return false;
    _battle->world->Step(StepSeconds);
    return running();
}

// The limit is tested before each step, so a maxSteps of 0 runs none. A fight cut off by the limit
// is reported as unfinished.
BattleReport BattleSimulation::Run(const BattleScenario& scenario, int seed, std::int64_t maxSteps) {
    Start(scenario, seed);
    while (_battle->battle->PhysicsSteps() < maxSteps && Step()) {
    }
    return Report();
}

// Can be called at any time: before Start it gives a default report, and during a fight it shows
// the armies as they stand.
BattleReport BattleSimulation::Report() const {
    BattleReport report;
    if (!_battle) return report;
    const BattleManager& battle = *_battle->battle;
    report.playerUnits = _battle->playerUnits;
    report.enemyUnits = _battle->enemyUnits;
    report.eventHash = _battle->log.Hash();
    report.events = _battle->log.Count();
    report.deaths = _battle->log.Count(BattleEventKind::Death);
    report.hits = _battle->log.Count(BattleEventKind::Hit);
    report.playerSurvivors = battle.PlayerArmySize();
    report.enemySurvivors = battle.EnemyArmySize();
    // A decided battle uses the time and steps recorded with its outcome. Otherwise the time is
    // worked out from the steps so far, each worth StepSeconds.
    if (const auto& outcome = battle.LastOutcome()) {
        report.finished = true;
        report.playerWon = outcome->playerWon;
        report.gameTime = outcome->gameTime;
        report.physicsSteps = outcome->physicsSteps;
    } else {
        report.physicsSteps = battle.PhysicsSteps();
        report.gameTime = static_cast<float>(battle.PhysicsSteps()) * StepSeconds;
    }
    return report;
}

// Lists each missing id once, in order of first appearance with the player's side first: 99, 4, 99
// gives 99, 4. Lets a caller find beforehand the squads that Start would leave out.
std::vector<int> BattleSimulation::UnknownUnitIds(const BattleScenario& scenario) const {
    std::vector<int> unknown;
    for (const auto* side : {&scenario.player, &scenario.enemy}) {
        for (const SquadPlacement& squad : *side) {
            if (Entry(squad.unitId) == nullptr &&
                std::find(unknown.begin(), unknown.end(), squad.unitId) == unknown.end()) {
                unknown.push_back(squad.unitId);
            }
        }
    }
    return unknown;
}

// Unfinished battles count in the averages too, with the time and survivors they had when they
// were cut off.
void BattleSeries::Add(const BattleReport& report) {
    // Raised before the averages, which divide by it; the first report then divides by 1, not 0.
    ++battles;
    if (!report.finished) {
        ++unfinished;
    } else if (report.playerWon) {
        ++playerWins;
    } else {
        ++enemyWins;
    }
    // Running mean and spread (Welford), so long series need no list of lengths.
    const double time = static_cast<double>(report.gameTime);
    const double before = time - meanGameTime;
    meanGameTime += before / battles;
    // Uses the distance to the mean both before and after its update. For times 10 and 14 the mean
    // goes 10, 12 and the sum 0, then 4 * 2 = 8, so the spread is sqrt(8 / 2) = 2.
    _squaredDistanceSum += before * (time - meanGameTime);
    gameTimeSpread = std::sqrt(_squaredDistanceSum / battles);
    // The same running mean: survivors of 3 and then 6 give 3, then 3 + 3 / 2 = 4.5.
    meanPlayerSurvivors += (report.playerSurvivors - meanPlayerSurvivors) / battles;
    meanEnemySurvivors += (report.enemySurvivors - meanEnemySurvivors) / battles;
}

namespace {

// A state without a name in the enum is shown as its number, so no event is printed with a blank
// state.
std::string StateName(int state) {
    const std::string_view name = engine::EnumName(static_cast<AnimalStates>(state));
    return name.empty() ? std::to_string(state) : std::string(name);
}

}  // namespace

// The meaning of other depends on the kind: the new state for a state change, the unit that dealt
// the damage for a hit.
std::string BattleSimulation::DescribeEvent(const BattleEvent& event) {
    const std::string head = fmt::format("step {} {}", event.step, engine::EnumName(event.kind));
    switch (event.kind) {
        case BattleEventKind::StateChange: return fmt::format("{} unit={} state={}", head, event.unit, StateName(event.other));
        case BattleEventKind::Hit:
            // The log holds damage as whole thousandths, so 12345 prints as 12.345.
            return fmt::format("{} unit={} by={} damage={:.3f}", head, event.unit, event.other,
                               static_cast<double>(event.value) / 1000.0);
        case BattleEventKind::Death: return fmt::format("{} unit={}", head, event.unit);
        case BattleEventKind::BattleEnd: return fmt::format("{} winner={}", head, event.value != 0 ? "player" : "enemy");
    }
    // Reached only by a kind that has no case above; it still gets its step and name.
    return head;
}

// Carries the same facts as DescribeEvent, with damage as a number instead of text cut to three
// decimals. A new event kind needs a case in both.
engine::Json BattleSimulation::EventJson(const BattleEvent& event) {
    engine::Json json = engine::Json::object();
    json["step"] = event.step;
    json["event"] = std::string(engine::EnumName(event.kind));
    switch (event.kind) {
        case BattleEventKind::StateChange:
            json["unit"] = event.unit;
            json["state"] = StateName(event.other);
            break;
        case BattleEventKind::Hit:
            json["unit"] = event.unit;
            json["by"] = event.other;
            json["damage"] = static_cast<double>(event.value) / 1000.0;
            break;
        case BattleEventKind::Death: json["unit"] = event.unit; break;
        case BattleEventKind::BattleEnd: json["winner"] = event.value != 0 ? "player" : "enemy"; break;
    }
    return json;
}

engine::Json BattleSimulation::ReportJson(const BattleReport& report) {
    engine::Json json = engine::Json::object();
    // An unfinished battle has a null winner; testing playerWon alone would credit it to the
    // enemy.
    json["winner"] = !report.finished ? engine::Json(nullptr) : engine::Json(report.playerWon ? "player" : "enemy");
    json["playerUnits"] = report.playerUnits;
    json["enemyUnits"] = report.enemyUnits;
    json["playerSurvivors"] = report.playerSurvivors;
    json["enemySurvivors"] = report.enemySurvivors;
    json["gameTime"] = report.gameTime;
    json["physicsSteps"] = report.physicsSteps;
    json["events"] = report.events;
    json["hits"] = report.hits;
    json["deaths"] = report.deaths;
    // Written as text because many JSON readers hold numbers as doubles, which cannot keep every
    // 64-bit value. Zero padding fixes the length at 16 digits, so 255 becomes 00000000000000ff.
    json["eventHash"] = fmt::format("{:016x}", report.eventHash);
    return json;
}

// The win rates are worked out on request, while the means and the spread are kept current by Add,
// so this can be written after any number of battles.
engine::Json BattleSimulation::SeriesJson(const BattleSeries& series) {
    engine::Json json = engine::Json::object();
    json["battles"] = series.battles;
    json["playerWins"] = series.playerWins;
    json["enemyWins"] = series.enemyWins;
    json["unfinished"] = series.unfinished;
    json["playerWinRate"] = series.PlayerWinRate();
    json["enemyWinRate"] = series.EnemyWinRate();
    json["meanGameTime"] = series.meanGameTime;
    json["gameTimeSpread"] = series.gameTimeSpread;
    json["meanPlayerSurvivors"] = series.meanPlayerSurvivors;
    json["meanEnemySurvivors"] = series.meanEnemySurvivors;
    return json;
}

// Borrowed and null before the first Start; the next Start destroys the world it points to.
engine::World* BattleSimulation::BattleWorld() const { return _battle ? _battle->world.get() : nullptr; }

// The static empty log gives the reference something lasting to name when there is no battle. A
// reference to a real log ends with the next Start.
const BattleEventLog& BattleSimulation::EventLog() const {
    static const BattleEventLog empty;
    return _battle ? _battle->log : empty;
}
