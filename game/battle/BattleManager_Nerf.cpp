// The enemy-damage nerf and the set-up screen's merge-all and rank labels.
#include "game/battle/BattleManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/liveops/ABTestingManager.h"
#include "game/ui/FlyoutManager.h"
#include "game/ui/UI_AnimalRankFlyout.h"
#include "game/units/Unit.h"
#include "game/units/UnitEnvironment.h"

// The nerf is a percentage held between 0 and -maximumDamageNerf. A Moving nerf counts once until
// ResetNerfs clears its claim, while the other kind can lower the value again on every call until
// the bound is reached.
void BattleManager::AddToNerf(DamageNerfType damageNerfType) {
    // An exact float comparison works here because std::clamp returns the bound itself once the
    // value passes it.
    if (_currentNerf == -maximumDamageNerf) return;
    ISaveManager& save = Save();
    if (damageNerfType == DamageNerfType::Moving) {
        if (_movingNerfClaimed) return;
        _currentNerf = std::clamp(_currentNerf - damageNerfForMoving, -maximumDamageNerf, 0.0f);
        UpdateEnemyAnimalDamage();
        _movingNerfClaimed = true;
        save.SetBool(SavedValueName::MovingNerfClaimed, true);
    } else {
        _currentNerf = std::clamp(_currentNerf - damageNerfForLosing, -maximumDamageNerf, 0.0f);
    }
    // Truncation drops the fraction towards zero, so -7.5 is saved as -7.
    save.SetInt(SavedValueName::CurrentDamageNerf, static_cast<int>(std::trunc(_currentNerf)));
    Logger::DebugLog(*this, fmt::format("Current Damage Nerf {}%", _currentNerf));
}

void BattleManager::ResetNerfs() {
    ISaveManager& save = Save();
    save.SetBool(SavedValueName::MovingNerfClaimed, false);
    save.SetInt(SavedValueName::CurrentDamageNerf, 0);
    _movingNerfClaimed = false;
    _currentNerf = 0.0f;
    UpdateEnemyAnimalDamage();
}

// With the test on, a nerf of -20 gives (-20 + 100) / 100 = 0.8; with it off, the stored nerf is
// ignored.
float BattleManager::CurrentNerfMultiplier() const {
    return ABTestingManager::NerfEnemyDamageWhenLose() ? (_currentNerf + 100.0f) / 100.0f : 1.0f;
}

void BattleManager::MergerAllAnimals() {
    // A copy taken before the merge, so units of squads that get merged away can still be reached
    // afterwards.
    const std::vector<Unit*> before = PlayerArmy();
    ::ArmyManager* army = Environment().ArmyManager();
    if (army == nullptr) return;
    (void)army->MergeAllAnimals();
    // A squad merged into another no longer names an owned unit: its units leave the field.
    for (Unit* unit : before) {
        const UnitPrefabContainer* squad = unit->prefabContainer.Get();
        if (squad == nullptr || army->GetUnit(squad->ArmyID(), squad->ID()).has_value()) continue;
        unit->GetGameObject().SetActive(false);
    }
}

void BattleManager::DestroyRankFlyouts() {
    for (const engine::Handle<UI_AnimalRankFlyout>& handle : _rankFlyouts) {
        // An empty handle means the flyout is already gone, so there is nothing to destroy.
        if (UI_AnimalRankFlyout* flyout = handle.Get()) engine::World::Destroy(&flyout->GetGameObject());
    }
    _rankFlyouts.clear();
}

// Rebuilds rather than updates: clearing first means a repeated call leaves no second set of
// labels, and switching the option off needs nothing more than the clearing.
void BattleManager::OnAnimalRankToggled() {
    DestroyRankFlyouts();
    if (!Save().GetBool(SavedValueName::LevelToggleOn)) return;
    ::FlyoutManager* flyouts = Environment().FlyoutManager();
    if (flyouts == nullptr) return;
    for (Unit* unit : PlayerArmy()) {
        UI_AnimalRankFlyout& flyout = flyouts->GetNewAnimalRankFlyout();
        flyout.Initialize(*unit);
        _rankFlyouts.emplace_back(&flyout);
    }
}
