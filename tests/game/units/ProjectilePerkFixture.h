#pragma once
// A unit fixture with the game's unit classes, units of a given kind with perk values written in the
// test, a recording effect pool and a projectile pool of long-lived level arrows (so a shot's flight is
// easy to follow), plus counters of the perks used and the hits a unit took.

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "game/units/ProjectileTemplates.h"
#include "tests/game/units/UnitFixture.h"

namespace testing_support {

class ProjectilePerkFixture : public UnitFixture {
protected:
    std::shared_ptr<RecordingPooledEffects> effects = std::make_shared<RecordingPooledEffects>(world);

    void SetUp() override {
        UnitFixture::SetUp();
        factory->unitClasses = &UnitClassRegistry::Game();
        environment->effects = effects;
        ProjectilePoolData data;
        ProjectileTemplate arrow = ProjectileTemplate::Fallback(ProjectileType::Arrow);
        arrow.minLifeSpan = 0.1f;
        arrow.maxLifeSpan = 5.0f;
        data.templates[engine::ToUnderlying(ProjectileType::Arrow)] = arrow;
        projectiles->Configure(data);
        projectiles->Initialise();
    }

    // A unit of the kind (its class from the game's registry) with the perk values, standing still; a
    // shooter fires arrows. Its perk unlocks at perkRank for an enemy.
    Unit& SpawnKind(Animals kind, bool isPlayer, engine::Vector3 at, std::string_view perk = "{}", int rank = 1,
                    bool boss = false, UnitTypes type = UnitTypes::Ranged, int perkRank = 3, float health = 100.0f) {
        UnitRecipe recipe{.id = 200 + static_cast<int>(entries.size()), .type = type, .health = health,
                          .moveSpeed = 0.0f, .shoots = type != UnitTypes::Meelee, .kind = kind};
        entries.push_back(std::make_unique<UnitData>(MakeUnitData(recipe)));
        entries.back()->animal.unit.perk = engine::Json::parse(perk);
        entries.back()->rankPerkUnlockedAt = perkRank;
        UnitPrefabContainer& squad = factory->BuildSquad(world, *entries.back(), at, boss);
        UnitFactory::Deploy(squad, isPlayer, rank, *battle);
        Unit& unit = *squad.GetAnimalScript();
        // Hit by shots without joining, so it stays where it is put.
        unit.collisionCollider->SetEnabled(true);
        return unit;
    }
    // A plain unit (whatever class its kind has) standing still.
    Unit& Still(bool isPlayer, engine::Vector3 at, float health = 100.0f, UnitTypes type = UnitTypes::Meelee) {
        const UnitClassRegistry* classes = factory->unitClasses;
        factory->unitClasses = &noUnitClasses;
        Unit& unit = Spawn({.id = 100 + static_cast<int>(entries.size()), .type = type, .health = health,
                            .moveSpeed = 0.0f},
                           isPlayer, at);
        factory->unitClasses = classes;
        unit.collisionCollider->SetEnabled(true);
        return unit;
    }

    [[nodiscard]] int PerksUsed() const { return missions->CallCount("AddToMissionProgress TriggerPerks 1"); }
    // The hits the unit took, and how many of them named the aggressor.
    [[nodiscard]] int HitsOn(const Unit& unit, int aggressor = -2) const {
        int hits = 0;
        for (const BattleEvent& e : eventLog.Events()) {
            if (e.kind == BattleEventKind::Hit && e.unit == unit.battleId && (aggressor == -2 || e.other == aggressor)) {
                ++hits;
            }
        }
        return hits;
    }
};

}  // namespace testing_support
