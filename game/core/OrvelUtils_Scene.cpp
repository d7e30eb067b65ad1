#include "game/core/OrvelUtils_Scene.h"

#include <cmath>
#include <functional>

#include "engine/core/Screen.h"
#include "engine/core/physics/Collider.h"

namespace TarnWick::OrvelUtils {

namespace {

struct Density {
    float dpi = 0.0f;
    float dpm = 0.0f;
    Density() { Recalculate(); }
    void Recalculate() {
        dpi = engine::Screen::Dpi();
        dpm = dpi * 39.3701f;
    }
};

Density& ScreenDensity() {
    static Density density;
    return density;
}

template <typename TCollider>
void SwitchColliders(engine::Component& behaviour, bool enabled, bool searchChildren, bool searchDisabled) {
    engine::GameObject& root = behaviour.GetGameObject();
    if (!searchChildren) {
        for (TCollider* c : root.GetComponents<TCollider>()) c->SetEnabled(enabled);
        return;
    }
    for (TCollider* c : root.GetComponentsInChildren<TCollider>(searchDisabled)) c->SetEnabled(enabled);
}

}  // namespace

float DPI() { return ScreenDensity().dpi; }
float DPM() { return ScreenDensity().dpm; }
void RecalculateDPI() { ScreenDensity().Recalculate(); }
float PixelsToMeters(float _pixels) { return _pixels / DPM(); }

void Reset(engine::Transform& transform) {
    transform.localPosition = {0.0f, 0.0f, 0.0f};
    transform.localRotation = engine::Quaternion::Identity();
    transform.localScale = {1.0f, 1.0f, 1.0f};
}

void SetPhysicsState(engine::Component& _behaviour, bool _enabled, bool _searchChildren, bool _searchDisabled) {
    SwitchColliders<engine::Collider>(_behaviour, _enabled, _searchChildren, _searchDisabled);
}

void SetPhysics2DState(engine::Component& _behaviour, bool _enabled, bool _searchChildren, bool _searchDisabled) {
    SwitchColliders<engine::Collider2D>(_behaviour, _enabled, _searchChildren, _searchDisabled);
}

void CenterScrollElement(engine::ScrollRect& _scrollRect, engine::Transform& _element, bool _respectViewportArea) {
    engine::RectTransform* content = _scrollRect.content.Get();
    engine::RectTransform* viewport = _scrollRect.viewport.Get();
    if (content == nullptr || viewport == nullptr) return;
    engine::Transform& viewportTransform = viewport->GetTransform();
    engine::Transform& contentTransform = content->GetTransform();

    const engine::Vector3 p = viewportTransform.InverseTransformPoint(_element.Position());
    contentTransform.localPosition -= {_scrollRect.horizontal ? p.x : 0.0f, _scrollRect.vertical ? p.y : 0.0f, p.z};
    if (!_respectViewportArea) return;

    const engine::Rect view = viewport->GetRect();
    const engine::Rect contentRect = content->GetRect();
    auto toViewport = [&](engine::Vector2 corner) {
        return viewportTransform.InverseTransformPoint(contentTransform.TransformPoint({corner.x, corner.y, 0.0f}));
    };
    const engine::Vector3 min = toViewport(contentRect.Min());
    const engine::Vector3 max = toViewport(contentRect.Max());

    auto axisOffset = [](float viewSize, float nearEdge, float lo, float hi) {
        const float size = hi - lo;
        if (viewSize > size) return (lo + size / 2.0f) - (nearEdge + viewSize / 2.0f);
        if (hi < nearEdge + viewSize) return hi - (nearEdge + viewSize);
        if (lo > nearEdge) return lo - nearEdge;
        return 0.0f;
    };
    engine::Vector3 offset{};
    if (_scrollRect.vertical) offset.y = axisOffset(view.height, view.y, min.y, max.y);
    if (_scrollRect.horizontal) offset.x = axisOffset(view.width, view.x, min.x, max.x);
    contentTransform.localPosition -= offset;
}

int GetFullDimensionElementCount(const engine::GridLayoutGroup& _layoutGroup, LayoutDimension _dimension) {
    const auto* rect = _layoutGroup.GetComponent<engine::RectTransform>();
    if (rect == nullptr) return -1;
    const engine::Rect r = rect->GetRect();
    switch (_dimension) {
        case LayoutDimension::Horizontal: return static_cast<int>(std::floor(r.width / _layoutGroup.cellSize.x));
        case LayoutDimension::Vertical: return static_cast<int>(std::floor(r.height / _layoutGroup.cellSize.y));
    }
    return -1;
}

}  // namespace TarnWick::OrvelUtils
