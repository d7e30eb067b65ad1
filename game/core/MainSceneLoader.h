#pragma once
// The boot scene's loader: shows the splash, loads the game scene in the background with its
// activation held back, runs the save-data migrations, starts the service managers one at a time
// (each finishing before the next starts), then lets the game scene activate.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/ui/CanvasGroup.h"
#include "game/core/Manager.h"

class MainSceneLoader final : public engine::Component {
public:
    engine::Handle<engine::CanvasGroup> splashCanvasGroup;
    engine::Handle<engine::CanvasGroup> fadeCanvasGroup;  // may be absent
    float fadeSpeed = 2.0f;
    int mainSceneIndex = 1;
    float splashWaitTime = 3.0f;
    float waitTimeForReportError = 10.0f;
    float currentWaitTime = 0.0f;
    bool splashShown = false;
    std::vector<engine::Handle<Tarnwick::Manager>> managers;  // entries may be empty

    void Start() override;

    engine::Routine FadeSplash();
    engine::Routine LoadMainScene(int index);
};
