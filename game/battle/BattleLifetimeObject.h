#pragma once
// Base of unit-side objects whose subscriptions last exactly from their unit joining a battle to its
// leaving it (totem zones and effects). The unit's battle kernel tells the object; each battle gets a
// fresh set of subscriptions, so the object is ready for the next battle of its pooled unit.

#include <memory>
#include <tuple>

#include "engine/core/di/Lifecycle.h"
#include "engine/core/reactive/CompositeDisposable.h"
#include "game/core/DisposableObject.h"
#include "game/units/UnitBattleKernel.h"

class BattleLifetimeObject : public DisposableObject,
                             public IHandleUnitJoinedBattle,
                             public IHandleUnitLeftBattle,
                             public engine::di::IDisposableService {
public:
    BattleLifetimeObject() = default;
    ~BattleLifetimeObject() override;

    // Ends the current battle's subscriptions too.
    void Dispose() override;
    // Ends a previous battle's subscriptions (a second join without a leave), then subscribes afresh.
    void OnJoinedBattle() override;
    void OnLeftBattle() override;

    [[nodiscard]] bool InBattle() const { return _inBattle; }

protected:
    // Subscribes to what the object needs for this battle, adding each subscription to `disposables`.
    virtual void OnJoined(engine::rx::CompositeDisposable& disposables) = 0;

private:
    std::shared_ptr<engine::rx::CompositeDisposable> _disposables = std::make_shared<engine::rx::CompositeDisposable>();
    bool _inBattle = false;
};
