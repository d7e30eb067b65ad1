#pragma once
// Where a lookup goes: the container and then its parents, or the container alone.

namespace engine::di {

enum class Lookup : int { Hierarchy = 0, Local = 1 };

}  // namespace engine::di
