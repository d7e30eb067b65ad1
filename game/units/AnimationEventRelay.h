#pragma once
// Turns a unit mesh's animation events into actions: the unit subscribes index 0 (the attack's hit) and
// index 1 (the perk's event) when it takes the mesh; a unit type may add index 2.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/animation/AnimationEventListener.h"

class AnimationEventRelay final : public engine::Component, public engine::IAnimationEventListener {
public:
    using Action = std::function<void()>;

    AnimationEventRelay() { SkipFrameCallbacks(); }

    // Told every index first, when set.
    std::function<void(int)> onTriggered;

    // Runs the actions of the index in subscription order; an index past the list logs
    // "Event Relay index [i] out of range!" as a warning.
    void RelayEvent(int index);
    void SubcribeToEvent(int index, Action action);
    [[nodiscard]] int EventCount() const { return static_cast<int>(_eventRelays.size()); }

    void OnAnimationEvent(int index) override { RelayEvent(index); }

    // An animation event of the warp: the screens' year counter, when there is one, counts to the
    // event's integer parameter over its float parameter in seconds.
    static void ChangeYear(int year, float seconds);

    // The perk event's index as the bodies' clips mark it; no operation reads it.
    static constexpr int attackEventIndex = 1;

private:
    std::vector<std::vector<Action>> _eventRelays;
};
