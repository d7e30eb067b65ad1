#pragma once
// Null tests that also treat a destroyed engine object as null, and a pair splitter.

#include <concepts>
#include <cstddef>
#include <memory>
#include <utility>

#include "engine/core/Object.h"

namespace OtherExtensions {

// True for a null pointer and for a handle whose object has been destroyed. A raw or shared pointer cannot
// outlive its object unnoticed here: a raw pointer is a loan for one call, a shared one keeps its object.
template <typename T>
[[nodiscard]] bool IsSceneObjectNull(const T* obj) {
    return obj == nullptr;
}
template <typename T>
[[nodiscard]] bool IsSceneObjectNull(const std::shared_ptr<T>& obj) {
    return obj == nullptr;
}
template <typename T>
[[nodiscard]] bool IsSceneObjectNull(const std::weak_ptr<T>& obj) {
    return obj.expired();
}
template <typename T>
[[nodiscard]] bool IsSceneObjectNull(const engine::Handle<T>& obj) {
    return obj.IsNull();
}
[[nodiscard]] inline bool IsSceneObjectNull(std::nullptr_t) { return true; }

// `obj` while it is a live engine object; a plain null handle once it is null or destroyed.
template <std::derived_from<engine::Object> TObject>
[[nodiscard]] engine::Handle<TObject> Nullable(const engine::Handle<TObject>& obj) {
    return obj.IsNull() ? engine::Handle<TObject>() : obj;
}
// A handle to `obj` that reads null once the object is destroyed.
template <std::derived_from<engine::Object> TObject>
[[nodiscard]] engine::Handle<TObject> Nullable(TObject* obj) {
    return engine::Handle<TObject>(obj);
}

template <typename TKey, typename TValue>
void Deconstruct(const std::pair<TKey, TValue>& pair, TKey& key, TValue& value) {
    key = pair.first;
    value = pair.second;
}

}  // namespace OtherExtensions
