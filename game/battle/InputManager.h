#pragma once
// Battlefield input: turns touches into game actions by phase of play. In set-up it runs drag and drop
// of squads between the barracks cards, the player and totem grids and the sell drop zone (previews,
// merges, selling, returning); in combat it pans and zooms the camera. The screens set the three
// pointer flags and call AttachToCursorBarracks. Feedback (sounds, haptics, analytics events) is
// recorded as calls ("Sound UI_In", "Haptic Selection", "Analytics animalMoved").

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/battle/InputStates.h"
#include "game/core/StandIn.h"

namespace engine {
class GameObject;
}  // namespace engine

class GridElement;
class UnitPrefabContainer;
class UI_AnimalTileManager;
class UI_BattlefieldSetUp;
struct UnitEnvironment;

class InputManager final : public StandInManager {
public:
    float inputRaycastInterval = 0.1f;
    float infoHeightOffset = 0.0f;
    float lastRaycast = -1.0e9f;
    InputStates currentState = InputStates::MainMenu;
    engine::Handle<GridElement> selectedTile;
    engine::Handle<UnitPrefabContainer> currentAnimal;
    bool cursorOverBarracks = false;
    bool cursorOverTile = false;
    bool cursorOverSell = false;
    bool fromGrid = false;
    float movementThreshold = 10.0f;
    engine::Vector2 touchStartPos{};
    std::optional<float> previousZoomVectorBetweenMagnitude;
    bool inputLocked = false;

    std::shared_ptr<UnitEnvironment> environment;
    engine::Handle<UI_AnimalTileManager> animalTiles;
    engine::Handle<UI_BattlefieldSetUp> setUpScreen;
    // The cast from the game-area camera through a screen point against the layer mask: the object hit,
    // or null. Unset, the physics scene is cast through the areas manager's game-area camera.
    std::function<engine::GameObject*(engine::Vector2 screen, std::uint32_t layerMask)> pointerCast;

    void Awake() override;
    void Update() override;

    void ChangeState(InputStates newState);
    void SetInputLocked(bool locked);
    void AttachToCursorBarracks(int animal, int rank, int index, const std::string& boundingPanel);
    [[nodiscard]] bool HasAnimal() const { return currentAnimal.Get() != nullptr; }
    [[nodiscard]] UnitPrefabContainer* SellingAnimal() const { return currentAnimal.Get(); }

    // The set-up steps a touch leads to, also reachable for screens and tests.
    void FingerDown(engine::GameObject& hit);
    void TileCheck(engine::GameObject& hit);
    void FingerUp();
    void MergeAnimals(UnitPrefabContainer& held, UnitPrefabContainer& selectedAnimal, bool heldFromGrid);

private:
    void HandlePreroundInput();
    void HandleCombatCamera();
    void UpdateAttachedPositions();
    void ReleaseOverBarracks(UnitPrefabContainer& held);
    void ReleaseOverGround(UnitPrefabContainer& held);
    void ReturnToPlace(UnitPrefabContainer& held);
    void OpenSellConfirmation(UnitPrefabContainer& held);
    void TakeOffGrid(UnitPrefabContainer& held);
    void CardBack(UnitPrefabContainer& held);
    void ReleaseHeld();
    [[nodiscard]] engine::GameObject* Cast(engine::Vector2 screen, std::uint32_t layerMask) const;
    [[nodiscard]] std::uint32_t SelectionMask() const;
    [[nodiscard]] bool FinalAnimal() const;
    [[nodiscard]] UnitEnvironment* Env() const { return environment.get(); }
    void Sound(const std::string& name) { Record("Sound " + name); }
    void Haptic(const std::string& type) { Record("Haptic " + type); }
    void Analytics(const std::string& event) { Record("Analytics " + event); }

    bool _dragFromBarracks = false;  // the held unit's card is being dragged away
};
