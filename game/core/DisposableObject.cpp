/*
 * Releases an object's subscriptions together, whether Dispose or the destructor comes first.
 */
#include "game/core/DisposableObject.h"

#include <utility>

DisposableObject::~DisposableObject() { DisposableObject::Dispose(); }

void DisposableObject::Dispose() {
    if (_isDisposed) return;
    // Set before the release, so a Dispose called again from within it returns at once.
    _isDisposed = true;
    _disposables.Dispose();
}

void DisposableObject::Add(engine::rx::Disposable disposable) { _disposables.Add(std::move(disposable)); }
