#pragma once
// Casts a component to an interface it may implement (a listener, say), remembering per component
// type whether it does. A cast that fails walks the type's whole hierarchy, and the engine's
// listener searches ask it of every component on an object, most of which implement nothing.

#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

// The component as an Interface, or null when its type does not implement it.
template <typename Interface>
[[nodiscard]] Interface* InterfaceCast(Component& component) {
    // Whether a type implements the interface does not change; one table per interface for the run.
    static std::unordered_map<const std::type_info*, bool> implements;
    const std::type_info* type = &typeid(component);
    auto known = implements.find(type);
    if (known == implements.end()) {
        known = implements.emplace(type, dynamic_cast<Interface*>(&component) != nullptr).first;
    }
    return known->second ? dynamic_cast<Interface*>(&component) : nullptr;
}

}  // namespace engine
