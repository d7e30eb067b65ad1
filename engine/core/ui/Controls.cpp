/*
 * Implements the behaviour of the UI controls: whether they accept input, slider and text values,
 * markup stripping and scroll positions. The value setters bring the new value into range first
 * and invoke onValueChanged only when it differs from the stored one, so a listener that sets the
 * same value again causes no further call. A scroll position is not stored as such; it is worked
 * out from the content's anchoredPosition and the two rectangle sizes.
 */
#include "engine/core/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ui/CanvasGroup.h"
#include "engine/core/ui/Graphic.h"
#include "engine/core/ui/RectTransform.h"

namespace engine {

// One group with interactable off, on the object or on any ancestor, is enough to refuse input.
// Active state is not part of this answer, which is why OnDrag tests it separately.
bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    for (const GameObject* o = &GetGameObject(); o != nullptr; o = o->Parent()) {
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->interactable) return false;
        }
    }
    return true;
}

void Slider::SetValue(float value) {
    // std::clamp needs its bounds in order, so they are sorted here and a slider may have minValue
    // above maxValue.
    float v = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    if (v == _value) return;
    _value = v;
    onValueChanged.Invoke(v);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    const auto* rect = GetComponent<RectTransform>();
    if (rect == nullptr || rect->WorldRect().width <= 0.0f) return;
    const Rect& r = rect->WorldRect();
    // With a track at x 100 that is 200 wide, a pointer at 150 gives 0.25, which is 2.5 on a range
    // of 0 to 10.
    const float t = std::clamp((data.position.x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void InputField::SetText(std::string text) {
    if (characterLimit > 0 && static_cast<int>(text.size()) > characterLimit) text.resize(static_cast<std::size_t>(characterLimit));
    if (text == _text) return;
    _text = std::move(text);
    onValueChanged.Invoke(_text);
}

std::string RichText::PlainText() const {
    std::string out;
    out.reserve(text.size());
    bool inTag = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!inTag && c == '<') {
            // "<b>Hi</b> 2 < 3" becomes "Hi 2 < 3": both tags have a closing bracket after them,
            // the last "<" has none.
            const std::size_t close = text.find('>', i);
            // A lone "<" with no closing bracket is text.
            if (close == std::string::npos) {
                out.push_back(c);
                continue;
            }
            inTag = true;
            continue;
        }
        if (inTag) {
            if (c == '>') inTag = false;
            continue;
        }
        out.push_back(c);
    }
    return out;
}

Vector2 ScrollRect::NormalizedPosition() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = viewport.Get();
    if (c == nullptr || v == nullptr) return {};
    const Rect cr = c->GetRect();
    const Rect vr = v->GetRect();
    const float spanX = cr.width - vr.width;
    const float spanY = cr.height - vr.height;
    // The axes run opposite ways: x goes from 0 to -spanX, while y is 1 at offset 0 (the top) and
    // 0 at spanY. Content that fits the viewport reads as 0.
    return {spanX > 0.0f ? std::clamp(-c->anchoredPosition.x / spanX, 0.0f, 1.0f) : 0.0f,
            spanY > 0.0f ? std::clamp(1.0f - c->anchoredPosition.y / spanY, 0.0f, 1.0f) : 0.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    RectTransform* c = content.Get();
    const RectTransform* v = viewport.Get();
    if (c == nullptr || v == nullptr) return;
    const Rect cr = c->GetRect();
    const Rect vr = v->GetRect();
    const float spanX = std::max(0.0f, cr.width - vr.width);
    const float spanY = std::max(0.0f, cr.height - vr.height);
    if (horizontal) c->anchoredPosition.x = -std::clamp(position.x, 0.0f, 1.0f) * spanX;
    if (vertical) c->anchoredPosition.y = (1.0f - std::clamp(position.y, 0.0f, 1.0f)) * spanY;
}

// The offset is not clamped here, so content can go past its ends; NormalizedPosition still
// reports 0 to 1.
void ScrollRect::ScrollBy(Vector2 delta) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    if (horizontal) c->anchoredPosition.x += delta.x;
    if (vertical) c->anchoredPosition.y += delta.y;
}

}  // namespace engine
