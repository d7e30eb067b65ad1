#pragma once
// The subscriber list behind subjects, reactive properties and collections.
//
// The list is copy-on-write: a publish walks the list as it was when the publish began, so a subscriber
// added by a handler does not get that value. A subscriber released during a publish has its observer
// taken out of its node at once, so it does not run if its turn has not come yet.

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/reactive/Disposable.h"
#include "engine/core/reactive/Observer.h"

namespace engine::rx::detail {

template <typename T>
class ObserverList {
public:
    struct Node {
        ObserverPtr<T> Observer;
    };

    // Adds `observer` to `list` (an aliasing pointer into its owner) and returns its subscription. The
    // subscription holds both weakly, so it never keeps a source or an observer alive.
    [[nodiscard]] static Disposable Subscribe(const std::shared_ptr<ObserverList>& list, ObserverPtr<T> observer);

    [[nodiscard]] bool IsEmpty() const { return !_nodes || _nodes->empty(); }
    void OnNext(const T& value) const;
    // Empties the list and ends every subscriber with the failure or the completion.
    void OnError(const std::exception_ptr& error);
    void OnCompleted();

private:
    using List = std::vector<std::shared_ptr<Node>>;

    class Subscription final : public IDisposable {
    public:
        Subscription(std::weak_ptr<ObserverList> list, std::weak_ptr<Node> node)
            : _list(std::move(list)), _node(std::move(node)) {}

        void Dispose() override {
            const std::shared_ptr<Node> node = std::exchange(_node, {}).lock();
            const std::shared_ptr<ObserverList> list = std::exchange(_list, {}).lock();
            if (!node) return;
            // Held here until the list is consistent again: destroying an observer may release other subscriptions.
            const ObserverPtr<T> observer = std::move(node->Observer);
            if (list) list->Remove(node);
        }

    private:
        std::weak_ptr<ObserverList> _list;
        std::weak_ptr<Node> _node;
    };

    void Remove(const std::shared_ptr<Node>& node);
    [[nodiscard]] std::shared_ptr<const List> TakeAll() { return std::exchange(_nodes, nullptr); }

    std::shared_ptr<const List> _nodes;
};

template <typename T>
Disposable ObserverList<T>::Subscribe(const std::shared_ptr<ObserverList>& list, ObserverPtr<T> observer) {
    auto node = std::make_shared<Node>(Node{std::move(observer)});
    auto next = list->_nodes ? std::make_shared<List>(*list->_nodes) : std::make_shared<List>();
    next->push_back(node);
    list->_nodes = std::move(next);
    return Disposable(std::make_shared<Subscription>(list, node));
}

template <typename T>
void ObserverList<T>::Remove(const std::shared_ptr<Node>& node) {
    if (!_nodes) return;
    const auto found = std::find(_nodes->begin(), _nodes->end(), node);
    if (found == _nodes->end()) return;
    auto next = std::make_shared<List>();
    next->reserve(_nodes->size() - 1);
    for (const std::shared_ptr<Node>& each : *_nodes) {
        if (each != node) next->push_back(each);
    }
    _nodes = std::move(next);
}

template <typename T>
void ObserverList<T>::OnNext(const T& value) const {
    const std::shared_ptr<const List> snapshot = _nodes;
    if (!snapshot) return;
    for (const std::shared_ptr<Node>& node : *snapshot) {
        // A copy, so that an observer that releases itself stays alive until its call returns.
        if (const ObserverPtr<T> observer = node->Observer) observer->OnNext(value);
    }
}

template <typename T>
void ObserverList<T>::OnError(const std::exception_ptr& error) {
    const std::shared_ptr<const List> snapshot = TakeAll();
    if (!snapshot) return;
    for (const std::shared_ptr<Node>& node : *snapshot) {
        if (const ObserverPtr<T> observer = std::move(node->Observer)) observer->OnError(error);
    }
}

template <typename T>
void ObserverList<T>::OnCompleted() {
    const std::shared_ptr<const List> snapshot = TakeAll();
    if (!snapshot) return;
    for (const std::shared_ptr<Node>& node : *snapshot) {
        if (const ObserverPtr<T> observer = std::move(node->Observer)) observer->OnCompleted();
    }
}

}  // namespace engine::rx::detail
