#pragma once
// The game scene's dependency-injection context: it installs its bindings when created, publishes
// its container for plain objects that the container does not build, initialises the container's
// services, ticks them every frame and disposes them when destroyed.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/di/Container.h"
#include "engine/core/di/Installer.h"

class SceneContext : public engine::Component {
public:
    // Installers run in order when the context wakes.
    std::vector<std::shared_ptr<engine::di::IInstaller>> installers;

    [[nodiscard]] const std::shared_ptr<engine::di::Container>& Container() const { return _container; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::di::Container> _container;
};

class GlobalSceneContext final : public SceneContext {
public:
    // The container of the living global scene context; null when there is none.
    [[nodiscard]] static const std::shared_ptr<engine::di::Container>& SceneContainer() { return _sceneContainer; }
    static void SetSceneContainer(std::shared_ptr<engine::di::Container> container) {
        _sceneContainer = std::move(container);
    }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline std::shared_ptr<engine::di::Container> _sceneContainer;
};
