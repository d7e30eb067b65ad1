#include "game/units/buffs/UnitBuffs.h"

#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "game/core/CollectionsExtensions_Remove.h"
#include "game/core/Logger.h"
#include "game/core/RxCollectionsOneWayBindingExtensions.h"
#include "game/units/buffs/IBuffData.h"

namespace {

bool SameId(const IBuffData& buff, const std::shared_ptr<UnitBuffs::ActiveBuff>& entry) {
    return entry->Data()->Id() == buff.Id();
}

}  // namespace

UnitBuffs::UnitBuffs(std::vector<std::shared_ptr<IBuffEffectsHandler>> effectsHandlers)
    : _effectsHandlers(std::move(effectsHandlers)) {
    Add(RxCollectionsOneWayBindingExtensions::BindAddAndRemoveToRxCollectionWithCast(_activeBuffsView, _activeBuffs));
    RefreshTickIdle();
}

// With no timed entry nothing can expire: the container need not tick the list until one is added.
// Otherwise no entry can expire before the earliest end time of the timed ones.
void UnitBuffs::RefreshTickIdle() {
    bool timed = false;
    float earliestEnd = std::numeric_limits<float>::infinity();
    for (const auto& entry : _activeBuffs) {
        const TimerInfo& timer = entry->DurationTimer().Value();
        if (timer.IsInfinite()) continue;
        timed = true;
        if (timer.EndTime < earliestEnd) earliestEnd = timer.EndTime;
    }
    _earliestEnd = earliestEnd;
    if (timed) {
        SetTickIdleUntil(earliestEnd);  // Tick returns at once before then
    } else {
        SetTickIdle(true);
    }
}

// The subscriptions reach the collections by address: release them before the members go.
UnitBuffs::~UnitBuffs() { DisposableObject::Dispose(); }

void UnitBuffs::Dispose() { DisposableObject::Dispose(); }

void UnitBuffs::Initialize() {
    if (_isInitialized) return;
    _isInitialized = true;
    Add(_activeBuffs.ObserveAdd().Subscribe(
        [this](const engine::rx::CollectionAddEvent<std::shared_ptr<ActiveBuff>>& e) {
            // A copy: a handler may end this entry (a settlement that kills the unit clears its buffs).
            const std::shared_ptr<const IBuffData> data = e.Value->Data();
            for (const auto& handler : _effectsHandlers) handler->ApplyEffects(*data);
        }));
    Add(_activeBuffs.ObserveRemove().Subscribe(
        [this](const engine::rx::CollectionRemoveEvent<std::shared_ptr<ActiveBuff>>& e) {
            const std::shared_ptr<const IBuffData> data = e.Value->Data();
            for (const auto& handler : _effectsHandlers) handler->RemoveEffects(*data);
        }));
}

std::shared_ptr<UnitBuffs::ActiveBuff> UnitBuffs::Find(const IBuffData& buff) const {
    for (const auto& entry : _activeBuffs) {
        if (SameId(buff, entry)) return entry;
    }
    return nullptr;
}

std::shared_ptr<IActiveBuffInfo> UnitBuffs::AddBuff(std::shared_ptr<const IBuffData> buff) {
    if (buff == nullptr) {
        Logger::DebugLogError(*this, "A null buff cannot be added");
        return nullptr;
    }
    if (std::shared_ptr<ActiveBuff> existing = Find(*buff)) return existing;
    auto entry = std::make_shared<ActiveBuff>(std::move(buff), TimerInfo::Infinite());
    _activeBuffs.Add(entry);
    RefreshTickIdle();
    return entry;
}

std::shared_ptr<IActiveBuffInfo> UnitBuffs::AddBuff(std::shared_ptr<const IBuffData> buff, float duration) {
    if (buff == nullptr) {
        Logger::DebugLogError(*this, "A null buff cannot be added");
        return nullptr;
    }
    if (std::isnan(duration)) {
        // A NaN end time never compares as reached: the buff would never run out.
        Logger::DebugLogError(*this,
                              fmt::format("Buff {} was given no valid duration; it runs out at once", buff->Id()));
        duration = 0.0f;
    }
    const TimerInfo timer = Duration(duration).ToTimerInfo(engine::Time::TimeSinceStart());
    if (std::shared_ptr<ActiveBuff> existing = Find(*buff)) {
        existing->SetTimer(timer);
        RefreshTickIdle();
        return existing;
    }
    auto entry = std::make_shared<ActiveBuff>(std::move(buff), timer);
    _activeBuffs.Add(entry);
    RefreshTickIdle();
    return entry;
}

bool UnitBuffs::RemoveBuff(const IBuffData& buff) {
    const bool removed = CollectionsExtensions_Remove::RemoveAllBy(_activeBuffs, buff, SameId) > 0;
    RefreshTickIdle();
    return removed;
}

void UnitBuffs::RemoveAllBuffs() {
    CollectionsExtensions_Remove::ClearIterative(_activeBuffs);
    RefreshTickIdle();
}

void UnitBuffs::Tick() {
    const float now = engine::Time::TimeSinceStart();
    // Every timed entry ends after now (an entry whose end time is NaN never ends).
    if (now < _earliestEnd) return;
    for (int i = 0; i < _activeBuffs.Count(); ++i) {
        const std::shared_ptr<ActiveBuff>& entry = _activeBuffs[i];
        if (!entry->DurationTimer().Value().HasEndedAt(now)) continue;
        // Held here: the removal drops the list's reference before the handlers run.
        const std::shared_ptr<const IBuffData> data = entry->Data();
        RemoveBuff(*data);
        --i;
    }
}
