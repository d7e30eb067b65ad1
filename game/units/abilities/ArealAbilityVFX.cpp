/*
 * Drives a few child objects from one state value. SetState records the state and Evaluate brings
 * the mesh and both effects in line with it, starting the mesh's drop as a routine for Cast.
 * MakeTemplate builds the object tree and fills the handles the other methods use. Each handle is
 * checked when used, so a destroyed child is skipped.
 */
#include "game/units/abilities/ArealAbilityVFX.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/render/ParticleSystem.h"

namespace {

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// Evaluate puts the mesh back to this position and DropMesh starts from it, so it has to be read
// before a drop moves the mesh.
void ArealAbilityVFX::Awake() {
    if (engine::GameObject* mesh = _mesh.Get()) _meshDefaultPosition = mesh->GetTransform().localPosition;
}

void ArealAbilityVFX::Start() {
    // A state set before Start has been shown already; evaluating it again would restart the drop
    // of a Cast.
    if (_state == State::None) Evaluate();
}

void ArealAbilityVFX::SetRadius(float radius) {
    for (const auto& area : _areaObjects) {
        if (engine::GameObject* o = area.Get()) o->GetTransform().localScale = {radius, radius, radius};
    }
}

void ArealAbilityVFX::SetState(State state) {
    if (state == _state) return;
    // Checked before the value is stored, so a throw leaves the state and the objects as they
    // were.
    if (!engine::IsDefinedEnumValue(state)) {
        throw std::out_of_range("No ability visual state " + std::to_string(static_cast<int>(state)));
    }
    _state = state;
    Evaluate();
}

void ArealAbilityVFX::Evaluate() {
    // A drop still running would go on moving the mesh and hide it at its end, even after a change
    // from Cast back to Placement.
    StopMeshTween();
    if (engine::GameObject* mesh = _mesh.Get()) mesh->GetTransform().localPosition = _meshDefaultPosition;
    switch (_state) {
        case State::Cast:
            SetActive(_mesh, true);
            SetActive(_placementEffect, false);
            SetActive(_castEffect, true);
            // An inactive object starts no routine, so its mesh stays at the default position.
            if (GetGameObject().ActiveInHierarchy()) _castAnimation = StartRoutine(DropMesh(this));
            return;
        case State::Placement:
        case State::None:
            SetActive(_mesh, _state == State::Placement);
            SetActive(_placementEffect, _state == State::Placement);
            SetActive(_castEffect, false);
            return;
    }
    throw std::out_of_range("No ability visual state " + std::to_string(static_cast<int>(_state)));
}

void ArealAbilityVFX::StopMeshTween() {
    if (!_castAnimation) return;
    StopRoutine(_castAnimation);
    _castAnimation = {};
}

// Moves the mesh from its default position to the parent's origin, then hides it. With a duration
// of 0.1, frames of 0.04 s and linear easing, t runs 0, 0.4, 0.8, then 1.2 capped to 1, so a mesh
// at height 3 passes 1.8 and 0.6 and reaches 0. A duration of 0 gives t = 1 at once, which avoids
// the division and finishes without waiting a frame.
engine::Routine ArealAbilityVFX::DropMesh(ArealAbilityVFX* self) {
    const float duration = self->_castAnimationDuration;
    float elapsed = 0.0f;
    while (true) {
        const float t = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
        const float eased = self->_castAnimationEase.Evaluate(t);
        if (engine::GameObject* mesh = self->_mesh.Get()) {
            mesh->GetTransform().localPosition = engine::Vector3::Lerp(self->_meshDefaultPosition, {}, eased);
        }
        if (t >= 1.0f) break;
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
    }
    SetActive(self->_mesh, false);
}

void ArealAbilityVFX::DestroyAfter(float seconds) {
    // The delay runs as a routine of this component, so an inactive object is destroyed at once
    // instead.
    if (!GetGameObject().ActiveInHierarchy()) {
        engine::World::Destroy(&GetGameObject());
        return;
    }
    (void)StartRoutine(DestroyLater(this, seconds));
}

engine::Routine ArealAbilityVFX::DestroyLater(ArealAbilityVFX* self, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    engine::World::Destroy(&self->GetGameObject());
}

engine::Prefab ArealAbilityVFX::MakeTemplate(std::string name) {
    engine::Prefab prefab;
    prefab.name = name;
    // Captures nothing and creates new children on each call, so built objects share no state.
    prefab.build = [](engine::GameObject& root) {
        engine::World& world = root.GetWorld();
        auto* vfx = root.AddComponent<ArealAbilityVFX>();
        engine::GameObject* mesh = world.CreateGameObject("Mesh", &root);
        // This height is where the mesh hovers during placement and where its drop begins.
        mesh->GetTransform().localPosition = {0.0f, 3.0f, 0.0f};
        engine::GameObject* placement = world.CreateGameObject("PlacementEffect", &root);
        placement->AddComponent<engine::ParticleSystem>()->loop = true;
        engine::GameObject* cast = world.CreateGameObject("CastEffect", &root);
        cast->AddComponent<engine::ParticleSystem>();
        engine::GameObject* area = world.CreateGameObject("Area", &root);
        vfx->_mesh = mesh;
        vfx->_placementEffect = placement;
        vfx->_castEffect = cast;
        vfx->_areaObjects = {area};
    };
    return prefab;
}
