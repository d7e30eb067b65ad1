#pragma once
// Draws a flat picture (a sprite) with its material; it is a renderer like any other.

#include <string>

#include "engine/core/render/Renderer.h"

namespace engine {

class SpriteRenderer final : public Renderer {
public:
    std::string sprite;
};

}  // namespace engine
