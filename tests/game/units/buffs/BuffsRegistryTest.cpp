/*
 * Checks the data side of buffs: durations and timers, the registry that ships with the game, and
 * registries parsed from JSON text. Parsing is forgiving: a bad entry or effect is skipped with a
 * logged line and the rest is kept, while text that cannot be used as a whole gives an empty
 * registry. Tests that look at these lines open a log capture before they load anything.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/units/buffs/BuffsRegistryScriptableObject.h"
#include "game/units/buffs/Duration.h"
#include "game/units/buffs/IBuffData.h"
#include "game/units/buffs/TimerInfo.h"

namespace {

using Lines = std::vector<std::string>;

TEST(Duration, InfiniteSpansNeverEndAndFiniteOnesEndTheirSecondsAfterTheStart) {
    EXPECT_FALSE(Duration::Infinite().ToOptional().has_value());
    EXPECT_EQ(Duration(2.5f).ToOptional(), 2.5f);
    EXPECT_EQ(Duration::Infinite().ToTimerInfo(5.0f), TimerInfo::Infinite());
    // A timer stores the absolute end, start plus length: 3 + 2 = 5. The end itself already counts
    // as ended, so 4.9 is still running and 5.0 is not.
    const TimerInfo timer = Duration(2.0f).ToTimerInfo(3.0f);
    EXPECT_EQ(timer.EndTime, 5.0f);
    EXPECT_FALSE(timer.HasEndedAt(4.9f));
    EXPECT_TRUE(timer.HasEndedAt(5.0f));
    EXPECT_FALSE(TimerInfo::Infinite().HasEndedAt(std::numeric_limits<float>::max()));
    // The three-part form takes the infinite duration but keeps the end time it was given.
    const TimerInfo kept(true, Duration(1.0f), 7.0f);
    EXPECT_TRUE(kept.IsInfinite());
    EXPECT_EQ(kept.EndTime, 7.0f);
}

TEST(BuffsRegistry, TheShippedRegistryHoldsTheBuffsTotemsAndPerksUse) {
    // Has to exist before Load runs, so that a complaint about the shipped data is caught and
    // fails the test.
    engine::ScopedLogCapture logs;
    const auto registry = BuffsRegistryScriptableObject::Load();
    EXPECT_TRUE(logs.Sink().Lines().empty());
    for (const char* id : {"attack_up", "speed_up", "slow", "poison_over_time", "heal_over_time", "stun", "ghost",
                           "resurrected", "immortal"}) {
        SCOPED_TRACE(id);
        ASSERT_NE(registry->GetById(id), nullptr);
    }
    EXPECT_EQ(registry->GetById("poison_over_time")->DamagingEffects().size(), 1u);
    EXPECT_EQ(registry->GetById("ghost")->StatusEffects()[0], StatusEffect::Ghost);
}

TEST(BuffsRegistry, LookupsAreExactAndUnknownIdsGiveNothingAndWhite) {
    // The id differs from the looked-up "A" in case only, which is enough for a miss.
    const auto registry = BuffsRegistryScriptableObject::FromText(
        R"({"buffs": [{"id": "a", "icon": "Icons/a", "color": [0.5, 0.5, 0.5, 1], "vfxPrefab": "Fx/a"}]})", "test");
    EXPECT_NE(registry->GetById("a"), nullptr);
    EXPECT_EQ(registry->GetById("A"), nullptr);
    EXPECT_EQ(registry->GetIcon("a"), "Icons/a");
    EXPECT_EQ(registry->GetVfxPrefab("a"), "Fx/a");
    EXPECT_EQ(registry->GetIconColor("a"), (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(registry->GetIcon("b"), "");
    EXPECT_EQ(registry->GetVfxPrefab("b"), "");
    // White is the fallback color, so a caller gets a usable value and needs no null check as it
    // does after GetById.
    EXPECT_EQ(registry->GetIconColor("b"), engine::Color::White());
}

TEST(BuffsRegistry, AnEmptyIdTakesTheNameInSnakeNotationAndBadEntriesAreSkippedWithALine) {
    engine::ScopedLogCapture logs;
    const auto registry = BuffsRegistryScriptableObject::FromText(R"({"buffs": [
        {"name": "HealOverTime", "healingEffects": [{"type": "Additive", "value": 5}, {"type": "Both", "value": 1}]},
        {"name": "", "id": ""},
        {"id": "heal_over_time"},
        {"id": "statuses", "statusEffects": ["Ghost", "Flying"], "statEffects": {"stat": "Attack"}},
        7
    ]})",
                                                                  "test");
    // Two of the five entries survive. HealOverTime becomes heal_over_time, which makes the third
    // entry a duplicate; the second has nothing to build an id from, and 7 is not an object.
    ASSERT_EQ(registry->Buffs().size(), 2u);
    const auto heal = registry->GetById("heal_over_time");
    ASSERT_NE(heal, nullptr);
    // The list with one effect shows two things: the first definition wins over the later one with
    // the same id, which has no effects, and an unknown type such as "Both" costs only its own
    // effect, not the buff.
    ASSERT_EQ(heal->HealingEffects().size(), 1u);
    EXPECT_EQ(heal->HealingEffects()[0].Value, 5.0f);
    ASSERT_EQ(registry->GetById("statuses")->StatusEffects().size(), 1u);
    // Lines come in the order of the entries, but within one buff in the order the parser reads
    // the fields: statEffects is reported before statusEffects although the text has them the
    // other way round. Entry numbers count from zero, so entry 1 is the second one.
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error),
              (Lines{"[BuffInfoScriptableObject] test (buff heal_over_time): skipped healingEffects entry 1, which is "
                     "malformed",
                     "[BuffInfoScriptableObject] test: a buff definition has neither name nor id; skipped",
                     "[BuffsRegistryScriptableObject] test: a second buff with id heal_over_time; skipped",
                     "[BuffInfoScriptableObject] test (buff statuses): statEffects must be an array; ignored",
                     "[BuffInfoScriptableObject] test (buff statuses): skipped statusEffects entry 1, which is "
                     "malformed",
                     "[BuffInfoScriptableObject] test: a buff definition must be an object; skipped"}));
}

TEST(BuffsRegistry, AnUnreadableRegistryIsEmptyAfterOneLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    // The first text is valid JSON whose buffs value has the wrong type, the second does not
    // parse. Each has its own message.
    for (const Case& c : {Case{R"({"buffs": 3})", "[BuffsRegistryScriptableObject] The buffs registry \"test\" has no "
                                                   "buffs array; no buffs exist"},
                          Case{"[", "[BuffsRegistryScriptableObject] The buffs registry \"test\" is not JSON; no buffs "
                                    "exist"}}) {
        SCOPED_TRACE(c.text);
        engine::ScopedLogCapture logs;
        // The result is dereferenced without a check: even unusable text must give a registry
        // object, just one without buffs.
        EXPECT_TRUE(BuffsRegistryScriptableObject::FromText(c.text, "test")->Buffs().empty());
        EXPECT_TRUE(logs.Sink().Contains(c.line));
    }
}

}  // namespace
