#pragma once
// A world with the game's UI tree: every panel and the generic popups, clips of 0.25 s, stepped at 60
// frames a second.

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "game/liveops/DevStatusHandler.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIScene.h"
#include "tests/support/WorldFixture.h"

namespace testing_support {

class UiFixture : public WorldFixture {
protected:
    static constexpr float Frame = 1.0f / 60.0f;
    static constexpr int ClipFrames = 15;  // 0.25 s
    UISceneHandles ui;

    void SetUp() override {
        PanelManager::ClearStaticValues();
        PopupManager::ClearStaticValues();
        DeveloperStatusManager::ResetForTests();
        engine::Screen::Set(1080, 1920, 96.0f);
    }
    void TearDown() override {
        PanelManager::ClearStaticValues();
        PopupManager::ClearStaticValues();
        DeveloperStatusManager::ResetForTests();
    }

    // Builds the tree; `configure` may change the panels before the managers start.
    template <typename Configure>
    void Build(UISceneOptions options, Configure configure) {
        ui = UIScene::Build(world, options);
        configure();
        Frames(1);
    }
    void Build(UISceneOptions options = {}) {
        Build(options, [] {});
    }
    void Frames(int n) { StepFrames(n, Frame); }
    // Long enough for any one transition to end.
    void Settle() { Frames(ClipFrames + 3); }

    static Panel& P(PanelID id) { return *PanelManager::Panels()[static_cast<std::size_t>(id)].Get(); }
    static Popup& Pop(PopupIDs id) { return *PopupManager::Popups()[static_cast<std::size_t>(id)].Get(); }
    static bool Shown(PanelID id) { return PanelManager::IsPanelEnabled(id); }
    static bool CanvasOn(PanelID id) { return P(id).entityCanvas.Get()->Enabled(); }
};

}  // namespace testing_support
