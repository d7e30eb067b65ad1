#pragma once
// A count of the writes that can move an object in the world: every Transform::SetPosition and every
// Transform::SetParent that changes a parent, over the whole process. A reader that copied where some root
// objects stand may keep the copy for as long as the count stays the same. A write straight to a
// transform's localPosition is not counted: such a reader keeps its copy only across code that moves
// objects through SetPosition (the battle's units are moved that way during their physics step).

#include <cstdint>

namespace engine {

namespace placement_writes_detail {
inline std::uint64_t count = 0;
}

[[nodiscard]] inline std::uint64_t PlacementWrites() { return placement_writes_detail::count; }
inline void CountPlacementWrite() { ++placement_writes_detail::count; }

}  // namespace engine
