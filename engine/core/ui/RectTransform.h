#pragma once
// The layout rectangle of a UI object: anchors in its parent's rectangle, a pivot, an anchored position
// and a size delta, as the retained UI tree lays it out; and the scroll view and grid layout the
// utility code measures. The layout pass (UILayout) writes each rectangle's place on the screen.

#include <array>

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
    [[nodiscard]] Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    [[nodiscard]] bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform final : public Component {
public:
    RectTransform() { SkipFrameCallbacks(); }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    // Stretches the rectangle over its whole parent.
    void StretchToParent() {
        anchorMin = {0.0f, 0.0f};
        anchorMax = {1.0f, 1.0f};
        anchoredPosition = {};
        sizeDelta = {};
    }
    // The lower-left and upper-right corners relative to the anchors.
    [[nodiscard]] Vector2 OffsetMin() const {
        return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
    }
    [[nodiscard]] Vector2 OffsetMax() const {
        return {anchoredPosition.x + sizeDelta.x * (1.0f - pivot.x), anchoredPosition.y + sizeDelta.y * (1.0f - pivot.y)};
    }
    void SetOffsets(Vector2 offsetMin, Vector2 offsetMax) {
        sizeDelta = offsetMax - offsetMin;
        anchoredPosition = {offsetMin.x + sizeDelta.x * pivot.x, offsetMin.y + sizeDelta.y * pivot.y};
    }

    // The rectangle in the object's own space, the pivot at the origin, in canvas units, as of the
    // last layout pass (before the first: the size delta).
    [[nodiscard]] Rect GetRect() const {
        const Vector2 size = _laidOut ? _size : sizeDelta;
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    // The rectangle on the screen in pixels (origin bottom left), as of the last layout pass.
    [[nodiscard]] const Rect& WorldRect() const { return _worldRect; }
    // Lower left, upper left, upper right, lower right, on the screen.
    [[nodiscard]] std::array<Vector2, 4> GetWorldCorners() const {
        const Rect& r = _worldRect;
        return {Vector2{r.x, r.y}, Vector2{r.x, r.y + r.height}, Vector2{r.x + r.width, r.y + r.height},
                Vector2{r.x + r.width, r.y}};
    }
    [[nodiscard]] bool LaidOut() const { return _laidOut; }

    // Written by the layout pass.
    void SetLayout(Vector2 size, Rect worldRect) {
        _size = size;
        _worldRect = worldRect;
        _laidOut = true;
    }

private:
    Vector2 _size{};
    Rect _worldRect{};
    bool _laidOut = false;
};

class ScrollRect final : public Component {
public:
    ScrollRect() { SkipFrameCallbacks(); }

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    Vector2 velocity{};

    // 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    [[nodiscard]] Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    void StopMovement() { velocity = {}; }
    // Moves the content by a drag of `delta` canvas units along the enabled axes.
    void ScrollBy(Vector2 delta);
};

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

class GridLayoutGroup final : public Component {
public:
    GridLayoutGroup() { SkipFrameCallbacks(); }

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{};
    RectOffset padding;
    // Columns when above 0; otherwise as many as fit the width.
    int constraintCount = 0;
};

// Children side by side, from the left (horizontal) or from the top (vertical).
class HorizontalLayoutGroup final : public Component {
public:
    HorizontalLayoutGroup() { SkipFrameCallbacks(); }
    float spacing = 0.0f;
    RectOffset padding;
};

class VerticalLayoutGroup final : public Component {
public:
    VerticalLayoutGroup() { SkipFrameCallbacks(); }
    float spacing = 0.0f;
    RectOffset padding;
};

}  // namespace engine
