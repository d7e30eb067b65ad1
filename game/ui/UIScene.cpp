/*
 * Builds a UI tree in code: a root canvas, a branch of panels, a branch of popups with a dimming
 * layer, and the full-screen overlays. Build runs the other builders and hands back the root and
 * the two managers. Panels and popups start from the same base object, whose animator state
 * UIEntityFade turns into opacity. Stacking rests on the canvases' sorting orders: panels from 10
 * up, the dimming layer at 199, popups at 200, the transition at 900 and the touch blocker at
 * 1000.
 */
#include "game/ui/UIScene.h"

#include <algorithm>

#include "engine/core/EnumNames.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/animation/ScreenAnimator.h"
#include "engine/core/ui/Canvas.h"
#include "engine/core/ui/CanvasGroup.h"
#include "engine/core/ui/EventSystem.h"
#include "engine/core/ui/Graphic.h"
#include "engine/core/ui/RectTransform.h"
#include "engine/core/ui/Selectable.h"
#include "game/ui/FullscreenBlocker.h"
#include "game/ui/FullscreenTransition.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UILocLabel.h"

namespace {

engine::RectTransform* Rect(engine::GameObject& go, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                            engine::Vector2 position, engine::Vector2 size) {
    auto* rect = go.AddComponent<engine::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

engine::GameObject* Child(engine::World& world, engine::GameObject& parent, const std::string& name) {
    return world.CreateGameObject(name, &parent);
}

// An entity's object: a stretched rectangle with its own canvas, raycaster, animator, fade and notifier.
void MakeEntityObject(engine::GameObject& go, int sortingOrder, float clipSeconds) {
    go.AddComponent<engine::RectTransform>()->StretchToParent();
    auto* canvas = go.AddComponent<engine::UICanvas>();
    // Lets the order given below count for this canvas although it is nested under the root's
    // canvas.
    canvas->overrideSorting = true;
    canvas->sortingOrder = sortingOrder;
    go.AddComponent<engine::GraphicRaycaster>();
    // UIEntityFade writes this group's alpha from the animator on the same object; with either of
    // them absent it does nothing.
    go.AddComponent<engine::CanvasGroup>();
    auto* animator = go.AddComponent<engine::Animator>();
    animator->keepStateOnDisable = true;
    // Screens and popups also animate while the game's time stands still (the pause menu).
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator->SetController(engine::ScreenAnimatorController(clipSeconds));
    go.AddComponent<UIEntityFade>();
}

UILocLabelTextMesh* Label(engine::World& world, engine::GameObject& parent, const std::string& name,
                          engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 position,
                          engine::Vector2 size, float fontSize) {
    engine::GameObject* go = Child(world, parent, name);
    Rect(*go, anchorMin, anchorMax, position, size);
    // The text component has to be on the object by the time the label initialises, because a
    // label's Init throws when it finds no text to show.
    auto* text = go->AddComponent<engine::RichText>();
    text->fontSize = fontSize;
    text->color = engine::Color{0.1f, 0.1f, 0.12f, 1.0f};
    auto* label = go->AddComponent<UILocLabelTextMesh>();
    // Replaces the Stroked style that the label class starts with.
    label->translatedFontStyle = LocManager::FontStyles::Normal;
    return label;
}

}  // namespace

// Opacity follows the progress of the current state: at 0.4 of "On" alpha is 0.4, at 0.4 of "Off"
// it is 0.6. The idle states pin the end values, so a fade ends exact even if its last frame fell
// short. In a state of another name alpha stays as it was.
void UIEntityFade::LateUpdate() {
    auto* animator = GetComponent<engine::Animator>();
    auto* group = GetComponent<engine::CanvasGroup>();
    if (animator == nullptr || group == nullptr || !animator->HasController()) return;
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // The normalised time can run past 1 when a state outlasts its clip; without the clamp, 1.3 in
    // "Off" would give an alpha of -0.3.
    const float t = std::min(1.0f, std::max(0.0f, state.normalizedTime));
    if (state.IsName("On")) group->alpha = t;
    else if (state.IsName("Off")) group->alpha = 1.0f - t;
    else if (state.IsName("OnIdle")) group->alpha = 1.0f;
    else if (state.IsName("OffIdle")) group->alpha = 0.0f;
}

Panel* UIScene::BuildPanel(engine::World& world, engine::GameObject& parent, PanelID id, float clipSeconds) {
    engine::GameObject* go = Child(world, parent, std::string(engine::EnumName(id)));
    // The id sets the order, so ids 0 and 5 get 10 and 15: a higher id draws over a lower one, and
    // panels with different ids never tie.
    MakeEntityObject(*go, 10 + static_cast<int>(id), clipSeconds);
    go->AddComponent<PanelTransitionNotifier>();
    auto* panel = go->AddComponent<Panel>();
    panel->panelID = id;

    // Full screens get a backdrop; overlays (the HUD, the bars, the flyouts) leave what is behind them visible.
    static const std::vector<PanelID> fullScreens{PanelID::Settings, PanelID::Collection, PanelID::CollectionDetails,
                                                 PanelID::Store, PanelID::Missions, PanelID::Challenges,
                                                 PanelID::StageSelect, PanelID::Debug, PanelID::VIP, PanelID::Forge,
                                                 PanelID::Pause, PanelID::EOR_Win, PanelID::EOR_Lose,
                                                 PanelID::EOR_WinBoss, PanelID::Splash, PanelID::Loading};
    if (std::find(fullScreens.begin(), fullScreens.end(), id) != fullScreens.end()) {
        engine::GameObject* background = Child(world, *go, "Background");
        background->AddComponent<engine::RectTransform>()->StretchToParent();
        auto* image = background->AddComponent<engine::Image>();
        image->color = engine::Color{0.93f, 0.91f, 0.86f, 0.96f};
        // The backdrop is only for show and takes no touches itself.
        image->raycastTarget = false;
    }
    // Anchored along the top edge: the title is as wide as the panel less 80 units and sits 120
    // units below the top.
    auto* title = Label(world, *go, "Title", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -120.0f}, {-80.0f, 140.0f}, 72.0f);
    title->SetTextDirectly(std::string(engine::EnumName(id)));

    engine::GameObject* back = Child(world, *go, "Back");
    Rect(*back, {0.0f, 0.0f}, {0.0f, 0.0f}, {180.0f, 120.0f}, {280.0f, 140.0f});
    back->AddComponent<engine::Image>()->color = engine::Color{0.25f, 0.45f, 0.7f, 1.0f};
    auto* button = back->AddComponent<engine::Button>();
    // The listener captures nothing, since NavigateBack is static, so it holds no pointer that
    // could outlive this panel.
    button->onClick.AddListener([] { PanelManager::NavigateBack(); });
    auto* backLabel = Label(world, *back, "Label", {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {}, 48.0f);
    backLabel->SetTextDirectly("<");
    return panel;
}

// Besides making the objects, this stores the title, body, image and buttons on the Popup
// component. Entry i of popupButtonInfo belongs to the object "Button" + i, counted from the left.
Popup* UIScene::BuildPopup(engine::World& world, engine::GameObject& parent, PopupIDs id, int buttons,
                           float clipSeconds) {
    engine::GameObject* go = Child(world, parent, std::string(engine::EnumName(id)));
    // One above the dimming layer's 199, so the layer darkens the panels but not the popup. Popups
    // share this order among themselves.
    MakeEntityObject(*go, 200, clipSeconds);
    go->AddComponent<PopupTransitionNotifier>();
    auto* popup = go->AddComponent<Popup>();
    popup->popupID = id;

    // Catches every touch behind the popup.
    engine::GameObject* blocker = Child(world, *go, "Blocker");
    blocker->AddComponent<engine::RectTransform>()->StretchToParent();
    // Invisible, yet still an image that can be hit by touches: unlike the panel backdrop, it
    // keeps its raycast target on.
    blocker->AddComponent<engine::Image>()->color = engine::Color::Clear();
    // Made after the blocker so that it lies in front of it; the other way round the blocker would
    // take the touches meant for the buttons.
    engine::GameObject* frame = Child(world, *go, "Frame");
    Rect(*frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {900.0f, 900.0f});
    frame->AddComponent<engine::Image>()->color = engine::Color{1.0f, 0.98f, 0.94f, 1.0f};
    popup->titleText = Label(world, *frame, "Title", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -90.0f}, {-60.0f, 120.0f}, 64.0f);
    popup->bodyText = Label(world, *frame, "Body", {0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 60.0f}, {-80.0f, 400.0f}, 44.0f);
    engine::GameObject* image = Child(world, *frame, "Image");
    Rect(*image, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 120.0f}, {200.0f, 200.0f});
    popup->popupImage = image->AddComponent<engine::Image>();
    // No picture is set here, so the object starts inactive and no blank square covers the body
    // text.
    image->SetActive(false);

    // The frame's 900 units are split evenly. Two buttons get slots of 450 with centres at 225 and
    // 675, and each is 410 wide, which leaves 40 between them. The lower bound of 1 keeps a count
    // of 0 from dividing by zero; the loop then makes no button.
    const float width = 900.0f / static_cast<float>(std::max(1, buttons));
    for (int i = 0; i < buttons; ++i) {
        engine::GameObject* b = Child(world, *frame, "Button" + std::to_string(i));
        Rect(*b, {0.0f, 0.0f}, {0.0f, 0.0f}, {width * (static_cast<float>(i) + 0.5f), 110.0f}, {width - 40.0f, 140.0f});
        b->AddComponent<engine::Image>()->color = engine::Color{0.25f, 0.55f, 0.35f, 1.0f};
        Popup::PopupButtonInfo info;
        info.button = b->AddComponent<engine::Button>();
        info.buttonText = Label(world, *b, "Label", {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {}, 44.0f);
        popup->popupButtonInfo.push_back(info);
    }
    return popup;
}

void UIScene::BuildOverlays(engine::World& world, engine::GameObject& parent) {
    engine::GameObject* fade = Child(world, parent, "FullscreenTransition");
    fade->AddComponent<engine::RectTransform>()->StretchToParent();
    auto* fadeCanvas = fade->AddComponent<engine::UICanvas>();
    fadeCanvas->overrideSorting = true;
    fadeCanvas->sortingOrder = 900;
    fadeCanvas->SetEnabled(false);
    auto* fadeGroup = fade->AddComponent<engine::CanvasGroup>();
    fadeGroup->alpha = 0.0f;
    // The fade starts transparent and lets touches through, and its image is no raycast target
    // either; stopping touches is the blocker's part.
    fadeGroup->blocksRaycasts = false;
    auto* screen = fade->AddComponent<engine::Image>();
    screen->raycastTarget = false;
    auto* transition = fade->AddComponent<FullscreenTransition>();
    transition->canvas = fadeCanvas;
    // The transition works on the components made here, so the canvas, group and image have to
    // exist before they are handed over.
    transition->canvasGroup = fadeGroup;
    transition->transitionScreen = screen;

    engine::GameObject* block = Child(world, parent, "FullscreenBlocker");
    block->AddComponent<engine::RectTransform>()->StretchToParent();
    auto* blockCanvas = block->AddComponent<engine::UICanvas>();
    blockCanvas->overrideSorting = true;
    // Higher than the other orders set in this builder, so while it is enabled it lies in front of
    // the popups and the transition as well.
    blockCanvas->sortingOrder = 1000;
    block->AddComponent<engine::GraphicRaycaster>();
    block->AddComponent<engine::Image>()->color = engine::Color{0.0f, 0.0f, 0.0f, 0.0f};  // catches every touch
    // Only the canvas is switched off, and the object stays active. Left on, the blocker would
    // swallow touches from the start.
    blockCanvas->SetEnabled(false);
    block->AddComponent<FullscreenBlocker>()->canvas = blockCanvas;
}

UISceneHandles UIScene::Build(engine::World& world, const UISceneOptions& options) {
    UISceneHandles handles;
    engine::GameObject* root = world.CreateGameObject(RootName);
    handles.root = root;
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::UICanvas>();
    root->AddComponent<engine::GraphicRaycaster>();
    root->AddComponent<engine::EventSystem>();

    engine::GameObject* panels = Child(world, *root, "Panels");
    panels->AddComponent<engine::RectTransform>()->StretchToParent();
    auto* panelManager = panels->AddComponent<PanelManager>();
    panelManager->initialPanels = options.initialPanels;
    panelManager->fallbackPanel = options.fallbackPanel;
    handles.panelManager = panelManager;
    if (options.allPanels) {
        // The cast relies on PanelID values running from 0 to PanelCount - 1 without gaps. The
        // panels are made in that order.
        for (int i = 0; i < PanelManager::PanelCount; ++i) BuildPanel(world, *panels, static_cast<PanelID>(i), options.clipSeconds);
    } else {
        for (PanelID id : options.panels) BuildPanel(world, *panels, id, options.clipSeconds);
    }

    engine::GameObject* popups = Child(world, *root, "Popups");
    popups->AddComponent<engine::RectTransform>()->StretchToParent();
    auto* popupManager = popups->AddComponent<PopupManager>();
    handles.popupManager = popupManager;
    engine::GameObject* darkenator = Child(world, *popups, "Darkenator");
    darkenator->AddComponent<engine::RectTransform>()->StretchToParent();
    auto* darkCanvas = darkenator->AddComponent<engine::UICanvas>();
    darkCanvas->overrideSorting = true;
    // Directly under the popups' 200, and over a panel as long as 10 plus its id stays below 199.
    darkCanvas->sortingOrder = 199;
    darkenator->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    // 0.6 is the strongest dimming. The group's alpha multiplies it, so halfway through the
    // fade-in the black stands at 0.3.
    darkenator->AddComponent<engine::Image>()->color = engine::Color{0.0f, 0.0f, 0.0f, 0.6f};
    auto* darkAnimator = darkenator->AddComponent<engine::Animator>();
    darkAnimator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    // The same controller and clip length as the popups use, so that the dimming and a popup take
    // equally long to fade.
    darkAnimator->SetController(engine::ScreenAnimatorController(options.clipSeconds));
    darkenator->AddComponent<UIEntityFade>();
    popupManager->popupDarkenator = darkAnimator;
    for (PopupIDs id : options.popups) {
        // YesNo and SellConfirmation get two buttons, Default three, and any other id, such as
        // OkClose, one.
        const int buttons = id == PopupIDs::YesNo || id == PopupIDs::SellConfirmation ? 2 : id == PopupIDs::Default ? 3 : 1;
        BuildPopup(world, *popups, id, buttons, options.clipSeconds);
    }
    BuildOverlays(world, *root);
    return handles;
}
