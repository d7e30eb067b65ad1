#pragma once
// The forge's services in the game scene's container, each one instance behind its contract: the
// crafting settings, the crafting manager and its slots, the purchases service, the adapters onto the
// older managers, the slot unlocker, the resource locker and its announcement queue. A ticking service
// drives the slots (unscaled time) and the unlocker's first check every frame, so the slots and the
// unlocker exist from the scene's start. The game's resources (GameResourcesInstaller) must be
// installed first.

#include <memory>

#include "engine/core/di/Installer.h"

class ICraftingSettings;

class ForgeInstaller final : public engine::di::IInstaller {
public:
    // The settings asset; read from its data file when none is given.
    explicit ForgeInstaller(std::shared_ptr<ICraftingSettings> craftingSettings = nullptr)
        : _craftingSettings(std::move(craftingSettings)) {}
    void InstallBindings(engine::di::Container& container) override;

private:
    std::shared_ptr<ICraftingSettings> _craftingSettings;
};
