/*
 * Checks how totem definitions, their resource map, the sphere check, the barracks list, the
 * battle lifetime and the installers behave, partly on shipped content and partly on small JSON
 * texts. A ScopedLogCapture at the top of a test gathers what is logged while it runs, and several
 * tests compare the error lines word for word and in order, so a reworded or reordered message
 * fails them. RecordingPlacer and CountingLifetime take the place of real battle objects and keep
 * counts that the tests read after each step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/physics/Physics.h"
#include "engine/core/physics/SphereCollider.h"
#include "engine/core/World.h"
#include "engine/core/di/Container.h"
#include "engine/core/reactive/Disposable.h"
#include "game/screens/BarracksTotemsViewModel.h"
#include "game/screens/GameResources.h"
#include "game/units/buffs/BuffsRegistryScriptableObject.h"
#include "game/battle/BattleLifetimeObject.h"
#include "game/units/totems/PhysicsSphereOverlapChecker.h"
#include "game/units/totems/TotemData.h"
#include "game/units/totems/TotemInstallers.h"
#include "game/units/totems/TotemUnitTemplates.h"
#include "game/units/totems/TotemsResourcesDataRegistry.h"

namespace {

using Lines = std::vector<std::string>;

// The shipped files refer to each other by id, so this loads them all and follows the references:
// totem to buff, template to totem, and totem unit to resource. An id renamed in just one file
// fails here.
TEST(TotemData, TheShippedTotemsFitTogetherWithTheBuffsTheirUnitsAndTheirResources) {
    engine::ScopedLogCapture logs;
    const auto totems = TotemsRegistryScriptableObject::Load();
    const auto buffs = BuffsRegistryScriptableObject::Load();
    const TotemUnitTemplates& templates = TotemUnitTemplates::Default();
    const auto resources = GameResourcesDataRegistry::Load();
    const auto settings = TotemsSettings::Load();
    // The log is checked before the lookups start, because a lookup that misses can write a line
    // of its own.
    EXPECT_TRUE(logs.Sink().Lines().empty());

    ASSERT_EQ(totems->Totems().size(), 3u);
    for (const auto& totem : totems->Totems()) {
        SCOPED_TRACE(totem->Id());
        EXPECT_NE(buffs->GetById(totem->BuffId()), nullptr);
        EXPECT_NE(totem->Targets(), TotemTargets::None);
    }
    const TotemsResourcesDataRegistry totemResources(resources);
    for (Animals kind : {Animals::TotemAttack, Animals::TotemResurrection, Animals::TotemSpikes}) {
        SCOPED_TRACE(engine::EnumName(kind));
        const auto found = templates.Find(kind);
        ASSERT_TRUE(found.has_value());
        EXPECT_NE(totems->GetById(found->totemId), nullptr);
        // The enumerator's number doubles as the totem unit id that resources name in totemUnitId,
        // so renumbering Animals breaks this link to the content.
        EXPECT_NE(totemResources.GetResourceDataFromTotemId(static_cast<int>(kind)), nullptr);
    }
    // Find can be dereferenced here because the ASSERT in the loop ends the test if any of the
    // three templates is absent.
    EXPECT_EQ(templates.Find(Animals::TotemResurrection)->effect, TotemEffectKind::Resurrection);
    EXPECT_GT(settings->TotemsGridSize().x, 0);
}

// Of five records one survives. The first has no id and gets big_totem from its name BigTotem, so
// the last record, which spells out that id, counts as a duplicate: the earlier record wins. The
// three in between each break one rule, and the expected errors follow the order of the records.
TEST(TotemData, BadDefinitionsAreSkippedWithALineAndLookupsAreExact) {
    engine::ScopedLogCapture logs;
    const auto registry = TotemsRegistryScriptableObject::FromText(R"({"totems": [
        {"name": "BigTotem", "buff": "b", "buffDuration": 2, "radius": 3, "targets": ["Ally", "Hostile"]},
        {"id": "no_radius", "buff": "b", "buffDuration": 2, "targets": ["Ally"]},
        {"id": "bad_side", "buff": "b", "buffDuration": 2, "radius": 3, "targets": ["Friends"]},
        {"id": "bad_time", "buff": "b", "buffDuration": -1, "radius": 3, "targets": ["Ally"]},
        {"id": "big_totem", "buff": "c", "buffDuration": "Infinite", "radius": 1, "targets": []}
    ]})", "test");
    ASSERT_EQ(registry->Totems().size(), 1u);
    const auto totem = registry->GetById("big_totem");
    ASSERT_NE(totem, nullptr);
    // Targets are flags, so the two names in the list are combined with | into one value.
    EXPECT_EQ(totem->Targets(), TotemTargets::Ally | TotemTargets::Hostile);
    EXPECT_EQ(totem->BuffDuration(), Duration(2.0f));
    // Ids are matched with their case, so a near miss answers null instead of the totem.
    EXPECT_EQ(registry->GetById("Big_Totem"), nullptr);
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error),
              (Lines{"[TotemsRegistryScriptableObject] test (totem no_radius): radius must be a number above 0; skipped",
                     "[TotemsRegistryScriptableObject] test (totem bad_side): targets must be a list of \"Ally\" and "
                     "\"Hostile\"; skipped",
                     "[TotemsRegistryScriptableObject] test (totem bad_time): buffDuration must be seconds (0 or more) "
                     "or \"Infinite\"; skipped",
                     "[TotemsRegistryScriptableObject] test: a second totem with id big_totem; skipped"}));
    // Clearing lets the count below cover the next text alone; the four earlier lines would
    // otherwise be included.
    logs.Sink().Clear();
    // A top-level array is valid JSON of the wrong shape. The caller still gets a registry, an
    // empty one, and a single error line.
    EXPECT_TRUE(TotemsRegistryScriptableObject::FromText("[1, 2]", "broken")->Totems().empty());
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error).size(), 1u);
}

// Resources 2 and 3 both place unit 50, and the earlier one, 2, is kept. Resource 1 is an ability
// and is passed over without a line, while record 4 is dropped by the resource registry before the
// map sees it.
TEST(TotemData, AResourceMapAnswersEachTotemUnitOnceAndLogsTheMissingOnes) {
    engine::ScopedLogCapture logs;
    auto resources = GameResourcesDataRegistry::FromText(R"({"resources": [
        {"id": 1, "type": "Ability", "abilityId": "a"},
        {"id": 2, "type": "Totem", "totemUnitId": 50},
        {"id": 3, "type": "Totem", "totemUnitId": 50},
        {"id": 4, "type": "Totem"}
    ]})", "test");
    const TotemsResourcesDataRegistry map(resources);
    ASSERT_NE(map.GetResourceDataFromTotemId(50), nullptr);
    EXPECT_EQ(map.GetResourceDataFromTotemId(50)->Id(), 2);
    EXPECT_EQ(map.GetResourceDataFromTotemId(51), nullptr);
    // The three lines come from three stages: reading the text, building the map, and looking up
    // unit 51. The order holds only while duplicates are reported during construction and not at
    // lookup.
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error),
              (Lines{"[GameResourcesDataRegistry] test: record 4 lacks what its type needs (abilityId or totemUnitId); "
                     "skipped",
                     "[TotemsResourcesDataRegistry] Resource 3 places totem unit 50, which resource 2 already places; "
                     "it is left out",
                     "[TotemsResourcesDataRegistry] No resource places totem unit 51"}));
}

// Five colliders are made without a position and the check is centred on the origin, so all of
// them are in reach and only the capacity of 3 limits the result. Keeping creation order makes the
// kept ones predictable: 0, 1 and 2.
TEST(TotemData, TheSphereCheckReportsAtMostItsCapacityInCreationOrder) {
    engine::World world;
    for (int i = 0; i < 5; ++i) {
        world.CreateGameObject("Collider " + std::to_string(i))->AddComponent<engine::SphereCollider>();
    }
    PhysicsSphereOverlapChecker checker(3, engine::Physics::AllLayers);
    checker.DoCheck({}, 2.0f);
    ASSERT_EQ(checker.Count(), 3);
    EXPECT_EQ(checker[2]->GetGameObject().Name(), "Collider 2");
    EXPECT_EQ(checker.Hits().size(), 3u);
    // Indexes are checked against the count at both ends, so with 3 hits the valid ones are 0 to
    // 2.
    EXPECT_THROW((void)checker[3], std::out_of_range);
    EXPECT_THROW((void)checker[-1], std::out_of_range);
    // EXPECT_THROW would check only the type; the catch block also reads the message, which has to
    // name the parameter at fault.
    try {
        PhysicsSphereOverlapChecker none(0, engine::Physics::AllLayers);
        FAIL() << "a capacity of 0 was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("bufferCapacity"), std::string::npos);
    }
}

// Remembers the unit ids it accepted. A refused call is not recorded, so the size of placed is the
// number of successful placements, not of calls.
class RecordingPlacer final : public ITotemPlacer {
public:
    bool accepts = true;
    std::vector<int> placed;
    bool PlaceTotem(int totemUnitId) override {
        if (accepts) placed.push_back(totemUnitId);
        return accepts;
    }
};

TEST(BarracksTotemsViewModel, SpawningTakesOneTotemFromTheStockAndGivesItBackWhenItCannotBePlaced) {
    engine::ScopedLogCapture logs;
    auto resources = GameResourcesDataRegistry::FromText(
        R"({"resources": [{"id": 1, "type": "Ability", "abilityId": "a"},
                          {"id": 7, "type": "Totem", "totemUnitId": 51}]})",
        "test");
    auto inventory = std::make_shared<GameResourcesInventory>();
    auto placer = std::make_shared<RecordingPlacer>();
    BarracksTotemsViewModel barracks(resources, inventory, placer);
    // The ability resource is filtered out, which leaves the totem with resource id 7 as the only
    // entry.
    ASSERT_EQ(barracks.Totems().Count(), 1);
    const auto totem = barracks.Totems()[0];
    inventory->AddResources(*totem, 1, GameResourceReceiptSource::Forge);

    barracks.SpawnCommand.Execute(totem);
    // The placer is given the totem unit id, 51, and not the resource id, 7.
    EXPECT_EQ(placer->placed, (std::vector<int>{51}));
    EXPECT_EQ(barracks.CountOf(*totem), 0);

    // The placer would still accept, so a size that stays at 1 shows that an empty stock stops the
    // command before the placer is asked.
    barracks.SpawnCommand.Execute(totem);  // none left
    EXPECT_EQ(placer->placed.size(), 1u);
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error),
              (Lines{"[BarracksTotemsViewModel] Not enough resources to place totem 7"}));

    inventory->AddResources(*totem, 1, GameResourceReceiptSource::ReturnToBarracks);
    placer->accepts = false;  // both grids full
    // One totem is in stock again and the placer refuses. The count is still 1 afterwards, so a
    // failed placement costs the player nothing.
    barracks.SpawnCommand.Execute(totem);
    EXPECT_EQ(barracks.CountOf(*totem), 1);
}

}  // namespace

namespace {

// Each join adds a disposable to the set it is handed, so released goes up exactly when that
// battle's set is disposed of.
class CountingLifetime final : public BattleLifetimeObject {
public:
    int joined = 0;
    int released = 0;

protected:
    void OnJoined(engine::rx::CompositeDisposable& disposables) override {
        ++joined;
        disposables.Add(engine::rx::Disposable::Create([this] { ++released; }));
    }
};

// Traced: two joins in a row give joined 2 and released 1, since the second join ends the first
// battle. Two leaves release once more, to 2, as the second finds nothing left. A join and a
// Dispose bring both counts to 3, and a later join changes neither.
TEST(BattleLifetimeObject, EachBattleGetsFreshSubscriptionsAndAnUnfinishedOneEndsFirst) {
    CountingLifetime lifetime;
    lifetime.OnJoinedBattle();
    lifetime.OnJoinedBattle();  // joined again without leaving
    EXPECT_EQ(lifetime.joined, 2);
    EXPECT_EQ(lifetime.released, 1);
    lifetime.OnLeftBattle();
    lifetime.OnLeftBattle();
    EXPECT_EQ(lifetime.released, 2);
    lifetime.OnJoinedBattle();
    lifetime.Dispose();
    EXPECT_EQ(lifetime.released, 3);
    lifetime.OnJoinedBattle();  // a disposed object joins nothing
    EXPECT_EQ(lifetime.joined, 3);
}

// The installers get no test data, so the expected values, a 3 by 1 grid, resource 11 for unit 51
// and three totems, are those of the shipped content and must change together with it.
TEST(TotemsSystemInstaller, TheSceneGetsTheSettingsTheResourceMapTheBarracksListAndTheRegistry) {
    engine::ScopedLogCapture logs;
    auto scene = engine::di::Container::Create();
    GameResourcesInstaller resources;
    TotemsSystemInstaller totems;
    scene->Install(resources);
    scene->Install(totems);
    scene->InitializeAll();
    EXPECT_NE(scene->Resolve<ITotemsRegistry>()->GetById("attack_totem"), nullptr);
    EXPECT_EQ(scene->Resolve<ITotemsSettings>()->TotemsGridSize(), (GridSize{3, 1}));
    EXPECT_EQ(scene->Resolve<ITotemsResourcesDataRegistry>()->GetResourceDataFromTotemId(51)->Id(), 11);
    EXPECT_EQ(scene->Resolve<BarracksTotemsViewModel>()->Totems().Count(), 3);
    // Checked after the resolves, so that lines written while an object is built on demand count
    // too.
    EXPECT_TRUE(logs.Sink().Lines().empty());
    scene->DisposeAll();
}

}  // namespace
