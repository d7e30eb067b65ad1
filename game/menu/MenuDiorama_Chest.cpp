/*
 * Builds the idle chest, switches its animation and looping sounds as it fills or empties, and
 * carries each coin effect from its start to the chest. Every frame Update first ages the coin
 * effects, then compares the animator's state with what the rewards manager reports, so no
 * separate "full" flag is kept here. activeCoinFX and activeCoinTimer run in parallel: one index
 * means the same coin in both, so ShowCoinFX and DropCoinEffect change them together. CheckAudio
 * and DisableAudio adjust the sounds when a screen opens or closes between those changes.
 */
#include "game/menu/MenuDiorama.h"

// The diorama's idle chest: its animation and sounds, and the coin effects that fly into it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/animation/AnimatorController.h"
#include "engine/core/audio/AudioPlayer.h"
#include "engine/core/content/Resources.h"
#include "engine/core/physics/BoxCollider.h"
#include "game/core/Logger.h"
#include "game/fx/FXMaster.h"
#include "game/progression/RewardsManager.h"
#include "game/screens/UI_MainMenuScreen.h"
#include "game/ui/PanelManager.h"
#include "game/units/UnitEnvironment.h"

// ---------------------------------------------------------------- idle chest

void MenuDiorama::BuildChest() {
    engine::GameObject* chest = GetGameObject().GetWorld().CreateGameObject("Idle chest", &GetGameObject());
    chest->GetTransform().SetPosition(_chestPosition);
    // Touched on the main menu, it opens the idle rewards.
    chest->SetTag(std::string(IdleChestTag));
    auto* body = chest->AddComponent<engine::BoxCollider>();
    body->size = {1.2f, 0.9f, 0.8f};
    // Half of the 0.9 height, so the box reaches from the chest's origin up to 0.9 rather than
    // sinking below it.
    body->center = {0.0f, 0.45f, 0.0f};
    auto* animator = chest->AddComponent<engine::Animator>();
    // Stored before the controller is loaded, so a failed load still leaves the coin effects a
    // chest to fly to.
    chestAnimator = animator;
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(ChestAnimatorPath);
    std::shared_ptr<const engine::AnimatorController> controller =
        asset ? engine::AnimatorController::FromJson(asset->text, std::string(ChestAnimatorPath)) : nullptr;
    if (controller == nullptr) {
        Logger::DebugLogError(*this, fmt::format("No chest animation at {}; the idle chest stays still.",
                                                 ChestAnimatorPath));
        return;
    }
    animator->SetController(std::move(controller));
}

void MenuDiorama::Update() {
    if (!activeCoinFX.empty()) UpdateCoinEffects(engine::Time::DeltaTime());
    UpdateChest();
}

void MenuDiorama::OnDisable() {
    isActivated = false;
    while (!activeCoinFX.empty()) DropCoinEffect(activeCoinFX.size() - 1);
}

bool MenuDiorama::ShouldPlayDioramaAudio() {
    return PanelManager::IsPanelEnabled(PanelID::MainMenu) && !PanelManager::IsPanelEnabled(PanelID::Settings);
}

bool MenuDiorama::IsChestFull() const {
    const RewardsManager* rewards = Environment().RewardsManager();
    return rewards != nullptr && rewards->IdleChestAtCapacity();
}

// Acts only when the resting state and the coffer disagree; in any other animator state it does
// nothing. If audio is not allowed when the chest turns full, the animation still changes and
// starting the sounds is left to CheckAudio.
void MenuDiorama::UpdateChest() {
    engine::Animator* chest = chestAnimator.Get();
    if (chest == nullptr || !chest->IsActiveAndEnabled()) return;
    const engine::AnimatorStateInfo state = chest->GetCurrentAnimatorStateInfo(0);
    const bool full = IsChestFull();
    if (state.IsName("Idle Closed") && full) {
        chest->SetBool("ChestFull", true);
        if (ShouldPlayDioramaAudio()) {
            engine::Audio::Player().Play(ChestShimmerSound);
            engine::Audio::Player().Play(ChestPulseSound);
        }
    } else if (state.IsName("Idle Full") && !full) {
        chest->SetBool("ChestFull", false);
        DisableAudio();
    }
}

void MenuDiorama::CheckAudio() {
    if (!IsChestFull()) {
        DisableAudio();
        return;
    }
    if (!ShouldPlayDioramaAudio()) return;
    engine::IAudioPlayer& audio = engine::Audio::Player();
    for (std::string_view sound : {ChestShimmerSound, ChestPulseSound}) {
        // A loop that is already running is left alone, so a repeated call does not start it a
        // second time.
        if (!audio.IsPlaying(sound)) audio.Play(sound);
    }
}

void MenuDiorama::DisableAudio() {
    engine::IAudioPlayer& audio = engine::Audio::Player();
    for (std::string_view sound : {ChestShimmerSound, ChestPulseSound}) {
        if (audio.IsPlaying(sound)) audio.Stop(sound);
    }
}

// ---------------------------------------------------------------- coin effects

void MenuDiorama::ShowCoinFX(engine::Vector3 position) {
    if (!isActivated || IsChestFull()) return;
    if (UI_MainMenuScreen* menu = UI_MainMenuScreen::Instance()) menu->ToggleIdleAnimator();
    engine::GameObject* effect = FXMaster::EmitFX(coinFX, position);
    // Without an effect pool there is nothing to fly into the chest.
    if (effect == nullptr) return;
    activeCoinFX.emplace_back(effect);
    activeCoinTimer.push_back({});
}

void MenuDiorama::UpdateCoinEffects(float deltaSeconds) {
    // Runs backwards because DropCoinEffect erases entries: with three coins, dropping index 1
    // shifts the old index 2 down, and that one has already been aged this frame.
    for (std::size_t i = activeCoinFX.size(); i-- > 0;) {
        CoinTimer& timer = activeCoinTimer[i];
        timer.seconds += deltaSeconds;
        // With the defaults a coin jumps at 0.6 seconds and ends at 1.2. A single long frame of
        // 1.5 seconds passes both tests, so the chest still gets its trigger before the coin is
        // dropped.
        if (!timer.collected && timer.seconds >= coinWaitTime) {
            engine::Animator* chest = chestAnimator.Get();
            engine::GameObject* effect = activeCoinFX[i].Get();
            if (chest != nullptr && effect != nullptr) {
                effect->GetTransform().SetPosition(chest->GetGameObject().GetTransform().Position());
            }
            if (chest != nullptr) chest->SetTrigger("CoinCollection");
            // Set even when the chest or the effect is gone, so the jump is tried once and not
            // again each frame.
            timer.collected = true;
        }
        if (timer.seconds >= coinLifeSpan) DropCoinEffect(i);
    }
}

void MenuDiorama::DropCoinEffect(std::size_t index) {
    // An effect that no longer exists is skipped, but its entries are still erased below; the loop
    // in OnDisable relies on that to end.
    if (engine::GameObject* effect = activeCoinFX[index].Get()) {
        effect->SetActive(false);
        // Handed back as well: a pool that grows when none is free would otherwise grow with every coin.
        FXMaster::FreeFXInstance(coinFX, effect);
    }
    activeCoinFX.erase(activeCoinFX.begin() + static_cast<std::ptrdiff_t>(index));
    activeCoinTimer.erase(activeCoinTimer.begin() + static_cast<std::ptrdiff_t>(index));
}
