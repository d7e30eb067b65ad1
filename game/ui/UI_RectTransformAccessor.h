#pragma once
// The size of the UI root rectangle, recorded when the UI root is made; flyouts turn viewport points
// into positions with it. Until the UI framework lands it is the screen's size unless set.

#include "engine/core/Math.h"
#include "engine/core/Screen.h"

class UI_RectTransformAccessor final {
public:
    [[nodiscard]] static engine::Vector2 Size() {
        if (_size.x > 0.0f && _size.y > 0.0f) return _size;
        return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    }
    // A size of zero goes back to the screen's.
    static void SetSize(engine::Vector2 size) { _size = size; }

private:
    static inline engine::Vector2 _size{};
};
