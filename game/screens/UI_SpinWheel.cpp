/*
 * Runs the prize wheel: loads its wedges, shows the remaining spins and turns the wheel to a drawn
 * wedge. Both buttons end in SpinWheel, the paid one through a rewarded ad. SpinWheel draws,
 * counts, grants and saves in one go, then starts the Spin routine, which animates to the chosen
 * wedge and reveals the prize. The spin count lives in the RewardsManager, while _spinning blocks
 * a second spin during the turn. LoadData has to run before SetUp, which derives the slot size and
 * spin time only once.
 */
#include "game/screens/UI_SpinWheel.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/audio/AudioPlayer.h"
#include "game/core/Global.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/core/SettingsFile.h"
#include "game/liveops/AdManager.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UI_Image.h"
#include "game/units/UnitEnvironment.h"

// ---------------------------------------------------------------- wedge

void SpinWheelWedge::Initialise(const SpinWheelReward& reward, int currencyAmount) {
    if (reward.RewardType == SpinWheelRewardType::Animal) {
        nameText = std::string(engine::EnumName(reward.AnimalRarity));
        nameTextShown = false;
        starsParentShown = true;
        // Ranks that fit the available star objects show as stars, higher ones as a number on the
        // shield. With starObjects at 5, rank 5 lights five stars, and rank 6 lights none and puts
        // "6" on the shield.
        if (reward.AnimalRank > starObjects) {
            starsShown = 0;
            starShieldShown = true;
            starShieldText = std::to_string(reward.AnimalRank);
        } else {
            starsShown = std::max(reward.AnimalRank, 0);
            starShieldShown = false;
        }
    } else {
        nameText = std::to_string(currencyAmount);
        nameTextShown = true;
        starsParentShown = false;
        starsShown = 0;
        starShieldShown = false;
    }
    icon = reward.Icon;
}

// ---------------------------------------------------------------- data and set-up

void UI_SpinWheel::LoadData(std::string_view path) {
    std::optional<engine::Json> json = LoadSettingsObject(*this, path);
    if (!json) return;
    try {
        std::vector<SpinWheelReward> items;
        engine::ReadJsonMember(*json, "CurrencyItems", items);
        float total = 0.0f;
        // Negative chances add nothing to this sum, so wedges with chances -1 and 0 total 0 and
        // the current wheel stays.
        for (const SpinWheelReward& item : items) total += item.Chance > 0.0f ? item.Chance : 0.0f;
        if (items.empty() || total <= 0.0f) {
            Logger::DebugLogError(*this, fmt::format("{} has no wedge with a positive chance; keeping the wheel.", path));
        } else {
            spinWheelData = std::move(items);
        }
        // Read even when the wedge list was refused, so a file can change the rotations alone. If
        // reading the wedges throws, this line is skipped.
        engine::ReadJsonMember(*json, "rotations", rotations);
    } catch (const nlohmann::json::exception& error) {
        Logger::DebugLogError(*this, fmt::format("{} cannot be read ({}); keeping the wheel.", path, error.what()));
    }
    // Outside the try block, so a read error in the wedges or rotations does not keep the curve
    // from loading.
    if (auto it = json->find("spinCurve"); it != json->end()) {
        if (std::optional<engine::AnimationCurve> curve = engine::AnimationCurveFromJson(*it, "spinCurve")) {
            spinCurve = std::move(*curve);
        }
    }
}

RewardsManager* UI_SpinWheel::Rewards() const {
    if (RewardsManager* given = rewardsManager.Get()) return given;
    return MasterManager::RewardsManager();
}

void UI_SpinWheel::SetUp() {
    // Start and SpinWheel both call this, so a spin asked for before Start still has its sizes.
    // The later call does nothing.
    if (_setUp) return;
    _setUp = true;
    _spinTime = spinCurve.Length() > 0 ? spinCurve.Keys().back().time : 0.0f;
    // Eight wedges give 45 degrees each; an empty wheel gives 0 rather than a division by zero.
    _slotSize = spinWheelData.empty() ? 0.0f : 360.0f / static_cast<float>(spinWheelData.size());
    RewardsManager* rewards = Rewards();
    const UnitEnvironment& scene = rewards != nullptr && rewards->environment ? *rewards->environment
                                                                               : *UnitEnvironment::Registry();
    _hasSeenFTUE = scene.SaveManager().GetBool(SavedValueName::HasSeenSpinWheelFTUE);
    RefreshDisplay();
}

void UI_SpinWheel::Start() { SetUp(); }

void UI_SpinWheel::SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    // An object that is unset or already gone is skipped, so callers need no checks.
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

bool UI_SpinWheel::CanSpin() const {
    const RewardsManager* rewards = Rewards();
    return rewards != nullptr && rewards->CanSpinWheel();
}

int UI_SpinWheel::totalSpins() const {
    const RewardsManager* rewards = Rewards();
    return rewards != nullptr ? rewards->SpinWheelSpins() : 0;
}

// ---------------------------------------------------------------- display

void UI_SpinWheel::RefreshDisplay() {
    Logger::DebugLog(*this, "Refreshing display.");
    const bool canSpin = CanSpin();
    // Exactly one of the three spin buttons is wanted at a time: ad or free while spins are left,
    // depending on the tutorial flag, and the inactive one otherwise.
    SetShown(spinButtonAd, canSpin && _hasSeenFTUE);
    SetShown(spinButtonFree, canSpin && !_hasSeenFTUE);
    SetShown(spinButtonAdInactive, !canSpin);
    SetShown(remainingTimeLabel, !canSpin);
    SetShown(closeButton, true);
    const RewardsManager* rewards = Rewards();
    // Stops at the shorter list, so spare wedge views keep what they showed and spare data is not
    // displayed.
    for (std::size_t i = 0; i < wedges.size() && i < spinWheelData.size(); ++i) {
        if (SpinWheelWedge* wedge = wedges[i].Get()) {
            wedge->Initialise(spinWheelData[i], rewards != nullptr ? rewards->CurrencyAmount(spinWheelData[i]) : 0);
        }
    }
    const int spins = totalSpins();
    for (std::size_t i = 0; i < tickImages.size(); ++i) {
        UI_Image* image = tickImages[i].Get();
        if (image == nullptr) continue;
        // With 2 spins used, ticks 0 and 1 are ticked and the rest are not.
        const std::string& wanted = static_cast<int>(i) < spins ? tickedIcon : untickedIcon;
        if (image->sprite != wanted) image->sprite = wanted;
    }
}

void UI_SpinWheel::Update() {
    if (CanSpin() || !PanelManager::IsPanelEnabledCheckAll(PanelID::SpinWheel)) return;
    const RewardsManager* rewards = Rewards();
    remainingTimeText =
        Global::TimeFormattedString(static_cast<float>(rewards != nullptr ? rewards->GetTimeRemainingSpinWheel() : 0));
}

// ---------------------------------------------------------------- buttons

void UI_SpinWheel::ButtonEvent_SpinWheel() {
    Logger::DebugLog(*this, "ButtonEvent_SpinWheel invoked.");
    if (!CanSpin()) {
        Logger::DebugLog(*this, "Cannot spin wheel; Daily max spins have been reached.");
        return;
    }
    if (_spinning) {
        Logger::DebugLog(*this, "Already spinning the spin wheel.");
        return;
    }
    Logger::DebugLog(*this, "Triggering rewarded ad for wheel spin.");
    engine::Handle<UI_SpinWheel> self(this);
    AdManager::ShowRewarded("SpinWheel", [self] {
        // The ad answers later: the screen may be gone, or a spin may have started meanwhile.
        UI_SpinWheel* screen = self.Get();
        if (screen != nullptr && !screen->_spinning && screen->CanSpin()) screen->SpinWheel();
    });
}

void UI_SpinWheel::ButtonEvent_SpinWheelFree() {
    Logger::DebugLog(*this, "ButtonEvent_SpinWheelFree invoked.");
    if (!CanSpin()) {
        Logger::DebugLog(*this, "Cannot spin wheel; Daily max spins have been reached.");
        return;
    }
    if (_spinning) {
        Logger::DebugLog(*this, "Already spinning the spin wheel.");
        return;
    }
    SpinWheel();
    if (RewardsManager* rewards = Rewards()) {
        const UnitEnvironment& scene = rewards->environment ? *rewards->environment : *UnitEnvironment::Registry();
        scene.SaveManager().SetBool(SavedValueName::HasSeenSpinWheelFTUE, true);
    }
    // From the next RefreshDisplay on, the ad button takes the place of the free one.
    _hasSeenFTUE = true;
}

// ---------------------------------------------------------------- the spin

float UI_SpinWheel::StopAngle(int index) const {
    // Half a slot plus index - 1 slots equals (index - 0.5) slots, followed by the full turns.
    // With 45-degree slots, 3 rotations and index 2 this is 22.5 + 45 + 1080 = 1147.5 degrees.
    return _slotSize * 0.5f + _slotSize * static_cast<float>(index - 1) + static_cast<float>(rotations) * 360.0f;
}

const SpinWheelReward* UI_SpinWheel::SelectRandomItem(int& itemIndex) const {
    std::vector<float> weights;
    float total = 0.0f;
    for (const SpinWheelReward& item : spinWheelData) {
        weights.push_back(item.Chance);
        total += item.Chance;
    }
    // The draw spans the sum of the chances, so they need not add up to 1 or 100: chances 1 and 3
    // draw from 0 to 4. A negative index means no wedge and returns null. The returned pointer is
    // into spinWheelData, so it is good only until that list changes.
    itemIndex = RewardMath::WeightedIndexForDraw(weights, engine::Random::Range(0.0f, total));
    return itemIndex >= 0 ? &spinWheelData[static_cast<std::size_t>(itemIndex)] : nullptr;
}

void UI_SpinWheel::SpinWheel() {
    SetUp();
    Logger::DebugLog(*this, "Spinning wheel.");
    RewardsManager* rewards = Rewards();
    if (rewards == nullptr) return;
    // Read before the increment, because the old count is the index of this spin's tick: after 2
    // spins, tickImages[2], the third one, lights up.
    const int spins = rewards->SpinWheelSpins();
    if (spins >= 0 && static_cast<std::size_t>(spins) < tickImages.size()) {
        if (UI_Image* tick = tickImages[static_cast<std::size_t>(spins)].Get()) tick->sprite = tickedIcon;
    }
    int index = -1;
    const SpinWheelReward* item = SelectRandomItem(index);
    // The spin counts even when no wedge was drawn. The increment has to come before SetInt, which
    // stores the new count.
    rewards->IncrementSpinWheelSpins();
    const UnitEnvironment& scene = rewards->environment ? *rewards->environment : *UnitEnvironment::Registry();
    scene.SaveManager().SetInt(SavedValueName::SpinWheelSpinsToday, rewards->SpinWheelSpins());
    // The prize is granted now, in the save that counts the spin; the turn below only shows it.
    RewardsManager::SpinWheelPrize prize;
    if (item != nullptr) {
        prize = rewards->GrantSpinWheelReward(*item);
    } else {
        Logger::DebugLogError(*this, "The spin wheel has no wedges; the spin gives nothing.");
    }
    scene.SaveManager().Save();
    SetShown(closeButton, false);
    SetShown(spinButtonAd, false);
    SetShown(spinButtonFree, false);
    SetShown(spinButtonAdInactive, true);
    engine::Audio::Player().Play("UI_SpinningWheel");
    // Set before the routine starts, because Spin clears it when it ends.
    _spinning = true;
    // The index and prize go in by value, since the routine runs on over later frames, after this
    // call's locals are gone.
    StartRoutine(Spin(index, std::move(prize)));
}

engine::Routine UI_SpinWheel::Spin(int index, RewardsManager::SpinWheelPrize prize) {
    const float stop = StopAngle(index);
    float t = 0.0f;
    // A curve without keys gives a spin time of 0, so the wheel does not turn and the prize shows
    // at once.
    while (t < _spinTime) {
        t += engine::Time::DeltaTime();
        // The curve gives the share of the stop angle reached: at 0.5 with a stop of 1147.5 the
        // wheel is at -573.75 degrees. It has to end at 1 for the wheel to rest on the drawn
        // wedge.
        _wheelAngle = -stop * spinCurve.Evaluate(t);
        if (engine::GameObject* wheel = wheelTransform.Get()) {
            wheel->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, _wheelAngle});
        }
        co_await engine::NextFrame();
    }
    Logger::DebugLog(*this, "Wheel spin complete.");
    // A negative index means nothing was granted, so there is nothing to reveal, but the spin
    // still ends normally below.
    if (index >= 0) {
        Logger::DebugLog(*this, "Awarding " + prize.reward.ItemID + ".");
        if (RewardsManager* rewards = Rewards()) rewards->ShowSpinWheelReward(prize);
    }
    _spinning = false;
    // Brings back the close button and the right spin button, which SpinWheel hid for the turn.
    RefreshDisplay();
}

void UI_SpinWheel::AwardItem(const SpinWheelReward& item) {
    Logger::DebugLog(*this, "Awarding " + item.ItemID + ".");
    // Goes straight to the manager, without the draw, count or save that SpinWheel does. With no
    // manager only the log line remains.
    if (RewardsManager* rewards = Rewards()) rewards->GetSpinWheelReward(item);
}
