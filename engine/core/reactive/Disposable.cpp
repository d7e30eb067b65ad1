#include "engine/core/reactive/Disposable.h"

#include <utility>

namespace engine::rx {

namespace {

class AnonymousDisposable final : public IDisposable {
public:
    explicit AnonymousDisposable(std::function<void()> release) : _release(std::move(release)) {}

    void Dispose() override {
        if (_isDisposed) return;
        _isDisposed = true;
        // Moved out first: the release may drop the last handle to this object.
        std::function<void()> release = std::exchange(_release, nullptr);
        if (release) release();
    }

private:
    std::function<void()> _release;
    bool _isDisposed = false;
};

}  // namespace

Disposable Disposable::Create(std::function<void()> release) {
    return Disposable(std::make_shared<AnonymousDisposable>(std::move(release)));
}

void Disposable::Dispose() const {
    // A local copy, because the release may destroy the object that holds this handle.
    if (const std::shared_ptr<IDisposable> target = _target) target->Dispose();
}

}  // namespace engine::rx
