#pragma once
// An installer of the game scene's context: the ground mapping, the ability placement and battle
// abilities view models, the registry over the abilities list, the placement visualiser and the caster,
// each one instance (the last two made at once). The list is loaded from its data file when none is given.

#include <memory>

#include "engine/core/di/Installer.h"
#include "game/units/abilities/ScreenToGroundPointTransformer.h"

class AbilitiesListScriptableObject;

class AbilitiesInstaller final : public engine::di::IInstaller {
public:
    explicit AbilitiesInstaller(std::shared_ptr<AbilitiesListScriptableObject> abilitiesList = nullptr,
                                ScreenToGroundPointTransformer::CameraFinder findCamera = {});
    void InstallBindings(engine::di::Container& container) override;

    std::shared_ptr<AbilitiesListScriptableObject> _abilitiesList;

private:
    ScreenToGroundPointTransformer::CameraFinder _findCamera;
};
