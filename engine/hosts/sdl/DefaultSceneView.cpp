/*
 * Builds the default picture by walking the world's components and adding flat shapes to a draw
 * list. A sphere goes straight to a disc, while capsules and boxes are reduced to loose ground
 * points, wrapped in a convex hull and added as a polygon. The two scratch vectors are refilled
 * for each such footprint, so their contents mean nothing between calls.
 */
#include "engine/hosts/sdl/DefaultSceneView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/navigation/NavAgent.h"
#include "engine/core/physics/Collider.h"
#include "engine/core/render/DrawList.h"
#include "engine/hosts/sdl/DrawProjector.h"

namespace engine {

namespace {

constexpr std::array<Color, 12> LayerPalette{{
    {0.75f, 0.75f, 0.75f},  // Default
    {0.95f, 0.60f, 0.20f},
    {0.55f, 0.55f, 0.55f},
    {0.30f, 0.80f, 0.95f},
    {0.25f, 0.45f, 0.95f},
    {0.95f, 0.95f, 0.95f},
    {0.90f, 0.30f, 0.30f},
    {0.35f, 0.85f, 0.35f},
    {0.95f, 0.85f, 0.25f},
    {0.75f, 0.40f, 0.90f},
    {0.95f, 0.50f, 0.70f},
    {0.40f, 0.75f, 0.65f},
}};

constexpr Color GridColor{1.0f, 1.0f, 1.0f, 0.08f};
constexpr Color AxisXColor{0.85f, 0.35f, 0.35f, 0.35f};
constexpr Color AxisZColor{0.35f, 0.55f, 0.95f, 0.35f};
constexpr Color AgentColor{1.0f, 1.0f, 1.0f, 0.9f};
constexpr float GridHalfSize = 50.0f;
constexpr float GridSpacing = 5.0f;
constexpr int CapSegments = 12;

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace

Color DefaultSceneView::LayerColor(int layer) {
    // A negative layer uses its magnitude, so the index stays in range: layers 13 and -13 both
    // give entry 1.
    const std::size_t index = static_cast<std::size_t>(layer >= 0 ? layer : -layer) % LayerPalette.size();
    return LayerPalette[index];
}

void DefaultSceneView::Fill(const World& world, DrawList& list) {
    list.Grid(-GridHalfSize, -GridHalfSize, GridHalfSize, GridHalfSize, GridSpacing, GridColor);
    list.Line({-GridHalfSize, 0.0f, 0.0f}, {GridHalfSize, 0.0f, 0.0f}, AxisXColor);
    list.Line({0.0f, 0.0f, -GridHalfSize}, {0.0f, 0.0f, GridHalfSize}, AxisZColor);
    world.ForEachObject(false, [&](GameObject& object) {
        for (const auto& component : object.Components()) {
            if (!component->IsActiveAndEnabled() || component->IsPendingDestroy()) continue;
            if (const auto* collider = dynamic_cast<const Collider*>(component.get())) {
                AddFootprint(collider->WorldShape(), LayerColor(object.Layer()), collider->isTrigger, list);
            } else if (const auto* agent = dynamic_cast<const NavAgent*>(component.get())) {
                const Vector3 position = object.GetTransform().Position();
                const Vector3 scale = object.GetTransform().LossyScale();
                // Absolute values keep a mirrored object's ring positive, and the larger axis
                // wins: radius 0.5 with scale (2, 1, -3) gives 1.5.
                const float radius = agent->radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
                list.Disc(position.x, position.z, radius, Color::Clear(), AgentColor);
                const Vector3 heading = object.GetTransform().Forward();
                // Height is dropped before normalizing, so a pitched agent's heading line still
                // reaches its ring.
                const Vector3 flat = Vector3{heading.x, 0.0f, heading.z}.Normalized();
                list.Line({position.x, 0.0f, position.z}, Vector3{position.x, 0.0f, position.z} + flat * radius,
                          AgentColor, 2.0f);
            }
        }
    });
}

void DefaultSceneView::AddFootprint(const ColliderShape& shape, Color color, bool isTrigger, DrawList& list) {
    const Color fill = WithAlpha(color, isTrigger ? 0.15f : 0.55f);
    const Color outline = WithAlpha(color, isTrigger ? 0.6f : 1.0f);
    _flat.clear();
    switch (shape.kind) {
        case ShapeKind::None: return;
        case ShapeKind::Sphere: list.Disc(shape.center.x, shape.center.z, shape.radius, fill, outline); return;
        case ShapeKind::Capsule: {
            // The ground shadow of a capsule: the hull of the circles under its two end spheres.
            const Vector3 ends[2] = {shape.center + shape.halfSegment, shape.center - shape.halfSegment};
            for (const Vector3& end : ends) {
                // Each end gets 24 points, 15 degrees apart; the hull later discards those between
                // the two circles.
                for (int i = 0; i < CapSegments * 2; ++i) {
                    const float angle = mathf::Pi * static_cast<float>(i) / static_cast<float>(CapSegments);
                    _flat.push_back({end.x + shape.radius * std::cos(angle), end.z + shape.radius * std::sin(angle)});
                }
            }
            break;
        }
        case ShapeKind::Box:
            // The bits of i choose the sign on x, y and z, so 5 is (+x, -y, +z). All eight corners
            // are needed because a tilted box can cast any of them onto the outline.
            for (int i = 0; i < 8; ++i) {
                const Vector3 local{(i & 1) != 0 ? shape.halfExtents.x : -shape.halfExtents.x,
                                    (i & 2) != 0 ? shape.halfExtents.y : -shape.halfExtents.y,
                                    (i & 4) != 0 ? shape.halfExtents.z : -shape.halfExtents.z};
                const Vector3 corner = shape.center + shape.rotation * local;
                _flat.push_back({corner.x, corner.z});
            }
            break;
    }
    // The points were gathered in no outline order, so the hull must run before they can serve as
    // a polygon.
    ConvexHull(_flat);
    _ground.clear();
    // The second coordinate of a flat point holds world z, not height.
    for (const Vector2& p : _flat) _ground.push_back({p.x, 0.0f, p.y});
    list.Polygon(_ground, fill, outline);
}

}  // namespace engine
