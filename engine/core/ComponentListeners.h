#pragma once
// The components of one object that implement a listener interface, as last looked for, so that an
// event sent to an object with no listener (most of them) costs a compare rather than a cast of each of
// its components. What is kept holds while the object's component list keeps its length and its last
// component: components are only appended to a list or taken out of it, and instance ids are never
// reused, so a list of the same length whose last component is the same one is the same list.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/InterfaceCast.h"

namespace engine {

// The instance id of the object's last component (0 for none).
[[nodiscard]] inline std::uint64_t LastComponentId(const GameObject& object) {
    const auto& components = object.Components();
    return components.empty() ? 0 : components.back()->InstanceId();
}

template <typename Listener>
struct ComponentListeners {
    static constexpr std::uint32_t Few = 4;
    static constexpr std::uint32_t Many = Few + 1;  // more than Few: index[0] is the first of them
    const GameObject* object = nullptr;
    std::size_t size = 0;
    std::uint64_t lastId = 0;
    std::uint32_t count = 0;
    std::array<std::uint32_t, Few> index{};  // their places in the object's component list
    std::array<Listener*, Few> listener{};

    // Whether what is kept is the object's component list as it stands.
    [[nodiscard]] bool Holds(const GameObject& o) const {
        return object == &o && size == o.Components().size() && lastId == LastComponentId(o);
    }

    // Looks for the listeners again unless what is kept holds.
    void Refresh(const GameObject& o) {
        if (Holds(o)) return;
        const auto& components = o.Components();
        object = &o;
        size = components.size();
        lastId = LastComponentId(o);
        count = 0;
        for (std::size_t i = 0; i < components.size(); ++i) {
            Listener* found = InterfaceCast<Listener>(*components[i]);
            if (found == nullptr) continue;
            if (count == Few) {
                count = Many;
                break;
            }
            index[count] = static_cast<std::uint32_t>(i);
            listener[count++] = found;
        }
    }
};

}  // namespace engine
