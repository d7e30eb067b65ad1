// The two armies driven frame by frame and physics step by physics step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/units/UnitFixture.h"

namespace {

using testing_support::UnitFixture;

// A unit that writes its label each time it runs its cycled act (the act moves a unit that is moving).
class LabelledUnit final : public Unit {
public:
    static inline std::vector<std::string>* acts = nullptr;
    static inline std::function<void(LabelledUnit&)> inCycledAct;  // run in the cycled act, inside the units' pass
    std::string label;
    void Move() override {
        if (acts != nullptr) acts->push_back(label);
        if (inCycledAct) inCycledAct(*this);
        Unit::Move();
    }
};

constexpr Animals LabelledKind = Animals::Snail;

class BattleDriveTest : public UnitFixture {
protected:
    std::vector<LabelledUnit*> players;
    std::vector<LabelledUnit*> enemies;

    void SetUp() override {
        UnitFixture::SetUp();
        noUnitClasses.Add<LabelledUnit>(LabelledKind);
        LabelledUnit::acts = &events;
        // Standing still far apart: each stays in its moving state and never reaches an enemy.
        for (int i = 0; i < 3; ++i) players.push_back(Labelled(true, i));
        for (int i = 0; i < 2; ++i) enemies.push_back(Labelled(false, i));
        battle->StartBattle();
    }
    void TearDown() override {
        LabelledUnit::acts = nullptr;
        LabelledUnit::inCycledAct = nullptr;
        UnitFixture::TearDown();
    }

    LabelledUnit* Labelled(bool isPlayer, int index) {
        auto& unit = dynamic_cast<LabelledUnit&>(
            Spawn({.id = isPlayer ? 1 : 2, .moveSpeed = 0.0f, .kind = LabelledKind}, isPlayer,
                  {4.0f * static_cast<float>(index), 0, isPlayer ? -15.0f : 15.0f}));
        unit.label = (isPlayer ? "P" : "E") + std::to_string(index);
        unit.attackTimer = 100.0f;  // counts down by one step per act of the unit
        return &unit;
    }

    // The cycled acts of the next frame of `delta` seconds.
    std::vector<std::string> ActsOfFrame(float delta) {
        events.clear();
        Step(delta);
        return events;
    }
};

TEST_F(BattleDriveTest, EveryPhysicsStepCyclesOnePlayerThenOneEnemyInRoundRobin) {
    using Acts = std::vector<std::string>;
    // Frames of one, two, none and three steps: the round robin runs per step, not per frame.
    EXPECT_EQ(ActsOfFrame(0.02f), (Acts{"P0", "E0"}));
    EXPECT_EQ(ActsOfFrame(0.04f), (Acts{"P1", "E1", "P2", "E0"}));
    EXPECT_EQ(ActsOfFrame(0.01f), (Acts{}));
    EXPECT_EQ(ActsOfFrame(0.05f), (Acts{"P0", "E1", "P1", "E0", "P2", "E1"}));
    EXPECT_EQ(battle->PhysicsSteps(), 6);
    // Every unit acted on every one of the six steps.
    for (const auto* side : {&players, &enemies}) {
        for (const LabelledUnit* unit : *side) EXPECT_FLOAT_EQ(unit->attackTimer, 100.0f - 6 * StepSeconds) << unit->label;
    }
}

TEST_F(BattleDriveTest, ARemovalBeforeTheIndexKeepsTheTurnOfTheUnitDueNext) {
    using Acts = std::vector<std::string>;
    ASSERT_EQ(ActsOfFrame(0.04f), (Acts{"P0", "E0", "P1", "E1"}));  // next up: P2
    players[0]->DieImmedietly();  // the index moves back with the list
    EXPECT_EQ(battle->Drive().PlayerArmyUpdateIndex(), 1);
    EXPECT_EQ(ActsOfFrame(0.02f), (Acts{"P2", "E0"}));
}

TEST_F(BattleDriveTest, ARemovalAtTheIndexLeavesItAndAShrunkenListStartsOver) {
    using Acts = std::vector<std::string>;
    ASSERT_EQ(ActsOfFrame(0.02f), (Acts{"P0", "E0"}));  // next up: P1
    players[1]->DieImmedietly();                          // at the index: the unit after it is next
    EXPECT_EQ(battle->Drive().PlayerArmyUpdateIndex(), 1);
    EXPECT_EQ(ActsOfFrame(0.02f), (Acts{"P2", "E1"}));
    EXPECT_EQ(ActsOfFrame(0.04f), (Acts{"P0", "E0", "P2", "E1"}));  // past the end of two: back to 0
    players[2]->DieImmedietly();
    EXPECT_EQ(ActsOfFrame(0.04f), (Acts{"P0", "E0", "P0", "E1"})) << "a lone unit acts on every step";
}

TEST_F(BattleDriveTest, WhenTheLastUnitsOfBothSidesFallTogetherTheBattleStillEnds) {
    for (auto* unit : players) unit->DieImmedietly();
    for (auto* unit : enemies) unit->DieImmedietly();
    Step(0.02f);
    ASSERT_TRUE(battle->LastOutcome().has_value());
    EXPECT_TRUE(battle->LastOutcome()->playerWon);  // the enemy army is empty
    EXPECT_EQ(battle->LastOutcome()->physicsSteps, 1);
}

TEST_F(BattleDriveTest, ArmiesHoldAUnitOnceAndTotemsAreNoTargets) {
    Unit& totem = Spawn({.id = 9, .type = UnitTypes::Totem, .moveSpeed = 0.0f}, true, {-8, 0, -15});
    battle->AddToCurrentAnimals(&totem, true);
    EXPECT_EQ(battle->PlayerArmySize(), 4);
    EXPECT_EQ(battle->PlayerArmyWithoutTotemsSize(), 3);
    EXPECT_EQ(battle->GetEnemies(false).size(), 3u);
    EXPECT_EQ(battle->GetFriendlies(true).size(), 4u);
}

// The objects' view follows the enemies' view: the same units in the same order, through a totem that the
// enemy side leaves out, a unit that leaves, and the next frame.
TEST_F(BattleDriveTest, TheEnemyObjectsAreThoseOfTheEnemiesInTheirOrder) {
    const auto expectSame = [&](bool isPlayer, std::size_t count) {
        const std::vector<const engine::GameObject*>& objects = battle->EnemyObjectsView(isPlayer);
        const std::vector<Unit*>& units = battle->EnemiesView(isPlayer);
        ASSERT_EQ(units.size(), count);
        ASSERT_EQ(objects.size(), count);
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(objects[i], &units[i]->GetGameObject()) << i;
    };
    expectSame(true, 2);
    expectSame(false, 3);
    Unit& totem = Spawn({.id = 9, .type = UnitTypes::Totem, .moveSpeed = 0.0f}, true, {-8, 0, -15});
    battle->AddToCurrentAnimals(&totem, true);
    expectSame(false, 3);
    battle->RemoveFromCurrentAnimals(players[1], true, true);
    expectSame(false, 2);
    EXPECT_EQ(battle->EnemiesView(false)[1], players[2]);
    Step(0.02f);
    expectSame(true, 2);
    expectSame(false, 2);
}

// The copy of the enemies' places lives for one units' pass and only while nothing has been moved since it
// was taken; a search in the pass reads an enemy where it has just been moved to.
TEST_F(BattleDriveTest, TheEnemiesPlacesAreKeptForOnePassUntilAnObjectMoves) {
    const BattleDrive& drive = battle->Drive();
    EXPECT_EQ(drive.EnemyPlacesView(true).x, nullptr);  // outside the pass
    int checks = 0;
    LabelledUnit::inCycledAct = [&](LabelledUnit& unit) {
        if (!unit.isPlayer) return;
        ++checks;
        ASSERT_NE(drive.EnemyPlacesView(true).x, nullptr);
        // The nearest enemy steps up to the seeker: the first search reads it where it stands now and takes the
        // copy, the second reads the copy.
        const engine::Vector3 home = enemies[0]->Position();
        enemies[0]->GetTransform().SetPosition(unit.Position() + engine::Vector3{0, 0, 1});
        EXPECT_FALSE(drive.EnemyPlacesView(true).current);
        EXPECT_EQ(unit.FindTarget(), enemies[0]);
        EXPECT_TRUE(drive.EnemyPlacesView(true).current);
        EXPECT_FALSE(drive.EnemyPlacesView(false).current);  // the other side's copy is apart
        EXPECT_EQ(unit.FindTarget(), enemies[0]);
        // Any move, of any object, ends the copy.
        players[0]->GetTransform().SetPosition(players[0]->Position());
        EXPECT_FALSE(drive.EnemyPlacesView(true).current);
        EXPECT_EQ(unit.FindTarget(), enemies[0]);
        enemies[0]->GetTransform().SetPosition({40, 0, 40});
        EXPECT_EQ(unit.FindTarget(), enemies[1]);
        enemies[0]->GetTransform().SetPosition(home);
    };
    Step(0.02f);
    Step(0.02f);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(drive.EnemyPlacesView(true).x, nullptr);
}

}  // namespace
