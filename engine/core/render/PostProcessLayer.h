#pragma once
// Post-processing on a camera: while the component is enabled, the camera's image goes through the
// scene's post-processing effects. The effects themselves belong to the renderer of the host.

#include "engine/core/Component.h"

namespace engine {

class PostProcessLayer final : public Component {
public:
    PostProcessLayer() { SkipFrameCallbacks(); }
};

}  // namespace engine
