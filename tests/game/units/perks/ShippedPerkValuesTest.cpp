/*
 * Loads the files of ten unit types, makes each class on a bare object through the game's registry
 * and feeds it the file's perk values, expecting no error line from any of them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/content/Resources.h"
#include "game/units/UnitClasses.h"
#include "game/units/UnitDataJson.h"
#include "game/units/buffs/BuffsRegistryScriptableObject.h"
#include "game/units/perks/Unit_Gangster.h"

namespace {

// Every unit file of the shooting and dying perk types gives its class values it takes without a
// complaint, and the debuff a gangster applies is one the game defines.
TEST(ShippedPerkValues, EveryTypeReadsItsFileCleanly) {
    // Starts before the buff registry is loaded, so an error from that load also fails the test.
    engine::ScopedLogCapture logs;
    engine::World world;
    const auto buffs = BuffsRegistryScriptableObject::Load();
    for (const char* kind : {"Cowboy", "Gangster", "SpartanArchers", "Tank", "Ballistas", "BiPlane", "RomanEmperor",
                             "CavemanArcher", "WoollyMammoth", "USMarine"}) {
        SCOPED_TRACE(kind);
        const std::string path = std::string("Units/") + kind;
        std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
        ASSERT_TRUE(asset.has_value());
        std::optional<UnitData> data = UnitDataFromJson(engine::Json::parse(asset->text), path);
        ASSERT_TRUE(data.has_value());
        // An empty perk object would pass the log check with nothing read at all.
        EXPECT_FALSE(data->animal.unit.perk.empty());
        Unit* unit = UnitClassRegistry::Game().Make(data->animalEnum, *world.CreateGameObject(kind));
        ASSERT_NE(unit, nullptr);
        unit->ReadPerkValues(data->animal.unit.perk);
        if (auto* gangster = dynamic_cast<Unit_Gangster*>(unit)) {
            // The id is looked up separately, because a text can have the right form and still
            // name no buff.
            EXPECT_NE(buffs->GetById(gangster->_buffId), nullptr) << gangster->_buffId;
        }
    }
    EXPECT_TRUE(logs.Sink().Lines(engine::LogLevel::Error).empty());
}

}  // namespace
