#pragma once
// Base of the 3D colliders (and, apart, the 2D ones); switching one off removes it from queries.

#include "engine/core/Component.h"

namespace engine {

class Collider : public Component {
public:
    // True for a trigger, which reports overlaps instead of blocking.
    bool isTrigger = false;
};

class Collider2D : public Component {
public:
    bool isTrigger = false;
};

}  // namespace engine
