/*
 * Passes animation events 0 and 1 on to the areas manager; without a manager, or with another
 * index, nothing happens.
 */
#include "game/world/AreaTransitionRelay.h"

#include "game/battle/AreaManager.h"

void AreaTransitionRelay::OnAnimationEvent(int index) {
    AreaManager* manager = areaManager.Get();
    if (manager == nullptr) return;
    if (index == ChangeAreaEvent) manager->ChangeArea();
    if (index == PanelEvent) manager->EnablePostTransitionPanel();
}
