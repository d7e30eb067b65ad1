// The developer fast-forward through the first-run levels.
#include "game/core/Global.h"

#include "game/battle/ArmyManager.h"
#include "game/battle/BattleManager.h"
#include "game/core/ErrorCompensationManager.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/core/Variables.h"
#include "game/progression/FTUEManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/RewardsManager.h"
#include "game/units/AnimalsContainer.h"

namespace {

// SkipFTUE counts from zero, so 3 plays the indices 0, 1 and 2.
constexpr int kLevelsToPlay = 3;

// Does nothing without an FTUE manager. SkipFTUE calls it on both sides of
// InitialiseManagersAgain, so the call is made before the managers initialise and repeated once
// they have.
void MarkCutsceneSeen() {
    if (FTUEManager* ftue = MasterManager::FTUEManager()) ftue->FTUECutsceneSeen();
}

// Runs after the stored data is wiped and before any level is played. Variables comes first; a
// manager that is absent is skipped and the others still initialise.
void InitialiseManagersAgain() {
    Variables::Init();
    if (auto* m = MasterManager::BattleManager()) m->Initialise();
    if (auto* m = MasterManager::LevelManager()) m->Initialise();
    if (auto* m = MasterManager::AnimalsContainer()) m->Initialise();
    if (auto* m = MasterManager::ArmyManager()) m->Initialise();
    if (auto* m = MasterManager::InventoryManager()) m->Initialise();
    if (auto* m = MasterManager::RewardsManager()) m->Initialise();
    if (auto* m = MasterManager::ErrorCompensationManager()) m->Initialise();
    if (auto* m = MasterManager::MissionManager()) m->Initialise();
}

// Buys one card when the coins cover it; true when it did.
bool TryBuyCard(InventoryManager& inventory, RewardsManager& rewards) {
    // The cost is read once, before BuyCard, so the check and the charge use the same figure even
    // if buying changes the price.
    const int cost = rewards.CurrentCostForCard();
    if (!inventory.HasEnoughCurrency(cost, Currency::Coins, true)) return false;
    // Payment is reached only past the check above, so a false result means that no coins were
    // taken and no card was bought.
    inventory.RemoveFromCurrencies(cost, Currency::Coins, CurrencyPlacement::none);
    const int unitId = rewards.BuyCard();
    if (auto* army = MasterManager::ArmyManager()) {
        army->AddToArmy(unitId, 1, /*addToNewAnimals=*/true, /*addToMissionProgress=*/false, /*tryAddToPool=*/true);
    }
    return true;
}

// No battle is fought: the level is made current, its rewards are given, and the coins for its
// enemy team are credited through the round's rewards. Without an inventory the coin part is left
// out.
void PlayLevel(int index) {
    LevelManager* levels = MasterManager::LevelManager();
    InventoryManager* inventory = MasterManager::InventoryManager();
    const Level* level = nullptr;
    if (levels != nullptr) {
        // One number serves both as the current level index and as the level id to look up.
        levels->SetCurrentLevelIndex(index);
        level = levels->GetLevelByLevelId(index);
    }
    if (auto* battle = MasterManager::BattleManager()) battle->GiveRewardsForLevel(level, false);
    if (inventory == nullptr) return;
    // The coins are added before EndRound so that they belong to the round being closed.
    inventory->AddToRewardsThisRound(RewardsManager::CalculateTotalCoinRewardForEnemyTeamKills(level, true),
                                     Currency::Coins, false);
    inventory->EndRound(nullptr);
}

}  // namespace

void Global::SkipFTUE() {
    // Checked first: deleting the player's data and then stopping would leave a half-made start.
    if (MasterManager::Instance() == nullptr) {
        Logger::DebugLogError("Global", "SkipFTUE runs only in the game scene; nothing was deleted.");
        return;
    }
    // The typed save store starts again as a new install in the same step.
    ExtendedPlayerPrefs::DeleteAll();
    ISaveManager& save = MasterManager::SaveManager();
    // Set after the wipe, which would otherwise erase them, and before the managers initialise, so
    // that one reading these flags finds them true.
    save.SetBool(SavedValueName::HasSeenBuyingFTUE, true);
    save.SetBool(SavedValueName::HasSeenMergingFTUE, true);
    save.SetBool(SavedValueName::HasSeenChestFTUE, true);
    MarkCutsceneSeen();

    InitialiseManagersAgain();
    MarkCutsceneSeen();

    // One card, bought before the levels pay anything: on the fresh store only when coins cover it.
    InventoryManager* inventory = MasterManager::InventoryManager();
    RewardsManager* rewards = MasterManager::RewardsManager();
    // The result is dropped: too few coins for a card does not stop the levels below.
    if (inventory != nullptr && rewards != nullptr) (void)TryBuyCard(*inventory, *rewards);
    for (int index = 0; index < kLevelsToPlay; ++index) PlayLevel(index);

    // Written after the levels, so these values replace whatever playing them stored under the
    // same two names.
    save.SetDefault(SavedValueName::AnimalUnlockFrontingID);
    save.SetInt(SavedValueName::CurrentCampaignLevel, PostFTUELevelId);
    // The setters above change memory only; this Save is what sends them to the device.
    save.Save();
}
