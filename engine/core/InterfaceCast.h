#pragma once
// Casts a component to an interface it may implement (a listener, say), remembering per component
// type whether it does. A cast that fails walks the type's whole hierarchy, and the engine's
// listener searches ask it of every component on an object, most of which implement nothing.

#include <array>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "engine/core/Component.h"

namespace engine {

namespace detail {

// Whether a type implements the interface does not change; one table per interface for the run.
template <typename Interface>
[[gnu::noinline]] bool Implements(Component& component, const std::type_info* type) {
    static std::unordered_map<const std::type_info*, bool> implements;
    auto known = implements.find(type);
    if (known == implements.end()) {
        known = implements.emplace(type, dynamic_cast<Interface*>(&component) != nullptr).first;
    }
    return known->second;
}

// The types met lately, in front of the table: the same few types are asked about over and over.
template <typename Interface>
inline std::array<std::pair<const std::type_info*, bool>, 64> recentTypes{};

}  // namespace detail

// The component as an Interface, or null when its type does not implement it.
template <typename Interface>
[[nodiscard]] Interface* InterfaceCast(Component& component) {
    const std::type_info* type = &typeid(component);
    auto& recent = detail::recentTypes<Interface>;
    auto& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % recent.size()];
    if (slot.first != type) slot = {type, detail::Implements<Interface>(component, type)};
    return slot.second ? dynamic_cast<Interface*>(&component) : nullptr;
}

}  // namespace engine
