#pragma once
// The battle screen's drag of an ability onto the battlefield: a drag starts with the dragged ability
// resource, the finger's screen point follows it, and a release confirms (casts one of the resource at the
// ground point under the finger) or cancels. The battle abilities view model is the screen's list of
// ability resources with this placement.

#include <memory>
#include <tuple>

#include "engine/core/Math.h"
#include "engine/core/di/Lifecycle.h"
#include "engine/core/reactive/ReactiveCollection.h"
#include "engine/core/reactive/ReactiveCommand.h"
#include "engine/core/reactive/ReactiveProperty.h"
#include "game/core/DisposableObject.h"
#include "game/screens/GameResources.h"

class ArealAbilityCaster;
class IAbilitiesRegistry;
class ScreenToGroundPointTransformer;

class AbilityResourcePlacementViewModel final : public DisposableObject, public engine::di::IDisposableService {
public:
    using Interfaces = std::tuple<>;
    using Dependencies =
        std::tuple<IGameResourcesInventory, ArealAbilityCaster, ScreenToGroundPointTransformer, IAbilitiesRegistry>;

    AbilityResourcePlacementViewModel(std::shared_ptr<IGameResourcesInventory> inventory,
                                      std::shared_ptr<ArealAbilityCaster> caster,
                                      std::shared_ptr<ScreenToGroundPointTransformer> screenToGround,
                                      std::shared_ptr<IAbilitiesRegistry> abilities);
    ~AbilityResourcePlacementViewModel() override { DisposableObject::Dispose(); }
    void Dispose() override { DisposableObject::Dispose(); }

    engine::rx::ReactiveCommand<std::shared_ptr<const AbilityResourceData>> StartCommand;
    engine::rx::ReactiveCommand<> CancelCommand;
    engine::rx::ReactiveCommand<> ConfirmCommand;
    // Where the finger is, in screen pixels.
    engine::rx::ReactiveProperty<engine::Vector2> PlacementScreenPosition{engine::Vector2{}};

private:
    void Confirm();

    std::shared_ptr<IGameResourcesInventory> _inventory;
    std::shared_ptr<ArealAbilityCaster> _caster;
    std::shared_ptr<ScreenToGroundPointTransformer> _screenToGround;
    std::shared_ptr<IAbilitiesRegistry> _abilities;
    std::shared_ptr<const AbilityResourceData> _started;  // the latest drag's resource
};

class BattleAbilitiesViewModel final {
public:
    using Interfaces = std::tuple<>;
    using Dependencies =
        std::tuple<IGameResourcesDataRegistry, IGameResourcesInventory, AbilityResourcePlacementViewModel>;

    BattleAbilitiesViewModel(const std::shared_ptr<IGameResourcesDataRegistry>& resources,
                             std::shared_ptr<IGameResourcesInventory> inventory,
                             std::shared_ptr<AbilityResourcePlacementViewModel> placement);

    // Every ability resource of the records, in record order.
    [[nodiscard]] const engine::rx::IReadOnlyReactiveCollection<std::shared_ptr<const AbilityResourceData>>& Abilities()
        const {
        return _abilities;
    }
    [[nodiscard]] int CountOf(const AbilityResourceData& ability) const { return _inventory->GetCount(ability); }
    [[nodiscard]] AbilityResourcePlacementViewModel& Placement() const { return *_placement; }

private:
    engine::rx::ReactiveCollection<std::shared_ptr<const AbilityResourceData>> _abilities;
    std::shared_ptr<IGameResourcesInventory> _inventory;
    std::shared_ptr<AbilityResourcePlacementViewModel> _placement;
};
