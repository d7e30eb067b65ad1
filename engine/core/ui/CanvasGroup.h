#pragma once
// A fade group: the opacity of a UI object and everything under it.

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
public:
    CanvasGroup() { SkipFrameCallbacks(); }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
