#pragma once
// Layer changes over an object's descendants, and the engine's unused-asset sweep.

#include <vector>

#include "engine/core/GameObject.h"

namespace TWUtils::Other {

// Every descendant gets the layer; the object itself only with `a_includeSelf`.
void SetLayerRecursively(engine::GameObject& a_gameObj, int a_layer, bool a_includeSelf);
// The same, except that descendants listed in `a_ignoredItems` keep their layer.
void SetLayerRecursively(engine::GameObject& a_gameObj, int a_layer, bool a_includeSelf,
                         const std::vector<engine::GameObject*>& a_ignoredItems);
// Asks the engine to drop what nothing uses any more. Memory here is owned, not collected, so the
// collection passes have nothing to do; the count is kept for the developer panel.
void GCClear();
[[nodiscard]] int GCClearCount();

}  // namespace TWUtils::Other
