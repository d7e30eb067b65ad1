#pragma once
// A map that enumerates its entries in the order they were first added, for code whose results depend
// on the order of a map's entries. Lookup is by hash; a key removed and added again goes to the end.
// Members carry the standard containers' names, so code written for std::map works on it unchanged.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

template <typename TKey, typename TValue, typename Hash = std::hash<TKey>, typename KeyEqual = std::equal_to<TKey>>
class OrderedMap final {
public:
    using key_type = TKey;
    using mapped_type = TValue;
    using value_type = std::pair<const TKey, TValue>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;
    using size_type = std::size_t;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const value_type& entry : entries) emplace(entry.first, entry.second);
    }
    // The index points into the entry list, so a copy builds its own index.
    OrderedMap(const OrderedMap& other) {
        for (const value_type& entry : other._entries) emplace(entry.first, entry.second);
    }
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            OrderedMap copy(other);
            swap(copy);
        }
        return *this;
    }
    // Moving a std::list keeps its iterators valid, so the index moves along unchanged.
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap&&) noexcept = default;
    ~OrderedMap() = default;

    void swap(OrderedMap& other) noexcept {
        _entries.swap(other._entries);
        _index.swap(other._index);
    }

    [[nodiscard]] iterator begin() { return _entries.begin(); }
    [[nodiscard]] iterator end() { return _entries.end(); }
    [[nodiscard]] const_iterator begin() const { return _entries.begin(); }
    [[nodiscard]] const_iterator end() const { return _entries.end(); }

    [[nodiscard]] size_type size() const { return _entries.size(); }
    [[nodiscard]] bool empty() const { return _entries.empty(); }
    void reserve(size_type count) { _index.reserve(count); }

    [[nodiscard]] iterator find(const TKey& key) {
        auto found = _index.find(key);
        return found == _index.end() ? _entries.end() : found->second;
    }
    [[nodiscard]] const_iterator find(const TKey& key) const {
        auto found = _index.find(key);
        return found == _index.end() ? _entries.end() : const_iterator(found->second);
    }
    [[nodiscard]] bool contains(const TKey& key) const { return _index.contains(key); }

    [[nodiscard]] TValue& at(const TKey& key) {
        auto found = _index.find(key);
        if (found == _index.end()) throw std::out_of_range("OrderedMap::at: key not present");
        return found->second->second;
    }
    [[nodiscard]] const TValue& at(const TKey& key) const {
        auto found = _index.find(key);
        if (found == _index.end()) throw std::out_of_range("OrderedMap::at: key not present");
        return found->second->second;
    }
    TValue& operator[](const TKey& key) { return try_emplace(key).first->second; }

    // Adds the entry at the end unless the key is present; the bool says whether it was added.
    template <typename... Args>
    std::pair<iterator, bool> try_emplace(const TKey& key, Args&&... args) {
        auto found = _index.find(key);
        if (found != _index.end()) return {found->second, false};
        _entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        auto last = std::prev(_entries.end());
        _index.emplace(key, last);
        return {last, true};
    }
    template <typename V>
    std::pair<iterator, bool> emplace(const TKey& key, V&& value) {
        return try_emplace(key, std::forward<V>(value));
    }
    std::pair<iterator, bool> insert(const value_type& entry) { return try_emplace(entry.first, entry.second); }
    template <typename V>
    std::pair<iterator, bool> insert_or_assign(const TKey& key, V&& value) {
        auto [it, added] = try_emplace(key, std::forward<V>(value));
        if (!added) it->second = std::forward<V>(value);
        return {it, added};
    }

    size_type erase(const TKey& key) {
        auto found = _index.find(key);
        if (found == _index.end()) return 0;
        _entries.erase(found->second);
        _index.erase(found);
        return 1;
    }
    iterator erase(const_iterator position) {
        _index.erase(position->first);
        return _entries.erase(position);
    }
    void clear() {
        _entries.clear();
        _index.clear();
    }

private:
    std::list<value_type> _entries;
    std::unordered_map<TKey, iterator, Hash, KeyEqual> _index;
};
