#pragma once
// A parameterless UI event: listeners added at run time, and listeners bound in the scene data, each
// tied to a target object. Removing the run-time listeners leaves the scene-bound ones.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <typename... Args>
class UIEventT {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) {
        if (listener) _runtime.push_back(std::move(listener));
    }
    void RemoveAllListeners() { _runtime.clear(); }
    // A scene-bound listener; it runs only while its target exists.
    void AddPersistentListener(Handle<Object> target, Listener listener) {
        _persistent.push_back({target, std::move(listener)});
    }
    void ClearPersistentListeners() { _persistent.clear(); }
    [[nodiscard]] std::size_t RuntimeListenerCount() const { return _runtime.size(); }
    // Scene-bound listeners whose target still exists.
    [[nodiscard]] int LivePersistentListenerCount() const {
        int count = 0;
        for (const auto& p : _persistent) count += p.target.Get() != nullptr && p.listener ? 1 : 0;
        return count;
    }
    // Scene-bound listeners first, then the run-time ones, each in the order added. Listeners added
    // while it runs wait for the next invocation.
    void Invoke(Args... args) const {
        const auto persistent = _persistent;
        const auto runtime = _runtime;
        for (const auto& p : persistent) {
            if (p.target.Get() != nullptr && p.listener) p.listener(args...);
        }
        for (const auto& l : runtime) l(args...);
    }

private:
    struct Persistent {
        Handle<Object> target;
        Listener listener;
    };
    std::vector<Persistent> _persistent;
    std::vector<Listener> _runtime;
};

using UIEvent = UIEventT<>;

}  // namespace engine
