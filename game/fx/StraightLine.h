#pragma once
// Draws a line through the points of a container: the world positions of all its descendants in
// hierarchy order, each moved by an offset, closed back to the first point when looping. It updates
// when enabled and, with autoUpdate, every frame.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

class StraightLine final : public engine::Component {
public:
    engine::Handle<engine::GameObject> pointContainer;  // own object when empty
    bool autoUpdate = false;
    bool loop = false;
    engine::Vector3 offset{};
    engine::Handle<engine::LineRenderer> lineRenderer;  // own line renderer when empty
    std::vector<engine::Vector3> points;

    void UpdatePosition();

    void OnEnable() override { UpdatePosition(); }
    void Update() override {
        if (autoUpdate) UpdatePosition();
    }
};
