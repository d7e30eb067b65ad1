#pragma once
// Battlefield input: turns touches into game actions by phase of play. In the main menu it opens the idle
// chest's rewards and twists the collection's toy; in set-up it runs drag and drop of squads between the
// barracks cards, the player and totem grids and the sell drop zone (previews, merges, selling,
// returning); in combat it pans and zooms the camera. It also routes the back key to popups and screens.
// The screens set the three pointer flags and call AttachToCursorBarracks.
//
// Source: InputManager.cpp (frame, states, menu, back key, combat, routines), InputManager_Drag.cpp
// (set-up touches, picking up, following the finger, dropping, merging and selling).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/battle/InputStates.h"
#include "game/core/StandIn.h"
#include "game/screens/UI_AnimalTileManager.h"
#include "game/world/MenuAreas.h"

namespace engine {
class Camera;
class Material;
class RectTransform;
}  // namespace engine

class AnimalInfoPreviewOnScreen;
class GridElement;
class IGameResourcesInventory;
class ITotemsResourcesDataRegistry;
class Unit;
class UnitPrefabContainer;
class UI_AnimalInfoPanel;
class UI_BattlefieldSetUp;
class UI_ToyPreview;
class UnitEnvironment;

class InputManager final : public StandInManager {
public:
    // What a cast through the pointer found: the object and the surface point.
    struct PointerHit {
        engine::GameObject* object = nullptr;
        engine::Vector3 point{};
    };

    // --- scene data ---
    std::shared_ptr<engine::Material> swap;  // held for the scene
    float inputRaycastInterval = 0.1f;
    engine::Prefab cursorTilePrefab{"CursorTile", nullptr};
    engine::Prefab infoPrefab{"AnimalInfoPreview", nullptr};
    float infoHeightOffset = 0.0f;
    float movementThreshold = 10.0f;
    // Pixels two fingers spread for one notch of a mouse wheel (the desktop's pinch).
    static constexpr float WheelPinchPixels = 40.0f;

    // --- state ---
    float lastRaycast = -1.0e9f;
    InputStates currentState = InputStates::MainMenu;
    engine::Handle<GridElement> selectedTile;
    engine::Handle<GridElement> startingTile;  // never set here
    engine::Handle<AnimalInfoPreviewOnScreen> animalPreviewInfo;
    engine::Handle<UnitPrefabContainer> currentAnimal;
    engine::Handle<engine::GameObject> currentAnimalGO;
    engine::Handle<engine::GameObject> currentAnimalTileGO;
    UI_AnimalTile currentAnimalTile;
    engine::Handle<engine::RectTransform> attachedPanel;
    engine::Vector3 toyPrevMousePos{};
    bool toyPrevHasMouseDown = false;
    bool cursorOverBarracks = false;
    bool cursorOverTile = false;
    bool cursorOverSell = false;
    bool fromGrid = false;
    bool adjustingCamera = false;
    engine::Vector3 previousMousePos{};
    std::uint32_t movementMask = 0;
    std::uint32_t selectionMask = 0;
    engine::Vector2 touchStartPos{};
    std::optional<float> previousZoomVectorBetweenMagnitude;
    bool inputLocked = false;

    // --- what it reaches; each falls back to the scene's when empty ---
    std::shared_ptr<UnitEnvironment> environment;
    engine::Handle<UI_AnimalTileManager> animalTiles;
    engine::Handle<UI_BattlefieldSetUp> setUpScreen;
    engine::Handle<UI_AnimalInfoPanel> animalInfoPanel;
    engine::Handle<UI_ToyPreview> toyPreview;
    engine::Handle<engine::GameObject> flyoutsPanel;  // the on-screen tag's parent
    // The cast from an area's camera through a screen point against the layer mask. Unset, the physics
    // scene is cast through the areas manager's camera of that area.
    std::function<std::optional<PointerHit>(MenuAreas area, engine::Vector2 screen, std::uint32_t layerMask)>
        pointerCast;

    void Construct(std::shared_ptr<IGameResourcesInventory> inventory,
                   std::shared_ptr<ITotemsResourcesDataRegistry> totemsResourcesDataRegistry);

    void Awake() override;
    void Start() override;
    void Update() override;

    void ChangeState(InputStates newState);
    void SetInputLocked(bool locked);
    // A barracks card held long enough hands its unit (unit id, rank, army id) to the finger.
    void AttachToCursorBarracks(int animal, int rank, int index, engine::RectTransform* boundingPanel);
    [[nodiscard]] bool HasAnimal() const { return currentAnimal.Get() != nullptr; }
    [[nodiscard]] UnitPrefabContainer* SellingAnimal() const { return currentAnimal.Get(); }

    // The set-up steps a touch leads to, also reachable for screens and tests.
    void FingerDown(engine::GameObject& hit);
    void TileCheck(engine::GameObject& hit);
    void FingerUp();
    void MergeAnimals(UnitPrefabContainer& held, UnitPrefabContainer& selectedAnimal, bool heldFromGrid);

    // Offered to tutorials and screens. The staged merge: locks input, focuses the camera on the grid squad,
    // merges after 2.4 s and gives input back about 6.4 s after the start.
    engine::RoutineHandle ShowMergingFTUE(UnitPrefabContainer& held, UnitPrefabContainer& selectedAnimal,
                                          bool heldFromGrid);
    // The set-up view dragged sideways by the finger, every frame until stopped by the handle.
    engine::RoutineHandle RotatePreRoundCamera();

private:
    // --- frame ---
    void HandleMenuInput();
    void HandleBackKey();
    void HandleCombatCamera();
    void TwistToy(const std::function<void(engine::Vector3)>& twist);
    engine::Routine MergingFtueRoutine(engine::Handle<UnitPrefabContainer> held,
                                       engine::Handle<UnitPrefabContainer> selectedAnimal, bool heldFromGrid);
    engine::Routine PreRoundCameraRoutine();
    void DragPreRoundCamera();

    // --- set-up ---
    void HandlePreroundInput();
    void UpdateAttachedPositions();
    void MoveHeld(UnitPrefabContainer& held, const Unit& first);
    void MoveCard(engine::GameObject& card);
    void ShowHeld(UnitPrefabContainer& held);
    void BindCard(const UnitPrefabContainer& squad, engine::GameObject* panel);
    void BindTag(const UnitPrefabContainer& squad);
    void ShowTag(bool shown);
    void DropHeld();
    void ReleaseOverBarracks(UnitPrefabContainer& held);
    void ReleaseOverGround(UnitPrefabContainer& held);
    void ReturnToPlace(UnitPrefabContainer& held);
    void OpenSellConfirmation(UnitPrefabContainer& held);
    void TakeOffGrid(UnitPrefabContainer& held);
    void CardBack(UnitPrefabContainer& held);
    void ReturnTotemToInventory(int totemUnitId);
    void ReleaseHeld();

    // --- helpers ---
    [[nodiscard]] std::optional<PointerHit> Cast(MenuAreas area, engine::Vector2 screen,
                                                 std::uint32_t layerMask) const;
    [[nodiscard]] engine::Camera* AreaCamera(MenuAreas area) const;
    [[nodiscard]] engine::Vector2 Pointer() const;
    [[nodiscard]] bool PointerHeld() const;
    [[nodiscard]] std::uint32_t SelectionMask() const;
    [[nodiscard]] bool FinalAnimal() const;
    [[nodiscard]] bool BuyingTutorialShowing() const;
    [[nodiscard]] UnitEnvironment& Env() const;
    [[nodiscard]] std::shared_ptr<IGameResourcesInventory> Inventory() const;
    [[nodiscard]] std::shared_ptr<ITotemsResourcesDataRegistry> TotemsRegistry() const;

    std::shared_ptr<IGameResourcesInventory> _inventory;
    std::shared_ptr<ITotemsResourcesDataRegistry> _totemsResourcesDataRegistry;
    bool _dragFromBarracks = false;  // the held unit's card is being dragged away
};
