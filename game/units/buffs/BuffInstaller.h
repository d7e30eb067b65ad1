#pragma once
// An installer of the game scene's context: the buffs dispatcher and the registry of buff definitions,
// each a single instance behind its interfaces.

#include <memory>

#include "engine/core/di/Installer.h"

class BuffsRegistryScriptableObject;

class BuffInstaller final : public engine::di::IInstaller {
public:
    // The registry loaded from its data file when none is given.
    explicit BuffInstaller(std::shared_ptr<BuffsRegistryScriptableObject> buffsRegistry = nullptr);

    void InstallBindings(engine::di::Container& container) override;

    std::shared_ptr<BuffsRegistryScriptableObject> _buffsRegistry;
};
