// Set-up drag and drop: touches on the battlefield, picking a squad up from the grid or a card out of the
// barracks, following the finger, previews, and the drop onto a tile, the barracks or the sell drop zone.
#include "game/battle/InputManager.h"

#include <initializer_list>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/audio/AudioPlayer.h"
#include "engine/core/render/Camera.h"
#include "engine/core/ui/RectTransform.h"
#include "game/battle/AnimalPool.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/BattleManager.h"
#include "game/battle/FightArea.h"
#include "game/battle/GridElement.h"
#include "game/battle/GridManager.h"
#include "game/battle/UnitContainer.h"
#include "game/battle/UnitLoccationContainer.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/Global.h"
#include "game/core/Haptics.h"
#include "game/core/Logger.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/progression/LevelManager.h"
#include "game/screens/AnimalInfoPreviewOnScreen.h"
#include "game/screens/GameResources.h"
#include "game/screens/UI_AnimalTileManager.h"
#include "game/screens/UI_BattlefieldSetUp.h"
#include "game/screens/UI_ToyPreview.h"
#include "game/ui/FlyoutManager.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UI_RectTransformAccessor.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/Unit.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/totems/TotemsResourcesDataRegistry.h"

namespace {

// A layer outside 0 to 31 gives no bit at all, which avoids an undefined shift: layer 3 gives 8,
// layer -1 gives 0 and adds nothing to a mask.
std::uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u; }

bool IsTotem(const UnitPrefabContainer& squad) { return squad.MainType() == UnitTypes::Totem; }

void Sound(std::string_view name) { engine::Audio::Player().Play(name); }

void Analytics(std::string_view event) { AnalyticsManager::SendDDNAEvent(event, engine::Json::object(), true); }

// The screens in front of the battlefield that take every touch while shown.
constexpr std::initializer_list<PanelID> BlockingScreens = {PanelID::NewAnimalUnlock, PanelID::NewCard,
                                                            PanelID::MergeFtue, PanelID::FutureChallenges,
                                                            PanelID::LuckyBoost};

}  // namespace

// The default layer counts only while nothing is held. During a drag the cast ignores objects on
// it, so they cannot stand between the finger and the tiles.
std::uint32_t InputManager::SelectionMask() const {
    std::uint32_t mask = Bit(Global::GridsLayer) | Bit(Global::GroundLayer) | Bit(Global::GridsTotemsLayer);
    if (!HasAnimal()) mask |= Bit(Global::DefaultLayer);
    return mask;
}

// ---------------------------------------------------------------- touches

void InputManager::HandlePreroundInput() {
    // Every phase of a touch is dropped while a popup is up, the lift included. The sell
    // confirmation relies on this: its squad is still held, and no touch may move or drop it
    // before a button is pressed.
    if (adjustingCamera || PopupManager::PopupActive()) return;
    for (PanelID screen : BlockingScreens) {
        if (PanelManager::IsPanelEnabled(screen)) return;
    }
    if (PanelManager::IsPanelEnabled(PanelID::ToyPreview)) {
        // The preview is looked up at each twist, because the handle goes empty if the preview is
        // destroyed.
        TwistToy([this](engine::Vector3 delta) {
            if (UI_ToyPreview* preview = toyPreview.Get()) preview->TwistToyPreview(delta);
        });
        return;
    }
    if (BuyingTutorialShowing()) return;
    // Worked out afresh on each pass, since the mask depends on whether a squad is held and the
    // previous touch may have changed that.
    selectionMask = SelectionMask();
    engine::InputSystem& input = GetWorld().Input();
    if (input.TouchCount() == 0) return;
    // Only the first finger drives the drag; further fingers are ignored here.
    const engine::Touch& touch = input.GetTouch(0);
    const float now = engine::Time::TimeSinceStart();
    if (touch.phase == engine::TouchPhase::Began) {
        // Only the start of a touch is tested against the UI. A drag that began on a barracks card
        // is over the UI at first, and its later phases must still reach TileCheck and FingerUp.
        if (Env().FightArea() == nullptr || input.IsPointerOverUi(touch.position)) return;
        if (const std::optional<PointerHit> hit = Cast(MenuAreas::GameArea, touch.position, selectionMask);
            hit && hit->object != nullptr) {
            FingerDown(*hit->object);
            // Starts the interval anew, so the first tile check waits too: with 0.1 s, a squad
            // picked up at 5.00 is checked against tiles on the first move after 5.10.
            lastRaycast = now;
        }
        return;
    }
    // Casting is limited to one per interval and to frames in which the finger moved.
    if (touch.phase == engine::TouchPhase::Moved && now - lastRaycast > inputRaycastInterval) {
        if (const std::optional<PointerHit> hit = Cast(MenuAreas::GameArea, touch.position, selectionMask);
            hit && hit->object != nullptr) {
            TileCheck(*hit->object);
        }
        // Stamped even when the cast found nothing. In that case TileCheck is not called and the
        // selected tile stays as it was.
        lastRaycast = now;
    }
    // No cast is made at the lift: FingerUp uses the tile that the last TileCheck left in
    // selectedTile.
    if (touch.phase == engine::TouchPhase::Ended) FingerUp();
}

// ---------------------------------------------------------------- picking up

void InputManager::FingerDown(engine::GameObject& hit) {
    if (!hit.CompareTag("Animal") || HasAnimal()) return;
    UnitPrefabContainer* squad = hit.GetComponentInParent<UnitPrefabContainer>();
    if (squad == nullptr || !squad->IsPlayer()) return;
    Haptics::Play(HapticTypes::Selection);
    currentAnimal = squad;
    currentAnimalGO = &squad->GetGameObject();
    BindTag(*squad);
    ShowTag(true);
    // The sell zone is offered under the same limits the drop keeps: FingerUp sends the final
    // squad back to its place, and ReleaseOverBarracks never opens a sale for a totem.
    if (UI_AnimalTileManager* tiles = animalTiles.Get()) tiles->ToggleSellZone(!FinalAnimal() && !IsTotem(*squad));
    engine::RectTransform* panel = attachedPanel.Get();
    // The card is prepared now but kept hidden. UpdateAttachedPositions swaps it in for the squad
    // once the pointer is over the barracks.
    BindCard(*squad, panel != nullptr ? &panel->GetGameObject() : nullptr);
    if (engine::GameObject* card = currentAnimalTileGO.Get()) card->SetActive(false);
    cursorOverBarracks = false;
    squad->PickupAnimal();
    // The two flags record where the drag began: fromGrid selects taking off and returning to
    // tiles, _dragFromBarracks selects removing the source card once the squad is used.
    fromGrid = true;
    _dragFromBarracks = false;
    if (FightArea* area = Env().FightArea()) {
        area->PreviewMerges(squad->ID(), squad->ArmyID(), squad->Rank());
        // The totem grid is opened for this drag; FingerUp closes it again unless the items tab is
        // showing.
        if (IsTotem(*squad)) area->ToggleTotemsGrid(true);
    }
    if (UI_BattlefieldSetUp* setUp = setUpScreen.Get()) setUp->CheckForMergeableCards(squad->ID(), squad->Rank());
    Sound("UI_In");
}

// Starts a drag with a squad taken from the pool. It begins as a card with the squad hidden, and
// becomes a squad when the pointer is off the barracks, which the UpdateAttachedPositions call
// below may already find to be so.
void InputManager::AttachToCursorBarracks(int animal, int rank, int index, engine::RectTransform* boundingPanel) {
    // Only one squad can be on the finger, so one still held is hidden and forgotten before the
    // new one takes its place.
    if (HasAnimal()) DropHeld();
    FightArea* area = Env().FightArea();
    AnimalPool* pool = area != nullptr ? area->animalPool.Get() : nullptr;
    // The area's own pool is preferred; the shared instance serves when there is no area or its
    // pool is empty.
    if (pool == nullptr) pool = AnimalPool::Instance();
    if (pool == nullptr) {
        Logger::DebugLogError(*this, "AttachToCursorBarracks: no squad pool");
        return;
    }
    UnitPrefabContainer* squad = pool->GetAnimalFromPool(animal, 1);
    if (squad == nullptr) return;
    squad->GetGameObject().SetActive(true);
    // Must come before the card, tag and merge preview are filled, as they read the rank and army
    // id back from the squad.
    squad->Reset(true, rank, index, UnitBehaviour::Default);
    currentAnimal = squad;
    currentAnimalGO = &squad->GetGameObject();
    fromGrid = false;
    _dragFromBarracks = true;
    BindCard(*squad, boundingPanel != nullptr ? &boundingPanel->GetGameObject() : nullptr);
    BindTag(*squad);
    if (area != nullptr) area->PreviewMerges(squad->ID(), squad->ArmyID(), squad->Rank());
    // From here the card stands for the squad. UpdateAttachedPositions tells the two forms apart
    // by which object is active, so one is hidden as the other is shown.
    squad->GetGameObject().SetActive(false);
    if (engine::GameObject* card = currentAnimalTileGO.Get()) card->SetActive(true);
    // Kept beyond this drag: FingerDown uses it as the parent if it has to create the card.
    attachedPanel = boundingPanel;
    UpdateAttachedPositions();
    // There is no FinalAnimal test here, in line with FingerUp, where that test counts only for
    // squads from the grid.
    if (UI_AnimalTileManager* tiles = animalTiles.Get()) tiles->ToggleSellZone(true);
}

// The card object is created once and refilled for later drags, so the panel matters only when no
// card exists yet.
void InputManager::BindCard(const UnitPrefabContainer& squad, engine::GameObject* panel) {
    if (currentAnimalTileGO.Get() == nullptr) currentAnimalTileGO = GetWorld().Instantiate(cursorTilePrefab, panel);
    currentAnimalTile.Initialise(squad.ID(), squad.Rank(), squad.ArmyID());
}

// Like the card, the tag is made on first use and then reused. If the prefab cannot be
// instantiated there is simply no tag, which ShowTag and MoveHeld both allow for.
void InputManager::BindTag(const UnitPrefabContainer& squad) {
    AnimalInfoPreviewOnScreen* tag = animalPreviewInfo.Get();
    if (tag == nullptr) {
        engine::GameObject* made = GetWorld().Instantiate(infoPrefab, flyoutsPanel.Get());
        if (made == nullptr) return;
        tag = made->GetComponent<AnimalInfoPreviewOnScreen>();
        if (tag == nullptr) tag = made->AddComponent<AnimalInfoPreviewOnScreen>();
        animalPreviewInfo = tag;
    }
    tag->UpdateInfo(squad.ID(), squad.Rank(), squad.MainType());
}

void InputManager::ShowTag(bool shown) {
    if (AnimalInfoPreviewOnScreen* tag = animalPreviewInfo.Get()) tag->GetGameObject().SetActive(shown);
}

// A hidden squad's units went inactive with it; showing it again brings them back.
void InputManager::ShowHeld(UnitPrefabContainer& held) {
    held.GetGameObject().SetActive(true);
    for (Unit* unit : held.GetAnimals()) unit->GetGameObject().SetActive(true);
}

// Abandons the drag without placing anything: the grid, the army and the barracks cards are not
// touched here.
void InputManager::DropHeld() {
    if (UnitPrefabContainer* held = currentAnimal.Get()) held->GetGameObject().SetActive(false);
    ShowTag(false);
    ReleaseHeld();
    currentAnimalGO = nullptr;
}

// Once the handle is empty, FingerDown accepts a new squad. Anything that depends on
// _dragFromBarracks has to read it before this call. fromGrid is not reset here; FingerUp does
// that.
void InputManager::ReleaseHeld() {
    currentAnimal = nullptr;
    _dragFromBarracks = false;
}

// ---------------------------------------------------------------- following the finger

void InputManager::UpdateAttachedPositions() {
    UnitPrefabContainer* held = currentAnimal.Get();
    if (held == nullptr) return;
    const Unit* first = held->GetAnimalScript();
    // The first unit's size sets the height of the squad, so a squad without units cannot be
    // positioned and is given up.
    if (first == nullptr) {
        Logger::DebugLog(*this, "currentAnimal '" + held->GetGameObject().Name() +
                                    "' does not have an animal script attached");
        DropHeld();
        return;
    }
    engine::GameObject* card = currentAnimalTileGO.Get();
    if (held->GetGameObject().ActiveSelf()) {
        MoveHeld(*held, *first);
        if (card == nullptr) {
            // With no card to change into, the squad stays in its battlefield form. Clearing the
            // flag also keeps FingerUp from taking the lift for a barracks drop.
            cursorOverBarracks = false;
        } else if (cursorOverBarracks && !card->ActiveSelf()) {
            card->SetActive(true);
            if (engine::GameObject* squadObject = currentAnimalGO.Get()) {
                squadObject->SetActive(false);
            } else {
                Logger::DebugLog(*this, "currentAnimalGO is null when moving the currentAnimalTileGO");
            }
            ShowTag(false);
        }
    }
    if (card == nullptr || !card->ActiveSelf()) return;
    MoveCard(*card);
    if (cursorOverBarracks) return;
    // The pointer has left the barracks, so the squad takes over from the card. It is moved at
    // once, or it would show for a frame where it was last hidden.
    card->SetActive(false);
    ShowHeld(*held);
    ShowTag(true);
    MoveHeld(*held, *first);
}

void InputManager::MoveHeld(UnitPrefabContainer& held, const Unit& first) {
    // Only totems can land on the totem grid's layer; for other squads the cast passes through it.
    // When nothing is hit, the squad and its tag stay where they were.
    movementMask = Bit(Global::GridsLayer) | (IsTotem(held) ? Bit(Global::GridsTotemsLayer) : 0u);
    const std::optional<PointerHit> hit = Cast(MenuAreas::GameArea, Pointer(), movementMask);
    if (!hit) return;
    // Raised by the first unit's vertical extent so it stands on the surface and not halfway in
    // it: a hit at height 0 with an extent of 0.5 puts the squad at 0.5.
    held.ChangePosition(hit->point + engine::Vector3{0.0f, first.AnimalExtents().y, 0.0f});
    AnimalInfoPreviewOnScreen* tag = animalPreviewInfo.Get();
    const engine::Camera* camera = AreaCamera(MenuAreas::GameArea);
    if (tag == nullptr || camera == nullptr) return;
    const engine::Vector3 viewport = camera->WorldToViewportPoint(held.GetTransform().Position());
    const engine::Vector2 size = UI_RectTransformAccessor::Size();
    // Viewport coordinates run from 0 to 1 from a corner, while the tag is placed from the centre.
    // With a size of 1080 by 1920, a viewport point of (0.75, 0.5) becomes (270, 0), and then
    // infoHeightOffset is added to the height.
    tag->GetTransform().localPosition = {viewport.x * size.x - size.x * 0.5f,
                                         viewport.y * size.y - size.y * 0.5f + infoHeightOffset, 0.0f};
}

// UI objects stand in screen pixels, so the pointer in the panel's space is the pointer itself.
void InputManager::MoveCard(engine::GameObject& card) {
    const engine::Vector2 pointer = Pointer();
    card.GetTransform().SetPosition({pointer.x, pointer.y, 0.0f});
}

// ---------------------------------------------------------------- previews

void InputManager::TileCheck(engine::GameObject& hit) {
    GridElement* tile = hit.CompareTag("Tile") ? hit.GetComponent<GridElement>() : nullptr;
    const GridManager* grid = tile != nullptr ? tile->owner.Get() : nullptr;
    UnitPrefabContainer* held = currentAnimal.Get();
    // Enemy also stands for "no tile" and "tile without an owner", so those cases take the same
    // rejecting path as a real enemy tile.
    const GridType type = grid != nullptr ? grid->gridType : GridType::Enemy;
    // Player tiles suit any squad, totems included; totem tiles suit only a totem or an empty
    // finger.
    const bool target = type == GridType::Player || (type == GridType::Totems && (held == nullptr || IsTotem(*held)));
    if (!target) {
        if (GridElement* old = selectedTile.Get()) old->StopPreviewing();
        // Forgetting the tile matters for the drop: a lift over ground outside the valid grids
        // then finds no target, and the squad goes back.
        selectedTile = nullptr;
        return;
    }
    // Staying on the same tile must not restart its preview at each cast.
    if (tile == selectedTile.Get()) return;
    if (GridElement* old = selectedTile.Get()) old->StopPreviewing();
    selectedTile = tile;
    if (held != nullptr) tile->PreviewAnimal(*held);
}

// ---------------------------------------------------------------- dropping

void InputManager::FingerUp() {
    UnitPrefabContainer* held = currentAnimal.Get();
    if (held == nullptr) return;
    GridElement* tile = selectedTile.Get();
    // The final squad may not leave the grid. Dropped over the barracks it fails this test, and
    // the next one too because the pointer is over the barracks, so it ends in ReturnToPlace. A
    // squad dropped on a tile it already occupies goes the same way.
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
    if (FightArea* area = Env().FightArea()) {
        area->StopPreviewingMerges();
        if (IsTotem(*held) && (tiles == nullptr || !tiles->itemsTabShown)) area->ToggleTotemsGrid(false);
    }
    // Cleared only after the branches above have read it. OpenSellConfirmation takes its own copy
    // because its buttons are pressed later.
    fromGrid = false;
    // Over the sell zone the hold outlives the touch: the confirmation still needs the squad and
    // _dragFromBarracks, and its buttons release them.
    if (!cursorOverSell) ReleaseHeld();
    currentAnimalGO = nullptr;
    ShowTag(false);
    if (tiles != nullptr) tiles->ToggleSellZone(false);
}

// A squad leaving the field is struck from three records: the formation, the tiles and the
// battle's current units. ReturnToPlace clears only the first two, as it puts the squad straight
// back.
void InputManager::TakeOffGrid(UnitPrefabContainer& held) {
    UnitEnvironment& env = Env();
    if (ArmyManager* army = env.ArmyManager()) army->RemoveFromFormation(held);
    held.RemoveFromGrid(false, false);
    if (BattleManager* battle = env.BattleManager()) battle->RemoveFromCurrentAnimals(held.GetAnimals(), true);
}

// A card dragged out of the barracks still exists as the tile to disable and only needs restoring.
// A squad from the grid has no such card, so a new one is added. Adding in both cases would show
// the squad twice.
void InputManager::CardBack(UnitPrefabContainer& held) {
    UI_AnimalTileManager* tiles = animalTiles.Get();
    if (tiles == nullptr) return;
    if (tiles->TileToDisable() != nullptr) tiles->UndoRemoval();
    else tiles->AddToAnimalTiles(held.ID(), held.ArmyID(), held.Rank());
}

void InputManager::ReturnTotemToInventory(int totemUnitId) {
    const std::shared_ptr<IGameResourcesInventory> inventory = Inventory();
    const std::shared_ptr<ITotemsResourcesDataRegistry> registry = TotemsRegistry();
    if (!inventory || !registry) {
        Logger::DebugLogError(*this, fmt::format("No resource inventory to take totem {} back.", totemUnitId));
        return;
    }
    // A totem unit id without a record is logged by the registry.
    if (const std::shared_ptr<const IGameResourceData> record = registry->GetResourceDataFromTotemId(totemUnitId)) {
        inventory->AddResources(*record, 1, GameResourceReceiptSource::ReturnToBarracks);
    }
}

// Settles a drop on the barracks, trying a merge with the card under the pointer first, then a
// sale, then a plain return. Each outcome ends with both the squad and the dragged card hidden.
void InputManager::ReleaseOverBarracks(UnitPrefabContainer& held) {
    if (fromGrid) {
        TakeOffGrid(held);
        Analytics("animalReturned");
    }
    ArmyManager* army = Env().ArmyManager();
    UI_AnimalTileManager* tiles = animalTiles.Get();
    UI_AnimalTile* over = cursorOverTile && tiles != nullptr ? tiles->TileOver() : nullptr;
    // The card under the pointer may be the one being dragged, which must not merge with itself.
    // The unit must match as well, and the army has the last word.
    if (over != nullptr && over != tiles->TileToDisable() && over->unitID == held.ID() && army != nullptr &&
        army->AnimalsCanMerge(held.ID(), over->armyID, held.ArmyID())) {
        // Copied before the dragged card is removed, because that removal changes the list and
        // nothing afterwards should read through the old pointer. The card is asked for again
        // below for the same reason.
        const int baseArmyID = over->armyID;
        tiles->RemoveTileToDisable();
        // The card under the pointer is the base and the held squad is absorbed: army id 7 dropped
        // on army id 3 passes 3 as the base and 7 as the other.
        const UnitContainer merged = army->MergeAnimals(held.ID(), baseArmyID, held.ArmyID(), false);
        if (UI_AnimalTile* card = tiles->TileOver()) card->UpdateRank(merged.unitRank);
        Haptics::Play(HapticTypes::Success);
    } else if (cursorOverSell && !IsTotem(held)) {
        OpenSellConfirmation(held);
    } else {
        Sound("UI_PlaceAnimal");
        // A totem is no owned unit: it goes back to the resources, never to a card.
        if (IsTotem(held)) ReturnTotemToInventory(held.ID());
        else CardBack(held);
        Haptics::Play(HapticTypes::Selection);
    }
    held.GetGameObject().SetActive(false);
    if (engine::GameObject* card = currentAnimalTileGO.Get()) card->SetActive(false);
}

void InputManager::OpenSellConfirmation(UnitPrefabContainer& held) {
    // FingerUp resets fromGrid as soon as this returns, long before a button is pressed, so the
    // callback needs its own copy.
    const bool heldFromGrid = fromGrid;
    Sound("UI_In");
    AnimalsContainer* catalogue = Env().AnimalsContainer();
    const CurrencyAndType* value = catalogue != nullptr ? catalogue->GetSellValue(held.ID(), held.Rank()) : nullptr;
    // The price is copied so that the sale does not depend on the catalogue's pointer later.
    // Without a price the popup shows 0 and the sale receives an empty value.
    const std::optional<CurrencyAndType> sellValue =
        value != nullptr ? std::optional<CurrencyAndType>(*value) : std::nullopt;
    // A handle and not a reference, as the squad could be gone by the time No is pressed. Yes
    // needs only the two ids copied below.
    engine::Handle<UnitPrefabContainer> squad = &held;
    PopupInfo request(PopupIDs::SellConfirmation);
    request.buttonTexts = std::vector<LocIDs>{LocIDs::Confirm_Yes, LocIDs::Confirm_No};
    request.subStrings = std::vector<std::string>{std::to_string(sellValue ? sellValue->amount : 0)};
    request.payload = std::string("Popup_SellAnimal");
    const int unitID = held.ID();
    const int armyID = held.ArmyID();
    // The callbacks stand in the order of the button texts: first Yes, then No.
    request.buttonCallbacks = {
        [this, unitID, armyID, sellValue] {
            if (ArmyManager* army = Env().ArmyManager()) army->SellAnimal(unitID, armyID, sellValue);
            // Read before ReleaseHeld clears it. A squad sold from the grid has no source card to
            // remove.
            if (_dragFromBarracks) {
                if (UI_AnimalTileManager* tiles = animalTiles.Get()) tiles->RemoveTileToDisable();
            }
            Sound("UI_In");
            Sound("UI_Reward");
            ReleaseHeld();
        },
        [this, squad, heldFromGrid] {
            if (UnitPrefabContainer* s = squad.Get()) {
                // Refusing undoes the drag by its origin: back to its tiles, or back to its card.
                if (heldFromGrid) ReturnToPlace(*s);
                else if (UI_AnimalTileManager* tiles = animalTiles.Get()) tiles->UndoRemoval();
            }
            ReleaseHeld();
        }};
    Haptics::Play(HapticTypes::Selection);
    PopupManager::ShowOrEnqueuePopup(std::move(request), true);
}

void InputManager::ReleaseOverGround(UnitPrefabContainer& held) {
    GridElement* tile = selectedTile.Get();
    if (fromGrid) {
        Sound("UI_PlaceAnimal");
        // Taken off before the new place is tried, so that its own old tiles do not count as taken
        // when the new place overlaps them, as in a move by one tile.
        TakeOffGrid(held);
    }
    UnitEnvironment& env = Env();
    if (tile->PlaceAnimal(held, false)) {
        Sound("UI_PlaceAnimal");
        if (_dragFromBarracks) {
            // The source card goes only once the placement has succeeded; until then CardBack can
            // still restore it.
            if (UI_AnimalTileManager* tiles = animalTiles.Get()) tiles->RemoveTileToDisable();
        }
        if (BattleManager* battle = env.BattleManager()) battle->AddToNerf(DamageNerfType::Moving);
        Analytics(fromGrid ? "animalMoved" : "animalPlaced");
        Haptics::Play(HapticTypes::Selection);
    } else {
        LevelManager* levels = env.LevelManager();
        ArmyManager* army = env.ArmyManager();
        UnitPrefabContainer* other = tile->CurrentAnimal();
        // Merging on the grid needs a campaign level index of at least 2; at 0 and 1 the squad is
        // sent back. The tile's squad may also be null, since a placement can fail without an
        // occupant.
        if (levels != nullptr && levels->CurrentCampaignLevelIndex() > 1 && other != nullptr && other != &held &&
            other->ID() == held.ID() && army != nullptr &&
            army->AnimalsCanMerge(held.ID(), other->ArmyID(), held.ArmyID())) {
            MergeAnimals(held, *other, fromGrid);
            tile->StopPreviewing();
            return;
        }
        if (fromGrid) {
            // A refused squad goes back to where the drag began: its recorded tiles, or its
            // barracks card.
            ReturnToPlace(held);
        } else {
            held.GetGameObject().SetActive(false);
            CardBack(held);
            Haptics::Play(HapticTypes::Failure);
        }
    }
    tile->StopPreviewing();
}

void InputManager::ReturnToPlace(UnitPrefabContainer& held) {
    // The squad may be hidden at this point, after a swap to the card or behind the sell popup.
    ShowHeld(held);
    if (engine::GameObject* card = currentAnimalTileGO.Get()) card->SetActive(false);
    Sound("UI_PlaceAnimal");
    const UnitLoccationContainer* record = held.UnitLoccationContainer();
    // Without a record there is nowhere to return to, so the squad stays visible where it is and
    // the error is logged.
    if (record == nullptr) {
        Logger::DebugLogError(*this, "ReturnToPlace: the held squad has no location record");
        Haptics::Play(HapticTypes::Failure);
        return;
    }
    // Copied by value, because the removals below may change the squad's record before its tiles
    // are read from it.
    const UnitLoccationContainer place = *record;
    UnitEnvironment& env = Env();
    // After a refused drop TakeOffGrid has already done these two steps, while after a lift with
    // no target the squad is still on its tiles. Both routes pass through here.
    if (ArmyManager* army = env.ArmyManager()) army->RemoveFromFormation(held);
    held.RemoveFromGrid(false, false);
    if (FightArea* area = env.FightArea()) {
        area->ReturnAnimalOnGrid(held, place.anchorTile, place.pivotTile, place.GridType);
    }
    Haptics::Play(HapticTypes::Failure);
}

// ---------------------------------------------------------------- merging on the grid

void InputManager::MergeAnimals(UnitPrefabContainer& held, UnitPrefabContainer& selectedAnimal, bool heldFromGrid) {
    UnitEnvironment& env = Env();
    ArmyManager* army = env.ArmyManager();
    if (army == nullptr) return;
    UI_AnimalTileManager* tiles = animalTiles.Get();
    if (heldFromGrid) {
        // Dropped, it has left its tiles already; merged straight from the grid (the staged merge) it
        // leaves them here, or its tiles would stay taken by a squad that is gone.
        if (held.FilledTiles().empty()) army->RemoveFromFormation(held);
        else TakeOffGrid(held);
    }
    const UnitContainer merged = army->MergeAnimals(held.ID(), selectedAnimal.ArmyID(), held.ArmyID(), false);
    selectedAnimal.Upgrade(merged.unitRank, !engine::Audio::Player().IsPlaying("UI_FTUEMerge"));
    selectedAnimal.ShowMergePFX();
    // The formation stores the rank apart from the squad, so upgrading the squad alone would leave
    // the old rank there.
    army->UpdateInFormation(selectedAnimal.ArmyID(), merged.unitRank);
    if (_dragFromBarracks && tiles != nullptr) tiles->RemoveTileToDisable();
    held.GetGameObject().SetActive(false);
    FlyoutManager* flyouts = env.FlyoutManager();
    AnimalsContainer* catalogue = env.AnimalsContainer();
    const UnitData* data = catalogue != nullptr ? catalogue->FindAnimal(held.ID()) : nullptr;
    // The merge is complete by now; a missing flyout manager or unit record costs only the star
    // effect.
    if (flyouts != nullptr && data != nullptr) {
        engine::GameObject* anchor = selectedAnimal.StarsPopupTransform();
        // The stars rise from the squad's own anchor if it has one, otherwise from the squad
        // itself.
        const engine::Transform& over = anchor != nullptr ? anchor->GetTransform() : selectedAnimal.GetTransform();
        flyouts->ShowStarsFlyout(over, merged.unitRank, held.ID(), *data);
    }
    Haptics::Play(HapticTypes::Success);
    if (BattleManager* battle = env.BattleManager()) battle->AddToNerf(DamageNerfType::Moving);
    if (UI_BattlefieldSetUp* setUp = setUpScreen.Get()) setUp->DismissFTUE();
}
