#pragma once
// A behaviour attached to a scene object. The world calls the lifecycle callbacks in this order:
// Awake (created, once the object is active), OnEnable, Start (before its first update), then each
// frame FixedUpdate per physics step, Update, LateUpdate, OnEndOfFrame; OnDisable, OnDestroy.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    [[nodiscard]] GameObject& GetGameObject() const { return *_gameObject; }
    [[nodiscard]] Transform& GetTransform() const;
    [[nodiscard]] World& GetWorld() const;

    [[nodiscard]] bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const;

    // Starts a routine on this component; its first step runs before this returns. On an inactive
    // object nothing starts: an error is logged and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <typename T>
    T* GetComponent() const;

    // Lifecycle callbacks; all optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnEndOfFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

    // False for components with no per-frame work (colliders, renderers, layout data): the frame
    // loop then skips their FixedUpdate, Update, LateUpdate and OnEndOfFrame.
    [[nodiscard]] bool ReceivesFrameCallbacks() const { return _frameCallbacks; }

    // The per-frame callbacks, one bit each in the masks below.
    enum FrameCallback : int { FixedUpdateCall = 0, UpdateCall, LateUpdateCall, EndOfFrameCall, FrameCallbackCount };
    static constexpr unsigned AllFrameCallbacks = (1u << FrameCallbackCount) - 1u;

protected:
    void SkipFrameCallbacks() { _frameCallbacks = false; }

private:
    friend class GameObject;
    friend class World;

    static constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _destroyed = false;     // OnDestroy ran
    bool _frameCallbacks = true;
    // The per-frame callbacks the component's type overrides; the frame loop calls only those.
    unsigned _overriddenFrameCallbacks = AllFrameCallbacks;
    // Where the component stands in the world's lists (or NoSlot): the behaviours, the four
    // per-frame callback lists and the start queue.
    std::size_t _worldSlots[2 + FrameCallbackCount] = {NoSlot, NoSlot, NoSlot, NoSlot, NoSlot, NoSlot};
};

namespace detail {

// dynamic_cast<T*>(component), remembered per dynamic type: where the T inside an object of a given
// type lies (or that there is none) does not change, and a cast that fails, or crosses to a second base,
// compares type names all the way up the hierarchy. Objects of one type are found by the address of
// their type's record; two records of one type (across libraries) only take two places of the memo.
// Each place holds two types, the one found last first: the components of one object are many types, and
// two of them falling on one place would otherwise push each other out on every walk over the object.
struct CastMemo {
    const std::type_info* type;
    std::ptrdiff_t offset;  // from the complete object to its T
    bool castable;
};

template <typename T>
[[nodiscard]] T* ComponentCast(Component* component) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return component;
    } else {
        if (component == nullptr) return nullptr;
        constexpr unsigned SlotBits = 6;
        thread_local CastMemo memo[1u << SlotBits][2];
        const std::type_info* type = &typeid(*component);
        const std::uint64_t mixed = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
        CastMemo* place = memo[mixed >> (64 - SlotBits)];
        char* complete = static_cast<char*>(dynamic_cast<void*>(component));
        if (place[0].type != type) {
            if (place[1].type == type) {
                std::swap(place[0], place[1]);
            } else {
                T* cast = dynamic_cast<T*>(component);
                place[1] = place[0];
                place[0] = {type, cast != nullptr ? reinterpret_cast<char*>(cast) - complete : 0, cast != nullptr};
                return cast;
            }
        }
        return place[0].castable ? reinterpret_cast<T*>(complete + place[0].offset) : nullptr;
    }
}

// The bits of the per-frame callbacks that component type T overrides. `&T::Update` names
// Component::Update exactly when T keeps the base's empty one; a type that overrides it, hides it
// or cannot be asked counts as having its own.
template <typename T>
constexpr unsigned FrameCallbacksOf() {
    using Base = void (Component::*)();
    unsigned mask = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Base>; }) {
        mask |= 1u << Component::FixedUpdateCall;
    }
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Base>; }) {
        mask |= 1u << Component::UpdateCall;
    }
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Base>; }) {
        mask |= 1u << Component::LateUpdateCall;
    }
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnEndOfFrame), Base>; }) {
        mask |= 1u << Component::EndOfFrameCall;
    }
    return mask;
}

}  // namespace detail

}  // namespace engine
