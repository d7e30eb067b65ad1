#pragma once
// The unit fixture with the game's unit classes: units are built under a scene container that holds the
// buff service (over the game's buff registry), world effects are recorded, and the list of burrowing
// units starts empty.

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/di/Container.h"
#include "game/units/PooledEffects.h"
#include "game/units/buffs/BuffInstaller.h"
#include "game/units/buffs/BuffsRegistryScriptableObject.h"
#include "game/units/buffs/IBuffsDispatcher.h"
#include "tests/game/units/UnitFixture.h"

namespace testing_support {

class UnitTypeFixture : public UnitFixture {
protected:
    std::shared_ptr<RecordingPooledEffects> effects;
    std::shared_ptr<BuffsRegistryScriptableObject> buffRegistry;
    std::shared_ptr<engine::di::Container> sceneContainer = engine::di::Container::Create();
    std::shared_ptr<IBuffsDispatcher> buffs;

    void SetUp() override {
        UnitFixture::SetUp();
        engine::Random::InitState(11);
        effects = std::make_shared<RecordingPooledEffects>(world);
        environment->effects = effects;
        buffRegistry = BuffsRegistryScriptableObject::Load();
        BuffInstaller(buffRegistry).InstallBindings(*sceneContainer);
        buffs = sceneContainer->Resolve<IBuffsDispatcher>();
        factory = std::make_unique<UnitFactory>(environment, sceneContainer);
        factory->unitClasses = &UnitClassRegistry::Game();
        Unit::diggingAnimals = std::make_unique<std::vector<engine::Handle<Unit>>>();
    }

    void TearDown() override {
        Unit::diggingAnimals.reset();
        UnitFixture::TearDown();
    }

    // A unit of the kind's class; the recipe's kind is set from the template argument's kind.
    template <typename T>
    T& SpawnAs(Animals kind, UnitRecipe recipe, bool isPlayer, engine::Vector3 at, int rank = 1, bool boss = false) {
        recipe.kind = kind;
        auto* unit = dynamic_cast<T*>(&Spawn(recipe, isPlayer, at, rank, boss));
        EXPECT_NE(unit, nullptr) << engine::EnumName(kind) << " does not get its class";
        return *unit;
    }

    // A unit of the plain class, whatever kind its id maps to.
    Unit& SpawnPlain(const UnitRecipe& recipe, bool isPlayer, engine::Vector3 at, int rank = 1, bool boss = false) {
        factory->unitClasses = &noUnitClasses;
        Unit& unit = Spawn(recipe, isPlayer, at, rank, boss);
        factory->unitClasses = &UnitClassRegistry::Game();
        return unit;
    }

    // A unit that stands still: it neither walks nor reaches anyone.
    static UnitRecipe Still(int id, float health = 100.0f) {
        return {.id = id, .health = health, .moveSpeed = 0.0f, .attackRange = 0.1f};
    }

    // Whether a line holding the text was logged.
    bool Logged(std::string_view text) {
        for (const std::string& line : logs.Sink().Lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    int TriggeredPerks() const { return missions->CallCount("AddToMissionProgress TriggerPerks 1"); }
    int StateChanges(const Unit& unit, AnimalStates state) const {
        int count = 0;
        for (const BattleEvent& event : eventLog.Events()) {
            count += event.kind == BattleEventKind::StateChange && event.unit == unit.battleId &&
                     event.other == engine::ToUnderlying(state);
        }
        return count;
    }
};

}  // namespace testing_support
