#pragma once
// Marks the object that holds the effects shared by every unit; it has no behaviour of its own.

#include "engine/core/Component.h"

class GlobalAnimalFX final : public engine::Component {
public:
    GlobalAnimalFX() { SkipFrameCallbacks(); }
};
