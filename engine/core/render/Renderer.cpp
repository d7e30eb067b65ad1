/*
 * Manages material slots and gives a renderer its own copy of a material the first time one is
 * requested. _ownCopy runs parallel to _materials and must keep the same length.
 */
#include "engine/core/render/Renderer.h"

#include <utility>

namespace engine {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    // New materials count as shared, so the next GetMaterial copies again.
    _ownCopy.assign(_materials.size(), false);
}

std::shared_ptr<Material> Renderer::SharedMaterial() const { return _materials.empty() ? nullptr : _materials.front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _ownCopy.push_back(false);
        return;
    }
    _materials.front() = std::move(material);
    _ownCopy.front() = false;
}

std::shared_ptr<Material> Renderer::OwnCopy(std::size_t slot) {
    std::shared_ptr<Material>& material = _materials[slot];
    // Null slots stay null, and a slot already copied returns the same instance, so earlier edits
    // persist.
    if (material == nullptr || _ownCopy[slot]) return material;
    auto copy = std::make_shared<Material>(*material);
    copy->SetName(material->Name() + " (Instance)");
    material = std::move(copy);
    _ownCopy[slot] = true;
    return material;
}

std::shared_ptr<Material> Renderer::GetMaterial() { return _materials.empty() ? nullptr : OwnCopy(0); }

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
    std::vector<std::shared_ptr<Material>> copies;
    for (std::size_t i = 0; i < _materials.size(); ++i) copies.push_back(OwnCopy(i));
    return copies;
}

}  // namespace engine
