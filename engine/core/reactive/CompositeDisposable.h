#pragma once
// A set of disposables released together. One added after the set was released is released at once.

#include <initializer_list>
#include <vector>

#include "engine/core/reactive/Disposable.h"

namespace engine::rx {

class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(std::initializer_list<Disposable> items);
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    // Keeps `item` until the set is released or cleared; releases it at once when the set was released.
    void Add(Disposable item);
    // Takes `item` out of the set and releases it; false when the set does not hold it.
    bool Remove(const Disposable& item);
    // Releases every item in order of addition; the set stays usable.
    void Clear();
    // Releases every item in order of addition and every item added later. Only the first call counts.
    void Dispose() override;

    [[nodiscard]] bool IsDisposed() const { return _isDisposed; }
    [[nodiscard]] int Count() const { return static_cast<int>(_items.size()); }

private:
    std::vector<Disposable> _items;
    bool _isDisposed = false;
};

}  // namespace engine::rx
