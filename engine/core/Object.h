#pragma once
// Base of every engine object (scene objects, components, assets), and Handle<T>, the weak reference
// that reads as null once its object has been destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
struct LifeToken {
    Object* object = nullptr;  // cleared when the object is destroyed
};
}  // namespace detail

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    [[nodiscard]] std::uint64_t InstanceId() const { return _instanceId; }

    // True once Destroy was asked for; the object itself goes at the end of the frame.
    [[nodiscard]] bool IsPendingDestroy() const { return _pendingDestroy; }

    [[nodiscard]] const std::shared_ptr<detail::LifeToken>& LifeToken() const { return _token; }

private:
    friend class World;
    void MarkPendingDestroy() { _pendingDestroy = true; }

    std::string _name;
    std::uint64_t _instanceId;
    bool _pendingDestroy = false;
    std::shared_ptr<detail::LifeToken> _token;
};

// A weak reference to an engine object. Keep one across frames and check Get() each time.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT: a null handle reads naturally as nullptr
    Handle(T* object) {        // NOLINT: implicit from a live object, like a reference in the engine
        if (object != nullptr) {
            _token = static_cast<const Object*>(object)->LifeToken();
            _object = object;
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}  // NOLINT

    // The object, or null when it has been destroyed (or never was).
    [[nodiscard]] T* Get() const { return (_token && _token->object != nullptr) ? _object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    [[nodiscard]] bool IsNull() const { return Get() == nullptr; }
    // Get() == object for a live object, without reading the life token unless the addresses match.
    [[nodiscard]] bool Refers(const T* object) const {
        return _object == object && object != nullptr && _token && _token->object != nullptr;
    }
    // True when this handle once pointed at an object that is now gone.
    [[nodiscard]] bool WasDestroyed() const { return _token && _token->object == nullptr; }
    void Reset() {
        _token.reset();
        _object = nullptr;
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    std::shared_ptr<detail::LifeToken> _token;
    T* _object = nullptr;
};

}  // namespace engine
