#include "game/battle/BattleLifetimeObject.h"

void BattleLifetimeObject::OnJoinedBattle() {
    _disposables->Dispose();
    _disposables = std::make_shared<engine::rx::CompositeDisposable>();
    Add(_disposables);
    OnJoined(*_disposables);
}

void BattleLifetimeObject::OnLeftBattle() { _disposables->Dispose(); }
