#pragma once
// Marks the UI rectangle that flyouts map world points into: when the component is created it records its
// own rectangle. Until one exists (or once it is gone) the size is the one set, else the screen's.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/ui/RectTransform.h"

class UI_RectTransformAccessor final : public engine::Component {
public:
    UI_RectTransformAccessor() { SkipFrameCallbacks(); }
    void Awake() override { transform = GetComponent<engine::RectTransform>(); }

    static inline engine::Handle<engine::RectTransform> transform;

    [[nodiscard]] static engine::Vector2 Size() {
        if (const engine::RectTransform* rect = transform.Get()) {
            const engine::Rect r = rect->GetRect();
            if (r.width > 0.0f && r.height > 0.0f) return {r.width, r.height};
        }
        if (_size.x > 0.0f && _size.y > 0.0f) return _size;
        return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    }
    // A size of zero goes back to the screen's.
    static void SetSize(engine::Vector2 size) { _size = size; }

private:
    static inline engine::Vector2 _size{};
};
