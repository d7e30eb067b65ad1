/*
 * Registers the obstacle with its world's navigation system while enabled, and forgets the system
 * on disable or when the system goes away first.
 */
#include "engine/core/navigation/NavObstacle.h"

#include "engine/core/navigation/INavigationSystem.h"
#include "engine/core/navigation/Navigation.h"

namespace engine {

void NavObstacle::OnEnable() {
    _system = &Navigation::Of(GetWorld());
    _id = _system->AddObstacle(*this);
}

void NavObstacle::OnDisable() {
    if (_system != nullptr) _system->RemoveObstacle(_id);
    DetachFromSystem();
}

void NavObstacle::DetachFromSystem() {
    _system = nullptr;
    _id = {};
}

}  // namespace engine
