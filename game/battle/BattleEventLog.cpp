/*
 * Records battle events as plain integers and folds each one into a running hash, so that two runs
 * can be compared without storing them. The Add functions fill one common event form, stamped with
 * the step set last, and pass it to the private Add. Since the hash depends on order, events must
 * be logged in the order they happen.
 */
#include "game/battle/BattleEventLog.h"

#include <cmath>

#include <fmt/format.h>

void BattleEventLog::AddStateChange(int unit, int newState) {
    Add({BattleEventKind::StateChange, _step, unit, newState, 0});
}

void BattleEventLog::AddHit(int unit, int aggressor, float damage) {
    // Rounded to whole thousandths, so 12.5 damage is stored and hashed as 12500.
    Add({BattleEventKind::Hit, _step, unit, aggressor, std::llround(static_cast<double>(damage) * 1000.0)});
}

void BattleEventLog::AddDeath(int unit) { Add({BattleEventKind::Death, _step, unit, -1, 0}); }

void BattleEventLog::AddBattleEnd(bool playerWon) { Add({BattleEventKind::BattleEnd, _step, -1, -1, playerWon ? 1 : 0}); }

std::string BattleEventLog::Describe(const BattleEvent& event) {
    return fmt::format("{} {} {} {} {}", engine::EnumName(event.kind), event.step, event.unit, event.other, event.value);
}

void BattleEventLog::Add(const BattleEvent& event) {
    Mix(static_cast<std::uint64_t>(engine::ToUnderlying(event.kind)));
    Mix(static_cast<std::uint64_t>(event.step));
    Mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(event.unit)));
    Mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(event.other)));
    Mix(static_cast<std::uint64_t>(event.value));
    ++_count;
    ++_kindCounts[static_cast<std::size_t>(event.kind)];
    // The hash and the counts above cover events that are not kept, too.
    if (_keep) _events.push_back(event);
}

// FNV-1a over the eight bytes, lowest first, so the hash is the same on every machine.
void BattleEventLog::Mix(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        _hash ^= (value >> (8 * i)) & 0xFFu;
        _hash *= 1099511628211ull;
    }
}
