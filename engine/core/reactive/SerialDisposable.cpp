/*
 * State is switched before a held disposable is released, so code that its release runs and that
 * calls back in finds the new content or the disposed flag.
 */
#include "engine/core/reactive/SerialDisposable.h"

#include <stdexcept>
#include <utility>

namespace engine::rx {

void SerialDisposable::Set(Disposable next) {
    if (_isDisposed) {
        next.Dispose();
        return;
    }
    const Disposable previous = std::exchange(_current, std::move(next));
    previous.Dispose();
}

void SerialDisposable::Dispose() {
    if (_isDisposed) return;
    _isDisposed = true;
    const Disposable current = std::exchange(_current, {});
    current.Dispose();
}

void SingleAssignmentDisposable::Set(Disposable value) {
    if (_isDisposed) {
        value.Dispose();
        return;
    }
    // Tests a flag rather than `_current`, so an empty disposable uses up the one assignment too.
    if (_isAssigned) throw std::logic_error("SingleAssignmentDisposable is already assigned");
    _isAssigned = true;
    _current = std::move(value);
}

void SingleAssignmentDisposable::Dispose() {
    if (_isDisposed) return;
    _isDisposed = true;
    const Disposable current = std::exchange(_current, {});
    current.Dispose();
}

}  // namespace engine::rx
