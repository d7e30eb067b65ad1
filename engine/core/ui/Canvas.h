#pragma once
// The roots of the retained UI tree. A UICanvas draws the graphics under it; a root canvas covers the
// screen and scales its content from one reference resolution (the whole reference rectangle stays on
// the screen, centred, whatever the window's shape). A nested canvas draws in its parent's place unless
// it overrides the sort order. A GraphicRaycaster beside a canvas makes its graphics hit-testable.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class UICanvas final : public Component {
public:
    UICanvas() { SkipFrameCallbacks(); }

    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only: use sortingOrder instead of the parent's
    Vector2 referenceResolution{1080.0f, 1920.0f};

    // Written by the layout pass: canvas units to screen pixels, and the place of the unit origin.
    float scaleFactor = 1.0f;
    Vector2 screenOrigin{};
};

class GraphicRaycaster final : public Component {
public:
    GraphicRaycaster() { SkipFrameCallbacks(); }
};

}  // namespace engine
