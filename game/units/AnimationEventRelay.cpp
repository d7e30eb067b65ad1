/*
 * Passes numbered animation events on to subscribed actions. Subscriptions grow a list of action
 * lists by index, and RelayEvent runs the list at the event's index.
 */
#include "game/units/AnimationEventRelay.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/core/MasterManager.h"
#include "game/screens/UI_YearCounter.h"
#include "game/ui/UIManager.h"

void AnimationEventRelay::RelayEvent(int index) {
    // Comes before the range check, so the listener also hears indexes that nobody subscribed to.
    if (onTriggered) onTriggered(index);
    if (index < 0 || index >= static_cast<int>(_eventRelays.size())) {
        engine::EngineLog::Warning("Event Relay index [" + std::to_string(index) + "] out of range!");
        return;
    }
    // An action may subscribe more while it runs; run the ones there were.
    const std::vector<Action> actions = _eventRelays[static_cast<std::size_t>(index)];
    for (const Action& action : actions) {
        // Calling an empty std::function would throw.
        if (action) action();
    }
}

void AnimationEventRelay::SubcribeToEvent(int index, Action action) {
    if (index < 0) return;
    // Subscribing index 2 first makes three lists, so events 0 and 1 are then in range and pass
    // without a warning.
    if (index >= static_cast<int>(_eventRelays.size())) _eventRelays.resize(static_cast<std::size_t>(index) + 1);
    _eventRelays[static_cast<std::size_t>(index)].push_back(std::move(action));
}

void AnimationEventRelay::ChangeYear(int year, float seconds) {
    const UIManager* ui = MasterManager::UIManager();
    UI_YearCounter* counter = ui != nullptr ? ui->yearCounter.Get() : nullptr;
    if (counter != nullptr) counter->ChangeYear(year, seconds);
}
