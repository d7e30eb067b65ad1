/*
 * Indexes the totem records among the game resources by totem unit id in the constructor, so that
 * a lookup is one map search.
 */
#include "game/units/totems/TotemsResourcesDataRegistry.h"

#include <fmt/format.h>

#include "game/core/Logger.h"

TotemsResourcesDataRegistry::TotemsResourcesDataRegistry(const std::shared_ptr<IGameResourcesDataRegistry>& resources) {
    // Without resources the map stays empty and every lookup logs an error.
    if (!resources) return;
    for (const std::shared_ptr<const IGameResourceData>& record : resources->ResourcesDataRegistry()) {
        const auto* totem = dynamic_cast<const TotemsResourceData*>(record.get());
        if (totem == nullptr) continue;
        // emplace leaves an existing entry alone and reports false, so the message can name the
        // first holder with at(). The map stores the shared record, not the cast pointer, and so
        // keeps it alive.
        if (!_totemResourceDataFromTotemId.emplace(totem->TotemUnitId(), record).second) {
            Logger::DebugLogError(*this, fmt::format("Resource {} places totem unit {}, which resource {} already "
                                                     "places; it is left out",
                                                     record->Id(), totem->TotemUnitId(),
                                                     _totemResourceDataFromTotemId.at(totem->TotemUnitId())->Id()));
        }
    }
}

std::shared_ptr<const IGameResourceData> TotemsResourcesDataRegistry::GetResourceDataFromTotemId(int totemId) const {
    auto found = _totemResourceDataFromTotemId.find(totemId);
    if (found != _totemResourceDataFromTotemId.end()) return found->second;
    Logger::DebugLogError(*this, fmt::format("No resource places totem unit {}", totemId));
    return nullptr;
}
