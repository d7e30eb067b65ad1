// The four flyout elements: coin amounts, damage numbers, merge stars and rank stars.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/battle/AreaManager.h"
#include "game/core/Global.h"
#include "game/core/MasterManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RemoteConfig.h"
#include "game/ui/CurrencyFlyout.h"
#include "game/ui/FlyoutManager.h"
#include "game/ui/LocManager.h"
#include "game/ui/StarsFlyout.h"
#include "game/ui/UILocLabel.h"
#include "game/ui/UI_AnimalRankFlyout.h"
#include "game/ui/UI_DamageFlyout.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/UnitData.h"

namespace {

// Writes x and y to both the transform and the rect; z exists only in the transform.
void SetLocal(engine::Component& component, engine::RectTransform* rect, engine::Vector3 position) {
    component.GetTransform().localPosition = position;
    if (rect != nullptr) rect->anchoredPosition = {position.x, position.y};
}

// Counterpart of SetLocal. The rect wins for x and y, because the anchored position may carry an
// offset that the transform's local position lacks.
engine::Vector3 Local(const engine::Component& component, const engine::RectTransform* rect) {
    const engine::Vector3 p = component.GetTransform().localPosition;
    if (rect == nullptr) return p;
    return {rect->anchoredPosition.x, rect->anchoredPosition.y, p.z};
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

bool RemoteDamageAndLevels() { return AnalyticsManager::RemoteConfig().GetBool(RemoteParameter::DamageAndUnitLevels); }

// Shows the rank with stars, or with the shield and its number when there are fewer stars than the rank.
void ShowRank(const std::vector<engine::Handle<engine::GameObject>>& stars, const engine::Handle<engine::GameObject>& shield,
              const engine::Handle<engine::RichText>& shieldText, int rank) {
    // With ten stars, rank 10 lights them all, while rank 11 darkens them and shows the shield
    // with "11".
    if (rank > static_cast<int>(stars.size())) {
        for (const auto& star : stars) {
            engine::GameObject* go = star.Get();
            if (go == nullptr) continue;
            // Stars are lit from the front without gaps, so the first dark one ends the lit run.
            if (!go->ActiveSelf()) break;
            go->SetActive(false);
        }
        SetActive(shield, true);
        if (engine::RichText* text = shieldText.Get()) text->text = std::to_string(rank);
        return;
    }
    SetActive(shield, false);
    // Rank 3 lights indices 0 to 2; a rank of zero or less lights none.
    for (std::size_t i = 0; i < stars.size(); ++i) SetActive(stars[i], static_cast<int>(i) < rank);
}

// The container's value has priority; the unit's own rankPerkUnlockedAt serves only when there is
// no container.
int PerkUnlockRank(int animalID, const UnitData& unit) {
    if (const AnimalsContainer* animals = MasterManager::AnimalsContainer()) return animals->GetPerkUnlockRank(animalID);
    return unit.rankPerkUnlockedAt;
}

}  // namespace

// ---------------------------------------------------------------- coin amounts

void CurrencyFlyout::Awake() { _rectTransform = GetComponent<engine::RectTransform>(); }

void CurrencyFlyout::Initialise(engine::Vector3 position, Currency currency, int amount) {
    if (engine::Image* image = icon.Get()) {
        image->sprite = GlobalIcons::At(Global::globalIcons.currencyIcons, static_cast<int>(currency));
    }
    if (engine::RichText* text = amountField.Get()) text->text = std::to_string(amount);
    // A pooled flyout comes back with the faded alpha and the age of its last use, so both are
    // reset.
    if (engine::CanvasGroup* g = group.Get()) g->alpha = 1.0f;
    timeAlive = 0.0f;
    engine::RectTransform* rect = _rectTransform.Get();
    if (RemoteDamageAndLevels()) {
        // Here position is a world point. The transform converts it to local space, z is flattened
        // to the canvas plane, and the rect is then shifted by (50, 75).
        GetTransform().SetPosition(position);
        engine::Vector3 local = GetTransform().localPosition;
        local.z = 0.0f;
        GetTransform().localPosition = local;
        if (rect != nullptr) rect->anchoredPosition = engine::Vector2{local.x, local.y} + engine::Vector2{50.0f, 75.0f};
    } else {
        SetLocal(*this, rect, position);
    }
    // Read back after placing, so it includes the shift: a local y of 100 gives 175 with a rect.
    // Update measures the rise from here.
    startingY = Local(*this, rect).y;
}

void CurrencyFlyout::Update() {
    timeAlive += engine::Time::DeltaTime();
    if (timeAlive >= lifespan) {
        GetGameObject().SetActive(false);
        return;
    }
    const float t = lifespan > 0.0f ? timeAlive / lifespan : 1.0f;
    engine::Vector3 local = Local(*this, _rectTransform.Get());
    // Despite its name, riseSpeed gives the height above startingY and not a velocity, so the path
    // does not depend on the frame rate. With the default curve, halfway through the life the coin
    // stands 60 above its start. In the same way fadeSpeed gives the alpha itself.
    local.y = startingY + riseSpeed.Evaluate(t);
    SetLocal(*this, _rectTransform.Get(), local);
    if (engine::CanvasGroup* g = group.Get()) g->alpha = fadeSpeed.Evaluate(t);
}

// The age is kept, so neither the rise nor the fade restarts. At a quarter of the life, the
// default curve puts the coin 30 above the new point.
void CurrencyFlyout::UpdatePosition(engine::Vector3 position) {
    startingY = position.y;
    const float t = lifespan > 0.0f ? timeAlive / lifespan : 1.0f;
    SetLocal(*this, _rectTransform.Get(), {position.x, position.y + riseSpeed.Evaluate(t), position.z});
}

// ---------------------------------------------------------------- damage numbers

void UI_DamageFlyout::Awake() {
    _rectTransform = GetComponent<engine::RectTransform>();
    // Remembered apart from the label, because Update overwrites the label's alpha each frame.
    if (const engine::RichText* text = damageText.Get()) startTextAlpha = text->color.a;
}

void UI_DamageFlyout::Initialize(engine::Vector2 startPosition, std::string text, engine::Color color) {
    _startPosition = startPosition;
    // Copied first, as the string is moved into the label below.
    _text = text;
    _color = color;
    engine::RectTransform* rect = _rectTransform.Get();
    SetLocal(*this, rect, {startPosition.x, startPosition.y, 0.0f});
    const float angle = engine::Random::Range(0.0f, 360.0f) * 3.14159265f / 180.0f;
    if (rect != nullptr) {
        // Only the direction is random. The distance is the full randomPositionMaxSpread, so
        // numbers from one point spread over a circle around it and do not pile up at its centre.
        rect->anchoredPosition = rect->anchoredPosition +
                                 engine::Vector2{std::cos(angle), std::sin(angle)} * randomPositionMaxSpread;
    }
    if (engine::RichText* label = damageText.Get()) {
        label->text = std::move(text);
        label->color = color;
    }
    started = true;
    currentSpeed = startSpeed;
    remainingLifetime = lifetime;
}

void UI_DamageFlyout::Update() {
    if (!started) return;
    // The check comes before the subtraction, so the flyout goes back one Update after its time
    // has dropped below zero. A lifetime of 1 with steps of 0.4 runs 0.6, 0.2, -0.2 and ends in
    // the fourth Update.
    if (remainingLifetime < 0.0f) {
        started = false;
        if (FlyoutManager* manager = FlyoutManager::instance.Get()) {
            manager->ReturnDamageFlyout(*this);
        } else {
            // Without a manager there is no pool to return to, so the flyout just hides.
            GetGameObject().SetActive(false);
        }
        return;
    }
    const float dt = engine::Time::DeltaTime();
    remainingLifetime -= dt;
    if (engine::RectTransform* rect = _rectTransform.Get()) rect->anchoredPosition.y += currentSpeed * dt;
    if (engine::RichText* label = damageText.Get()) {
        // Fades in a straight line from startTextAlpha, which replaces the alpha of the colour
        // given to Initialize.
        label->color.a = lifetime > 0.0f ? startTextAlpha * remainingLifetime / lifetime : 0.0f;
    }
}

void UI_DamageFlyout::FixedUpdate() {
    // Applied once per fixed step and not per frame, so the slowdown does not depend on the frame
    // rate. With a factor of 0.9, two steps leave 81 percent of the speed.
    if (started) currentSpeed *= slowdownCoeff;
}

// ---------------------------------------------------------------- rank stars over a unit

void UI_AnimalRankFlyout::Initialize(Unit& unit) {
    _rectTransform = GetComponent<engine::RectTransform>();
    _unit = &unit;
    if (const AreaManager* areas = MasterManager::AreaManager()) {
        if (areas->areaCameras.size() > 1) cam = areas->areaCameras[1];
    }
    // The rank is read only here; Update moves the stars but does not refresh them.
    ShowRank(stars, starShield, starShieldText, unit.Rank());
}

void UI_AnimalRankFlyout::Update() {
    Unit* unit = _unit.Get();
    // Covers both a destroyed unit and one that is merely switched off, itself or through a
    // parent. The flyout does not come back when the unit does.
    if (unit == nullptr || !unit->GetGameObject().ActiveInHierarchy()) {
        engine::World::Destroy(&GetGameObject());
        return;
    }
    const engine::Vector3 at = FlyoutManager::CanvasPosition(unit->GetTransform().Position());
    SetLocal(*this, _rectTransform.Get(), at);
    // Added after the mapping, so the gap above the unit is in canvas units and not in world
    // units.
    if (engine::RectTransform* rect = _rectTransform.Get()) rect->anchoredPosition.y += offsetY;
}

// ---------------------------------------------------------------- merge stars

void StarsFlyout::SetAlpha(float alpha) {
    if (engine::CanvasGroup* g = canvasGroup.Get()) g->alpha = alpha;
}

// Common start for merges and previews: it resets age and alpha, so a flyout taken over in
// mid-fade begins fresh.
void StarsFlyout::UpdateInfo(engine::Vector3 position, int animalID, int rank, const UnitData& unit, bool isMergePreview) {
    IsMergePreview = isMergePreview;
    timeAlive = 0.0f;
    SetAlpha(1.0f);
    UpdatePosition(position);
    currentRank = rank;
    currentAnimal = animalID;
    // The perk line appears only when a real merge reaches exactly the unlock rank. If that is 3,
    // rank 3 shows it and rank 4 does not. Previews show no perk line and play no animation.
    if (rank != PerkUnlockRank(animalID, unit) || isMergePreview) {
        SetActive(perkUnlockedText, false);
        if (!isMergePreview) {
            if (engine::Animator* a = anim.Get()) a->SetTrigger("Merge_Normal");
        }
    } else {
        if (UILocLabelBase* label = perkUnlockedTextElement.Get()) {
            std::string perk = unit.perkName;
            if (const LocManager* loc = LocManager::Instance()) {
                try {
                    perk = loc->Get(std::string_view(unit.perkName));
                } catch (const std::invalid_argument&) {
                    // A perk name that is no text id is shown as it stands.
                }
            }
            label->SetSubstituteStrings(std::vector<std::string>{perk}, false);
            label->Refresh();
        }
        SetActive(perkUnlockedText, true);
        if (engine::Animator* a = anim.Get()) a->Play("Merge_Perk", 0, 0.0f);
    }
    // Must follow the assignment of currentRank, which UpdateStars reads.
    UpdateStars();
}

void StarsFlyout::UpdateStars() { ShowRank(stars, starShield, starShieldText, currentRank); }

void StarsFlyout::FixedUpdate() {
    // Previews neither fade nor time out; they stay until HideMergeUpgradePreview.
    if (!IsMergePreview) {
        if (timeAlive >= lifespan) GetGameObject().SetActive(false);
        // The curve gives the share of alpha taken away: 0 is fully visible, 1 is gone.
        SetAlpha(1.0f - fadeCurve.Evaluate(lifespan > 0.0f ? timeAlive / lifespan : 1.0f));
    }
    // Advances for previews too, because PulseAlpha takes its phase from it.
    timeAlive += engine::Time::DeltaTime();
}

float StarsFlyout::PulseAlpha() const {
    // Maps the sine from -1..1 to 0..1 and then into fadeRange. For a range of 0.2 to 1, time 0
    // gives a wave of 0.5 and an alpha of 0.6.
    const float wave = std::clamp((std::sin(timeAlive * fadeSpeed) + 1.0f) / 2.0f, 0.0f, 1.0f);
    return fadeRange.x + (fadeRange.y - fadeRange.x) * wave;
}

// Never ends by itself: HideMergeUpgradePreview or the next preview on this flyout stops it.
engine::Routine StarsFlyout::Pulse(StarsFlyout* self) {
    while (true) {
        const float alpha = self->PulseAlpha();
        for (const auto& handle : self->fadeImages) {
            if (engine::Image* image = handle.Get()) image->color = engine::Color{1.0f, 1.0f, 1.0f, alpha};
        }
        co_await engine::NextFrame();
    }
}

void StarsFlyout::ShowMergeUpgradePreview(engine::Vector3 position, int animalID, int rank, const UnitData& unit) {
    UpdateInfo(position, animalID, rank, unit, true);
    engine::GameObject* pulsing = nullptr;
    // Only the star that the new rank adds pulses: rank 4 picks index 3. Beyond the last star the
    // shield pulses instead, and for a rank below 1 nothing does.
    if (rank >= 1 && rank <= static_cast<int>(stars.size())) {
        pulsing = stars[static_cast<std::size_t>(rank - 1)].Get();
    } else if (rank > static_cast<int>(stars.size())) {
        pulsing = starShield.Get();
    }
    fadeImages.clear();
    if (pulsing != nullptr) {
        for (engine::Image* image : pulsing->GetComponentsInChildren<engine::Image>(true)) fadeImages.emplace_back(image);
    }
    // A routine left from an earlier preview is stopped, so that only one drives the images.
    if (fadeRoutine) StopRoutine(fadeRoutine);
    fadeRoutine = StartRoutine(Pulse(this));
}

void StarsFlyout::HideMergeUpgradePreview() {
    // The pulse stops before the colours are restored, or it could write its alpha over them
    // again. White matters because the flyout returns to the pool and may next show a real merge.
    if (fadeRoutine) StopRoutine(fadeRoutine);
    fadeRoutine = {};
    for (const auto& handle : fadeImages) {
        if (engine::Image* image = handle.Get()) image->color = engine::Color::White();
    }
    fadeImages.clear();
    GetGameObject().SetActive(false);
}

void StarsFlyout::UpdatePosition(engine::Vector3 position) {
    // Callers pass the bare target position; yOffset is added here, so first placement and later
    // moves agree.
    SetLocal(*this, GetComponent<engine::RectTransform>(), {position.x, position.y + yOffset, position.z});
}
