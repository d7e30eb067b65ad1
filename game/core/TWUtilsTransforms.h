#pragma once
// Object-tree helpers: parenting with a reset, removing children, full names, layers and searches.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace TWUtils::Transforms {

using ChildSearch = std::function<bool(engine::Transform& a_child)>;

void ParentAndResetTransform(engine::Transform& _child, engine::Transform& _parent);
// Destroys every child's object, last first; they go at the end of the frame.
void RemoveAllChildren(engine::Transform& a_parent);
// The names from the root down to the object, joined with "/"; empty for an absent transform.
[[nodiscard]] std::string GetFullName(const engine::Transform* _transform);
[[nodiscard]] std::string GetFullName(const engine::GameObject* _gameObj);
[[nodiscard]] std::string GetFullName(const engine::Component* _behaviour);
void SetLayerRecursively(engine::Transform& _parent, int _layer);
// Breadth first, starting with the parent itself; the first exact (case-sensitive) match.
[[nodiscard]] engine::Transform* FindChildRecursive(engine::Transform& a_parent, std::string_view a_name);
[[nodiscard]] engine::Transform* FindChildRecursive(engine::Transform& a_parent, const ChildSearch& a_searchQuery);

}  // namespace TWUtils::Transforms
