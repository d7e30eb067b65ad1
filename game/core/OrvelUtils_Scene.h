#pragma once
// Placement, collider switches, scroll-view centring and layout measures, and screen density.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ui/RectTransform.h"

namespace TarnWick {

enum class LayoutDimension : int { Horizontal = 0, Vertical = 1 };

namespace OrvelUtils {

// Dots per inch and per metre of the screen, read once at start and again by RecalculateDPI.
[[nodiscard]] float DPI();
[[nodiscard]] float DPM();
void RecalculateDPI();
[[nodiscard]] float PixelsToMeters(float _pixels);

// Local position zero, rotation identity, scale one.
void Reset(engine::Transform& transform);

// Switches the colliders of the component's object, or of the object and its descendants
// (switched-off descendants only with `_searchDisabled`).
void SetPhysicsState(engine::Component& _behaviour, bool _enabled, bool _searchChildren, bool _searchDisabled);
void SetPhysics2DState(engine::Component& _behaviour, bool _enabled, bool _searchChildren, bool _searchDisabled);

// Scrolls the view so that the element sits on the viewport's origin; with `_respectViewportArea`
// the content is then kept from leaving a gap at either edge.
void CenterScrollElement(engine::ScrollRect& _scrollRect, engine::Transform& _element, bool _respectViewportArea);

// Whole cells that fit along one dimension; -1 without a layout rectangle or for another dimension.
[[nodiscard]] int GetFullDimensionElementCount(const engine::GridLayoutGroup& _layoutGroup,
                                               LayoutDimension _dimension);

}  // namespace OrvelUtils
}  // namespace TarnWick
