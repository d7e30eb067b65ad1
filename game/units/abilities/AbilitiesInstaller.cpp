/*
 * Construction only stores the list and the camera finder; InstallBindings does the work, and
 * settles the ability list first because the registry binding reads its items.
 */
#include "game/units/abilities/AbilitiesInstaller.h"

#include <utility>

#include "engine/core/di/Container.h"
#include "game/screens/AbilityResourcePlacementViewModel.h"
#include "game/units/abilities/AbilityPlacementVisualizer.h"
#include "game/units/abilities/ArealAbilityCaster.h"
#include "game/units/abilities/ArealAbilityInfo.h"

AbilitiesInstaller::AbilitiesInstaller(std::shared_ptr<AbilitiesListScriptableObject> abilitiesList,
                                       ScreenToGroundPointTransformer::CameraFinder findCamera)
    : _abilitiesList(std::move(abilitiesList)), _findCamera(std::move(findCamera)) {}

void AbilitiesInstaller::InstallBindings(engine::di::Container& container) {
    if (!_abilitiesList) _abilitiesList = AbilitiesListScriptableObject::Load();
    container.BindInterfacesAndSelfTo<ScreenToGroundPointTransformer>().WithArguments(_findCamera).AsSingle();
    container.BindInterfacesAndSelfTo<AbilityResourcePlacementViewModel>().AsSingle();
    container.BindInterfacesAndSelfTo<BattleAbilitiesViewModel>().AsSingle();
    // Bound under its interfaces alone, unlike its neighbours. Items() is read right here, so a
    // list assigned to the field later does not reach this binding.
    container.BindInterfacesTo<PlainAbilitiesRegistry>().WithArguments(_abilitiesList->Items()).AsSingle();
    // Its constructor subscribes to the placement commands, so if it were made lazily, drags would
    // go unseen until something asked for it.
    container.BindInterfacesAndSelfTo<AbilityPlacementVisualizer>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<ArealAbilityCaster>().AsSingle().NonLazy();
}
