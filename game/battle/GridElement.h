#pragma once
// One tile of a placement grid: its coordinate, its neighbours, the squad covering it and its highlight
// state. A tile does not own its squad (the squad pool does); it forwards drops and previews to its grid.

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/battle/GridDirection.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

class GridManager;
class UnitPrefabContainer;

class GridElement final : public engine::Component {
public:
    static constexpr std::string_view TileTag = "Tile";

    GridElement() { SkipFrameCallbacks(); }

    GridTile coord{};
    // Indexed by GridDirection; empty where that cell is off the grid.
    std::array<engine::Handle<GridElement>, 8> neighbours{};
    engine::Handle<GridManager> owner;
    engine::Handle<engine::Renderer> mesh;  // may be absent
    std::shared_ptr<engine::Material> selectedMaterial;
    std::shared_ptr<engine::Material> mergingMaterial;
    std::shared_ptr<engine::Material> defaultMaterial;
    engine::Handle<UnitPrefabContainer> currentAnimal;
    engine::Handle<engine::Object> content;  // held for others; the grid never reads it
    TileState currentState = TileState::Empty;

    [[nodiscard]] GridTile GridPosition() const { return coord; }
    [[nodiscard]] bool Filled() const { return currentAnimal.Get() != nullptr; }
    [[nodiscard]] UnitPrefabContainer* CurrentAnimal() const { return currentAnimal.Get(); }

    // A drop on this tile: false at once when the tile is covered, else the grid's answer.
    bool PlaceAnimal(UnitPrefabContainer& squad, bool preview);
    bool PreviewAnimal(UnitPrefabContainer& squad);
    void StopPreviewing();
    // Takes the covering squad off the grid (and deactivates it).
    void RemoveAnimal();
    // Stores the state and shows its material; Filled changes no material.
    void SetState(TileState tileState);
};
