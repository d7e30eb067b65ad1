#include "game/battle/InputManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/physics/Collider.h"
#include "engine/core/physics/Physics.h"
#include "engine/core/physics/RaycastHit.h"
#include "engine/core/render/Camera.h"
#include "game/battle/AnimalPool.h"
#include "game/battle/AreaManager.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattlefieldCamera.h"
#include "game/battle/FightArea.h"
#include "game/battle/GridElement.h"
#include "game/battle/GridManager.h"
#include "game/battle/UnitContainer.h"
#include "game/battle/UnitLoccationContainer.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/Global.h"
#include "game/core/Logger.h"
#include "game/progression/LevelManager.h"
#include "game/screens/UI_AnimalTileManager.h"
#include "game/screens/UI_BattlefieldSetUp.h"
#include "game/ui/FlyoutManager.h"
#include "game/ui/PopupManager.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/UnitEnvironment.h"

namespace {

std::uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u; }

bool IsTotem(const UnitPrefabContainer& squad) { return squad.MainType() == UnitTypes::Totem; }

}  // namespace

void InputManager::Awake() { GetWorld().Input().SetMultiTouchEnabled(false); }

void InputManager::Update() {
    if (inputLocked) return;
    switch (currentState) {
        case InputStates::BattlefieldSetUp:
            UpdateAttachedPositions();
            HandlePreroundInput();
            break;
        case InputStates::BattlefieldCombat: HandleCombatCamera(); break;
        default: break;
    }
}

void InputManager::ChangeState(InputStates newState) {
    Record("ChangeState " + std::string(engine::EnumName(newState)));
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

void InputManager::SetInputLocked(bool locked) { inputLocked = locked; }

std::uint32_t InputManager::SelectionMask() const {
    std::uint32_t mask = Bit(Global::GridsLayer) | Bit(Global::GroundLayer) | Bit(Global::GridsTotemsLayer);
    if (!HasAnimal()) mask |= Bit(Global::DefaultLayer);
    return mask;
}

engine::GameObject* InputManager::Cast(engine::Vector2 screen, std::uint32_t layerMask) const {
    if (pointerCast) return pointerCast(screen, layerMask);
    UnitEnvironment* env = Env();
    AreaManager* areas = env != nullptr ? env->AreaManager() : nullptr;
    engine::Camera* camera = areas != nullptr ? areas->GetCamera(MenuAreas::GameArea) : nullptr;
    if (camera == nullptr) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay({screen.x, screen.y, 0.0f}), hit,
                                  engine::Physics::Infinity, layerMask)) {
        return nullptr;
    }
    return hit.collider != nullptr ? &hit.collider->GetGameObject() : nullptr;
}

bool InputManager::FinalAnimal() const {
    UnitEnvironment* env = Env();
    BattleManager* battle = env != nullptr ? env->BattleManager() : nullptr;
    return battle != nullptr && battle->FinalAnimal();
}

void InputManager::HandlePreroundInput() {
    if (PopupManager::PopupActive()) return;
    UI_BattlefieldSetUp* setUp = setUpScreen.Get();
    if (setUp != nullptr && setUp->buyingFtueShowing) return;
    engine::InputSystem& input = GetWorld().Input();
    if (input.TouchCount() == 0) return;
    const engine::Touch& touch = input.GetTouch(0);
    const float now = engine::Time::TimeSinceStart();
    if (touch.phase == engine::TouchPhase::Began) {
        UnitEnvironment* env = Env();
        if (env == nullptr || env->fightArea.Get() == nullptr || input.IsPointerOverUi(touch.position)) return;
        if (engine::GameObject* hit = Cast(touch.position, SelectionMask())) {
            FingerDown(*hit);
            lastRaycast = now;
        }
        return;
    }
    if (touch.phase == engine::TouchPhase::Moved && now - lastRaycast > inputRaycastInterval) {
        if (engine::GameObject* hit = Cast(touch.position, SelectionMask())) TileCheck(*hit);
        lastRaycast = now;
    }
    if (touch.phase == engine::TouchPhase::Ended) FingerUp();
}

void InputManager::FingerDown(engine::GameObject& hit) {
    if (!hit.CompareTag("Animal") || HasAnimal()) return;
    UnitPrefabContainer* squad = hit.GetComponentInParent<UnitPrefabContainer>();
    if (squad == nullptr || !squad->IsPlayer()) return;
    Haptic("Selection");
    currentAnimal = squad;
    if (UI_AnimalTileManager* tiles = animalTiles.Get()) tiles->ToggleSellZone(!FinalAnimal() && !IsTotem(*squad));
    cursorOverBarracks = false;
    squad->PickupAnimal();
    fromGrid = true;
    _dragFromBarracks = false;
    UnitEnvironment* env = Env();
    if (FightArea* area = env != nullptr ? env->fightArea.Get() : nullptr) {
        area->PreviewMerges(squad->ID(), squad->ArmyID(), squad->Rank());
        if (IsTotem(*squad)) area->ToggleTotemsGrid(true);
    }
    if (UI_BattlefieldSetUp* setUp = setUpScreen.Get()) setUp->CheckForMergeableCards(squad->ID(), squad->Rank());
    Sound("UI_In");
}

void InputManager::AttachToCursorBarracks(int animal, int rank, int index, const std::string& boundingPanel) {
    (void)boundingPanel;
    if (UnitPrefabContainer* held = currentAnimal.Get()) {
        held->GetGameObject().SetActive(false);
        currentAnimal = nullptr;
    }
    UnitEnvironment* env = Env();
    ArmyManager* army = env != nullptr ? env->ArmyManager() : nullptr;
    FightArea* area = env != nullptr ? env->fightArea.Get() : nullptr;
    AnimalPool* pool = area != nullptr ? area->animalPool.Get() : nullptr;
    (void)army;
    if (pool == nullptr) {
        Logger::DebugLogError(*this, "AttachToCursorBarracks: no squad pool");
        return;
    }
    UnitPrefabContainer* squad = pool->GetAnimalFromPool(animal, 1);
    if (squad == nullptr) return;
    squad->GetGameObject().SetActive(true);
    squad->Reset(true, rank, index, UnitBehaviour::Default);
    currentAnimal = squad;
    fromGrid = false;
    _dragFromBarracks = true;
    area->PreviewMerges(squad->ID(), squad->ArmyID(), squad->Rank());
    if (UI_AnimalTileManager* tiles = animalTiles.Get()) tiles->ToggleSellZone(true);
}

void InputManager::UpdateAttachedPositions() {
    UnitPrefabContainer* held = currentAnimal.Get();
    if (held == nullptr) return;
    if (held->GetAnimalScript() == nullptr) {
        Logger::DebugLog(*this, "currentAnimal '" + held->GetGameObject().Name() +
                                    "' does not have an animal script attached");
        currentAnimal = nullptr;
    }
}

void InputManager::TileCheck(engine::GameObject& hit) {
    GridElement* tile = hit.CompareTag("Tile") ? hit.GetComponent<GridElement>() : nullptr;
    const GridManager* grid = tile != nullptr ? tile->owner.Get() : nullptr;
    UnitPrefabContainer* held = currentAnimal.Get();
    const bool target = grid != nullptr && (grid->gridType == GridType::Player ||
                                            (grid->gridType == GridType::Totems && (held == nullptr || IsTotem(*held))));
    if (!target) {
        if (GridElement* old = selectedTile.Get()) old->StopPreviewing();
        selectedTile = nullptr;
        return;
    }
    if (tile == selectedTile.Get()) return;
    if (GridElement* old = selectedTile.Get()) old->StopPreviewing();
    selectedTile = tile;
    if (held != nullptr) tile->PreviewAnimal(*held);
}

void InputManager::FingerUp() {
    UnitPrefabContainer* held = currentAnimal.Get();
    if (held == nullptr) return;
    GridElement* tile = selectedTile.Get();
    if (cursorOverBarracks && !(fromGrid && FinalAnimal())) {
        ReleaseOverBarracks(*held);
    } else if (!cursorOverBarracks && tile != nullptr && tile->CurrentAnimal() != held) {
        ReleaseOverGround(*held);
    } else if (fromGrid) {
        ReturnToPlace(*held);
    } else {
        held->GetGameObject().SetActive(false);
        if (UI_AnimalTileManager* tiles = animalTiles.Get()) tiles->UndoRemoval();
    }
    UI_AnimalTileManager* tiles = animalTiles.Get();
    if (tiles != nullptr) tiles->RefreshAnimalTiles();
    if (UI_BattlefieldSetUp* setUp = setUpScreen.Get()) setUp->UpdateBarracksCount();
    UnitEnvironment* env = Env();
    FightArea* area = env != nullptr ? env->fightArea.Get() : nullptr;
    if (area != nullptr) {
        area->StopPreviewingMerges();
        if (IsTotem(*held) && (tiles == nullptr || !tiles->itemsTabShown)) area->ToggleTotemsGrid(false);
    }
    fromGrid = false;
    if (!cursorOverSell) ReleaseHeld();
    if (tiles != nullptr) tiles->ToggleSellZone(false);
}

void InputManager::ReleaseHeld() {
    currentAnimal = nullptr;
    _dragFromBarracks = false;
}

void InputManager::TakeOffGrid(UnitPrefabContainer& held) {
    UnitEnvironment* env = Env();
    if (ArmyManager* army = env != nullptr ? env->ArmyManager() : nullptr) army->RemoveFromFormation(held);
    held.RemoveFromGrid(false, false);
    if (BattleManager* battle = env != nullptr ? env->BattleManager() : nullptr) {
        battle->RemoveFromCurrentAnimals(held.GetAnimals(), true);
    }
}

void InputManager::CardBack(UnitPrefabContainer& held) {
    UI_AnimalTileManager* tiles = animalTiles.Get();
    if (tiles == nullptr) return;
    if (tiles->TileToDisable() != nullptr) tiles->UndoRemoval();
    else tiles->AddToAnimalTiles(held.ID(), held.ArmyID(), held.Rank());
}

void InputManager::ReleaseOverBarracks(UnitPrefabContainer& held) {
    if (fromGrid) {
        TakeOffGrid(held);
        Analytics("animalReturned");
    }
    UnitEnvironment* env = Env();
    ArmyManager* army = env != nullptr ? env->ArmyManager() : nullptr;
    UI_AnimalTileManager* tiles = animalTiles.Get();
    UI_AnimalTile* over = cursorOverTile && tiles != nullptr ? tiles->TileOver() : nullptr;
    if (over != nullptr && over != tiles->TileToDisable() && over->unitID == held.ID() && army != nullptr &&
        army->AnimalsCanMerge(held.ID(), over->armyID, held.ArmyID())) {
        const int baseArmyID = over->armyID;
        tiles->RemoveTileToDisable();
        const UnitContainer merged = army->MergeAnimals(held.ID(), baseArmyID, held.ArmyID(), false);
        if (UI_AnimalTile* card = tiles->TileOver()) card->UpdateRank(merged.unitRank);
        Haptic("Success");
    } else if (cursorOverSell && !IsTotem(held)) {
        OpenSellConfirmation(held);
    } else {
        Sound("UI_PlaceAnimal");
        if (IsTotem(held)) Record("ReturnToInventory " + std::to_string(held.ID()));
        CardBack(held);
        Haptic("Selection");
    }
    held.GetGameObject().SetActive(false);
}

void InputManager::OpenSellConfirmation(UnitPrefabContainer& held) {
    const bool heldFromGrid = fromGrid;
    Sound("UI_In");
    UnitEnvironment* env = Env();
    AnimalsContainer* catalogue = env != nullptr ? env->animalsContainer.Get() : nullptr;
    const CurrencyAndType* value = catalogue != nullptr ? catalogue->GetSellValue(held.ID(), held.Rank()) : nullptr;
    const std::optional<CurrencyAndType> sellValue =
        value != nullptr ? std::optional<CurrencyAndType>(*value) : std::nullopt;
    engine::Handle<UnitPrefabContainer> squad = &held;
    PopupInfo request(PopupIDs::SellConfirmation);
    request.buttonTexts = {"Confirm_Yes", "Confirm_No"};
    request.subStrings = {std::to_string(sellValue ? sellValue->amount : 0)};
    request.payload = std::string("Popup_SellAnimal");
    const int unitID = held.ID();
    const int armyID = held.ArmyID();
    request.buttonCallbacks = {
        [this, unitID, armyID, sellValue] {
            UnitEnvironment* e = Env();
            if (ArmyManager* army = e != nullptr ? e->ArmyManager() : nullptr) army->SellAnimal(unitID, armyID, sellValue);
            if (_dragFromBarracks) {
                if (UI_AnimalTileManager* tiles = animalTiles.Get()) tiles->RemoveTileToDisable();
            }
            Sound("UI_In");
            Sound("UI_Reward");
            ReleaseHeld();
        },
        [this, squad, heldFromGrid] {
            if (UnitPrefabContainer* s = squad.Get()) {
                if (heldFromGrid) ReturnToPlace(*s);
                else if (UI_AnimalTileManager* tiles = animalTiles.Get()) tiles->UndoRemoval();
            }
            ReleaseHeld();
        }};
    Haptic("Selection");
    PopupManager::ShowOrEnqueuePopup(std::move(request), true);
}

void InputManager::ReleaseOverGround(UnitPrefabContainer& held) {
    GridElement* tile = selectedTile.Get();
    if (fromGrid) {
        Sound("UI_PlaceAnimal");
        TakeOffGrid(held);
    }
    UnitEnvironment* env = Env();
    if (tile->PlaceAnimal(held, false)) {
        Sound("UI_PlaceAnimal");
        if (_dragFromBarracks) {
            if (UI_AnimalTileManager* tiles = animalTiles.Get()) tiles->RemoveTileToDisable();
        }
        if (BattleManager* battle = env != nullptr ? env->BattleManager() : nullptr) {
            battle->AddToNerf(DamageNerfType::Moving);
        }
        Analytics(fromGrid ? "animalMoved" : "animalPlaced");
        Haptic("Selection");
    } else {
        LevelManager* levels = env != nullptr ? env->LevelManager() : nullptr;
        ArmyManager* army = env != nullptr ? env->ArmyManager() : nullptr;
        UnitPrefabContainer* other = tile->CurrentAnimal();
        if (levels != nullptr && levels->CurrentCampaignLevelIndex() > 1 && other != nullptr && other != &held &&
            other->ID() == held.ID() && army != nullptr && army->AnimalsCanMerge(held.ID(), other->ArmyID(), held.ArmyID())) {
            MergeAnimals(held, *other, fromGrid);
            tile->StopPreviewing();
            return;
        }
        if (fromGrid) {
            ReturnToPlace(held);
        } else {
            held.GetGameObject().SetActive(false);
            CardBack(held);
            Haptic("Failure");
        }
    }
    tile->StopPreviewing();
}

void InputManager::ReturnToPlace(UnitPrefabContainer& held) {
    held.GetGameObject().SetActive(true);
    Sound("UI_PlaceAnimal");
    const UnitLoccationContainer* record = held.UnitLoccationContainer();
    if (record == nullptr) {
        Logger::DebugLogError(*this, "ReturnToPlace: the held squad has no location record");
        Haptic("Failure");
        return;
    }
    const UnitLoccationContainer place = *record;
    UnitEnvironment* env = Env();
    if (ArmyManager* army = env != nullptr ? env->ArmyManager() : nullptr) army->RemoveFromFormation(held);
    held.RemoveFromGrid(false, false);
    if (FightArea* area = env != nullptr ? env->fightArea.Get() : nullptr) {
        area->ReturnAnimalOnGrid(held, place.anchorTile, place.pivotTile, place.GridType);
    }
    Haptic("Failure");
}

void InputManager::MergeAnimals(UnitPrefabContainer& held, UnitPrefabContainer& selectedAnimal, bool heldFromGrid) {
    UnitEnvironment* env = Env();
    ArmyManager* army = env != nullptr ? env->ArmyManager() : nullptr;
    if (army == nullptr) return;
    UI_AnimalTileManager* tiles = animalTiles.Get();
    if (heldFromGrid) army->RemoveFromFormation(held);
    const UnitContainer merged = army->MergeAnimals(held.ID(), selectedAnimal.ArmyID(), held.ArmyID(), false);
    selectedAnimal.Upgrade(merged.unitRank, true);
    selectedAnimal.ShowMergePFX();
    army->UpdateInFormation(selectedAnimal.ArmyID(), merged.unitRank);
    if (_dragFromBarracks && tiles != nullptr) tiles->RemoveTileToDisable();
    held.GetGameObject().SetActive(false);
    FlyoutManager* flyouts = env->FlyoutManager();
    AnimalsContainer* catalogue = env->animalsContainer.Get();
    const UnitData* data = catalogue != nullptr ? catalogue->FindAnimal(held.ID()) : nullptr;
    if (flyouts != nullptr && data != nullptr) {
        engine::GameObject* anchor = selectedAnimal.StarsPopupTransform();
        flyouts->ShowStarsFlyout(anchor != nullptr ? anchor->GetTransform() : selectedAnimal.GetGameObject().GetTransform(),
                                 merged.unitRank, held.ID(), *data);
    }
    Haptic("Success");
    if (BattleManager* battle = env->BattleManager()) battle->AddToNerf(DamageNerfType::Moving);
    if (UI_BattlefieldSetUp* setUp = setUpScreen.Get()) setUp->DismissFTUE();
}

void InputManager::HandleCombatCamera() {
    engine::InputSystem& input = GetWorld().Input();
    BattlefieldCamera* camera = BattlefieldCamera::Instance();
    if (input.TouchCount() == 0) return;
    if (input.TouchCount() >= 2) {
        const engine::Touch& a = input.GetTouch(0);
        const engine::Touch& b = input.GetTouch(1);
        const float distance = (a.position - b.position).Magnitude();
        if (previousZoomVectorBetweenMagnitude && camera != nullptr) {
            camera->Zoom((distance - *previousZoomVectorBetweenMagnitude) / 100.0f);
        }
        previousZoomVectorBetweenMagnitude = distance;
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
        const engine::Vector2 offset = touchStartPos - touch.position;
        touchStartPos = touch.position;
        if (camera != nullptr) camera->Pan(offset);
    }
}
