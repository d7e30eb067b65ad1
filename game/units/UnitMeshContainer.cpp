/*
 * Switches the visible parts of a loaded body and answers questions about its pivots, size and
 * preview poses, and keeps a ground shadow under a moving unit. References are handles that may be
 * empty, and an empty one makes its step do nothing or return null. The shadow remembers where it
 * last probed the ground and what it found, so most small moves need no ray cast.
 */
#include "game/units/UnitMeshContainer.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/physics/Collider.h"
#include "engine/core/physics/Physics.h"
#include "engine/core/render/Renderer.h"
#include "game/core/Global.h"

engine::Transform* UnitMeshPivots::StatusPivot() const {
    engine::GameObject* go = _statusPivot.Get();
    return go != nullptr ? &go->GetTransform() : nullptr;
}

engine::Transform* UnitMeshPivots::BuffVfxPivot() const {
    engine::GameObject* go = _buffVfxPivot.Get();
    return go != nullptr ? &go->GetTransform() : nullptr;
}

void UnitMeshContainer::Init(bool isPlayer, int rank) {
    if (engine::GameObject* e = eyes.Get()) e->SetActive(!isPlayer);
    if (engine::GameObject* g = galaxyPFX.Get()) g->SetActive(rank == 10);
}

void UnitMeshContainer::SetVisible(bool visible) {
    // Switches the renderers and not their objects, so the active state that Init gave the eyes
    // and the galaxy effect is left alone.
    for (const auto* list : {&materialTargets, &ignoreRenderers, &baseIgnoreRenderers}) {
        for (const auto& renderer : *list) {
            if (engine::Renderer* r = renderer.Get()) r->SetEnabled(visible);
        }
    }
}

void UnitMeshContainer::SetShadowVisible(bool visible) {
    if (ignoreRendererTerms.empty()) return;
    // Only the first term is used. It is compared with a lower-case name, so it must itself be
    // lower case to match.
    const std::string& term = ignoreRendererTerms.front();
    for (const auto& renderer : ignoreRenderers) {
        engine::Renderer* r = renderer.Get();
        if (r == nullptr) continue;
        std::string name = r->GetGameObject().Name();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name.find(term) == std::string::npos) continue;
        r->SetEnabled(visible);
        return;
    }
}

void UnitMeshContainer::ToggleStanding(bool standing) {
    engine::GameObject* container = animContainer.Get();
    if (container == nullptr) return;
    engine::Transform& t = container->GetTransform();
    // The pose is local to the container's parent, and standing means zero offset and zero
    // rotation.
    t.localPosition = standing ? engine::Vector3::Zero() : lyingPosePosition;
    t.SetLocalEulerAngles(standing ? engine::Vector3::Zero() : lyingPoseRotation);
}

void UnitMeshContainer::ToggleAnimator(bool enabled) {
    if (engine::Animator* animator = animalAnimator.Get()) animator->SetEnabled(enabled);
}

// The larger horizontal extent; height plays no part. Extents of 0.5, 2 and 0.8 give 0.8.
float UnitMeshContainer::boundsRadius() const { return std::max(bounds.extents.x, bounds.extents.z); }

std::optional<Pose> UnitMeshContainer::GetPreviewPose(int swarmIndex) const {
    if (previewPoses.empty()) return std::nullopt;
    const int last = static_cast<int>(previewPoses.size()) - 1;
    // With three poses, index 5 gives the last one and index -1 the first.
    return previewPoses[static_cast<std::size_t>(std::clamp(swarmIndex, 0, last))];
}

void AnimalShadow::UpdatePostition(engine::Vector3 position, bool updateY) {
    engine::Transform& t = GetTransform();
    const engine::Vector3 own = t.Position();
    float height = own.y;
    if (updateY) {
        const float dx = position.x - _probeX;
        const float dz = position.z - _probeZ;
        // Compares squared distances, measured from the last probe and not the last call, so small
        // steps add up. A move of 1.5 on both axes gives 4.5, above 4, and probes again; 1 and 1.5
        // give 3.25 and do not.
        if (!_hasProbe || dx * dx + dz * dz > GroundProbeSpacing * GroundProbeSpacing) {
            _hasProbe = true;
            _probeX = position.x;
            _probeZ = position.z;
            // Drops the old ground height first, so that a miss leaves the shadow at its own
            // height until the next probe.
            _groundHeight.reset();
            engine::RaycastHit hit;
            const engine::Ray down{{position.x, own.y + 0.01f, position.z}, {0.0f, -1.0f, 0.0f}};
            const std::uint32_t ground = engine::LayerMask::Bit(Global::GroundLayer);
            if (ground != 0u && engine::Physics::Raycast(down, hit, GroundProbeDistance, ground) &&
                hit.collider != nullptr) {
                // This is the height of the collider's object, not of the point the ray hit.
                _groundHeight = hit.collider->GetTransform().Position().y;
            }
        }
        if (_groundHeight) height = *_groundHeight;
    }
    t.SetPosition({position.x, height, position.z});
}
