#pragma once
// A scene object: name, tag, layer, its own active flag, a parent and ordered children, a transform
// and typed components. Objects are owned by their parent or their scene; keep Handle<GameObject>
// across frames.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Scene;
class World;

// Placement of an object relative to its parent.
class Transform final {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}

    [[nodiscard]] GameObject& GetGameObject() const { return *_owner; }
    [[nodiscard]] Transform* Parent() const;
    [[nodiscard]] int ChildCount() const;
    [[nodiscard]] Transform& GetChild(int index) const;

    Vector3 localPosition{};
    Quaternion localRotation{};
    Vector3 localScale{1.0f, 1.0f, 1.0f};

    [[nodiscard]] Vector3 Position() const;
    void SetPosition(Vector3 world);
    [[nodiscard]] Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    [[nodiscard]] Vector3 LossyScale() const;
    [[nodiscard]] Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation = Quaternion::Euler(degrees); }

    [[nodiscard]] Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    [[nodiscard]] Vector3 Right() const { return Rotation() * Vector3::Right(); }
    [[nodiscard]] Vector3 Up() const { return Rotation() * Vector3::Up(); }
    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());

    // Makes this a child of `parent` (null: a root of its scene). With worldPositionStays the world
    // placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);

private:
    // The world placement of an object that has a parent; a root's is its local one (inline below).
    [[nodiscard]] Vector3 PositionBelowParent() const;
    [[nodiscard]] Quaternion RotationBelowParent() const;
    [[nodiscard]] Vector3 LossyScaleBelowParent() const;

    GameObject* _owner;
};

class GameObject final : public Object {
public:
    ~GameObject() override;

    [[nodiscard]] Transform& GetTransform() { return _transform; }
    [[nodiscard]] const Transform& GetTransform() const { return _transform; }
    [[nodiscard]] World& GetWorld() const { return *_world; }
    [[nodiscard]] Scene* GetScene() const;

    [[nodiscard]] const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return _tag == tag; }
    [[nodiscard]] int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    // Hidden objects are left out of hierarchy listings; they behave like any other.
    [[nodiscard]] bool HiddenInHierarchy() const { return _hidden; }
    void SetHiddenInHierarchy(bool hidden) { _hidden = hidden; }

    [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    [[nodiscard]] GameObject* Parent() const { return _parent; }
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    [[nodiscard]] int ChildCount() const { return static_cast<int>(_children.size()); }
    [[nodiscard]] GameObject& Child(int index) const { return *_children.at(static_cast<std::size_t>(index)); }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        static_cast<Component*>(raw)->_overriddenFrameCallbacks = detail::FrameCallbacksOf<T>();
        AttachComponent(std::move(component));
        return raw;
    }

    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->_destroyed) continue;
            if (auto* t = detail::ComponentCast<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components) {
            if (c->_destroyed) continue;
            if (auto* t = detail::ComponentCast<T>(c.get())) found.push_back(t);
        }
        return found;
    }
    // Searches this object first, then its descendants depth first.
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : _children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <typename T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->_parent) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Transform;
    friend class World;
    friend class Scene;

    GameObject(World& world, std::string name);

    void AttachComponent(std::unique_ptr<Component> component);
    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (const auto& c : _components) {
            if (c->_destroyed) continue;
            if (auto* t = detail::ComponentCast<T>(c.get())) found.push_back(t);
        }
        for (const auto& child : _children) child->CollectInChildren<T>(found, includeInactive);
    }

    void RefreshActiveInHierarchy();

    World* _world;
    Scene* _scene = nullptr;  // the scene of the root object; children read their root's
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Transform _transform;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;  // own flag and every parent's, kept on activation and reparenting
    bool _hidden = false;
};

// Most objects the battle asks about are roots: their placement is read without a call.
inline Vector3 Transform::Position() const {
    return _owner->_parent == nullptr ? localPosition : PositionBelowParent();
}
inline Quaternion Transform::Rotation() const {
    return _owner->_parent == nullptr ? localRotation : RotationBelowParent();
}
inline Vector3 Transform::LossyScale() const {
    return _owner->_parent == nullptr ? localScale : LossyScaleBelowParent();
}

template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

// A template to instantiate: a name and the steps that build one copy.
struct Prefab {
    std::string name;
    std::function<void(GameObject&)> build;
};

}  // namespace engine
