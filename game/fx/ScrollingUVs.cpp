/*
 * Advances texture offsets or a UV rectangle over time. Awake finds the material or image, and the
 * frame method does nothing while that is null. Three scrollers share Scrolled for the step and
 * the wrap, while the sprite and UI ones do their own arithmetic in FixedUpdate.
 */
#include "game/fx/ScrollingUVs.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/render/Renderer.h"
#include "engine/core/render/SpriteRenderer.h"
#include "engine/core/ui/RawImage.h"
#include "game/core/Logger.h"
#include "game/core/TWUtilsTransforms.h"

namespace {

// The value less its whole part, toward zero: 1.5 gives 0.5, -1.25 gives -0.25.
float Fraction(float value) { return value - std::trunc(value); }

// Moves the offset by the frame's speed and wraps each axis that moves.
engine::Vector2 Scrolled(engine::Vector2 offset, engine::Vector2 speed) {
    offset += speed * engine::Time::DeltaTime();
    // 0.95 moved by 0.1 becomes 1.05 and wraps to 0.05, which keeps the float small and its
    // precision steady. An axis with zero speed is left alone, so a set offset of 2 stays 2.
    if (speed.x != 0.0f) offset.x = Fraction(offset.x);
    if (speed.y != 0.0f) offset.y = Fraction(offset.y);
    return offset;
}

void NoRendererFound(engine::Component& scroller) {
    const engine::GameObject* parent = scroller.GetGameObject().Parent();
    Logger::DebugLogError(scroller, "No renderer found to scroll on " + scroller.GetGameObject().Name() + " (parent " +
                                        (parent != nullptr ? parent->Name() : std::string("none")) + ").");
    scroller.SetEnabled(false);
}

engine::Renderer* FirstRenderer(const std::vector<engine::Handle<engine::Renderer>>& renderers) {
    return renderers.empty() ? nullptr : renderers.front().Get();
}

}  // namespace

void ScrollingUVs::Awake() {
    engine::Renderer* first = FirstRenderer(targetRenderers);
    // The assignment runs only when a renderer was found; without a material it leaves
    // thisMaterial null, which Update checks.
    if (first == nullptr || (thisMaterial = first->GetMaterial()) == nullptr) {
        NoRendererFound(*this);
        return;
    }
    offset = thisMaterial->MainTextureOffset();
    for (const auto& renderer : targetRenderers) {
        // Once the targets share one material, a single offset write in Update moves them
        // together.
        if (engine::Renderer* live = renderer.Get()) live->SetSharedMaterial(thisMaterial);
    }
}

void ScrollingUVs::Update() {
    if (!thisMaterial) return;
    offset = Scrolled(offset, speed);
    thisMaterial->SetMainTextureOffset(offset);
}

void ScrollingUVGroup::Awake() {
    engine::Renderer* first = FirstRenderer(targetRenderers);
    if (first == nullptr || (thisMaterial = first->GetMaterial()) == nullptr) {
        NoRendererFound(*this);
        return;
    }
    offset = {};
    for (const auto& renderer : targetRenderers) {
        if (engine::Renderer* live = renderer.Get()) live->SetSharedMaterial(thisMaterial);
    }
}

void ScrollingUVGroup::Update() {
    if (!thisMaterial) return;
    offset = Scrolled(offset, speed);
    thisMaterial->SetTextureOffset(uvName, offset);
}

void ScrollingUVsExternal::Awake() {
    engine::Renderer* own = GetComponent<engine::Renderer>();
    if (own == nullptr || (thisMaterial = own->GetMaterial()) == nullptr) {
        NoRendererFound(*this);
        return;
    }
    // Decided once here, so filling in an empty uvName after Awake does not redirect Update to
    // that property.
    uvSpecified = !uvName.empty();
    offset = thisMaterial->MainTextureOffset();
}

void ScrollingUVsExternal::Update() {
    if (!thisMaterial) return;
    offset = Scrolled(offset, speed);
    if (uvSpecified) {
        thisMaterial->SetTextureOffset(uvName, offset);
    } else {
        thisMaterial->SetMainTextureOffset(offset);
    }
}

void SpriteScrollingUV::Awake() {
    engine::SpriteRenderer* sprite = target.Get();
    if (sprite == nullptr || (mat = sprite->GetMaterial()) == nullptr) NoRendererFound(*this);
}

void SpriteScrollingUV::FixedUpdate() {
    if (!mat) return;
    if (autoScroll) scrollValue += scrollRate * engine::Time::DeltaTime();
    // Written even without autoScroll, so a scrollValue set from elsewhere still reaches the
    // material.
    mat->SetTextureOffset(engine::Material::MainTextureProperty, scrollValue);
}

void UIScrollingUV::Awake() {
    engine::RawImage* image = targetImage.Get();
    if (image == nullptr) {
        Logger::DebugLogError(*this, "UIScrollingUV on '" + TWUtils::Transforms::GetFullName(&GetGameObject()) +
                                         "' has no Target Image set!");
        SetEnabled(false);
        return;
    }
    newUVRect = image->uvRect;
}

void UIScrollingUV::FixedUpdate() {
    engine::RawImage* image = targetImage.Get();
    if (image == nullptr) return;
    // Here scrollValue is the step of one tick, not a running sum; the position lives in the
    // image's own uvRect.
    if (autoScroll) scrollValue = scrollRate * engine::Time::DeltaTime();
    const engine::Rect current = image->uvRect;
    // Width and height come from the copy taken in Awake, so later changes to them on the image
    // are overwritten.
    image->uvRect = {Fraction(current.x + scrollValue.x), Fraction(current.y + scrollValue.y), newUVRect.width,
                     newUVRect.height};
}
