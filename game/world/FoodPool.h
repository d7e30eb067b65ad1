#pragma once
// Ready-made, inactive copies of the five food objects: a request hands out an inactive copy of its
// kind (the caller activates and places it), and a kind whose copies are all in use grows by
// increaseByAtCapacity. One pool per scene: a second destroys itself.
//
// Sizes and templates come from the scene or from the JSON text asset "ScriptableObjects/Food Pool":
//   {"baseCount": 4, "increaseByAtCapacity": 2,
//    "FoodTemplates": ["Food_Apple", "Food_Banana", "Food_Meat1", "Food_Meat2", "Food_Salad"]}
// (templates by FoodType, each a plain object of that name).

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class FoodPool final : public engine::Component {
public:
#define THORNVALE_FOOD_TYPES(X) X(Apple, 0) X(Banana, 1) X(Meat1, 2) X(Meat2, 3) X(Salad, 4)
    THORNVALE_NESTED_ENUM(FoodType, int, THORNVALE_FOOD_TYPES)
#undef THORNVALE_FOOD_TYPES

    static constexpr std::string_view ContentPath = "ScriptableObjects/Food Pool";

    FoodPool() : numberOfKeys(static_cast<int>(engine::EnumCount<FoodType>())) { SkipFrameCallbacks(); }

    [[nodiscard]] static FoodPool* Instance() { return _instance.Get(); }

    const int numberOfKeys;  // the number of kinds
    int increaseByAtCapacity = 0;
    int baseCount = 0;
    std::vector<engine::Prefab> FoodTemplates;  // by FoodType
    std::map<FoodType, std::vector<engine::Handle<engine::GameObject>>> pool;

    // Makes baseCount inactive copies of every template, under the pool.
    void Initialise();
    // The first inactive copy of the kind, growing the kind's stock when none is; none (after an error
    // line) for a kind the pool does not hold.
    engine::GameObject* GetFoodFromPool(FoodType type);
    void DisableAll();
    // Adds increaseByAtCapacity inactive copies of the kind; the first new one, or none when no copy
    // could be added.
    engine::GameObject* IncreasePoolSize(FoodType type);

    // Sizes and templates of the text asset; false after an error line.
    bool LoadContent(std::string_view path = ContentPath);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::GameObject* MakeCopy(const engine::Prefab& food);

    static inline engine::Handle<FoodPool> _instance;
};
