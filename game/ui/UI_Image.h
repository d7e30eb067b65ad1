#pragma once
// A picture on the UI canvas: a sprite name and its tint; a stand-in until the UI framework lands.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/render/Color.h"

class UI_Image final : public engine::Component {
public:
    UI_Image() { SkipFrameCallbacks(); }

    std::string sprite;
    engine::Color color = engine::Color::White();
};
