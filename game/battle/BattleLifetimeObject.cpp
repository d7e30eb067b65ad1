#include "game/battle/BattleLifetimeObject.h"

// A derived object whose releases use its own members disposes in its own destructor as well.
BattleLifetimeObject::~BattleLifetimeObject() { _disposables->Dispose(); }

void BattleLifetimeObject::Dispose() {
    _inBattle = false;
    _disposables->Dispose();
    DisposableObject::Dispose();
}

void BattleLifetimeObject::OnJoinedBattle() {
    _disposables->Dispose();
    if (IsDisposed()) return;
    // A new set rather than a cleared one: a release that is still running keeps its own set.
    _disposables = std::make_shared<engine::rx::CompositeDisposable>();
    _inBattle = true;
    OnJoined(*_disposables);
}

void BattleLifetimeObject::OnLeftBattle() {
    _inBattle = false;
    _disposables->Dispose();
}
