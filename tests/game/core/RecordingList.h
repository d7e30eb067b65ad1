#pragma once
// A list with its own Count, Add and RemoveAt that records every single change, standing in for a
// list that announces its changes.

#include <initializer_list>
#include <utility>
#include <vector>

template <typename T>
class RecordingList final {
public:
    RecordingList(std::initializer_list<T> items) : _items(items) {}

    [[nodiscard]] int Count() const { return static_cast<int>(_items.size()); }
    const T& operator[](int index) const { return _items.at(static_cast<std::size_t>(index)); }
    void Add(T item) {
        ++adds;
        _items.push_back(std::move(item));
    }
    void RemoveAt(int index) {
        removals.emplace_back(index, _items.at(static_cast<std::size_t>(index)));
        _items.erase(_items.begin() + index);
    }
    [[nodiscard]] const std::vector<T>& Items() const { return _items; }

    int adds = 0;
    std::vector<std::pair<int, T>> removals;  // (index, item) of each removal, in order

private:
    std::vector<T> _items;
};
