/*
 * Follows the names in the shipped area settings to the fight and menu descriptions they stand
 * for, then tries good and bad texts written in the test. Resources::Register places such a text
 * under a path, where EnvironmentResources::Load finds it like any other content, while
 * AreaSettings::Read takes its text directly. Refused input answers an empty optional, and the
 * captured log has to hold one error line for each refusal.
 */
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/content/Resources.h"
#include "engine/core/render/Material.h"
#include "engine/core/render/Renderer.h"
#include "game/world/EnvironmentAreaController.h"
#include "game/world/AreaSettings.h"
#include "game/world/EnvironmentResources.h"

namespace {

// The repository's eras: every environment they name exists where the areas manager looks for it.
TEST(EnvironmentContent, EveryEraAndEnvironmentLoads) {
    engine::ScopedLogCapture logs;
    std::optional<AreaSettings> settings = AreaSettings::Load();
    ASSERT_TRUE(settings.has_value());
    // The loop below uses the enum's value as an index into this vector, so the sizes have to
    // agree first.
    ASSERT_EQ(settings->environmentAreaContainers.size(), engine::EnumCount<Areas>());
    ASSERT_NE(settings->FTUECutsceneLevel, nullptr);
    EXPECT_FALSE(settings->FTUEEnvironmentsSO.empty());
    EXPECT_FALSE(settings->RepeatableEnvironmentsSO.empty());

    std::set<int> years;
    for (const auto& entry : engine::EnumEntries<Areas>()) {
        SCOPED_TRACE(entry.name);
        const EnvironmentAreaContainer& container =
            settings->environmentAreaContainers[static_cast<std::size_t>(engine::ToUnderlying(entry.value))];
        EXPECT_FALSE(container.levelInfos.empty());
        EXPECT_FALSE(container.ambienceName.empty());
        years.insert(container.year);
        for (const auto& info : container.levelInfos) EXPECT_EQ(info->area, entry.value) << info->name;
    }
    // A set drops repeats, so a full size means that no two eras share a year.
    EXPECT_EQ(years.size(), engine::EnumCount<Areas>());

    for (const auto& info : settings->levelPrefabInfos) {
        SCOPED_TRACE(info->name);
        // The folder text is joined to the name as it stands, with nothing put between them. The
        // fight area is found by levelName and the menu area by menuName, and only the menu must
        // be a diorama.
        std::optional<EnvironmentDescription> fight =
            EnvironmentResources::Load(settings->EnvironmentPaths_FightArea + info->levelName);
        ASSERT_TRUE(fight.has_value());
        EXPECT_TRUE(fight->groundColor.has_value());
        std::optional<EnvironmentDescription> menu =
            EnvironmentResources::Load(settings->EnvironmentPaths_MenuArea + info->menuName);
        ASSERT_TRUE(menu.has_value());
        EXPECT_TRUE(menu->diorama);
        EXPECT_TRUE(menu->groundColor.has_value());
    }
    EXPECT_TRUE(logs.Sink().Lines(engine::LogLevel::Error).empty());
}

TEST(EnvironmentContent, TheGroundTakesItsColourAndABadGroundRefusesTheEnvironment) {
    engine::ScopedLogCapture logs;
    // Each bad text breaks one field only: a colour part of 2, above the range, and a ground width
    // of 0.
    engine::Resources::Register("Test/Ground", R"({"groundMaterial": "G", "groundColor": [0.5, 0.25, 1]})");
    engine::Resources::Register("Test/BadColour", R"({"groundMaterial": "G", "groundColor": [0.5, 2, 1]})");
    engine::Resources::Register("Test/BadSize", R"({"groundMaterial": "G", "groundSize": [0, 10]})");
    std::optional<EnvironmentDescription> ground = EnvironmentResources::Load("Test/Ground");
    ASSERT_TRUE(ground.has_value());
    // The text gives three numbers; the fourth, alpha, is filled in as 1.
    EXPECT_EQ(ground->groundColor, (engine::Color{0.5f, 0.25f, 1.0f, 1.0f}));
    engine::World world;
    engine::GameObject* built = world.Instantiate(EnvironmentResources::PrefabOf(*ground));
    const auto* controller = built->GetComponent<EnvironmentAreaController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->groundRenderer.Get(), nullptr);
    EXPECT_EQ(controller->groundRenderer->SharedMaterial()->MainColor(), *ground->groundColor);

    EXPECT_FALSE(EnvironmentResources::Load("Test/BadColour").has_value());
    EXPECT_FALSE(EnvironmentResources::Load("Test/BadSize").has_value());
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error).size(), 2u);
    // Registered texts are held outside the test's own objects, so they would stay visible to
    // later tests in the same process.
    engine::Resources::ClearOverrides();
}

TEST(EnvironmentContent, MalformedSettingsFailWithOneLine) {
    engine::ScopedLogCapture logs;
    struct Case {
        const char* text;
        const char* line;
    };
    // A null line means that only the number of errors is checked for that case, not the wording.
    for (const Case& c :
         {Case{R"({"FTUEEnvironmentsSO": ["Nowhere"]})", "[AreaSettings] test: no environment named \"Nowhere\""},
          Case{R"({"environmentAreaContainers": [{"area": "Atlantis"}]})", nullptr},
          Case{R"({"levelPrefabInfos": [{"name": "A"}, {"name": "A"}]})",
               "[AreaSettings] test: two environment records are named \"A\""}}) {
        SCOPED_TRACE(c.text);
        // All cases share one capture, so it is emptied each time to keep the expected count at 1.
        logs.Sink().Clear();
        EXPECT_FALSE(AreaSettings::Read(c.text, "test").has_value());
        EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error).size(), 1u);
        if (c.line != nullptr) {
            EXPECT_TRUE(logs.Sink().Contains(c.line));
        }
    }
}

}  // namespace
