/*
 * Runs a chain of decorators until one takes the operation over, then drops those whose lifetime
 * has ended. Decorators are told apart by address, and the ban on null and repeated ones lets the
 * walk and the removal go unchecked.
 */
#include "game/units/DecorationRoot.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

bool DecorationRoot::TryExecute() {
    // A decorator may add or remove decorators while it runs (a totem dropping itself): walk a copy and
    // apply this walk's removals to the live list.
    const std::vector<Entry> walk = _overriders;
    std::vector<const IConditionalDecorator*> removals;
    bool executed = false;
    for (const Entry& entry : walk) {
        if (!executed) {
            const bool result = entry.decorator->TryExecute();
            executed = result;
            if (entry.lifetime == DecorationLifetime::UntilExecutedOnce ||
                (entry.lifetime == DecorationLifetime::UntilSuccessFullyExecutedOnce && result)) {
                removals.push_back(entry.decorator.get());
            }
        }
        // Stands outside the check above, so it also drops decorators that were not reached. If A
        // (UntilExecutedOnce) fails and B (UntilSuccessFullyExecutedOnce) succeeds, a later C
        // (UntilExecutedOnce) stays, while a later D (UntilDecoratorFired) goes with A and B.
        if (entry.lifetime == DecorationLifetime::UntilDecoratorFired) removals.push_back(entry.decorator.get());
    }
    // The raw pointers are still valid because the copy shares ownership until the function
    // returns.
    for (const IConditionalDecorator* removed : removals) RemoveOverrider(*removed);
    return executed;
}

void DecorationRoot::AddOverrider(std::shared_ptr<IConditionalDecorator> decorator, DecorationLifetime lifetime) {
    if (!decorator) throw std::invalid_argument("Overrider is null");
    const bool present = std::any_of(_overriders.begin(), _overriders.end(),
                                     [&](const Entry& e) { return e.decorator == decorator; });
    if (present) throw std::invalid_argument("Overrider is already added");
    _overriders.push_back({std::move(decorator), lifetime});
}

void DecorationRoot::RemoveOverrider(const IConditionalDecorator& decorator) {
    auto it = std::find_if(_overriders.begin(), _overriders.end(),
                           [&](const Entry& e) { return e.decorator.get() == &decorator; });
    if (it != _overriders.end()) _overriders.erase(it);
}
