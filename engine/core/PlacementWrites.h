#pragma once
// A count of the writes that can move an object in the world: every Transform::SetPosition and every
// Transform::SetParent that changes a parent, over the whole process. A reader that copied where some root
// objects stand may keep the copy for as long as the count stays the same. A write straight to a
// transform's localPosition is not counted: such a reader keeps its copy only across code that moves
// objects through SetPosition (the battle's units are moved that way during their physics step).
//
// Apart, a count of the parent changes alone (every Transform::SetParent that may change a parent): a
// reader that copied which objects are roots may keep the copy for as long as that count stays the same.

#include <cstdint>

namespace engine {

namespace placement_writes_detail {
inline std::uint64_t count = 0;
inline std::uint64_t parents = 0;
}

[[nodiscard]] inline std::uint64_t PlacementWrites() { return placement_writes_detail::count; }
inline void CountPlacementWrite() { ++placement_writes_detail::count; }

[[nodiscard]] inline std::uint64_t ParentChanges() { return placement_writes_detail::parents; }
inline void CountParentChange() { ++placement_writes_detail::parents; }

}  // namespace engine
