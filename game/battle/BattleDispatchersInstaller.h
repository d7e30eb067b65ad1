#pragma once
// The battle scene's dispatchers: the delayed deaths, one instance under all its interfaces, initialised
// once and ticked every frame by the scene's context.

#include "engine/core/di/Installer.h"

class BattleDispatchersInstaller final : public engine::di::IInstaller {
public:
    void InstallBindings(engine::di::Container& container) override;
};
