#pragma once
// The component on every loaded environment (a battlefield's or a menu's): its navigation surface,
// its ground, whether it wants post-processing, and the ground overlay's offsets that line the drawn
// tiles up with grids of odd or even size.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

class EnvironmentAreaController final : public engine::Component {
public:
    static constexpr std::string_view OverlayTextureProperty = "_OverlayTex";

    EnvironmentAreaController() { SkipFrameCallbacks(); }

    engine::Handle<engine::GameObject> navSurface;
    engine::Handle<engine::Renderer> groundRenderer;
    engine::Vector2 groundOffsetEven{0.0f, 0.0f};
    engine::Vector2 groundOffsetOdd{0.083333f, 0.083333f};
    bool hasPostProcessing = false;
    // Width and depth the ground covers around the environment's origin.
    engine::Vector2 groundSize{48.0f, 64.0f};

    [[nodiscard]] bool HasPostProcessing() const { return hasPostProcessing; }
    // The overlay offset of each axis: the even one for an even grid size, the odd one otherwise.
    void SetGroundMatEven(bool xEven, bool yEven);
};
