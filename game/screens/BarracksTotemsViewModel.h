#pragma once
// The barracks list of totem resources, with the command that places one: it takes one totem from the
// player's stock and asks the battlefield to place its unit (on the totem grid, or on the player grid
// when that is full). A totem that cannot be placed goes back to the stock.

#include <memory>
#include <tuple>

#include "engine/core/di/Inject.h"
#include "engine/core/di/Lifecycle.h"
#include "engine/core/reactive/ReactiveCollection.h"
#include "engine/core/reactive/ReactiveCommand.h"
#include "game/core/DisposableObject.h"
#include "game/screens/GameResources.h"

// The battlefield's side of placing a totem.
class ITotemPlacer {
public:
    virtual ~ITotemPlacer() = default;
    // True when the totem unit of that unit id was placed.
    virtual bool PlaceTotem(int totemUnitId) = 0;
};

class BarracksTotemsViewModel final : public DisposableObject, public engine::di::IDisposableService {
public:
    using Interfaces = std::tuple<>;
    using Dependencies =
        std::tuple<IGameResourcesDataRegistry, IGameResourcesInventory, engine::di::InjectOptional<ITotemPlacer>>;

    BarracksTotemsViewModel(const std::shared_ptr<IGameResourcesDataRegistry>& resources,
                            std::shared_ptr<IGameResourcesInventory> inventory, std::shared_ptr<ITotemPlacer> placer);
    ~BarracksTotemsViewModel() override { DisposableObject::Dispose(); }
    void Dispose() override { DisposableObject::Dispose(); }

    // Every totem resource of the records, in record order.
    [[nodiscard]] const engine::rx::IReadOnlyReactiveCollection<std::shared_ptr<const TotemsResourceData>>& Totems()
        const {
        return _totems;
    }
    [[nodiscard]] int CountOf(const TotemsResourceData& totem) const { return _inventory->GetCount(totem); }

    engine::rx::ReactiveCommand<std::shared_ptr<const TotemsResourceData>> SpawnCommand;

private:
    void Spawn(const std::shared_ptr<const TotemsResourceData>& totem);

    engine::rx::ReactiveCollection<std::shared_ptr<const TotemsResourceData>> _totems;
    std::shared_ptr<IGameResourcesInventory> _inventory;
    std::shared_ptr<ITotemPlacer> _placer;
};
