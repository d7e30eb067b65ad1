#pragma once
// The keyed scene pool: per integer key, a set of switched-off copies of one template, handing out
// the component of a copy that is switched off and growing the key's copies when all are in use.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Logger.h"

template <typename T>
class ObjectPool : public engine::Component {
public:
    // Editor data.
    int increaseByAtCapacity = 1;
    int basePoolSize = 1;
    std::vector<int> index;
    std::vector<engine::Prefab> items;

    // Builds the copies; the owner calls it once before the first request. A key listed twice
    // throws the map's duplicate-key error.
    void Initialise() {
        pool.clear();
        poolGO.clear();
        _templates.clear();
        for (std::size_t i = 0; i < items.size() && i < index.size(); ++i) {
            const int key = index[i];
            if (pool.count(key) > 0) throw std::invalid_argument("An item with the same key has already been added.");
            std::vector<T*> components;
            std::vector<engine::Handle<engine::GameObject>> copies;
            for (int n = 0; n < basePoolSize; ++n) MakeCopy(items[i], components, copies);
            pool.emplace(key, std::move(components));
            poolGO.emplace(key, std::move(copies));
            _templates.emplace(key, &items[i]);
        }
    }

    // A free copy's component (the copy stays off; the caller switches it on); null for a key that
    // is not pooled.
    T* GetItemFromPool(int key) {
        auto it = poolGO.find(key);
        if (it == poolGO.end()) {
            Logger::DebugLogError(*this, "Pool doesn't contain " + std::to_string(key) + ".", true);
            return nullptr;
        }
        for (std::size_t i = 0; i < it->second.size(); ++i) {
            engine::GameObject* copy = it->second[i].Get();
            if (copy != nullptr && !copy->ActiveSelf()) return pool[key][i];
        }
        Logger::DebugLog(*this, "Pool " + std::to_string(key) + " has reached capacity, increasing size by " +
                                    std::to_string(increaseByAtCapacity));
        return IncreasePoolSize(key);
    }

    // Adds `increaseByAtCapacity` copies to the key and returns the first new one's component.
    T* IncreasePoolSize(int key) {
        auto templ = _templates.find(key);
        if (templ == _templates.end()) return nullptr;
        std::vector<T*>& components = pool[key];
        std::vector<engine::Handle<engine::GameObject>>& copies = poolGO[key];
        const std::size_t n = components.size();
        for (int k = 0; k < increaseByAtCapacity; ++k) MakeCopy(*templ->second, components, copies);
        return n < components.size() ? components[n] : nullptr;
    }

    [[nodiscard]] std::size_t CopyCount(int key) const {
        auto it = pool.find(key);
        return it != pool.end() ? it->second.size() : 0;
    }

    std::map<int, std::vector<T*>> pool;
    std::map<int, std::vector<engine::Handle<engine::GameObject>>> poolGO;

private:
    void MakeCopy(const engine::Prefab& prefab, std::vector<T*>& components,
                  std::vector<engine::Handle<engine::GameObject>>& copies) {
        engine::GameObject* copy = GetWorld().Instantiate(prefab, &GetGameObject());
        components.push_back(copy->template GetComponent<T>());
        copies.emplace_back(copy);
        copy->SetActive(false);
    }

    std::map<int, const engine::Prefab*> _templates;
};
