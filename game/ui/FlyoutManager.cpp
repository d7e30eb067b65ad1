/*
 * Keeps pools of coin, damage and merge-star flyouts under one parent object and hands them out,
 * placing coins and stars on the canvas. Initialise has to run before coins can be shown, while
 * star and damage flyouts are made on demand when their pool runs dry. Coins are reused in a ring,
 * stars in rotation but never while they serve as a merge preview, and damage numbers come off a
 * stack and return to it when their time is up. The target of each coin and star flyout is
 * remembered, so UpdateFlyoutPositions can place it again when the view of the target changes.
 */
#include "game/ui/FlyoutManager.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/EnumNames.h"
#include "engine/core/World.h"
#include "engine/core/render/Camera.h"
#include "engine/core/ui/Graphic.h"
#include "engine/core/ui/RectTransform.h"
#include "game/battle/AreaManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RemoteConfig.h"
#include "game/ui/UILocLabel.h"
#include "game/ui/UI_RectTransformAccessor.h"

namespace {

// Bounds both the call log and the list of handed-out damage flyouts. When either is full its
// older half is dropped, so both are recent windows and not full histories.
constexpr std::size_t MaxKeptCalls = 512;

engine::RectTransform* AddRect(engine::GameObject& go, engine::Vector2 size) {
    auto* rect = go.AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    return rect;
}

// Ten star images in a row and the shield with its number that stands in for them.
void AddStars(engine::GameObject& go, std::vector<engine::Handle<engine::GameObject>>& stars,
              engine::Handle<engine::GameObject>& shield, engine::Handle<engine::RichText>& shieldText) {
    engine::World& world = go.GetWorld();
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* star = world.CreateGameObject(fmt::format("Star{}", i + 1), &go);
        // Centres the row on 0: the first star sits at -4.5 * 26 = -117 and the tenth at 117, with
        // a gap of 2 between stars 24 wide.
        AddRect(*star, {24.0f, 24.0f})->anchoredPosition = {(static_cast<float>(i) - 4.5f) * 26.0f, 0.0f};
        star->AddComponent<engine::Image>()->sprite = "Star";
        // Stars and shield both start dark; ShowRank later turns on one or the other.
        star->SetActive(false);
        stars.emplace_back(star);
    }
    engine::GameObject* shieldObject = world.CreateGameObject("Shield", &go);
    AddRect(*shieldObject, {48.0f, 56.0f});
    shieldObject->AddComponent<engine::Image>()->sprite = "RankShield";
    engine::GameObject* number = world.CreateGameObject("Rank", shieldObject);
    AddRect(*number, {48.0f, 40.0f});
    auto* text = number->AddComponent<engine::RichText>();
    text->fontSize = 28.0f;
    shieldObject->SetActive(false);
    shield = shieldObject;
    shieldText = text;
}

// The template is a function-local static, so the returned reference stays valid after the call.
// The rect goes on before the flyout component, because CurrencyFlyout::Awake looks it up.
const engine::Prefab& DefaultCurrencyFlyout() {
    static const engine::Prefab prefab{"CurrencyFlyout", [](engine::GameObject& go) {
        AddRect(go, {160.0f, 60.0f});
        auto* group = go.AddComponent<engine::CanvasGroup>();
        // A coin amount passing over a button must not swallow the touch.
        group->blocksRaycasts = false;
        engine::GameObject* icon = go.GetWorld().CreateGameObject("Icon", &go);
        AddRect(*icon, {48.0f, 48.0f})->anchoredPosition = {-40.0f, 0.0f};
        auto* image = icon->AddComponent<engine::Image>();
        image->raycastTarget = false;
        engine::GameObject* amount = go.GetWorld().CreateGameObject("Amount", &go);
        AddRect(*amount, {100.0f, 48.0f})->anchoredPosition = {30.0f, 0.0f};
        auto* text = amount->AddComponent<engine::RichText>();
        text->fontSize = 34.0f;
        text->color = engine::Color{1.0f, 0.86f, 0.2f, 1.0f};
        auto* flyout = go.AddComponent<CurrencyFlyout>();
        flyout->icon = image;
        flyout->amountField = text;
        flyout->group = group;
    }};
    return prefab;
}

const engine::Prefab& DefaultDamageFlyout() {
    static const engine::Prefab prefab{"DamageFlyout", [](engine::GameObject& go) {
        AddRect(go, {120.0f, 48.0f});
        auto* text = go.AddComponent<engine::RichText>();
        text->fontSize = 30.0f;
        auto* flyout = go.AddComponent<UI_DamageFlyout>();
        flyout->damageText = text;
        // Awake can read the alpha only through damageText, so the template stores it as soon as
        // the text is wired. The fade in Update scales from this value.
        flyout->startTextAlpha = text->color.a;
    }};
    return prefab;
}

const engine::Prefab& DefaultRankFlyout() {
    static const engine::Prefab prefab{"AnimalRankFlyout", [](engine::GameObject& go) {
        AddRect(go, {270.0f, 30.0f});
        auto* flyout = go.AddComponent<UI_AnimalRankFlyout>();
        AddStars(go, flyout->stars, flyout->starShield, flyout->starShieldText);
    }};
    return prefab;
}

const engine::Prefab& DefaultStarsFlyout() {
    static const engine::Prefab prefab{"StarsFlyout", [](engine::GameObject& go) {
        AddRect(go, {270.0f, 60.0f});
        auto* group = go.AddComponent<engine::CanvasGroup>();
        group->blocksRaycasts = false;
        auto* flyout = go.AddComponent<StarsFlyout>();
        flyout->canvasGroup = group;
        AddStars(go, flyout->stars, flyout->starShield, flyout->starShieldText);
        engine::GameObject* perk = go.GetWorld().CreateGameObject("PerkUnlocked", &go);
        // The label is a child of the flyout, so the group's alpha fades it together with the
        // stars.
        AddRect(*perk, {300.0f, 40.0f})->anchoredPosition = {0.0f, 44.0f};
        perk->AddComponent<engine::RichText>()->fontSize = 26.0f;
        auto* label = perk->AddComponent<UILocLabelTextMesh>();
        label->SetCSVLineNo(LocIDs::PerkUnlocked);
        perk->SetActive(false);
        flyout->perkUnlockedText = perk;
        flyout->perkUnlockedTextElement = label;
    }};
    return prefab;
}

}  // namespace

void FlyoutManager::Awake() {
    // The first live manager keeps the role. Once that one is destroyed the handle reads null, and
    // the next manager to wake takes over.
    if (instance.Get() != nullptr && instance.Get() != this) {
        // Only this component goes: its object may carry other managers.
        engine::World::Destroy(this);
        return;
    }
    instance = this;
}

void FlyoutManager::Note(std::string call) {
    // At 512 entries the oldest 256 go in one step, which keeps the costly shift of the vector
    // rare.
    if (_calls.size() >= MaxKeptCalls) _calls.erase(_calls.begin(), _calls.begin() + MaxKeptCalls / 2);
    _calls.push_back(std::move(call));
}

// Matches the whole string, arguments included, and counts only what the log still holds, so the
// result can drop after a trim.
int FlyoutManager::CallCount(const std::string& call) const {
    return static_cast<int>(std::count(_calls.begin(), _calls.end(), call));
}

engine::GameObject& FlyoutManager::Parent() {
    // Made on first use, and made again if the parent object has been destroyed meanwhile.
    if (flyoutParent.Get() == nullptr) {
        engine::GameObject* parent = GetWorld().CreateGameObject("Flyouts", &GetGameObject());
        parent->AddComponent<engine::RectTransform>()->StretchToParent();
        flyoutParent = parent;
    }
    return *flyoutParent.Get();
}

engine::GameObject& FlyoutManager::Make(const engine::Prefab& prefab, const engine::Prefab& fallback) {
    // A template without a build function counts as unset and gives way to the built-in one.
    return *GetWorld().Instantiate(prefab.build ? prefab : fallback, &Parent());
}

// Viewport coordinates run from 0 to 1 with the origin in a corner, while canvas positions have 0
// at the centre. On a 1000 by 2000 canvas, a viewport point (0.75, 0.5) becomes (750 - 500, 1000 -
// 1000) = (250, 0). Depth is dropped.
engine::Vector3 FlyoutManager::CanvasPosition(engine::Vector3 world) {
    const AreaManager* areas = MasterManager::AreaManager();
    // Without a registered area manager the current world is searched, so the mapping also works
    // when MasterManager has none to give.
    if (areas == nullptr && engine::World::Current() != nullptr) {
        areas = engine::World::Current()->FindObjectOfType<AreaManager>();
    }
    // The battle view is the second camera, so the list needs at least two entries. Otherwise the
    // flyout lands in the centre of the canvas.
    const engine::Camera* camera =
        areas != nullptr && areas->areaCameras.size() > 1 ? areas->areaCameras[1].Get() : nullptr;
    if (camera == nullptr) return engine::Vector3::Zero();
    const engine::Vector3 v = camera->WorldToViewportPoint(world);
    const engine::Vector2 size = UI_RectTransformAccessor::Size();
    return {v.x * size.x - size.x / 2.0f, v.y * size.y - size.y / 2.0f, 0.0f};
}

void FlyoutManager::Initialise() {
    Logger::DebugLog(*this, "Initialise");
    Note("Initialise");
    // The switch is cached for ShowCurrencyFlyout and UpdateFlyoutPositions; those two see a later
    // change only after another Initialise.
    damageAndLevelsIsOn = AnalyticsManager::RemoteConfig().GetBool(RemoteParameter::DamageAndUnitLevels);
    parentCanvas = GetGameObject().GetComponentInParent<engine::UICanvas>();
    currencyFlyoutPool.clear();
    currencyFlyoutTargets.clear();
    // A size of zero or less still gives one slot, so the ring has a valid index 0.
    const int coinSlots = std::max(1, currencyFlyoutPoolSize);
    for (int i = 0; i < coinSlots; ++i) {
        engine::GameObject& go = Make(currencyFlyoutPrefab, DefaultCurrencyFlyout());
        go.SetActive(false);
        currencyFlyoutPool.emplace_back(go.GetComponent<CurrencyFlyout>());
        // Targets run parallel to the pool: slot i of one belongs to slot i of the other, so both
        // must grow together.
        currencyFlyoutTargets.emplace_back();
    }
    // The index names the last slot used and is advanced before use. With five slots the order is
    // 1, 2, 3, 4, 0.
    currencyFlyoutIndex = 0;
    for (int i = 0; i < mergeStarsPoolSize; ++i) AddToStarsPool();
    starsFlyoutIndex = 0;
    for (int i = 0; i < damageFlyoutsPoolSize; ++i) {
        UI_DamageFlyout& flyout = MakeDamageFlyout();
        flyout.GetGameObject().SetActive(false);
        damageFlyoutsPool.emplace_back(&flyout);
    }
}

// The new flyout is returned inactive; the caller switches it on.
StarsFlyout& FlyoutManager::AddToStarsPool() {
    engine::GameObject& go = Make(mergeStarsPrefab, DefaultStarsFlyout());
    go.SetActive(false);
    auto* flyout = go.GetComponent<StarsFlyout>();
    starsFlyoutPool.emplace_back(flyout);
    return *flyout;
}

// The template must carry a UI_DamageFlyout on its root, as the result is dereferenced directly.
UI_DamageFlyout& FlyoutManager::MakeDamageFlyout() {
    return *Make(damageFlyoutPrefab, DefaultDamageFlyout()).GetComponent<UI_DamageFlyout>();
}

UI_DamageFlyout& FlyoutManager::GetNewDamageFlyout() {
    UI_DamageFlyout* flyout = nullptr;
    // Handles whose flyout has been destroyed are popped and skipped. When nothing usable is left
    // a new flyout is made, which joins the stack on its return, so the pool size is a starting
    // stock and not a limit.
    while (flyout == nullptr && !damageFlyoutsPool.empty()) {
        flyout = damageFlyoutsPool.back().Get();
        damageFlyoutsPool.pop_back();
    }
    if (flyout == nullptr) flyout = &MakeDamageFlyout();
    // The flyout is visible from here but stands still until its Initialize sets started.
    flyout->GetGameObject().SetActive(true);
    if (_handedOut.size() >= MaxKeptCalls) _handedOut.erase(_handedOut.begin(), _handedOut.begin() + MaxKeptCalls / 2);
    _handedOut.emplace_back(flyout);
    return *flyout;
}

void FlyoutManager::ReturnDamageFlyout(UI_DamageFlyout& flyout) {
    // A second return must not add a second entry, or two later callers would be given the same
    // flyout. ClearAllFlyouts relies on this check, as it also passes flyouts that are already
    // pooled.
    const bool pooled = std::any_of(damageFlyoutsPool.begin(), damageFlyoutsPool.end(),
                                    [&](const engine::Handle<UI_DamageFlyout>& h) { return h.Get() == &flyout; });
    if (pooled) return;
    flyout.started = false;
    flyout.GetGameObject().SetActive(false);
    damageFlyoutsPool.emplace_back(&flyout);
}

// Rank stars are not pooled: each one follows its unit and destroys itself when the unit is gone
// or inactive.
UI_AnimalRankFlyout& FlyoutManager::GetNewAnimalRankFlyout() {
    Note("GetNewAnimalRankFlyout");
    return *Make(animalRankFlyoutPrefab, DefaultRankFlyout()).GetComponent<UI_AnimalRankFlyout>();
}

StarsFlyout& FlyoutManager::GetStarsFlyout() {
    if (starsFlyoutPool.empty()) return AddToStarsPool();
    // Moves the starting slot on by one, then takes the first live flyout from there that is not a
    // preview. With three slots and the index at 0, the search starts at slot 1; if that one is
    // previewing, slot 2 is returned. A merge flyout that is still fading may be taken, since
    // UpdateInfo restarts it.
    starsFlyoutIndex += 1;
    if (starsFlyoutIndex >= static_cast<int>(starsFlyoutPool.size())) starsFlyoutIndex = 0;
    for (std::size_t i = static_cast<std::size_t>(starsFlyoutIndex); i < starsFlyoutPool.size(); ++i) {
        StarsFlyout* flyout = starsFlyoutPool[i].Get();
        if (flyout == nullptr) continue;
        const bool previewing =
            std::any_of(currentMergePreviewFlyouts.begin(), currentMergePreviewFlyouts.end(),
                        [&](const engine::Handle<StarsFlyout>& h) { return h.Get() == flyout; });
        if (!previewing) return *flyout;
    }
    // Growing the pool keeps the running previews untouched.
    return AddToStarsPool();
}

void FlyoutManager::ShowCurrencyFlyout(const engine::Transform& target, Currency type, int amount) {
    Note(fmt::format("ShowCurrencyFlyout {} {} {}", target.GetGameObject().Name(), engine::EnumName(type), amount));
    if (currencyFlyoutPool.empty()) return;  // not initialised
    int slot = currencyFlyoutIndex + 1;
    if (slot >= static_cast<int>(currencyFlyoutPool.size())) slot = 0;
    // When all slots are busy, the one shown longest ago is taken over and starts again with the
    // new amount.
    currencyFlyoutIndex = slot;
    currencyFlyoutTargets[static_cast<std::size_t>(slot)] = &target.GetGameObject();
    CurrencyFlyout* flyout = currencyFlyoutPool[static_cast<std::size_t>(slot)].Get();
    if (flyout == nullptr) return;
    flyout->GetGameObject().SetActive(true);
    // With the switch on, coins rise from the fixed CurrencySpawnPoint, passed as a world point;
    // otherwise from the target, already mapped to the canvas.
    if (damageAndLevelsIsOn) {
        flyout->Initialise({CurrencySpawnPoint.x, CurrencySpawnPoint.y, 0.0f}, type, amount);
    } else {
        flyout->Initialise(CanvasPosition(target.Position()), type, amount);
    }
}

void FlyoutManager::ShowStarsFlyout(const engine::Transform& target, int rank, int unitId, const UnitData& data) {
    Note(fmt::format("ShowStarsFlyout {} {} {}", target.GetGameObject().Name(), rank, unitId));
    StarsFlyout& flyout = GetStarsFlyout();
    // Keyed by the flyout, so reusing one replaces its old target.
    starsFlyoutTargets[&flyout] = &target.GetGameObject();
    flyout.GetGameObject().SetActive(true);
    flyout.UpdateInfo(CanvasPosition(target.Position()), unitId, rank, data, false);
}

void FlyoutManager::ShowMergePreview(const engine::Transform& target, int rank, int unitId, const UnitData& data) {
    Note(fmt::format("ShowMergePreview {} {} {}", target.GetGameObject().Name(), rank, unitId));
    StarsFlyout& flyout = GetStarsFlyout();
    starsFlyoutTargets[&flyout] = &target.GetGameObject();
    flyout.GetGameObject().SetActive(true);
    flyout.ShowMergeUpgradePreview(CanvasPosition(target.Position()), unitId, rank, data);
    // Being on this list keeps GetStarsFlyout from handing the flyout out again until
    // ClearMergeFlyouts.
    currentMergePreviewFlyouts.emplace_back(&flyout);
}

void FlyoutManager::ClearMergeFlyouts() {
    for (const auto& handle : currentMergePreviewFlyouts) {
        if (StarsFlyout* flyout = handle.Get()) flyout->HideMergeUpgradePreview();
    }
    // Puts the hidden flyouts back into the rotation.
    currentMergePreviewFlyouts.clear();
}

void FlyoutManager::ToggleAllFlyouts(bool isActive) {
    Note(isActive ? "ToggleAllFlyouts on" : "ToggleAllFlyouts off");
    // Only the parent's flag changes. The flyouts keep their own, so those that were on show again
    // when the parent is switched back.
    Parent().SetActive(isActive);
}

void FlyoutManager::ClearAllFlyouts() {
    Note("ClearAllFlyouts");
    for (const auto& handle : currencyFlyoutPool) {
        if (CurrencyFlyout* flyout = handle.Get()) flyout->GetGameObject().SetActive(false);
    }
    for (const auto& handle : starsFlyoutPool) {
        if (StarsFlyout* flyout = handle.Get()) flyout->GetGameObject().SetActive(false);
    }
    // Searches the parent's children, inactive ones included, because _handedOut may have been
    // trimmed. Rank stars are left alone, as they end with their unit.
    for (UI_DamageFlyout* flyout : Parent().GetComponentsInChildren<UI_DamageFlyout>(true)) ReturnDamageFlyout(*flyout);
    _handedOut.clear();
}

void FlyoutManager::UpdateFlyoutPositions() {
    Note("UpdateFlyoutPositions");
    // Coins from the fixed spawn point have no target to follow. Damage numbers are never moved
    // here either.
    if (!damageAndLevelsIsOn) {
        for (std::size_t i = 0; i < currencyFlyoutPool.size(); ++i) {
            CurrencyFlyout* flyout = currencyFlyoutPool[i].Get();
            const engine::GameObject* target = currencyFlyoutTargets[i].Get();
            if (flyout == nullptr || target == nullptr || !flyout->GetGameObject().ActiveSelf()) continue;
            flyout->UpdatePosition(CanvasPosition(target->GetTransform().Position()));
        }
    }
    for (const auto& handle : starsFlyoutPool) {
        StarsFlyout* flyout = handle.Get();
        if (flyout == nullptr || !flyout->GetGameObject().ActiveSelf()) continue;
        // Uses find so that looking up a flyout without a target adds no empty entry to the map.
        const auto it = starsFlyoutTargets.find(flyout);
        const engine::GameObject* target = it != starsFlyoutTargets.end() ? it->second.Get() : nullptr;
        if (target == nullptr) continue;
        flyout->UpdatePosition(CanvasPosition(target->GetTransform().Position()));
    }
}
