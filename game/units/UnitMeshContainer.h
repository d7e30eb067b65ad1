#pragma once
// One loaded body of a unit (one per rank's upgrade level): the animated model with its animator and
// event relay, the crown, the shadow, the renderers that take the body material, preview poses and
// bounds. The unit copies its references from here when it takes the mesh.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/physics/Bounds.h"
#include "engine/core/render/Material.h"

namespace engine {
class Animator;
class GameObject;
class Renderer;
class Transform;
}  // namespace engine

class AnimalShadow;
class AnimationEventRelay;

// A preview placement: local position and Euler angles in degrees.
struct Pose {
    engine::Vector3 position{};
    engine::Vector3 rotation{};

    Pose() = default;
    Pose(float px, float py, float pz, float rx, float ry, float rz) : position(px, py, pz), rotation(rx, ry, rz) {}
};

// Where status and buff effects attach on a mesh.
class UnitMeshPivots final : public engine::Component {
public:
    UnitMeshPivots() { SkipFrameCallbacks(); }

    engine::Handle<engine::GameObject> _statusPivot;
    engine::Handle<engine::GameObject> _buffVfxPivot;

    [[nodiscard]] engine::Transform* StatusPivot() const;
    [[nodiscard]] engine::Transform* BuffVfxPivot() const;
};

class UnitMeshContainer final : public engine::Component {
public:
    UnitMeshContainer() { SkipFrameCallbacks(); }

    float previewSizeMultiplier = 1.0f;
    engine::Handle<engine::GameObject> animContainer;
    engine::Handle<engine::GameObject> shadowContainer;
    engine::Handle<engine::GameObject> crown;
    engine::Handle<AnimalShadow> shadow;
    engine::Handle<engine::Animator> animalAnimator;
    engine::Handle<AnimationEventRelay> animationEventRelay;
    std::vector<engine::Handle<engine::Renderer>> baseIgnoreRenderers;
    engine::Handle<engine::GameObject> eyes;
    engine::Handle<engine::GameObject> galaxyPFX;
    engine::Handle<UnitMeshPivots> pivots;
    std::vector<std::shared_ptr<engine::Material>> playerMaterials;
    std::vector<engine::Handle<engine::Renderer>> materialTargets;
    std::vector<engine::Handle<engine::Renderer>> ignoreRenderers;
    int materialIndex = 0;
    engine::Vector3 lyingPosePosition{};
    engine::Vector3 lyingPoseRotation{};
    std::vector<Pose> previewPoses;
    engine::Bounds bounds;
    float defaultBoundsSize = 1.0f;
    std::vector<std::string> ignoreRendererTerms{"shadow", "fx"};

    // Eyes show on enemies only; the galaxy effect only at rank 10.
    void Init(bool isPlayer, int rank);
    void SetVisible(bool visible);
    // The first ignored renderer whose lower-case name holds "shadow".
    void SetShadowVisible(bool visible);
    void ToggleStanding(bool standing);
    void ToggleAnimator(bool enabled);

    [[nodiscard]] const engine::Bounds& Bounds() const { return bounds; }
    [[nodiscard]] float boundsRadius() const;
    [[nodiscard]] float boundsWidth() const { return bounds.extents.x; }
    [[nodiscard]] float boundsDepth() const { return bounds.extents.z; }
    [[nodiscard]] float boundsHeight() const { return bounds.extents.y; }
    [[nodiscard]] float PreviewSizeMultiplier() const { return previewSizeMultiplier; }
    // The pose at the index held to the list; none without poses.
    [[nodiscard]] std::optional<Pose> GetPreviewPose(int swarmIndex) const;
};

// A ground shadow that follows a boss or a flying unit.
class AnimalShadow final : public engine::Component {
public:
    AnimalShadow() { SkipFrameCallbacks(); }

    // Moves to the position's x and z; with updateY the height is the ground's under the shadow (a ray
    // cast straight down onto the ground layer; a miss keeps the height). The ground stands still, so
    // the ray is cast again only once the shadow has moved a step away from where it last looked.
    void UpdatePostition(engine::Vector3 position, bool updateY);

    static constexpr float GroundProbeDistance = 50.0f;
    static constexpr float GroundProbeSpacing = 2.0f;

private:
    bool _hasProbe = false;
    float _probeX = 0.0f;
    float _probeZ = 0.0f;
    std::optional<float> _groundHeight;
};
