/*
 * Counts the root's direct children, leaving out those already waiting to be destroyed.
 */
#include "game/ui/UI_RxLayout.h"

int UI_RxLayout::ViewCount() const {
    int count = 0;
    const engine::Transform& root = Root();
    for (int i = 0; i < root.ChildCount(); ++i) {
        if (!root.GetChild(i).GetGameObject().IsPendingDestroy()) ++count;
    }
    return count;
}
