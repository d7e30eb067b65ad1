#pragma once
// The link from an effect object to its particle renderer, so a play request can give the effect
// another material; a stand-in until the UI framework lands.

#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/render/Material.h"
#include "engine/core/render/Renderer.h"

class PFXLink final : public engine::Component {
public:
    PFXLink() { SkipFrameCallbacks(); }

    engine::Handle<engine::Renderer> particleRenderer;

    void SetMaterial(std::shared_ptr<engine::Material> material) {
        if (engine::Renderer* renderer = particleRenderer.Get()) renderer->SetSharedMaterial(material);
        _material = std::move(material);
    }
    // The material set last, or null.
    [[nodiscard]] const std::shared_ptr<engine::Material>& Material() const { return _material; }

private:
    std::shared_ptr<engine::Material> _material;
};
