/*
 * Turns touches, mouse and the back key into game actions, with currentState choosing the handler
 * that Update runs each frame. The menu handler opens the idle rewards and twists the toy preview,
 * set-up moves what is attached and then reads the preround input, and combat zooms and pans the
 * battlefield camera. Two routines run beside Update: the merge tutorial, which holds inputLocked
 * while it plays, and the preround camera drag, which keeps its own state in adjustingCamera and
 * previousMousePos. Services and cameras are looked up at each use, and most callers accept that
 * one is absent.
 */
#include "game/battle/InputManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/core/audio/AudioPlayer.h"
#include "engine/core/di/Container.h"
#include "engine/core/physics/Collider.h"
#include "engine/core/physics/Physics.h"
#include "engine/core/physics/RaycastHit.h"
#include "engine/core/render/Camera.h"
#include "game/battle/AreaManager.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattlefieldCamera.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/GlobalSceneContext.h"
#include "game/core/ISaveManager.h"
#include "game/core/SavedValueName.h"
#include "game/screens/GameResources.h"
#include "game/screens/UI_AnimalInfoPanel.h"
#include "game/screens/UI_BattlefieldSetUp.h"
#include "game/screens/UI_ToyPreview.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopupManager.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/totems/TotemsResourcesDataRegistry.h"

// ---------------------------------------------------------------- what it reaches

void InputManager::Construct(std::shared_ptr<IGameResourcesInventory> inventory,
                             std::shared_ptr<ITotemsResourcesDataRegistry> totemsResourcesDataRegistry) {
    _inventory = std::move(inventory);
    _totemsResourcesDataRegistry = std::move(totemsResourcesDataRegistry);
}

// An environment must be registered whenever `environment` is unset, because the result is
// dereferenced without a check.
UnitEnvironment& InputManager::Env() const { return environment ? *environment : *UnitEnvironment::Registry(); }

// The injected inventory wins; otherwise the scene container is asked on every call and the answer
// is not stored, so a change of scene is picked up. Null when there is no scene container.
std::shared_ptr<IGameResourcesInventory> InputManager::Inventory() const {
    if (_inventory) return _inventory;
    const std::shared_ptr<engine::di::Container>& scene = GlobalSceneContext::SceneContainer();
    return scene ? scene->TryResolve<IGameResourcesInventory>() : nullptr;
}

std::shared_ptr<ITotemsResourcesDataRegistry> InputManager::TotemsRegistry() const {
    if (_totemsResourcesDataRegistry) return _totemsResourcesDataRegistry;
    const std::shared_ptr<engine::di::Container>& scene = GlobalSceneContext::SceneContainer();
    return scene ? scene->TryResolve<ITotemsResourcesDataRegistry>() : nullptr;
}

engine::Camera* InputManager::AreaCamera(MenuAreas area) const {
    AreaManager* areas = Env().AreaManager();
    return areas != nullptr ? areas->GetCamera(area) : nullptr;
}

std::optional<InputManager::PointerHit> InputManager::Cast(MenuAreas area, engine::Vector2 screen,
                                                           std::uint32_t layerMask) const {
    // When set, pointerCast replaces the physics ray entirely: no camera is needed and its answer
    // is returned as it is, including a hit whose object is null.
    if (pointerCast) return pointerCast(area, screen, layerMask);
    engine::Camera* camera = AreaCamera(area);
    if (camera == nullptr) return std::nullopt;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay({screen.x, screen.y, 0.0f}), hit,
                                  engine::Physics::Infinity, layerMask) ||
        hit.collider == nullptr) {
        return std::nullopt;
    }
    // The hit carries a plain pointer to the object, so use it at once rather than keeping it
    // across frames.
    return PointerHit{&hit.collider->GetGameObject(), hit.point};
}

// The first touch stands for the pointer; without one, the mouse.
engine::Vector2 InputManager::Pointer() const {
    const engine::InputSystem& input = GetWorld().Input();
    return input.TouchCount() > 0 ? input.GetTouch(0).position : input.MousePosition();
}

bool InputManager::PointerHeld() const {
    const engine::InputSystem& input = GetWorld().Input();
    if (input.GetMouseButton(0)) return true;
    if (input.TouchCount() == 0) return false;
    const engine::TouchPhase phase = input.GetTouch(0).phase;
    // A touch in its last frame is still counted by TouchCount, so the phase decides: Ended or
    // Canceled already means released.
    return phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled;
}

bool InputManager::FinalAnimal() const {
    BattleManager* battle = Env().BattleManager();
    return battle != nullptr && battle->FinalAnimal();
}

// True only while the set-up screen has its tutorial active and the save does not yet mark the
// buying tutorial as seen. DragPreRoundCamera stands still during that time.
bool InputManager::BuyingTutorialShowing() const {
    const UI_BattlefieldSetUp* setUp = setUpScreen.Get();
    if (setUp == nullptr || !setUp->ftueActive) return false;
    return !Env().SaveManager().GetBool(SavedValueName::HasSeenBuyingFTUE);
}

// ---------------------------------------------------------------- frame

void InputManager::Awake() { GetWorld().Input().SetMultiTouchEnabled(false); }

void InputManager::Start() { PanelManager::EnablePanel(PanelID::TouchEffects, false, false); }

void InputManager::Update() {
    // The lock silences the state handlers only; the back key below is still answered.
    if (!inputLocked) {
        switch (currentState) {
            case InputStates::MainMenu: HandleMenuInput(); break;
            case InputStates::BattlefieldSetUp:
                UpdateAttachedPositions();
                HandlePreroundInput();
                break;
            case InputStates::BattlefieldCombat: HandleCombatCamera(); break;
            case InputStates::EOR: break;
        }
    }
    if (GetWorld().Input().GetKeyDown(engine::KeyCode::Back)) HandleBackKey();
}

// One press is used up by the first taker: a loading panel swallows it, then a popup may handle
// it, and only if none did does it reach the panels.
void InputManager::HandleBackKey() {
    if (PanelManager::IsPanelEnabled(PanelID::Loading)) return;
    if (PopupManager::AndroidBackButton()) return;
    PanelManager::AndroidBackButton();
}

void InputManager::ChangeState(InputStates newState) {
    Record("ChangeState " + std::string(engine::EnumName(newState)));
    // The state is stored before the camera is looked up, so a missing camera skips the framing
    // but not the change. MainMenu and EOR leave the camera as it is.
    currentState = newState;
    BattlefieldCamera* camera = BattlefieldCamera::Instance();
    if (camera == nullptr) return;
    if (newState == InputStates::BattlefieldCombat) {
        camera->LerpToBattlefieldPosition(0.0f);
        camera->ResetZoom();
        camera->StartAutoTracking();
    } else if (newState == InputStates::BattlefieldSetUp) {
        camera->SetToStartPos();
        camera->ResetZoom();
        camera->StopAutoTracking();
    }
}

void InputManager::SetInputLocked(bool locked) {
    inputLocked = locked;
    // Ends a camera drag under way. DragPreRoundCamera will not move the camera again until a new
    // touch begins.
    if (locked) adjustingCamera = false;
}

// ---------------------------------------------------------------- main menu

void InputManager::HandleMenuInput() {
    const engine::InputSystem& input = GetWorld().Input();
    // Only while the rewards screen is closed: a held finger would otherwise ask to open it every frame.
    if (input.TouchCount() > 0 && PanelManager::IsPanelEnabled(PanelID::MainMenu) &&
        !PanelManager::IsPanelEnabled(PanelID::IdleRewards)) {
        const std::optional<PointerHit> hit =
            Cast(MenuAreas::Menu, input.GetTouch(0).position, engine::Physics::AllLayers);
        // The object is tested as well as the hit because a pointerCast answer may carry a null
        // one.
        if (hit && hit->object != nullptr && hit->object->CompareTag("IdleChest")) {
            PanelManager::EnablePanel(PanelID::IdleRewards, false, false);
        }
    }
    if (PanelManager::IsPanelEnabled(PanelID::CollectionDetails)) {
        TwistToy([this](engine::Vector3 delta) {
            if (UI_AnimalInfoPanel* panel = animalInfoPanel.Get()) panel->TwistToyPreview(delta);
        });
    }
}

// From the second frame the pointer is held, the toy turns by the pointer's move since the last frame.
void InputManager::TwistToy(const std::function<void(engine::Vector3)>& twist) {
    // Letting go forgets the last position, so the next press starts with no turn instead of
    // jumping by the distance between the two presses.
    if (!PointerHeld()) {
        toyPrevHasMouseDown = false;
        return;
    }
    const engine::Vector2 pointer = Pointer();
    const engine::Vector3 current{pointer.x, pointer.y, 0.0f};
    // The delta is previous minus current: a pointer going from x 100 to x 130 passes -30 to the
    // twist.
    if (toyPrevHasMouseDown) twist(toyPrevMousePos - current);
    toyPrevMousePos = current;
    toyPrevHasMouseDown = true;
}

// ---------------------------------------------------------------- combat

void InputManager::HandleCombatCamera() {
    engine::InputSystem& input = GetWorld().Input();
    BattlefieldCamera* camera = BattlefieldCamera::Instance();
    // A desktop's wheel pinches: each notch spreads two fingers by WheelPinchPixels.
    if (const float wheel = input.ScrollDelta(); wheel != 0.0f && camera != nullptr) {
        camera->Zoom(wheel * WheelPinchPixels / 100.0f);
    }
    // The wheel is handled before this exit, since a desktop may zoom without any touch.
    if (input.TouchCount() == 0) return;
    if (input.TouchCount() >= 2) {
        const engine::Touch& a = input.GetTouch(0);
        const engine::Touch& b = input.GetTouch(1);
        const float distance = (a.position - b.position).Magnitude();
        // The first frame with two fingers has no earlier distance and only records one. After
        // that the change in spread drives the zoom: from 200 to 250 pixels gives Zoom(0.5), the
        // same scale as the wheel.
        if (previousZoomVectorBetweenMagnitude && camera != nullptr) {
            camera->Zoom((distance - *previousZoomVectorBetweenMagnitude) / 100.0f);
        }
        previousZoomVectorBetweenMagnitude = distance;
        // A lifted finger ends the pinch. Without the reset, the next pinch would be measured
        // against this one's spread and the zoom would jump.
        if (a.phase == engine::TouchPhase::Ended || b.phase == engine::TouchPhase::Ended) {
            previousZoomVectorBetweenMagnitude.reset();
        }
        return;
    }
    const engine::Touch& touch = input.GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        touchStartPos = touch.position;
    } else if (touch.phase == engine::TouchPhase::Moved &&
               (touch.position - touchStartPos).Magnitude() > movementThreshold) {
        // The start point follows the finger after each pan, so every step has to pass the
        // threshold anew and small moves add up until they do. With a threshold of 10, a finger
        // moving right by 6 and then 6 pans nothing at first, then by -12 in x.
        const engine::Vector2 offset = touchStartPos - touch.position;
        touchStartPos = touch.position;
        if (camera != nullptr) camera->Pan(offset);
    }
}

// ---------------------------------------------------------------- offered routines

engine::RoutineHandle InputManager::ShowMergingFTUE(UnitPrefabContainer& held, UnitPrefabContainer& selectedAnimal,
                                                    bool heldFromGrid) {
    // The squads are passed on as handles, not references, because either may be destroyed while
    // the routine waits.
    return StartRoutine(MergingFtueRoutine(&held, &selectedAnimal, heldFromGrid));
}

engine::Routine InputManager::MergingFtueRoutine(engine::Handle<UnitPrefabContainer> held,
                                                 engine::Handle<UnitPrefabContainer> selectedAnimal,
                                                 bool heldFromGrid) {
    PanelManager::DisablePanel(PanelID::BattlefieldSetUp, false, false);
    // Input stays locked through all three waits, 6.4 seconds in total, so the player cannot move
    // or drop the squads that are about to merge.
    SetInputLocked(true);
    if (UnitPrefabContainer* squad = held.Get()) squad->GetGameObject().SetActive(false);
    if (UI_BattlefieldSetUp* setUp = setUpScreen.Get()) setUp->DismissFTUE();
    engine::Audio::Player().Play("UI_FTUEMerge");
    if (BattlefieldCamera* camera = BattlefieldCamera::Instance(); camera != nullptr && selectedAnimal.Get()) {
        camera->FocusOnPoint(selectedAnimal.Get()->GetTransform().Position(), 20.0f, 3.0f, 0.05f);
    }
    co_await engine::WaitForSeconds(2.4f);

    // Both handles are resolved again after the wait. If either squad is gone the merge is
    // skipped, but the routine carries on so that the camera and input are still given back.
    UnitPrefabContainer* squad = held.Get();
    UnitPrefabContainer* target = selectedAnimal.Get();
    if (squad != nullptr && target != nullptr) {
        MergeAnimals(*squad, *target, heldFromGrid);
        // A merged squad is gone: holding it on would keep every later finger from picking anything up.
        if (currentAnimal.Get() == squad) ReleaseHeld();
    }
    co_await engine::WaitForSeconds(2.0f);

    if (BattlefieldCamera* camera = BattlefieldCamera::Instance()) camera->ReleaseFocus(2.0f);
    co_await engine::WaitForSeconds(2.0f);

    // The routine has to run to this point: it is where it undoes its own lock and shows the
    // set-up panel it hid at the start.
    SetInputLocked(false);
    PanelManager::EnablePanel(PanelID::BattlefieldSetUp, false, false);
}

engine::RoutineHandle InputManager::RotatePreRoundCamera() { return StartRoutine(PreRoundCameraRoutine()); }

// Never finishes by itself; it drags once per frame until the routine is stopped through the
// handle RotatePreRoundCamera returned.
engine::Routine InputManager::PreRoundCameraRoutine() {
    for (;;) {
        DragPreRoundCamera();
        co_await engine::NextFrame();
    }
}

void InputManager::DragPreRoundCamera() {
    const engine::InputSystem& input = GetWorld().Input();
    const bool allowed = !HasAnimal() && PanelManager::IsPanelEnabled(PanelID::BattlefieldSetUp) &&
                         !PanelManager::IsPanelEnabled(PanelID::NewAnimalUnlock) &&
                         !PanelManager::IsPanelEnabled(PanelID::NewCard) &&
                         !PanelManager::IsPanelEnabled(PanelID::ToyPreview);
    if (!allowed || input.TouchCount() == 0) {
        // One frame that is not allowed ends the drag. A finger still down when a covering panel
        // closes does not take the camera up again; it must lift and touch anew.
        adjustingCamera = false;
        return;
    }
    if (BuyingTutorialShowing()) return;
    const engine::Touch& touch = input.GetTouch(0);
    const engine::Vector3 current{touch.position.x, touch.position.y, 0.0f};
    if (touch.phase == engine::TouchPhase::Began) {
        adjustingCamera = true;
        previousMousePos = current;
    }
    // Only a touch whose Began was seen here may drag, which keeps out a finger that was already
    // down for something else, such as carrying a squad.
    if (!adjustingCamera) return;
    const engine::Camera* view = AreaCamera(MenuAreas::GameArea);
    BattlefieldCamera* camera = BattlefieldCamera::Instance();
    if (view != nullptr && camera != nullptr) {
        // Both points are turned into viewport units, so the same share of the screen moves the
        // camera equally at any resolution. On a view 1000 pixels wide, a finger going from x 600
        // to x 500 gives 0.6 - 0.5 = 0.1.
        const float previousX = view->ScreenToViewportPoint(previousMousePos).x;
        const float currentX = view->ScreenToViewportPoint(current).x;
        camera->ChangePreroundPosition(previousX - currentX);
    }
    if (touch.phase == engine::TouchPhase::Ended) adjustingCamera = false;
    // Updated even when no camera was found, so the camera does not jump by the missed distance
    // once it is there again.
    previousMousePos = current;
}
