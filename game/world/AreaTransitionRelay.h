#pragma once
// Beside a blur animator of the areas: the blur transition's clip events change the environment while
// the screen is blurred (event 0) and open the panel waiting for it once the blur clears (event 1).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/animation/AnimationEventListener.h"

class AreaManager;

class AreaTransitionRelay final : public engine::Component, public engine::IAnimationEventListener {
public:
    static constexpr int ChangeAreaEvent = 0;
    static constexpr int PanelEvent = 1;

    AreaTransitionRelay() { SkipFrameCallbacks(); }

    engine::Handle<AreaManager> areaManager;

    void OnAnimationEvent(int index) override;
};
