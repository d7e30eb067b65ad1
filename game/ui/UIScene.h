#pragma once
// Builds the game's UI tree: one root canvas scaled from the phone-shaped reference resolution, the
// event system, the screen manager with a panel for every PanelID, and the popup manager with its
// darkenator and the generic popups (a title, a body, an image and up to three buttons). Screens of
// later work fill the panels; each panel and popup here carries what the framework needs: a canvas, a
// raycaster, an animator with the "On", "OnIdle", "Off" and "OffIdle" states and the transition
// notifier.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ui/PanelID.h"
#include "game/ui/PopupIDs.h"

class Panel;
class Popup;
class PanelManager;
class PopupManager;

struct UISceneOptions {
    float clipSeconds = 0.25f;
    std::vector<PanelID> initialPanels;  // empty: the manager's fallback panel
    PanelID fallbackPanel = PanelID::MainMenu;
    bool allPanels = true;               // a panel for every PanelID; else only `panels`
    std::vector<PanelID> panels;
    std::vector<PopupIDs> popups{PopupIDs::Default, PopupIDs::YesNo, PopupIDs::OkClose, PopupIDs::ConnectionIssues,
                                 PopupIDs::Loading, PopupIDs::SellConfirmation};
};

struct UISceneHandles {
    engine::GameObject* root = nullptr;
    PanelManager* panelManager = nullptr;
    PopupManager* popupManager = nullptr;
};

class UIScene final {
public:
    static constexpr const char* RootName = "UI";

    static UISceneHandles Build(engine::World& world, const UISceneOptions& options = {});
    // A screen with its title label (the member name as a literal) and a button "Back" that navigates back.
    static Panel* BuildPanel(engine::World& world, engine::GameObject& parent, PanelID id, float clipSeconds);
    // A popup with a title, a body, an image and `buttons` buttons "Button0", "Button1", ...
    static Popup* BuildPopup(engine::World& world, engine::GameObject& parent, PopupIDs id, int buttons,
                             float clipSeconds);
    // The full-screen colour fade and the touch blocker, above every panel and popup; both start off.
    static void BuildOverlays(engine::World& world, engine::GameObject& parent);
};

// Fades a UI entity's canvas group with its animator's state: in over "On", out over "Off".
class UIEntityFade final : public engine::Component {
public:
    void LateUpdate() override;
};
