/*
 * Ties each totem's effect to the units in its zone. OnJoined gives SubscribeToItems a function
 * that runs for a unit in the zone and returns the step that undoes it on leaving. The buff totem
 * applies and removes a buff; the resurrection totem adds an overrider to the unit's death root
 * and takes it off again. The subscription goes into the CompositeDisposable passed to OnJoined,
 * and the lambdas capture copies of what they use, not the totem itself.
 */
#include "game/units/totems/TotemEffects.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/di/Container.h"
#include "engine/core/reactive/Disposable.h"
#include "game/core/Logger.h"
#include "game/core/RxCollectionItemEffectsExtensions.h"
#include "game/units/AnonymousConditionalDecorator.h"
#include "game/units/Unit.h"
#include "game/units/UnitDeathDecorationRootOverrider.h"
#include "game/units/UnitFacade.h"
#include "game/units/buffs/IBuffsDispatcher.h"
#include "game/battle/BattleDelayedDeathDispatcher.h"

namespace {

// The unit's death decoration root; null, after an error line, for a unit without a live container.
std::shared_ptr<IUnitDeathDecorationRoot> DeathRootOf(const Unit& unit) {
    const UnitFacade* facade = unit.GetGameObject().GetComponent<UnitFacade>();
    const std::shared_ptr<engine::di::Container>* container = facade != nullptr ? &facade->Container() : nullptr;
    std::shared_ptr<IUnitDeathDecorationRoot> root;
    // A missing facade, an empty container pointer and a disposed container all leave root null
    // and end in the same error line.
    if (container != nullptr && *container && !(*container)->IsDisposed()) {
        root = (*container)->TryResolve<IUnitDeathDecorationRoot>();
    }
    if (!root) {
        Logger::DebugLogError("ResurrectionTotem",
                              fmt::format("Unit {} has no death decoration root", unit.GetGameObject().Name()));
    }
    return root;
}

}  // namespace

// ---------------------------------------------------------------- buff totem

BuffTotem::BuffTotem(std::shared_ptr<const ITotemData> data, std::shared_ptr<IBuffsDispatcher> buffsDispatcher,
                     std::shared_ptr<IProximityZone<Unit>> proximityZone)
    : _data(std::move(data)), _buffsDispatcher(std::move(buffsDispatcher)), _proximityZone(std::move(proximityZone)) {
    if (!_buffsDispatcher) Logger::DebugLogError(*this, fmt::format("Totem {} has no buffs dispatcher", _data->Id()));
}

// Disposes while this class's members still exist; by the time the base destructor runs they are
// already destroyed.
BuffTotem::~BuffTotem() { BattleLifetimeObject::Dispose(); }

void BuffTotem::OnJoined(engine::rx::CompositeDisposable& disposables) {
    if (!_buffsDispatcher) return;
    // Local copies for the lambdas to capture, so the leave step does not need the totem to be
    // alive.
    std::shared_ptr<IBuffsDispatcher> dispatcher = _buffsDispatcher;
    const std::string buffId = _data->BuffId();
    const Duration linger = _data->BuffDuration();
    disposables.Add(RxCollectionItemEffectsExtensions::SubscribeToItems(
        _proximityZone->InZone(),
        [dispatcher, buffId, linger](int, const engine::Handle<Unit>& entered) -> engine::rx::Disposable {
            Unit* unit = entered.Get();
            if (unit == nullptr) return engine::rx::Disposable::Empty();
            // Back in the zone while the buff kept on leaving still runs: held without a limit again, as for
            // every unit standing in the zone (a timed entry would otherwise run out in the zone).
            if (dispatcher->HasBuff(*unit, buffId)) (void)dispatcher->RemoveBuff(*unit, buffId);
            dispatcher->ApplyBuff(*unit, buffId);
            return engine::rx::Disposable::Create([dispatcher, buffId, linger, entered] {
                Unit* left = entered.Get();
                // The unit may be gone by the time it leaves the zone, which is why a handle is
                // kept and asked again here.
                if (left == nullptr) return;
                (void)dispatcher->RemoveBuff(*left, buffId);
                // The unlimited entry has just been removed, and a timed one takes its place: with
                // a duration of 3 the unit keeps the buff for 3 more seconds, with an infinite one
                // it loses it at once.
                if (!linger.IsInfinite) dispatcher->ApplyBuff(*left, buffId, linger.Seconds);
            });
        }));
}

// ---------------------------------------------------------------- resurrection totem

ResurrectionTotem::ResurrectionTotem(std::shared_ptr<const ITotemData> data,
                                     std::shared_ptr<IProximityZone<Unit>> proximityZone,
                                     std::shared_ptr<IBuffsDispatcher> buffsDispatcher,
                                     std::shared_ptr<IDelayedDeathDispatcher> deathDispatcher)
    : _data(std::move(data)),
      _proximityZone(std::move(proximityZone)),
      _buffsDispatcher(std::move(buffsDispatcher)),
      _deathDispatcher(std::move(deathDispatcher)) {
    if (!_buffsDispatcher || !_deathDispatcher) {
        // Names one dispatcher only: when both are absent, the line mentions the buffs dispatcher.
        Logger::DebugLogError(*this, fmt::format("Totem {} has no {}", _data->Id(),
                                                 !_buffsDispatcher ? "buffs dispatcher" : "delayed-death dispatcher"));
    }
}

ResurrectionTotem::~ResurrectionTotem() { BattleLifetimeObject::Dispose(); }

void ResurrectionTotem::OnJoined(engine::rx::CompositeDisposable& disposables) {
    // The revive lambda uses both dispatchers without a check, so nothing is subscribed unless
    // both exist.
    if (!_buffsDispatcher || !_deathDispatcher) return;
    std::shared_ptr<IBuffsDispatcher> buffs = _buffsDispatcher;
    std::shared_ptr<IDelayedDeathDispatcher> deaths = _deathDispatcher;
    const std::string buffId = _data->BuffId();
    const Duration secondLife = _data->BuffDuration();
    // Run when the unit is about to die; true cancels this death.
    auto revive = [buffs, deaths, buffId, secondLife](engine::Handle<Unit>& handle) {
        Unit* unit = handle.Get();
        if (unit == nullptr) return false;
        // Still marked, or its second life is running out right now: this death goes ahead.
        if (buffs->HasBuff(*unit, buffId) || deaths->HasPendingDeath(*unit)) return false;
        unit->HealBackToFull();
        // The mark and the delayed death get the same duration: with 5, the unit carries the buff
        // and has its death queued for 5 seconds. Either one makes the check above refuse another
        // rescue in the meantime.
        buffs->ApplyBuff(*unit, buffId, secondLife.ToOptional());
        (void)deaths->Add(*unit, secondLife);
        return true;
    };
    disposables.Add(RxCollectionItemEffectsExtensions::SubscribeToItems(
        _proximityZone->InZone(), [revive](int, const engine::Handle<Unit>& entered) -> engine::rx::Disposable {
            Unit* unit = entered.Get();
            if (unit == nullptr) return engine::rx::Disposable::Empty();
            // Looked up for each entering unit, because the root comes from that unit's own
            // container.
            std::shared_ptr<IUnitDeathDecorationRoot> root = DeathRootOf(*unit);
            if (!root) return engine::rx::Disposable::Empty();
            std::shared_ptr<IConditionalDecorator> overrider =
                AnonymousConditionalDecorator::Create<engine::Handle<Unit>>(entered, revive);
            // Dropped the first time the root fires, whether or not this one ran or prevailed.
            root->AddOverrider(overrider, DecorationLifetime::UntilDecoratorFired);
            // Held weakly so that this subscription does not keep the unit's death root alive; if
            // the root is gone, there is nothing to take off.
            std::weak_ptr<IUnitDeathDecorationRoot> weakRoot = root;
            // Captures the overrider itself so that this one is removed, not one added by another
            // totem. It can run after the root has fired and dropped it, so RemoveOverrider has to
            // accept an overrider that is no longer there.
            return engine::rx::Disposable::Create([weakRoot, overrider] {
                if (std::shared_ptr<IUnitDeathDecorationRoot> live = weakRoot.lock()) live->RemoveOverrider(*overrider);
            });
        }));
}
