/*
 * Gathers the container's descendants depth first, a child before its own children, and passes the
 * list to the line renderer; the container's own position is left out.
 */
#include "game/fx/StraightLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/render/Renderer.h"

namespace {

void CollectDescendants(const engine::GameObject& parent, engine::Vector3 offset, std::vector<engine::Vector3>& into) {
    for (const auto& child : parent.Children()) {
        into.push_back(child->GetTransform().Position() + offset);
        CollectDescendants(*child, offset, into);
    }
}

}  // namespace

void StraightLine::UpdatePosition() {
    if (pointContainer.Get() == nullptr) pointContainer = &GetGameObject();
    if (lineRenderer.Get() == nullptr) lineRenderer = GetComponent<engine::LineRenderer>();
    points.clear();
    CollectDescendants(*pointContainer, offset, points);
    // Points A, B, C become A, B, C, A; the empty test guards front().
    if (loop && !points.empty()) points.push_back(points.front());
    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetPositions(points);
}
