/*
 * Stamps a layer over an object's tree, depth first, and keeps a running count of clear requests.
 * Both layer overloads share one recursive helper, for which a null list means nothing is ignored.
 */
#include "game/core/TWUtilsOther_Scene.h"

#include <algorithm>

namespace TWUtils::Other {

namespace {
int gcClearCount = 0;

void SetDescendants(engine::GameObject& object, int layer, const std::vector<engine::GameObject*>* ignored) {
    for (const auto& child : object.Children()) {
        // Skipping covers this child alone: its own children are still visited and change layer
        // unless they are listed too.
        const bool skip = ignored != nullptr && std::find(ignored->begin(), ignored->end(), child.get()) != ignored->end();
        if (!skip) child->SetLayer(layer);
        SetDescendants(*child, layer, ignored);
    }
}
}  // namespace

void SetLayerRecursively(engine::GameObject& a_gameObj, int a_layer, bool a_includeSelf) {
    if (a_includeSelf) a_gameObj.SetLayer(a_layer);
    SetDescendants(a_gameObj, a_layer, nullptr);
}

void SetLayerRecursively(engine::GameObject& a_gameObj, int a_layer, bool a_includeSelf,
                         const std::vector<engine::GameObject*>& a_ignoredItems) {
    if (a_includeSelf) a_gameObj.SetLayer(a_layer);
    SetDescendants(a_gameObj, a_layer, &a_ignoredItems);
}

void GCClear() { ++gcClearCount; }

int GCClearCount() { return gcClearCount; }

}  // namespace TWUtils::Other
