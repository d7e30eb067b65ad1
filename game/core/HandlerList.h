#pragma once
// An event's list of handlers. Running it runs the handlers subscribed when the run began, in
// subscription order; handlers added or removed during a run change later runs only.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <typename... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;

    // Returns the id to remove the handler with; 0 for an absent handler, which is not added.
    int Add(Handler handler) {
        if (!handler) return 0;
        const int id = _nextId++;
        _handlers.emplace_back(id, std::make_shared<Handler>(std::move(handler)));
        return id;
    }
    void Remove(int id) {
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
            if (it->first == id) {
                _handlers.erase(it);
                return;
            }
        }
    }
    void Clear() { _handlers.clear(); }
    [[nodiscard]] bool Empty() const { return _handlers.empty(); }
    [[nodiscard]] std::size_t Count() const { return _handlers.size(); }

    template <typename... CallArgs>
    void Run(CallArgs&&... args) const {
        auto snapshot = _handlers;
        for (const auto& entry : snapshot) (*entry.second)(args...);
    }

private:
    std::vector<std::pair<int, std::shared_ptr<Handler>>> _handlers;
    int _nextId = 1;
};
