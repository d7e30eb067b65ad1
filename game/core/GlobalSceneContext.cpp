/*
 * Hands the component's lifecycle calls on to one container; Awake has to come first, because
 * Start, Update and LateUpdate use the container without a null check.
 */
#include "game/core/GlobalSceneContext.h"

void SceneContext::Awake() {
    _container = engine::di::Container::Create();
    for (const auto& installer : installers) {
        if (installer) _container->Install(*installer);
    }
}

void SceneContext::Start() { _container->InitializeAll(); }

void SceneContext::Update() { _container->TickAll(); }

void SceneContext::LateUpdate() { _container->LateTickAll(); }

void SceneContext::OnDestroy() {
    if (_container) _container->DisposeAll();
}

void GlobalSceneContext::Awake() {
    SceneContext::Awake();
    _sceneContainer = Container();
}

void GlobalSceneContext::OnDestroy() {
    // The static reference goes first, so SceneContainer() already returns null while the services
    // are being disposed.
    _sceneContainer.reset();
    SceneContext::OnDestroy();
}
