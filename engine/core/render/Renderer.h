#pragma once
// Draws its object with one material per slot; switching it off hides the object. Materials are
// shared: setting a property on a shared material changes every renderer that holds it.
// GetMaterial gives the renderer a copy of its own instead, made on first use.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/render/Material.h"

namespace engine {

class Renderer : public Component {
public:
    Renderer() { SkipFrameCallbacks(); }

    [[nodiscard]] const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first slot's material, or null.
    [[nodiscard]] std::shared_ptr<Material> SharedMaterial() const;
    // Replaces the first slot (making one when there is none).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    [[nodiscard]] int MaterialCount() const { return static_cast<int>(_materials.size()); }

    // This renderer's own copy of its first material, named "<name> (Instance)" and put in that slot
    // in place of the shared one; null when the slot is empty. Later calls give the same copy.
    [[nodiscard]] std::shared_ptr<Material> GetMaterial();
    // The same for every slot.
    [[nodiscard]] std::vector<std::shared_ptr<Material>> GetMaterials();

private:
    std::shared_ptr<Material> OwnCopy(std::size_t slot);

    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _ownCopy;  // per slot: the material is this renderer's copy
};

// A line through points in world space (or the object's space when useWorldSpace is off).
class LineRenderer final : public Renderer {
public:
    bool useWorldSpace = true;
    bool loop = false;

    [[nodiscard]] int PositionCount() const { return static_cast<int>(_positions.size()); }
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
    [[nodiscard]] const std::vector<Vector3>& Positions() const { return _positions; }

private:
    std::vector<Vector3> _positions;
};

}  // namespace engine
