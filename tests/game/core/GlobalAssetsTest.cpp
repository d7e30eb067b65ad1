// The shared icon set, the knockback table, the scene search and the UI-camera lookup.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/content/Resources.h"
#include "game/core/CameraExtension.h"
#include "game/core/Global.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

TEST(WeightHandlerTest, TheShippedTableThrowsLightUnitsFurthestAndHeavyAttackersHardest) {
    engine::ScopedLogCapture capture;
    Global::Initialise();
    const WeightHandler& table = Global::weightHandler;
    EXPECT_TRUE(capture.Sink().Lines(engine::LogLevel::Error).empty());
    ASSERT_EQ(table.weightInfos.size(), 3U);
    for (UnitWeights victim : {UnitWeights::Light, UnitWeights::Middle, UnitWeights::Heavy}) {
        SCOPED_TRACE(engine::EnumName(victim));
        EXPECT_GT(table.GetKnockbackTime(victim), 0.0f);
        EXPECT_LT(table.GetKnockbackDistance(UnitWeights::Light, victim),
                  table.GetKnockbackDistance(UnitWeights::Heavy, victim));
        EXPECT_GT(table.EvaluateCurve(0.5f, victim), 0.0f);  // a knockback always moves on
    }
    EXPECT_GT(table.GetKnockbackDistance(UnitWeights::Middle, UnitWeights::Light),
              table.GetKnockbackDistance(UnitWeights::Middle, UnitWeights::Heavy));
    // The victim's distance times the multiplier for the attacker.
    const WeightInfo& light = table.weightInfos[0];
    EXPECT_FLOAT_EQ(table.GetKnockbackDistance(UnitWeights::Heavy, UnitWeights::Light),
                    light.knockbackDistance * light.multiplierFromOtherWeights[2]);
}

TEST(WeightHandlerTest, TheCurveIsStraightBetweenKeysAndHeldOutside) {
    const KeyframeCurve curve{{{0.0f, 2.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}};
    struct Case {
        float time;
        float value;
    };
    for (const Case& c : {Case{-1.0f, 2.0f}, Case{0.0f, 2.0f}, Case{0.25f, 1.5f}, Case{0.75f, 0.5f},
                          Case{1.0f, 0.0f}, Case{3.0f, 0.0f}}) {
        SCOPED_TRACE(c.time);
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value);
    }
    EXPECT_FLOAT_EQ(KeyframeCurve{}.Evaluate(0.3f), 1.0f);
    // Keys written out of order are sorted when read.
    const auto read = engine::Json::parse(R"([{"time":1,"value":0},{"time":0,"value":2}])").get<KeyframeCurve>();
    EXPECT_FLOAT_EQ(read.Evaluate(0.5f), 1.0f);
}

TEST(WeightHandlerTest, RowsThatMakeNoSenseBecomeNeutralWithAnErrorEach) {
    const std::string row =
        R"({"weight":1,"knockbackDistance":2,"knockbackTime":0.4,"multiplierFromOtherWeights":[1,1,1]})";
    struct Case {
        std::string text;
        std::size_t errors;  // besides the reader's own line for a text that does not read at all
    };
    for (const Case& c : {Case{R"({"weightInfos":[)" + row + "]}", 3},  // Middle in Light's place, two missing
                          Case{R"({"weightInfos":[{"weight":0,"knockbackDistance":1,"knockbackTime":0,)"
                               R"("multiplierFromOtherWeights":[1,1,1]}]})", 3},  // time 0: a division by zero
                          Case{R"({"weightInfos":[{"weight":0,"knockbackDistance":-1,"knockbackTime":1,)"
                               R"("multiplierFromOtherWeights":[1,1]}]})", 3},
                          Case{"not json", 1}}) {
        SCOPED_TRACE(c.text);
        engine::ScopedLogCapture capture;
        const WeightHandler table = WeightHandler::FromJsonText(c.text, "test table");
        EXPECT_EQ(capture.Sink().Lines(engine::LogLevel::Error).size(), c.errors);
        ASSERT_EQ(table.weightInfos.size(), 3U);
        for (UnitWeights weight : {UnitWeights::Light, UnitWeights::Heavy}) {
            EXPECT_EQ(table.GetKnockbackDistance(UnitWeights::Heavy, weight), 0.0f);
            EXPECT_EQ(table.GetKnockbackTime(weight), 1.0f);
            EXPECT_EQ(table.EvaluateCurve(0.5f, weight), 1.0f);
        }
    }
    // A class outside the table reads as no knockback rather than out of bounds.
    EXPECT_EQ(WeightHandler().GetKnockbackDistance(static_cast<UnitWeights>(7), static_cast<UnitWeights>(-1)), 0.0f);
}

TEST(GlobalIconsTest, TheShippedSetNamesAnIconPerCurrencyAndRarityAndMissingOnesAreEmpty) {
    engine::ScopedLogCapture capture;
    const GlobalIcons icons = GlobalIcons::Load(Global::globalIconsPath);
    EXPECT_TRUE(capture.Sink().Lines(engine::LogLevel::Error).empty());
    EXPECT_EQ(icons.currencyIcons.size(), 3U);
    EXPECT_EQ(icons.rarityCardBackgrounds.size(), 3U);
    EXPECT_FALSE(icons.bossSprite.empty());
    EXPECT_EQ(GlobalIcons::At(icons.currencyIcons, 3), "");
    EXPECT_EQ(GlobalIcons::At(icons.currencyIcons, -1), "");

    engine::Resources::Register("ScriptableObjects/Broken Icons", "{\"currencyIcons\":");
    const GlobalIcons broken = GlobalIcons::Load("ScriptableObjects/Broken Icons");
    engine::Resources::ClearOverrides();
    EXPECT_TRUE(broken.currencyIcons.empty());
    EXPECT_EQ(capture.Sink().Lines(engine::LogLevel::Error).size(), 1U);
}

struct Marker final : engine::Component {};

class GlobalSceneTest : public WorldFixture {};

TEST_F(GlobalSceneTest, FindObjectOfTypeSearchesTheActiveSceneInRootOrderInactiveIncluded) {
    EXPECT_EQ(Global::FindObjectOfType<Marker>(), nullptr);
    engine::GameObject* first = world.CreateGameObject("First");
    engine::GameObject* hidden = world.CreateGameObject("Hidden", first);
    auto* deep = hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    first->SetActive(false);
    auto* second = world.CreateGameObject("Second")->AddComponent<Marker>();
    engine::GameObject* kept = world.CreateGameObject("Kept");
    kept->AddComponent<Marker>();
    world.DontDestroyOnLoad(kept);  // not in the active scene

    EXPECT_EQ(world.FindObjectOfType<Marker>(), second);  // the engine's own search skips inactive objects
    EXPECT_EQ(Global::FindObjectOfType<Marker>(), deep);
    EXPECT_EQ(Global::FindObjectsOfType<Marker>(), (std::vector<Marker*>{deep, second}));
}

TEST_F(GlobalSceneTest, TheUICameraIsFoundOnceAndTheMainCameraStandsInWithAWarning) {
    engine::GameObject* main = world.CreateGameObject("Main Camera");
    main->SetTag("MainCamera");
    const std::string warning =
        "Camera tagged 'UICamera' does not exist, tag UI Camera correctly. Returning Main Camera instead.";
    EXPECT_EQ(CameraExtension::GetUICamera(), main);
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Warning), std::vector<std::string>{warning});

    engine::GameObject* ui = world.CreateGameObject("UI Camera");
    ui->SetTag("UICamera");
    EXPECT_EQ(CameraExtension::GetUICamera(), ui);
    ui->SetTag("Untagged");
    EXPECT_EQ(CameraExtension::GetUICamera(), ui);  // remembered
    engine::World::Destroy(ui);
    Step();
    EXPECT_EQ(CameraExtension::GetUICamera(), main);
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Warning).size(), 2U);
}

}  // namespace
