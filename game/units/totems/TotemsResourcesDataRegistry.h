#pragma once
// Which forge resource places which totem unit: built once from the game-resource records, so that a
// totem taken back from the battlefield returns one of its resource to the player's stock.

#include <map>
#include <memory>
#include <tuple>

#include "game/screens/GameResources.h"

class ITotemsResourcesDataRegistry {
public:
    virtual ~ITotemsResourcesDataRegistry() = default;
    // The record whose totem unit id it is; null, after an error line, for a unit id that no record has.
    [[nodiscard]] virtual std::shared_ptr<const IGameResourceData> GetResourceDataFromTotemId(int totemId) const = 0;
};

class TotemsResourcesDataRegistry final : public ITotemsResourcesDataRegistry {
public:
    using Interfaces = std::tuple<ITotemsResourcesDataRegistry>;
    using Dependencies = std::tuple<IGameResourcesDataRegistry>;

    // A second record for the same totem unit id is logged and left out: the first one answers.
    explicit TotemsResourcesDataRegistry(const std::shared_ptr<IGameResourcesDataRegistry>& resources);

    [[nodiscard]] std::shared_ptr<const IGameResourceData> GetResourceDataFromTotemId(int totemId) const override;

private:
    std::map<int, std::shared_ptr<const IGameResourceData>> _totemResourceDataFromTotemId;
};
