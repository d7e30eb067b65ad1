/*
 * Carries a squad through battle: it turns a boss's lost health into coin and gem payments, runs
 * the sheen, and switches the squad off. Payments rest on a running count of sections already
 * paid, and the sheen on one flag that its routine checks again after each wait. Effects, poses
 * and specials are passed on to the units one by one.
 */
#include "game/battle/UnitPrefabContainer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/physics/Collider.h"
#include "game/liveops/ABTestingManager.h"
#include "game/liveops/RemoteSettingsManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/RewardMath.h"
#include "game/progression/RewardsManager.h"
#include "game/units/Unit.h"
#include "game/units/UnitEnvironment.h"

namespace {

// Without a rewards manager the boss pays by its default sections and gems.
constexpr float kDefaultBossRewardSections = 3.0f;
constexpr int kDefaultGemRewardForBoss = 10;

}  // namespace

// ---------------------------------------------------------------- boss sections

void UnitPrefabContainer::UpdateBossHealth() {
    const std::vector<Unit*> units = GetAnimals();
    if (units.empty()) return;
    int sum = 0;
    for (const Unit* unit : units) sum += static_cast<int>(unit->health);
    // The first unit's maximum stands for every unit's: four units led by one of 100 make 400.
    const int max = static_cast<int>(units.size()) * static_cast<int>(units.front()->maxHealth);
    const RewardsManager* rewards = Environment().RewardsManager();
    const float sections = rewards != nullptr ? rewards->BossRewardSections : kDefaultBossRewardSections;
    // A boss with no health, or a reward cut into no sections, has nothing to pay (and would divide by 0).
    if (max <= 0 || sections < 1.0f) return;
    const int whole = static_cast<int>(sections);
    // With a maximum of 300, 140 left and 3 sections, 160 lost at 100 a section gives 1.6, so one
    // section has been passed.
    const float passed = std::floor(static_cast<float>(max - sum) / (static_cast<float>(max) / sections));
    // Health above the maximum would give a negative count, and health below zero one beyond the
    // last section.
    const int sectionsPassed = std::clamp(static_cast<int>(passed), 0, whole);
    // Several sections passed in one hit are paid one after another.
    while (_bossRewardsDropped < sectionsPassed) {
        // Counted before it is paid and not lowered when health rises, so healing back over a
        // boundary does not pay the same section again.
        ++_bossRewardsDropped;
        PayBossSection(_bossRewardsDropped, whole);
    }
}

// Sections are numbered from 1, and the one equal to the section count is the last, which also
// carries the gems.
void UnitPrefabContainer::PayBossSection(int section, int sections) {
    UnitEnvironment& environment = Environment();
    InventoryManager* inventory = environment.InventoryManager();
    if (inventory == nullptr) return;
    const RewardsManager* rewards = environment.RewardsManager();
    const float cut = rewards != nullptr ? rewards->BossRewardSections : kDefaultBossRewardSections;
    const int total = RemoteSettingsManager::GetInt("BossCoinReward", 0);
    int coins = static_cast<int>(static_cast<float>(total) / cut);
    if (section == sections) {
        // The truncated shares leave a remainder, which the last section adds: 100 coins over 3
        // sections pay 33, 33 and 34 before the multiplier.
        coins += static_cast<int>(std::fmod(static_cast<float>(total), cut));
        if (!ABTestingManager::RemoveBossGems()) {
            inventory->AddToRewardsThisRound(rewards != nullptr ? rewards->GemRewardForBoss : kDefaultGemRewardForBoss,
                                             Currency::Gems, true);
        }
    }
    inventory->AddToRewardsThisRound(RewardMath::ScaleCurrency(coins, ABTestingManager::BattleCoinRewardMultiplier()),
                                     Currency::Coins, true);
}

// ---------------------------------------------------------------- sheen and pick-up

void UnitPrefabContainer::StartSheening() {
    _sheening = true;
    if (!GetGameObject().ActiveInHierarchy()) return;  // a squad in the pool has nothing to show
    // A routine still running is kept, so a second call neither restarts the curve nor advances it
    // twice a frame.
    if (!GetWorld().IsRoutineRunning(_sheenRoutine)) _sheenRoutine = StartRoutine(Sheen(this));
}

engine::Routine UnitPrefabContainer::Sheen(UnitPrefabContainer* self) {
    while (self->_sheening) {
        co_await engine::NextFrame();
        // The sheen may have been stopped during the wait; going on would put a value back on
        // units just reset to 0.
        if (!self->_sheening) co_return;
        self->_sheenTime += engine::Time::DeltaTime();
        self->_sheenVal = self->sheenCurve.Evaluate(self->_sheenTime);
        for (Unit* unit : self->GetAnimals()) unit->UpdateSheen(self->_sheenVal);
        if (self->_sheenTime >= self->_sheenLength) self->StopSheening();
    }
}

// Clears the flag without stopping the routine, which ends itself at its next check. Resetting the
// time lets the next sheen begin at the start of the curve.
void UnitPrefabContainer::StopSheening() {
    _sheening = false;
    _sheenTime = 0.0f;
    _sheenVal = 0.0f;
    for (Unit* unit : GetAnimals()) unit->UpdateSheen(0.0f);
}

void UnitPrefabContainer::PickupAnimal() {
    if (_sheening) StopSheening();
}

// ---------------------------------------------------------------- battle

void UnitPrefabContainer::DisableGridCollider() {
    engine::Collider* grid = gridCollider.Get();
    if (grid != nullptr && grid->Enabled()) grid->SetEnabled(false);
}

void UnitPrefabContainer::CheckToDisable() {
    // A handle whose unit is gone counts as dead, and an empty list counts as all dead, so both
    // let the squad be disabled.
    const bool allDead = std::all_of(animals.begin(), animals.end(), [](const engine::Handle<Unit>& h) {
        const Unit* unit = h.Get();
        return unit == nullptr || unit->Dead;
    });
    if (allDead) Disable();
}

void UnitPrefabContainer::Disable() { GetGameObject().SetActive(false); }

void UnitPrefabContainer::ForceDisable() {
    for (Unit* unit : GetAnimals()) unit->GetGameObject().SetActive(false);
    Disable();
}

void UnitPrefabContainer::ShowPlacePFX() {
    for (Unit* unit : GetAnimals()) unit->PlayPlacePFX();
}

void UnitPrefabContainer::ShowMergePFX() {
    for (Unit* unit : GetAnimals()) unit->PlayMergePFX();
}

void UnitPrefabContainer::GoToPreviewPose() {
    for (std::size_t i = 0; i < animals.size(); ++i) {
        // The index is the slot in the list, not a count of living units: with slot 1 empty, the
        // others still get 0 and 2.
        if (Unit* unit = animals[i].Get()) unit->GoToPreviewPose(static_cast<int>(i));
    }
}

void UnitPrefabContainer::UseGroupSpecial(float minTime) {
    const float now = engine::Time::TimeSinceStart();
    // With a minimum of 5 seconds and a last use at 10, a call at 14 is ignored and one at 15 goes
    // through.
    if (now - _lastGroupSpecial < minTime) return;
    // Set first: a unit whose special asks for the group special again finds it just used.
    _lastGroupSpecial = now;
    for (Unit* unit : GetAnimals()) {
        if (!unit->Dead) unit->UseSpecial();
    }
}
