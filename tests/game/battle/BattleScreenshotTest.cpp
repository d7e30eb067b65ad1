// The whole game, booted as the program boots it, set up for its first battle by the development
// start and photographed offscreen: the picture shows each unit in its side's colour where it stands,
// in the set-up view and a few seconds into the fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Input.h"
#include "engine/core/Preferences.h"
#include "engine/core/Screen.h"
#include "engine/core/render/Camera.h"
#include "engine/hosts/sdl/OffscreenRenderer.h"
#include "game/battle/BattleManager.h"
#include "game/battle/FightArea.h"
#include "game/battle/GridElement.h"
#include "game/battle/GridManager.h"
#include "game/battle/InputManager.h"
#include "game/battle/UnitLoccationContainer.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/battle/BattlefieldView.h"
#include "game/battle/DevelopmentBattle.h"
#include "game/core/GameScenes.h"
#include "game/core/MasterManager.h"
#include "game/units/Unit.h"
#include "tests/engine/hosts/sdl/PngTestDecoder.h"
#include "tests/support/WorldFixture.h"

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr int ShotWidth = 640;
constexpr int ShotHeight = 360;

struct Rgb {
    int r, g, b;
};

Rgb Unpack(std::uint32_t pixel) {
    return {static_cast<int>(pixel >> 24), static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF)};
}

int Distance(Rgb a, engine::Color b) {
    const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    return std::abs(a.r - byte(b.r)) + std::abs(a.g - byte(b.g)) + std::abs(a.b - byte(b.b));
}

engine::Color Lighter(engine::Color c) {
    return {c.r + (1.0f - c.r) * 0.3f, c.g + (1.0f - c.g) * 0.3f, c.b + (1.0f - c.b) * 0.3f, 1.0f};
}

class BattleScreenshotTest : public testing_support::WorldFixture {
protected:
    std::shared_ptr<engine::InMemoryPreferences> preferences = std::make_shared<engine::InMemoryPreferences>();
    DevelopmentBattle* starter = nullptr;
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("thornvale-battle-" + std::to_string(::getpid()) + ".png");

    void SetUp() override {
        MasterManager::ResetProcessState();
        MasterManager::SetPreferences(preferences);
        engine::Screen::Set(ShotWidth, ShotHeight, 96.0f);
        RegisterGameScenes(world, BootConfiguration::Load());
        world.LoadScene("Loading");
        starter = DevelopmentBattle::Create(world, SetUpSeconds());
    }
    virtual float SetUpSeconds() const { return 1.0f; }
    void TearDown() override {
        std::filesystem::remove(file);
        engine::Screen::Set(1280, 720, 96.0f);
        MasterManager::ResetProcessState();
    }

    // Steps until the starter reaches the step, at most a minute of game time.
    bool RunUntil(DevelopmentBattle::Step step) {
        for (int frame = 0; frame < 60 * 60 && starter->CurrentStep() != step; ++frame) world.Step(FrameSeconds);
        return starter->CurrentStep() == step;
    }

    testing_support::DecodedPng Shoot() {
        EXPECT_TRUE(engine::SaveScreenshot(world, file));
        std::ifstream in(file, std::ios::binary);
        return testing_support::DecodePng({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }

    // Every living unit of the side whose body's lower part, as the camera sees it, is painted in the side's
    // colour (its side or its lighter top) rather than the other side's or the ground's.
    int UnitsShownInTheirColour(const testing_support::DecodedPng& png, bool player, int& looked) {
        const BattlefieldView* view = world.FindObjectOfType<BattlefieldView>();
        const engine::Camera* camera = engine::Camera::Main();
        if (view == nullptr || camera == nullptr) return 0;
        const engine::Color own = player ? view->settings.playerColor : view->settings.enemyColor;
        const engine::Color other = player ? view->settings.enemyColor : view->settings.playerColor;
        int shown = 0;
        looked = 0;
        for (const Unit* unit : world.FindObjectsOfType<Unit>()) {
            if (unit->isPlayer != player || unit->Dead) continue;
            const float height = unit->extents.y > 0.0f ? unit->extents.y : view->settings.minimumBodyHeight;
            const float halfWidth = unit->AnimalRadius * view->settings.bodyWidth / 2.0f;
            const engine::Vector3 base = unit->GetTransform().Position();
            const engine::Vector3 middle = camera->WorldToScreenPoint(base + engine::Vector3{0.0f, height * 0.3f, 0.0f});
            if (middle.z <= 0.0f || middle.x < 0.0f || middle.y < 0.0f || middle.x >= ShotWidth || middle.y >= ShotHeight) {
                continue;
            }
            ++looked;
            // A patch over the lower body (labels and bars of nearer squads may cover a part of it).
            int own_samples = 0;
            int samples = 0;
            for (int i = -2; i <= 2; ++i) {
                for (int j = 0; j < 4; ++j) {
                    const engine::Vector3 at = base + engine::Vector3{halfWidth * 0.3f * static_cast<float>(i),
                                                                      height * (0.1f + 0.15f * static_cast<float>(j)), 0.0f};
                    const engine::Vector3 screen = camera->WorldToScreenPoint(at);
                    const int x = static_cast<int>(screen.x);
                    const int y = ShotHeight - 1 - static_cast<int>(screen.y);
                    if (x < 0 || y < 0 || x >= ShotWidth || y >= ShotHeight) continue;
                    ++samples;
                    const Rgb pixel = Unpack(png.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)));
                    const int mine = std::min(Distance(pixel, own), Distance(pixel, Lighter(own)));
                    if (mine < 40 && mine < std::min(Distance(pixel, other), Distance(pixel, Lighter(other)))) {
                        ++own_samples;
                    }
                }
            }
            if (samples > 0 && own_samples * 4 >= samples) ++shown;
        }
        return shown;
    }
};

TEST_F(BattleScreenshotTest, ThePictureShowsBothArmiesOnTheirGridsAndThenFighting) {
    ASSERT_TRUE(RunUntil(DevelopmentBattle::Step::SetUp));
    BattleManager* battle = MasterManager::BattleManager();
    ASSERT_NE(battle, nullptr);
    ASSERT_GT(battle->PlayerArmySize(), 0);
    ASSERT_GT(battle->EnemyArmySize(), 0);
    // Most of the set-up hold, so that the camera has settled in its set-up view.
    for (int frame = 0; frame < 50; ++frame) world.Step(FrameSeconds);
    ASSERT_EQ(starter->CurrentStep(), DevelopmentBattle::Step::SetUp);

    // In the set-up view every unit stands apart on its tiles: each is seen in its own colour.
    testing_support::DecodedPng setUp = Shoot();
    ASSERT_TRUE(setUp.error.empty()) << setUp.error;
    ASSERT_EQ(setUp.width, static_cast<std::uint32_t>(ShotWidth));
    int looked = 0;
    EXPECT_EQ(UnitsShownInTheirColour(setUp, true, looked), battle->PlayerArmySize());
    EXPECT_EQ(looked, battle->PlayerArmySize());
    EXPECT_EQ(UnitsShownInTheirColour(setUp, false, looked), battle->EnemyArmySize());
    EXPECT_EQ(looked, battle->EnemyArmySize());

    // A few seconds into the battle the armies have met and hurt each other; in the crowd a unit may
    // hide another, but most are still seen where they stand.
    ASSERT_TRUE(RunUntil(DevelopmentBattle::Step::Fighting));
    for (int frame = 0; frame < 5 * 60; ++frame) world.Step(FrameSeconds);
    float lost = 0.0f;
    for (const Unit* unit : world.FindObjectsOfType<Unit>()) lost += unit->maxHealth - unit->health;
    EXPECT_GT(lost, 0.0f);
    testing_support::DecodedPng fighting = Shoot();
    ASSERT_TRUE(fighting.error.empty()) << fighting.error;
    int playerLooked = 0;
    int enemyLooked = 0;
    const int shown =
        UnitsShownInTheirColour(fighting, true, playerLooked) + UnitsShownInTheirColour(fighting, false, enemyLooked);
    EXPECT_GT(playerLooked + enemyLooked, 0);
    EXPECT_GE(shown * 2, playerLooked + enemyLooked);
}

// The painter fills through its layer; without it every fill goes through SDL_RenderGeometry. Both paint
// the game's picture byte for byte alike: the set-up view with its ground and tiles, and the fight.
TEST_F(BattleScreenshotTest, TheLayeredFillsPaintTheSamePictureAsTheRenderersOwn) {
    engine::RenderSettings plain;
    plain.layeredFills = false;
    engine::OffscreenRenderer layered(ShotWidth, ShotHeight);
    engine::OffscreenRenderer reference(ShotWidth, ShotHeight, plain);
    ASSERT_TRUE(layered.IsReady());
    ASSERT_TRUE(reference.IsReady());
    const auto same = [&] {
        layered.Draw(world);
        reference.Draw(world);
        const auto a = layered.Pixels();
        const auto b = reference.Pixels();
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    };
    ASSERT_TRUE(RunUntil(DevelopmentBattle::Step::SetUp));
    for (int frame = 0; frame < 50; ++frame) world.Step(FrameSeconds);
    EXPECT_TRUE(same()) << "set-up";
    ASSERT_TRUE(RunUntil(DevelopmentBattle::Step::Fighting));
    for (int second = 1; second <= 6; ++second) {
        for (int frame = 0; frame < 60; ++frame) world.Step(FrameSeconds);
        EXPECT_TRUE(same()) << "fighting, second " << second;
    }
}

// The same game with a long set-up view, driven by the mouse as the window drives it.
class SetUpDragTest : public BattleScreenshotTest {
protected:
    float SetUpSeconds() const override { return 60.0f; }

    static engine::Vector2 OnScreen(engine::Vector3 world) {
        const engine::Vector3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
};

TEST_F(SetUpDragTest, AFingerDragsASquadFromItsTileToAFreeOneAndTheFormationFollows) {
    ASSERT_TRUE(RunUntil(DevelopmentBattle::Step::SetUp));
    for (int frame = 0; frame < 60; ++frame) world.Step(FrameSeconds);
    FightArea* area = FightArea::Instance();
    ASSERT_NE(area, nullptr);
    GridManager& grid = *area->playerGrid;
    const std::vector<UnitPrefabContainer*> placed = grid.PlacedAnimals();
    ASSERT_FALSE(placed.empty());
    UnitPrefabContainer& squad = *placed.front();
    GridElement* freeTile = nullptr;
    for (const auto& handle : grid.gridSerialized) {
        if (handle.Get() != nullptr && !handle->Filled() && squad.AnimalSize() == std::array<int, 2>{1, 1}) {
            freeTile = handle.Get();
        }
    }
    ASSERT_NE(freeTile, nullptr);
    const int armyID = squad.ArmyID();

    // Down on the squad, a third of a second of moves to the free tile, up there.
    const engine::Vector2 from = OnScreen(squad.GetTransform().Position() + engine::Vector3{0.0f, 0.5f, 0.0f});
    const engine::Vector2 to = OnScreen(freeTile->GetTransform().Position());
    world.Input().InjectTouchBegan(0, from);
    world.Step(FrameSeconds);
    ASSERT_TRUE(MasterManager::InputManager()->HasAnimal());
    for (int i = 1; i <= 20; ++i) {
        const float t = static_cast<float>(i) / 20.0f;
        world.Input().InjectTouchMoved(0, from + (to - from) * t);
        world.Step(FrameSeconds);
    }
    // A moving finger casts at most once per interval: it wavers over the tile a moment before it lifts.
    for (int i = 0; i < 20; ++i) {
        world.Input().InjectTouchMoved(0, to + engine::Vector2{i % 2 == 0 ? 0.5f : -0.5f, 0.0f});
        world.Step(FrameSeconds);
    }
    world.Input().InjectTouchEnded(0, to);
    world.Step(FrameSeconds);

    EXPECT_FALSE(MasterManager::InputManager()->HasAnimal());
    EXPECT_EQ(freeTile->CurrentAnimal(), &squad);
    const UnitLoccationContainer* record = squad.UnitLoccationContainer();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->armyID, armyID);
    EXPECT_EQ(record->pivotTile, freeTile->GridPosition());
}

}  // namespace
