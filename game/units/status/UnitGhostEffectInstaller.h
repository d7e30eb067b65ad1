#pragma once
// The unit's ghost look, an installer component on the unit's object: the configuration asset, the ghost
// effect and the watcher that switches it with the Ghost status, all single instances of the unit's
// sub-container.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/di/Installer.h"

class UnitGhostEffectConfigScriptableObject;

class UnitGhostEffectInstaller final : public engine::Component, public engine::di::IInstaller {
public:
    UnitGhostEffectInstaller() { SkipFrameCallbacks(); }

    // Loaded from its data file when none is set.
    std::shared_ptr<UnitGhostEffectConfigScriptableObject> _ghostEffectConfig;

    void InstallBindings(engine::di::Container& container) override;
};
