#pragma once
// The unit fixture with the game's unit classes: units of a kind get their type's class, the kind's own
// body (so their clips carry the kind's timings and events) and perk values given as JSON text. The next
// chance draw can be set exactly, and the battle's events read back as short lines by unit name.

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Random.h"
#include "game/units/PooledEffects.h"
#include "tests/game/units/UnitFixture.h"

namespace testing_support {

// The engine stream's next uniform draw comes out as `value`, to the stream's resolution (1 / (2^23 - 1)),
// and the value that will come out is returned. A state whose first word is 0 makes the next output its
// last word mixed with itself, which the first line undoes.
inline float SetNextDraw(float value) {
    constexpr std::uint32_t mask = 0x7FFFFFu;
    const auto m = static_cast<std::uint32_t>(std::lround(static_cast<double>(value) * mask));
    engine::Random::Global().SetState({0u, 1u, 1u, m ^ (m >> 19)});
    return static_cast<float>(m) / static_cast<float>(mask);
}

struct PerkUnitSetup {
    std::string name;         // how the unit reads in event lines
    std::string perk = "{}";  // its perk values
    bool isPlayer = true;
    engine::Vector3 at{};
    float yawDegrees = 0.0f;  // 0 faces +z
    int rank = 1;
    bool boss = false;
};

class PerkUnitFixture : public UnitFixture {
protected:
    std::shared_ptr<RecordingPooledEffects> effects = std::make_shared<RecordingPooledEffects>(world);

    void SetUp() override {
        UnitFixture::SetUp();
        factory->unitClasses = &UnitClassRegistry::Game();
        environment->effects = effects;
    }

    // A unit of the kind (or a plain unit for no kind) as the setup says, its recipe's other stats kept.
    Unit& SpawnUnit(std::optional<Animals> kind, const PerkUnitSetup& setup, UnitRecipe recipe = {}) {
        recipe.kind = kind;
        recipe.id = 100 + static_cast<int>(entries.size());
        UnitData data = MakeUnitData(recipe);
        data.animal.unit.attackAngle = 30.0f;
        if (kind) data.animal.unit.meshContainerNameBase = std::string(engine::EnumName(*kind));
        std::optional<engine::Json> perk = engine::TryParseJson(setup.perk, setup.name);
        EXPECT_TRUE(perk.has_value()) << setup.perk;
        if (perk) data.animal.unit.perk = *perk;
        entries.push_back(std::make_unique<UnitData>(std::move(data)));
        UnitPrefabContainer& squad = factory->BuildSquad(world, *entries.back(), setup.at, setup.boss);
        UnitFactory::Deploy(squad, setup.isPlayer, setup.rank, *battle);
        Unit& unit = *squad.GetAnimalScript();
        unit.GetTransform().SetRotation(engine::Quaternion::AngleAxis(setup.yawDegrees, engine::Vector3::Up()));
        _names[unit.battleId] = setup.name;
        return unit;
    }
    template <typename T>
    T& Spawn(Animals kind, const PerkUnitSetup& setup, UnitRecipe recipe = {}) {
        auto* unit = dynamic_cast<T*>(&SpawnUnit(kind, setup, recipe));
        if (unit == nullptr) throw std::logic_error(fmt::format("{} did not get its class", setup.name));
        return *unit;
    }

    // The battle's events from the index on: "Hit <unit> by <aggressor> <damage>", "<unit> <new state>",
    // "Death <unit>".
    [[nodiscard]] std::vector<std::string> EventsFrom(std::size_t from) const {
        std::vector<std::string> lines;
        const std::vector<BattleEvent>& all = eventLog.Events();
        for (std::size_t i = from; i < all.size(); ++i) {
            const BattleEvent& e = all[i];
            switch (e.kind) {
                case BattleEventKind::Hit:
                    lines.push_back(fmt::format("Hit {} by {} {:g}", Name(e.unit), Name(e.other),
                                                static_cast<double>(e.value) / 1000.0));
                    break;
                case BattleEventKind::StateChange:
                    lines.push_back(
                        fmt::format("{} {}", Name(e.unit), engine::EnumName(static_cast<AnimalStates>(e.other))));
                    break;
                case BattleEventKind::Death: lines.push_back("Death " + Name(e.unit)); break;
                case BattleEventKind::BattleEnd: lines.emplace_back("BattleEnd"); break;
            }
        }
        return lines;
    }
    [[nodiscard]] std::size_t EventCount() const { return eventLog.Events().size(); }
    [[nodiscard]] int TriggeredPerks() const { return missions->CallCount("AddToMissionProgress TriggerPerks 1"); }

private:
    [[nodiscard]] std::string Name(int battleId) const {
        if (battleId < 0) return "none";
        const auto found = _names.find(battleId);
        return found != _names.end() ? found->second : std::to_string(battleId);
    }

    std::map<int, std::string> _names;
};

}  // namespace testing_support
