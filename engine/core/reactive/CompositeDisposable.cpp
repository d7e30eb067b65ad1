#include "engine/core/reactive/CompositeDisposable.h"

#include <algorithm>
#include <utility>

namespace engine::rx {

namespace {

// The items are moved out before any is released: a release may add to, remove from or even destroy the set.
void ReleaseAll(std::vector<Disposable> items) {
    for (const Disposable& item : items) item.Dispose();
}

}  // namespace

CompositeDisposable::CompositeDisposable(std::initializer_list<Disposable> items) : _items(items) {}

void CompositeDisposable::Add(Disposable item) {
    if (_isDisposed) {
        item.Dispose();
        return;
    }
    _items.push_back(std::move(item));
}

bool CompositeDisposable::Remove(const Disposable& item) {
    const auto found = std::find(_items.begin(), _items.end(), item);
    if (found == _items.end()) return false;
    const Disposable removed = *found;
    _items.erase(found);
    removed.Dispose();
    return true;
}

void CompositeDisposable::Clear() { ReleaseAll(std::exchange(_items, {})); }

void CompositeDisposable::Dispose() {
    if (_isDisposed) return;
    _isDisposed = true;
    ReleaseAll(std::exchange(_items, {}));
}

}  // namespace engine::rx
