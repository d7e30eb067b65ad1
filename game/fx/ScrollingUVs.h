#pragma once
// Texture scrollers: components that move a material's texture offset (or a UI image's UV rectangle)
// at a steady speed, for flowing water, conveyor belts and moving skies.
// - ScrollingUVs: the first target renderer's own material, shared with the other targets; its main
//   texture offset moves by speed per second and wraps on each moving axis.
// - ScrollingUVGroup: the same from offset zero, written to a named texture property.
// - ScrollingUVsExternal: the renderer on its own object; a named property when one is given.
// - SpriteScrollingUV: a sprite's material, moved every physics step without wrapping.
// - UIScrollingUV: a UI image's UV rectangle, moved every physics step and wrapped.
// A scroller with nothing to scroll logs an error and switches itself off.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/render/Material.h"
#include "engine/core/ui/RectTransform.h"

namespace engine {
class RawImage;
class Renderer;
class SpriteRenderer;
}  // namespace engine

class ScrollingUVs final : public engine::Component {
public:
    std::vector<engine::Handle<engine::Renderer>> targetRenderers;
    engine::Vector2 speed{};
    std::shared_ptr<engine::Material> thisMaterial;
    engine::Vector2 offset{};

    void Awake() override;
    void Update() override;
};

class ScrollingUVGroup final : public engine::Component {
public:
    std::vector<engine::Handle<engine::Renderer>> targetRenderers;
    std::string uvName = "_MainTex";
    engine::Vector2 speed{};
    std::shared_ptr<engine::Material> thisMaterial;
    engine::Vector2 offset{};

    void Awake() override;
    void Update() override;
};

class ScrollingUVsExternal final : public engine::Component {
public:
    std::string uvName;
    engine::Vector2 speed{};
    std::shared_ptr<engine::Material> thisMaterial;
    engine::Vector2 offset{};
    bool uvSpecified = false;

    void Awake() override;
    void Update() override;
};

class SpriteScrollingUV final : public engine::Component {
public:
    engine::Handle<engine::SpriteRenderer> target;
    bool autoScroll = false;
    engine::Vector2 scrollValue{};
    engine::Vector2 scrollRate{};
    std::shared_ptr<engine::Material> mat;
    engine::Rect newUVRect{};

    void Awake() override;
    void FixedUpdate() override;
};

class UIScrollingUV final : public engine::Component {
public:
    engine::Handle<engine::RawImage> targetImage;
    bool autoScroll = false;
    engine::Vector2 scrollRate{};
    engine::Vector2 scrollValue{};
    std::shared_ptr<engine::Material> targetMaterial;
    engine::Rect newUVRect{};

    void Awake() override;
    void FixedUpdate() override;
};
