#pragma once
// The layout rectangle of a UI object, placed by its object's transform; and the two layout
// components the utility code measures.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    [[nodiscard]] Vector2 Min() const { return {x, y}; }
    [[nodiscard]] Vector2 Max() const { return {x + width, y + height}; }
};

class RectTransform final : public Component {
public:
    RectTransform() { SkipFrameCallbacks(); }

    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    // The rectangle in the object's own space: the pivot at the origin.
    [[nodiscard]] Rect GetRect() const {
        return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
    }
};

class ScrollRect final : public Component {
public:
    ScrollRect() { SkipFrameCallbacks(); }

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
};

class GridLayoutGroup final : public Component {
public:
    GridLayoutGroup() { SkipFrameCallbacks(); }

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{};
};

}  // namespace engine
