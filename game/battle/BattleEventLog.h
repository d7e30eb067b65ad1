#pragma once
// The events of one battle in the order they happened (hits, deaths, state changes), with a hash over
// all of them: two runs of the same battle give the same hash exactly when they give the same events.
// Units write to it when their environment has one; nothing is kept otherwise.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"

#define THORNVALE_BATTLE_EVENT_KINDS(X) X(StateChange, 0) X(Hit, 1) X(Death, 2) X(BattleEnd, 3)
THORNVALE_ENUM(BattleEventKind, int, THORNVALE_BATTLE_EVENT_KINDS)

struct BattleEvent {
    BattleEventKind kind = BattleEventKind::StateChange;
    std::int64_t step = 0;  // physics steps since the log began
    int unit = -1;          // the unit's battle id
    int other = -1;         // the aggressor of a hit, -1 for none; the new state of a state change
    std::int64_t value = 0;  // a hit's damage in thousandths
};

class BattleEventLog final {
public:
    // The physics step the following events belong to.
    void SetStep(std::int64_t step) { _step = step; }
    void AddStateChange(int unit, int newState);
    void AddHit(int unit, int aggressor, float damage);
    void AddDeath(int unit);
    void AddBattleEnd(bool playerWon);

    [[nodiscard]] std::uint64_t Hash() const { return _hash; }
    [[nodiscard]] std::int64_t Count() const { return _count; }
    [[nodiscard]] int Count(BattleEventKind kind) const { return _kindCounts[static_cast<std::size_t>(kind)]; }
    // The events themselves are kept only when asked for (tests), so long runs stay small.
    void KeepEvents(bool keep) { _keep = keep; }
    [[nodiscard]] const std::vector<BattleEvent>& Events() const { return _events; }
    // "<kind> step unit other value", one event per line.
    [[nodiscard]] static std::string Describe(const BattleEvent& event);

private:
    void Add(const BattleEvent& event);
    void Mix(std::uint64_t value);

    std::int64_t _step = 0;
    std::uint64_t _hash = 14695981039346656037ull;  // FNV-1a offset basis
    std::int64_t _count = 0;
    int _kindCounts[engine::EnumCount<BattleEventKind>()] = {};
    bool _keep = false;
    std::vector<BattleEvent> _events;
};
