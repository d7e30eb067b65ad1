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

// Initialise fills the static weightHandler, so it has to run before the table is read. The checks
// compare distances instead of fixing numbers, which leaves the table open to tuning as long as
// the order of the weights holds.
TEST(GlobalAssets, InitialiseLoadsTheShippedKnockbackTable) {
    engine::ScopedLogCapture capture;
    Global::Initialise();
    const WeightHandler& table = Global::weightHandler;
    // Light victims fly furthest; heavy attackers hit hardest.
    for (UnitWeights victim : {UnitWeights::Light, UnitWeights::Middle, UnitWeights::Heavy}) {
        EXPECT_LT(table.GetKnockbackDistance(UnitWeights::Light, victim),
                  table.GetKnockbackDistance(UnitWeights::Heavy, victim));
    }
    EXPECT_GT(table.GetKnockbackDistance(UnitWeights::Middle, UnitWeights::Light),
              table.GetKnockbackDistance(UnitWeights::Middle, UnitWeights::Heavy));
    EXPECT_TRUE(capture.Sink().Lines(engine::LogLevel::Error).empty());
}

TEST(GlobalIconsTest, TheShippedSetNamesAnIconPerCurrencyAndRarityAndMissingOnesAreEmpty) {
    engine::ScopedLogCapture capture;
    const GlobalIcons icons = GlobalIcons::Load(Global::globalIconsPath);
    EXPECT_TRUE(capture.Sink().Lines(engine::LogLevel::Error).empty());
    EXPECT_EQ(icons.currencyIcons.size(), 3U);
    EXPECT_EQ(icons.rarityCardBackgrounds.size(), 3U);
    EXPECT_FALSE(icons.bossSprite.empty());
    // Three icons have the indexes 0 to 2, so 3 is one past the end. It and -1 give an empty name,
    // not an exception.
    EXPECT_EQ(GlobalIcons::At(icons.currencyIcons, 3), "");
    EXPECT_EQ(GlobalIcons::At(icons.currencyIcons, -1), "");

    // The JSON stops after the key, so parsing fails. Load then returns an empty set and logs one
    // error.
    engine::Resources::Register("ScriptableObjects/Broken Icons", "{\"currencyIcons\":");
    const GlobalIcons broken = GlobalIcons::Load("ScriptableObjects/Broken Icons");
    // Drops the registered text again so that it does not stay behind for later loads.
    engine::Resources::ClearOverrides();
    EXPECT_TRUE(broken.currencyIcons.empty());
    // The capture spans both loads; as the first one logged no error, this single line belongs to
    // the broken set.
    EXPECT_EQ(capture.Sink().Lines(engine::LogLevel::Error).size(), 1U);
}

// Carries no data; the searches match on its type alone.
struct Marker final : engine::Component {};

class GlobalSceneTest : public WorldFixture {};

TEST_F(GlobalSceneTest, FindObjectOfTypeSearchesTheActiveSceneInRootOrderInactiveIncluded) {
    EXPECT_EQ(Global::FindObjectOfType<Marker>(), nullptr);
    engine::GameObject* first = world.CreateGameObject("First");
    engine::GameObject* hidden = world.CreateGameObject("Hidden", first);
    // Sits two levels down, and both objects above it in the hierarchy are switched off below, so
    // only a search that descends through inactive objects reaches it.
    auto* deep = hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    first->SetActive(false);
    auto* second = world.CreateGameObject("Second")->AddComponent<Marker>();
    engine::GameObject* kept = world.CreateGameObject("Kept");
    kept->AddComponent<Marker>();
    world.DontDestroyOnLoad(kept);  // not in the active scene

    EXPECT_EQ(world.FindObjectOfType<Marker>(), second);  // the engine's own search skips inactive objects
    // Roots are taken in order and each is searched to its depth before the next, so the marker
    // under First comes ahead of the one on Second.
    EXPECT_EQ(Global::FindObjectOfType<Marker>(), deep);
    EXPECT_EQ(Global::FindObjectsOfType<Marker>(), (std::vector<Marker*>{deep, second}));
}

TEST_F(GlobalSceneTest, TheUICameraIsFoundOnceAndTheMainCameraStandsInWithAWarning) {
    engine::GameObject* main = world.CreateGameObject("Main Camera");
    main->SetTag("MainCamera");
    const std::string warning =
        "Camera tagged 'UICamera' does not exist, tag UI Camera correctly. Returning Main Camera instead.";
    // With no UI camera present the main camera is returned and a warning is logged.
    EXPECT_EQ(CameraExtension::GetUICamera(), main);
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Warning), std::vector<std::string>{warning});

    engine::GameObject* ui = world.CreateGameObject("UI Camera");
    ui->SetTag("UICamera");
    EXPECT_EQ(CameraExtension::GetUICamera(), ui);
    // Without the tag a fresh search would miss this camera, so finding it again proves that the
    // earlier result is reused.
    ui->SetTag("Untagged");
    EXPECT_EQ(CameraExtension::GetUICamera(), ui);  // remembered
    engine::World::Destroy(ui);
    // The destruction takes effect during the step. After it the remembered camera no longer
    // counts, and the lookup falls back to the main one with a second warning.
    Step();
    EXPECT_EQ(CameraExtension::GetUICamera(), main);
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Warning).size(), 2U);
}

}  // namespace
