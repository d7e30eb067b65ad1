#pragma once
// Base of unit-side objects whose subscriptions last exactly from their unit joining a battle to its leaving
// it (totem effects and their zones). Each battle gets a fresh set of subscriptions, which the object's own
// disposal also ends; the object stays usable for the next battle.

#include <memory>

#include "engine/core/reactive/CompositeDisposable.h"
#include "game/core/DisposableObject.h"
#include "game/units/UnitBattleKernel.h"

class BattleLifetimeObject : public DisposableObject, public IHandleUnitJoinedBattle, public IHandleUnitLeftBattle {
public:
    // Ends the previous battle's subscriptions (when the unit joins again without leaving), then makes the
    // new set and hands it to OnJoined.
    void OnJoinedBattle() override;
    void OnLeftBattle() override;

protected:
    // The derived object subscribes to what it needs and adds every subscription to `disposables`.
    virtual void OnJoined(engine::rx::CompositeDisposable& disposables) = 0;

private:
    std::shared_ptr<engine::rx::CompositeDisposable> _disposables = std::make_shared<engine::rx::CompositeDisposable>();
};
