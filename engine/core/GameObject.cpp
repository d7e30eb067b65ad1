/*
 * Keeps the object tree consistent: who owns whom, which objects are active, and where each one
 * stands in the world. Parents own their children, and a scene owns its root objects, so moving an
 * object means taking its owning pointer from one list and pushing it to another. World positions
 * are not stored; they are computed from the local values by walking up the parents. Changes of
 * activity are first spread down the tree and then reported to the World, or queued there while a
 * build is in progress.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/PlacementWrites.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

// Defined here because destroying the owned roots needs GameObject to be a complete type.
Scene::~Scene() = default;

GameObject::GameObject(World& world, std::string name) : Object(std::move(name)), _world(&world), _transform(*this) {}

GameObject::~GameObject() {
    // Children and components go before this object's own token is cleared, so their handles read
    // null in any order they are checked.
    _children.clear();
    _components.clear();
}

// Only the root's scene pointer counts: SetParent clears it on an object placed under a parent.
Scene* GameObject::GetScene() const {
    const GameObject* root = this;
    while (root->_parent != nullptr) root = root->_parent;
    return root->_scene;
}

// The cached flag is true only if this object and all its ancestors are switched on. The parent's
// flag must be current first, so the refresh runs from the top down.
void GameObject::RefreshActiveInHierarchy() {
    const bool active = _activeSelf && (_parent == nullptr || _parent->_activeInHierarchy);
    if (active == _activeInHierarchy) return;  // the children already agree with this object
    _activeInHierarchy = active;
    if (active) _world->MarkStartCandidates(*this);  // its waiting components may now start
    for (const auto& child : _children) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active == _activeSelf) return;
    const bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    RefreshActiveInHierarchy();
    const bool isActive = ActiveInHierarchy();
    // During a build an activation is only queued. The check looks at the last entry alone, so it
    // stops repeats in a row, not an earlier entry for the same object.
    if (_world->_buildDepth > 0) {
        if (isActive && (_world->_pendingWake.empty() || _world->_pendingWake.back().Get() != this)) {
            _world->_pendingWake.emplace_back(this);
        }
        return;
    }
    if (!wasActive && isActive) {
        _world->OnActivated(*this);
    } else if (wasActive && !isActive) {
        _world->OnDeactivated(*this);
    }
}

// The back pointer and ownership are in place before the World sees the component. The raw pointer
// stays valid because moving the unique_ptr does not move the component.
void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    _world->Register(raw);
}

// ---------------------------------------------------------------- transform

namespace {

// Where an object stands in the world: its position, rotation and lossy scale. Each level is
// position + rotation * (scale x local), (rotation x local rotation) normalised and scale x local
// scale; one walk up the parents gives all three, where asking for each of them at every level
// would walk the same parents again and again.
struct Placement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;

    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const {
        return position + rotation * Vector3::Scale(scale, local);
    }
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const {
        const Vector3 p = rotation.Inverse() * (world - position);
        // A zero scale has no inverse, so that axis gives 0. With position 10, scale 2 and no
        // rotation, world 14 gives (14 - 10) / 2 = 2.
        auto safe = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
        return {safe(p.x, scale.x), safe(p.y, scale.y), safe(p.z, scale.z)};
    }
};

Placement PlacementOf(const Transform& transform) {
    const Transform* parent = transform.Parent();
    if (parent == nullptr) return {transform.localPosition, transform.localRotation, transform.localScale};
    const Placement above = PlacementOf(*parent);
    return {above.TransformPoint(transform.localPosition), (above.rotation * transform.localRotation).Normalized(),
            Vector3::Scale(above.scale, transform.localScale)};
}

}  // namespace

Transform* Transform::Parent() const {
    return _owner->_parent != nullptr ? &_owner->_parent->_transform : nullptr;
}

int Transform::ChildCount() const { return _owner->ChildCount(); }

Transform& Transform::GetChild(int index) const { return _owner->Child(index)._transform; }

// The object must have a parent, since the result of Parent() is dereferenced directly.
Vector3 Transform::PositionBelowParent() const { return PlacementOf(*Parent()).TransformPoint(localPosition); }

void Transform::SetPosition(Vector3 world) {
    CountPlacementWrite();
    const Transform* parent = Parent();
    localPosition = parent != nullptr ? PlacementOf(*parent).InverseTransformPoint(world) : world;
}

Quaternion Transform::RotationBelowParent() const {
    return (PlacementOf(*Parent()).rotation * localRotation).Normalized();
}

void Transform::SetRotation(Quaternion world) {
    const Transform* parent = Parent();
    // World rotation is parent * local, so the parent's inverse must multiply from the left.
    localRotation = parent != nullptr ? (PlacementOf(*parent).rotation.Inverse() * world).Normalized() : world;
}

Vector3 Transform::LossyScaleBelowParent() const {
    return Vector3::Scale(PlacementOf(*Parent()).scale, localScale);
}

Vector3 Transform::TransformPoint(Vector3 local) const { return PlacementOf(*this).TransformPoint(local); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return PlacementOf(*this).InverseTransformPoint(world);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    Vector3 direction = worldTarget - Position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is kept.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& self = *_owner;
    GameObject* newParent = parent != nullptr ? &parent->GetGameObject() : nullptr;
    if (newParent == self._parent) return;
    CountPlacementWrite();
    // The walk starts at the new parent itself, so parenting an object to itself is refused too. A
    // cycle would make the walks up to the root endless.
    for (GameObject* p = newParent; p != nullptr; p = p->_parent) {
        if (p == &self) {
            EngineLog::Error("Cannot make '" + self.Name() + "' a child of its own descendant");
            return;
        }
    }
    // World values, activity and scene are read before detaching, while the old ancestors still
    // define them.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    const bool wasActive = self.ActiveInHierarchy();
    Scene* scene = self.GetScene();

    World& world = *self._world;
    std::unique_ptr<GameObject> owned = world.DetachObject(self);
    if (!owned) return;
    if (newParent != nullptr) {
        owned->_parent = newParent;
        owned->_scene = nullptr;
        newParent->_children.push_back(std::move(owned));
    } else {
        owned->_parent = nullptr;
        // An object that becomes a root stays in the scene it was in; the active scene is used
        // only if it had none.
        owned->_scene = scene != nullptr ? scene : world.ActiveScene();
        owned->_scene->_roots.push_back(std::move(owned));
    }
    self.RefreshActiveInHierarchy();
    if (worldPositionStays) {
        // The new parent is already linked, so these setters convert the saved world values into
        // its space.
        SetPosition(position);
        SetRotation(rotation);
        Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3::One();
        // Here a zero parent scale keeps the world value instead of giving 0. A world scale of 6
        // under a parent scale of 2 becomes a local 3.
        auto safe = [](float v, float s) { return s != 0.0f ? v / s : v; };
        localScale = {safe(scale.x, parentScale.x), safe(scale.y, parentScale.y), safe(scale.z, parentScale.z)};
    }
    const bool isActive = self.ActiveInHierarchy();
    if (world._buildDepth > 0) return;
    if (!wasActive && isActive) {
        world.OnActivated(self);
    } else if (wasActive && !isActive) {
        world.OnDeactivated(self);
    }
}

}  // namespace engine
