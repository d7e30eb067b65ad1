/*
 * Works on the object tree through transforms: upward for names, downward for layers and searches.
 * The name overloads for objects and components turn their argument into a transform, and the
 * search by name wraps the name in a predicate, so one version of each does the work.
 */
#include "game/core/TWUtilsTransforms.h"

#include <deque>
#include <vector>

#include "engine/core/World.h"

namespace TWUtils::Transforms {

void ParentAndResetTransform(engine::Transform& _child, engine::Transform& _parent) {
    // The parent goes first because the values below are local: they place the child exactly on
    // its new parent.
    _child.SetParent(&_parent);
    _child.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    _child.localPosition = {0.0f, 0.0f, 0.0f};
    _child.localScale = {1.0f, 1.0f, 1.0f};
}

void RemoveAllChildren(engine::Transform& a_parent) {
    // Counting down keeps the indices still to visit valid even if a child leaves the list.
    for (int i = a_parent.ChildCount() - 1; i >= 0; --i) engine::World::Destroy(&a_parent.GetChild(i).GetGameObject());
}

std::string GetFullName(const engine::Transform* _transform) {
    if (_transform == nullptr) return {};
    std::vector<const engine::GameObject*> chain;
    // Collected from the object up to the root, so the loop below reads it backwards: C, B, A
    // gives "A/B/C".
    for (const engine::GameObject* o = &_transform->GetGameObject(); o != nullptr; o = o->Parent()) chain.push_back(o);
    std::string name;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!name.empty()) name += '/';
        name += (*it)->Name();
    }
    return name;
}

std::string GetFullName(const engine::GameObject* _gameObj) {
    return _gameObj != nullptr ? GetFullName(&_gameObj->GetTransform()) : std::string();
}

std::string GetFullName(const engine::Component* _behaviour) {
    return _behaviour != nullptr ? GetFullName(&_behaviour->GetTransform()) : std::string();
}

void SetLayerRecursively(engine::Transform& _parent, int _layer) {
    _parent.GetGameObject().SetLayer(_layer);
    for (int i = 0; i < _parent.ChildCount(); ++i) SetLayerRecursively(_parent.GetChild(i), _layer);
}

engine::Transform* FindChildRecursive(engine::Transform& a_parent, const ChildSearch& a_searchQuery) {
    // Taking from the front and adding at the back visits nearer levels first, so a child wins
    // over a grandchild that also matches.
    std::deque<engine::Transform*> queue{&a_parent};
    while (!queue.empty()) {
        engine::Transform* t = queue.front();
        queue.pop_front();
        if (a_searchQuery(*t)) return t;
        for (int i = 0; i < t->ChildCount(); ++i) queue.push_back(&t->GetChild(i));
    }
    return nullptr;
}

engine::Transform* FindChildRecursive(engine::Transform& a_parent, std::string_view a_name) {
    return FindChildRecursive(a_parent, [a_name](engine::Transform& t) { return t.GetGameObject().Name() == a_name; });
}

}  // namespace TWUtils::Transforms
