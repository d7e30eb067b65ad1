#pragma once
// A count that moves on whenever a component may have stopped running its frame callbacks: switched
// off, destroyed, or its object made inactive in the hierarchy. A frame-callback list whose places all
// ran at a pass that began at some count, with the count unchanged since, still has every place running.

#include <cstdint>

namespace engine::detail {

inline std::uint64_t stoppedRunningCount = 0;

inline void NoteMayHaveStoppedRunning() { ++stoppedRunningCount; }

}  // namespace engine::detail
