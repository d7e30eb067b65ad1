#pragma once
// A UI image that shows a texture (a render texture among them) through a rectangle of its UV space (x, y, width, height), so the
// picture can be scrolled or tiled by moving the rectangle.

#include <memory>
#include <string>

#include "engine/core/ui/Graphic.h"
#include "engine/core/render/Material.h"
#include "engine/core/ui/RectTransform.h"

namespace engine {

class RawImage final : public Graphic {
public:
    std::string texture;
    std::shared_ptr<Material> material;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
