#pragma once
// The visual of an ability being placed and cast: during placement its mesh and placement effect show
// over the ground point; at the cast the mesh drops to the ground in a short animation and hides, and the
// cast effect plays. The area objects are scaled to the ability's radius.

#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class ArealAbilityVFX final : public engine::Component {
public:
#define THORNVALE_AREAL_ABILITY_VFX_STATES(X) X(None, 0) X(Placement, 1) X(Cast, 2)
    THORNVALE_NESTED_ENUM(State, int, THORNVALE_AREAL_ABILITY_VFX_STATES)
#undef THORNVALE_AREAL_ABILITY_VFX_STATES

    ArealAbilityVFX() { SkipFrameCallbacks(); }

    engine::Handle<engine::GameObject> _mesh;
    engine::Handle<engine::GameObject> _placementEffect;
    engine::Handle<engine::GameObject> _castEffect;
    std::vector<engine::Handle<engine::GameObject>> _areaObjects;
    float _castAnimationDuration = 0.1f;
    engine::AnimationCurve _castAnimationEase = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    // Every area object takes the local scale (r, r, r).
    void SetRadius(float radius);
    // Nothing when the state is already s; otherwise shows it. Throws std::out_of_range for a value that
    // names no state.
    void SetState(State state);
    // Destroys the visual's object after that many seconds of game time.
    void DestroyAfter(float seconds);

    [[nodiscard]] State CurrentState() const { return _state; }

    void Awake() override;
    // A visual that starts in None shows None once.
    void Start() override;

    // The shipped form of an ability visual: a mesh above the ground point, the two effects and one area
    // object, named after the template.
    [[nodiscard]] static engine::Prefab MakeTemplate(std::string name);

private:
    void Evaluate();
    void StopMeshTween();
    static engine::Routine DropMesh(ArealAbilityVFX* self);
    static engine::Routine DestroyLater(ArealAbilityVFX* self, float seconds);

    State _state = State::None;
    engine::Vector3 _meshDefaultPosition{};
    engine::RoutineHandle _castAnimation;
};
