// Where the owned units are: rebuilt from the saved army and formation the frame after start-up, with the
// requests made before then applied on top.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Preferences.h"
#include "engine/core/di/Container.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/UnitStateManager.h"
#include "game/core/SaveManager.h"
#include "tests/support/WorldFixture.h"

namespace {

using State = UnitInArmyState;

class UnitStateManagerTest : public testing_support::WorldFixture {
protected:
    std::shared_ptr<SaveManager> save = std::make_shared<SaveManager>(std::make_shared<engine::InMemoryPreferences>());
    ArmyManager* army = world.CreateGameObject("Army")->AddComponent<ArmyManager>();

    void SetUp() override {
        // Unit type 2 owns army ids 0 and 1, type 5 owns 4, type 7 is unlocked with none; 1 is on the field.
        save->SetSerializedObject(SavedValueName::ArmyInventory,
                                  R"({"2":[{"unitRank":1,"armyID":0,"craftingPower":0},{"unitRank":3,"armyID":1,)"
                                  R"("craftingPower":0}],"5":[{"unitRank":2,"armyID":4,"craftingPower":0}],"7":[]})");
        save->SetSerializedObject(SavedValueName::CurrentFormation,
                                  R"([{"unitID":2,"armyID":1,"unitRank":3,"anchorTile":{"x":0,"y":0},)"
                                  R"("pivotTile":{"x":2,"y":1},"GridType":0,"isBoss":false}])");
    }
};

TEST_F(UnitStateManagerTest, StatesComeFromTheSavedFormationTheFrameAfterStartUp) {
    auto container = engine::di::Container::Create();
    container->Bind<ISaveManager>().FromInstance(std::static_pointer_cast<ISaveManager>(save));
    container->BindInterfacesTo<UnitStateManager>().AsSingle();
    container->InitializeAll();
    auto states = container->Resolve<IUnitStateManager>();
    // The army is initialised and saved in the start-up frame; its formation changes that frame count.
    save->SetSerializedObject(SavedValueName::CurrentFormation, R"([{"unitID":5,"armyID":4}])");
    Step();
    EXPECT_EQ(states->GetUnitState(0), State::Free);
    EXPECT_EQ(states->GetUnitState(1), State::Free);
    EXPECT_EQ(states->GetUnitState(4), State::OnField);
    container->DisposeAll();
}

TEST_F(UnitStateManagerTest, RequestsBeforeInitialisationAreAppliedOnTopAndTheLastOneWins) {
    UnitStateManager states(save, army);
    states.Initialize();
    states.SetUnitState(0, State::OnField);
    states.SetUnitState(0, State::InForge);  // a forge slot re-assigns its saved worker
    states.SetUnitState(1, State::InForge);  // a worker that is also in the formation
    EXPECT_FALSE(states.IsInitialized());
    Step();
    ASSERT_TRUE(states.IsInitialized());
    EXPECT_EQ(states.GetUnitState(0), State::InForge);
    EXPECT_EQ(states.GetUnitState(1), State::InForge);
    EXPECT_EQ(states.GetUnitState(4), State::Free);
    states.SetUnitState(1, State::Free);  // released from the forge
    EXPECT_EQ(states.GetUnitState(1), State::Free);
}

TEST_F(UnitStateManagerTest, TheStatesFollowTheArmysAdditionsAndRemovals) {
    UnitStateManager states(save, army);
    states.Initialize();
    Step();
    army->OnAddedToArmy.Run(9);
    EXPECT_EQ(states.GetUnitState(9), State::Free);
    EXPECT_EQ(states.GetUnitState(1), State::OnField);
    army->OnRemovedFromArmy.Run(1);  // sold: its entry goes
    EXPECT_EQ(states.GetUnitState(1), State::Free);
}

TEST_F(UnitStateManagerTest, AUnitSoldBeforeInitialisationDropsItsRequest) {
    UnitStateManager states(save, army);
    states.Initialize();
    states.SetUnitState(0, State::InForge);
    army->OnRemovedFromArmy.Run(0);  // the army saved without it
    save->SetSerializedObject(SavedValueName::ArmyInventory, R"({"2":[{"unitRank":3,"armyID":1}]})");
    army->OnAddedToArmy.Run(6);
    Step();
    EXPECT_EQ(states.GetUnitState(0), State::Free);
    EXPECT_EQ(states.GetUnitState(6), State::Free);
    EXPECT_EQ(states.GetUnitState(1), State::OnField);
}

TEST_F(UnitStateManagerTest, AManagerGoneBeforeTheNextFrameLeavesTheArmyAlone) {
    {
        UnitStateManager states(save, army);
        states.Initialize();
    }
    Step();
    army->OnAddedToArmy.Run(3);  // no handler of the gone manager is left
    EXPECT_TRUE(army->OnAddedToArmy.Empty());
}

}  // namespace
