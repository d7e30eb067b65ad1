/*
 * Keeps a stock of food objects for each kind and lends them out by their active flag. LoadContent
 * or the scene must set the sizes and templates before Initialise builds the stocks, since
 * GetFoodFromPool refuses a kind without an entry. No list of lent objects is kept: an inactive
 * copy counts as free, so deactivating one, singly or through DisableAll, gives it back.
 */
#include "game/world/FoodPool.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"

namespace {

std::string NameOf(FoodPool::FoodType type) { return std::string(engine::EnumName(type)); }

}  // namespace

void FoodPool::Awake() {
    if (_instance.Get() != nullptr && _instance.Get() != this) {
        engine::World::Destroy(&GetGameObject());
        return;
    }
    _instance = this;
}

// Only the registered pool clears the instance; a duplicate destroyed by Awake must leave the
// first one registered.
void FoodPool::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

engine::GameObject* FoodPool::MakeCopy(const engine::Prefab& food) {
    // Built inactive, so it does not wake before it is handed out.
    const engine::Prefab inactive{food.name, [&food](engine::GameObject& root) {
                                      // Templates made by LoadContent have no build function, and
                                      // calling an empty std::function would throw.
                                      if (food.build) food.build(root);
                                      root.SetActive(false);
                                  }};
    engine::GameObject* copy = GetWorld().Instantiate(inactive, &GetGameObject());
    if (copy != nullptr) copy->SetActive(false);
    return copy;
}

void FoodPool::Initialise() {
    pool.clear();
    // A template's position is its FoodType value. With 3 templates only Apple, Banana and Meat1
    // get an entry; templates beyond the number of kinds are ignored.
    const int kinds = std::min(static_cast<int>(FoodTemplates.size()), numberOfKeys);
    for (int i = 0; i < kinds; ++i) {
        std::vector<engine::Handle<engine::GameObject>> copies;
        for (int n = 0; n < baseCount; ++n) copies.emplace_back(MakeCopy(FoodTemplates[static_cast<std::size_t>(i)]));
        pool[static_cast<FoodType>(i)] = std::move(copies);
    }
}

engine::GameObject* FoodPool::GetFoodFromPool(FoodType type) {
    auto it = pool.find(type);
    if (it == pool.end()) {
        Logger::DebugLogError(*this, fmt::format("The food pool holds no {}.", NameOf(type)), true);
        return nullptr;
    }
    for (const auto& copy : it->second) {
        engine::GameObject* food = copy.Get();
        // Copies destroyed elsewhere leave empty handles, which are skipped. The copy found is
        // returned still inactive, so a second request made before the caller activates it gets
        // the same object.
        if (food != nullptr && !food->ActiveSelf()) return food;
    }
    Logger::DebugLog(*this, fmt::format("Every {} is in use; the stock grows by {}.", NameOf(type), increaseByAtCapacity));
    return IncreasePoolSize(type);
}

engine::GameObject* FoodPool::IncreasePoolSize(FoodType type) {
    const auto index = static_cast<std::size_t>(engine::ToUnderlying(type));
    auto it = pool.find(type);
    // A growth of zero must stop here, because no copy would be added and copies[first] below
    // would lie past the end.
    if (it == pool.end() || index >= FoodTemplates.size() || increaseByAtCapacity <= 0) return nullptr;
    std::vector<engine::Handle<engine::GameObject>>& copies = it->second;
    // The old size is the index of the first new copy: 4 copies growing by 2 add indices 4 and 5,
    // and index 4 is returned.
    const std::size_t first = copies.size();
    for (int n = 0; n < increaseByAtCapacity; ++n) copies.emplace_back(MakeCopy(FoodTemplates[index]));
    return copies[first].Get();
}

void FoodPool::DisableAll() {
    for (int kind = 0; kind < numberOfKeys; ++kind) {
        auto it = pool.find(static_cast<FoodType>(kind));
        if (it == pool.end()) continue;
        for (const auto& copy : it->second) {
            engine::GameObject* food = copy.Get();
            if (food != nullptr && food->ActiveSelf()) food->SetActive(false);
        }
    }
}

bool FoodPool::LoadContent(std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) return false;
    std::optional<engine::Json> json = engine::TryParseJson(asset->text, path);
    if (!json) return false;
    try {
        int count = 0;
        int increase = 0;
        std::vector<std::string> names;
        engine::ReadJsonMember(*json, "baseCount", count);
        engine::ReadJsonMember(*json, "increaseByAtCapacity", increase);
        engine::ReadJsonMember(*json, "FoodTemplates", names);
        // Thrown inside the try so that it is logged like a malformed member, and before the
        // assignments below, so refused content leaves the pool's previous sizes and templates in
        // place.
        if (count < 0 || increase < 0) throw nlohmann::json::other_error::create(501, "sizes cannot be negative", &*json);
        baseCount = count;
        increaseByAtCapacity = increase;
        FoodTemplates.clear();
        for (std::string& name : names) FoodTemplates.push_back(engine::Prefab{std::move(name), {}});
        return true;
    } catch (const nlohmann::json::exception& error) {
        Logger::DebugLogError(*this, fmt::format("{}: {}", path, error.what()));
        return false;
    }
}
