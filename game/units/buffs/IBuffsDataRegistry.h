#pragma once
// Where buff definitions are found by id (exact, case-sensitive); IBuffsVisualsDataRegistry answers what a
// buff looks like by its id.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/render/Color.h"

class IBuffData;

class IBuffsDataRegistry {
public:
    virtual ~IBuffsDataRegistry() = default;
    // The first definition with the id, or null.
    [[nodiscard]] virtual std::shared_ptr<const IBuffData> GetById(std::string_view id) const = 0;
};

class IBuffsVisualsDataRegistry {
public:
    virtual ~IBuffsVisualsDataRegistry() = default;
    // Empty when no definition has the id or it has no icon.
    [[nodiscard]] virtual std::string GetIcon(std::string_view id) const = 0;
    // White when no definition has the id.
    [[nodiscard]] virtual engine::Color GetIconColor(std::string_view id) const = 0;
    // Empty when no definition has the id or it has no effect.
    [[nodiscard]] virtual std::string GetVfxPrefab(std::string_view id) const = 0;
};
