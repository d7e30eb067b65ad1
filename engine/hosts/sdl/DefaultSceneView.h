#pragma once
// What the window shows with no help from the game: a grid and the x and z axes on the ground plane,
// the footprint of every enabled collider on an active object (coloured by its object's layer;
// triggers paler), and a ring with a heading line for every navigation agent.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/render/Color.h"

namespace engine {

class DrawList;
class World;
struct ColliderShape;

class DefaultSceneView final {
public:
    // The colour of the objects of a layer: a fixed palette, repeating every 12 layers.
    [[nodiscard]] static Color LayerColor(int layer);

    void Fill(const World& world, DrawList& list);

private:
    void AddFootprint(const ColliderShape& shape, Color color, bool isTrigger, DrawList& list);

    std::vector<Vector2> _flat;    // scratch: footprint corners before the hull
    std::vector<Vector3> _ground;  // scratch: the hull on the ground plane
};

}  // namespace engine
