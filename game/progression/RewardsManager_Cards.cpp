// Card price, the card deck and its unlocks, the store-unit pool, card packs, rerolls and the lucky boost.
#include "game/progression/RewardsManager.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Random.h"
#include "game/battle/AreaManager.h"
#include "game/core/ISaveManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/progression/LevelManager.h"
#include "game/ui/PanelManager.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/UnitEnvironment.h"

// ---------------------------------------------------------------- price and deck

int RewardsManager::BuyCard() {
    Record("BuyCard");
    // The count goes up and is saved before the unit is picked, and the new price is taken from
    // the raised count, so it is the price of the next card, not of this one. Payment is not taken
    // here.
    ++_numberOfCardsBought;
    ISaveManager& store = Store();
    store.SetInt(SavedValueName::TotalCardPurchases, _numberOfCardsBought);
    store.Save();
    _currentCostForCard = RewardMath::CardPrice(cardCost, _numberOfCardsBought);
    AnalyticsManager::AddToTotalCardsBought(1);
    return GetAnimalFromCardDeck();
}

AnimalRarity RewardsManager::GetRarity(std::span<const int> weightings) {
    // The upper bound is exclusive, giving draws of 0 to 99. With weights 70, 25 and 5 the
    // thresholds fall to 30, 5 and 0, so 30 to 99 gives the first rarity, 5 to 29 the second and 0
    // to 4 the third.
    return RewardMath::RarityForDraw(weightings, engine::Random::Range(0, 100));
}

const std::vector<AnimalUnlock>& RewardsManager::animalUnlocks() const {
    // The function returns a reference, so the empty list must outlive the call; a static one
    // does.
    static const std::vector<AnimalUnlock> none;
    const AnimalsContainer* catalogue = Catalogue();
    return catalogue != nullptr ? catalogue->AnimalUnlocks() : none;
}

int RewardsManager::LastReachedUnlock() const {
    // The last entry below the current level; the scan stops at the first that is not.
    const std::vector<AnimalUnlock>& unlocks = animalUnlocks();
    const int level = CurrentLevelIndex();
    // The result is 0 both when only the first entry is reached and when none is, and also for an
    // empty list. Callers must therefore test for an empty list before using it as an index.
    int last = 0;
    for (std::size_t i = 0; i < unlocks.size(); ++i) {
        if (unlocks[i].x >= level) break;
        last = static_cast<int>(i);
    }
    return last;
}

int RewardsManager::GetAnimalFromCardDeck() {
    const std::vector<AnimalUnlock>& unlocks = animalUnlocks();
    if (CurrentLevelIndex() < UnlockQueueLevel && !unlocks.empty()) {
        // Newest unlocked unit first, then each earlier one back to the first, then round again.
        const int a = LastReachedUnlock();
        ISaveManager& store = Store();
        // Stepping back past the first entry starts the round again. With entry 2 as the newest,
        // the cards give entries 2, 1 and 0; the fourth finds 2 - 3 = -1, resets the count and
        // gives entry 2 again.
        if (a - _cardsBoughtSinceLastUnlock < 0) {
            _cardsBoughtSinceLastUnlock = 0;
            store.SetInt(SavedValueName::CardsBoughtSinceLastUnlock, 0);
        }
        // The reset above takes care of positions below 0; the clamp also covers a negative stored
        // count, which would point past the end of the list.
        const int position = std::clamp(a - _cardsBoughtSinceLastUnlock, 0, static_cast<int>(unlocks.size()) - 1);
        ++_cardsBoughtSinceLastUnlock;
        store.SetInt(SavedValueName::CardsBoughtSinceLastUnlock, _cardsBoughtSinceLastUnlock);
        return unlocks[static_cast<std::size_t>(position)].y;
    }
    // From UnlockQueueLevel on, or when there is no unlock list, queued units come first, oldest
    // first. The shortened queue is saved at once so that a restart does not hand out the same
    // entry twice.
    if (!_unlockQueue.empty()) {
        const int id = _unlockQueue.front();
        _unlockQueue.erase(_unlockQueue.begin());
        StoreUnlockQueue();
        Store().Save();
        return id;
    }
    // With the queue empty the card is a random draw by the buying odds, or -1 when there is no
    // catalogue.
    const AnimalsContainer* catalogue = Catalogue();
    return catalogue != nullptr ? catalogue->GetUnlockedAnimalOfRarity(GetRarity(cardBuyingOdds), false, false) : -1;
}

// ---------------------------------------------------------------- unlocks

void RewardsManager::UnlockAnimal(int animalID) {
    // Below this level the deck finds new units by itself from the level reached, so queueing them
    // as well would give them out twice.
    if (CurrentLevelIndex() >= UnlockQueueLevel) _unlockQueue.push_back(animalID);
    _animalUnlockedId = animalID;
    ISaveManager& store = Store();
    store.SetInt(SavedValueName::AnimalUnlockFrontingID, animalID);
    // The queue is stored even when nothing was added; the single save after it covers both the
    // queue and the pending id.
    StoreUnlockQueue();
    store.Save();
}

int RewardsManager::ShowAnimalUnlock() {
    const int pending = _animalUnlockedId;
    // The pending id is handed out once: it is cleared in memory and in the store before
    // returning, so a second call gives -1.
    if (pending != -1) {
        _animalUnlockedId = -1;
        Store().SetInt(SavedValueName::AnimalUnlockFrontingID, -1);
    }
    return pending;
}

void RewardsManager::ClearCardsBoughtSinceLastUnlock() {
    // With the count at 0 the next deck card is the newest unlocked unit again.
    _cardsBoughtSinceLastUnlock = 0;
    Store().SetInt(SavedValueName::CardsBoughtSinceLastUnlock, 0);
}

std::vector<int> RewardsManager::GetUnlockProgression() const {
    std::vector<int> ids;
    for (const AnimalUnlock& unlock : animalUnlocks()) ids.push_back(unlock.y);
    return ids;
}

std::vector<const UnitData*> RewardsManager::GetUnlockedAnimalsWithOffset(int offset) const {
    const std::vector<AnimalUnlock>& unlocks = animalUnlocks();
    // The last index plus one is the number of entries reached, and the offset adds entries still
    // ahead. With last index 4 and offset 3 that is 8 entries, or 6 if the list has only 6; a
    // negative offset cannot go below 0.
    const int n = std::clamp(LastReachedUnlock() + 1 + offset, 0, static_cast<int>(unlocks.size()));
    std::vector<const UnitData*> result;
    const AnimalsContainer* catalogue = Catalogue();
    if (catalogue == nullptr) return result;
    for (int i = 0; i < n; ++i) {
        // Ids unknown to the catalogue are left out, so the result can be shorter than n but holds
        // no null pointers, which GetIapPoolUnit relies on.
        if (const UnitData* entry = catalogue->FindAnimal(unlocks[static_cast<std::size_t>(i)].y)) {
            result.push_back(entry);
        }
    }
    return result;
}

// ---------------------------------------------------------------- pools and packs

int RewardsManager::GetIapPoolUnit(std::optional<AnimalRarity> rarity, const std::vector<int>* idsToAvoid) const {
    const AnimalsContainer* catalogue = Catalogue();
    if (catalogue == nullptr) return -1;
    AreaManager* areas = Environment().AreaManager();
    // Without an area manager the pool is limited to the Prehistoric area and whatever the unlocks
    // add.
    const Areas area = areas != nullptr ? areas->GetCurrentArea() : Areas::Prehistoric;
    std::vector<int> pool;
    // Gathers the units of each area up to and including the current one, which relies on the area
    // values running upwards from 0 without gaps.
    for (int era = 0; era <= engine::ToUnderlying(area); ++era) {
        for (int id : catalogue->GetUnitsForArea(static_cast<Areas>(era))) pool.push_back(id);
    }
    for (const UnitData* unit : GetUnlockedAnimalsWithOffset(3)) {
        // A unit already in the pool is not added again, since a second entry would double its
        // chance in the pick below.
        if (std::find(pool.begin(), pool.end(), unit->id) == pool.end()) pool.push_back(unit->id);
    }
    std::erase_if(pool, [&](int id) {
        const UnitData* entry = catalogue->FindAnimal(id);
        return entry != nullptr && entry->animalType == UnitTypes::Totem;
    });
    if (idsToAvoid != nullptr) {
        for (int avoid : *idsToAvoid) {
            if (auto it = std::find(pool.begin(), pool.end(), avoid); it != pool.end()) pool.erase(it);
        }
    }
    // Unlike the totem filter, this one also drops ids that the catalogue does not know, because
    // their rarity cannot be matched.
    if (rarity) {
        std::erase_if(pool, [&](int id) {
            const UnitData* entry = catalogue->FindAnimal(id);
            return entry == nullptr || entry->rarity != *rarity;
        });
    }
    // Each entry left in the pool is equally likely; the rarity was settled beforehand by the
    // caller. An empty pool falls through to the catalogue's own draw, with Normal when no rarity
    // was asked for.
    if (!pool.empty()) return pool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
    return catalogue->GetUnlockedAnimalOfRarity(rarity.value_or(AnimalRarity::Normal), false, true);
}

std::vector<int> RewardsManager::OpenCardPack(int numberOfCards, std::span<const int> rarityOdds, CardPackTypes type,
                                              bool useIapPool) {
    std::vector<int> ids;
    const AnimalsContainer* catalogue = Catalogue();
    for (int card = 0; card < numberOfCards; ++card) {
        // The rarity is drawn anew for each card and earlier cards are not excluded, so a pack can
        // hold the same unit more than once.
        const AnimalRarity rarity = GetRarity(rarityOdds);
        if (useIapPool) {
            ids.push_back(GetIapPoolUnit(rarity));
        } else {
            ids.push_back(catalogue != nullptr ? catalogue->GetUnlockedAnimalOfRarity(rarity, false, true) : -1);
        }
    }
    // The ids are copied into the history because they are also returned. A pack of zero cards is
    // still recorded and makes HasCardPacks true.
    _openedPacksHistory.emplace_back(type, ids);
    return ids;
}

void RewardsManager::OpenSpecificCardPack(CardPackTypes type, std::vector<int> animalIDs) {
    _openedPacksHistory.emplace_back(type, std::move(animalIDs));
}

std::vector<int> RewardsManager::GetCardHistory() const {
    std::vector<int> ids;
    // Packs come in the order they were opened, followed by the units of the last chest.
    for (const OpenedPack& pack : _openedPacksHistory) ids.insert(ids.end(), pack.second.begin(), pack.second.end());
    ids.insert(ids.end(), _lastChestOpened.animals.begin(), _lastChestOpened.animals.end());
    return ids;
}

void RewardsManager::ClearHistory() {
    _openedPacksHistory.clear();
    // Only the chest's units are dropped; its type and rank stay readable through
    // GetLastChestOpened.
    _lastChestOpened.animals.clear();
}

bool RewardsManager::TryEnableOpeningPackPanel() {
    if (_openedPacksHistory.empty()) return false;
    PanelManager::EnablePanel(PanelID::OpeningPack);
    return true;
}

// ---------------------------------------------------------------- rerolls

int RewardsManager::RerollCard() {
    // The reroll is counted and saved before the draw, so it counts even when the draw ends in -1.
    // The unit given is not added to the ban list here; that is left to AddToRerollBanList.
    ++_numberOfCardsRerolled;
    ISaveManager& store = Store();
    store.SetInt(SavedValueName::TotalCardRerolls, _numberOfCardsRerolled);
    store.Save();
    return GetRerollFromCardDeck();
}

int RewardsManager::GetRerollFromCardDeck() const {
    const AnimalsContainer* catalogue = Catalogue();
    if (catalogue == nullptr) return -1;
    // Rarity and unit are both drawn again on each try. The limit of 100 ends the search when the
    // ban list covers all that can be drawn, and the result is then -1.
    for (int draw = 0; draw < 100; ++draw) {
        const int id = catalogue->GetUnlockedAnimalOfRarity(GetRarity(cardRerollOdds), false, false);
        if (std::find(_rerollBanList.begin(), _rerollBanList.end(), id) == _rerollBanList.end()) return id;
    }
    return -1;
}

// ---------------------------------------------------------------- lucky boost

float RewardsManager::LuckyBoostProgress() const {
    // An interval of 0 or less reads as a full boost, which avoids dividing by zero; the field is
    // public, so it can be set without the lower bound of LoadSettings.
    if (luckyBoostProgressInterval <= 0) return 1.0f;
    // The share is not capped: at an interval of 10, 7 steps give 0.7 and 12 give 1.2, which
    // LuckyBoostReady still takes as ready.
    return static_cast<float>(_currentLuckyBoostProgress) / static_cast<float>(luckyBoostProgressInterval);
}

void RewardsManager::AddToLuckyBoostProgress() {
    ++_currentLuckyBoostProgress;
    Store().SetInt(SavedValueName::LuckyBoostProgress, _currentLuckyBoostProgress);
}

void RewardsManager::ResetLuckyBoostProgress() {
    _currentLuckyBoostProgress = 0;
    Store().SetInt(SavedValueName::LuckyBoostProgress, 0);
    // Emptying the progress also draws new units, so each round of the boost offers its own three.
    RerollLuckyBoostCards();
}

void RewardsManager::RerollLuckyBoostCards() {
    ISaveManager& store = Store();
    // Each pick is stored as soon as it is drawn. Initialise takes a negative id among them as a
    // sign to draw again.
    _luckyBoostNormal = GetIapPoolUnit(AnimalRarity::Normal);
    store.SetInt(SavedValueName::LuckyBoostNormal, _luckyBoostNormal);
    _luckyBoostEpic = GetIapPoolUnit(AnimalRarity::Epic);
    store.SetInt(SavedValueName::LuckyBoostEpic, _luckyBoostEpic);
    _luckyBoostLegendary = GetIapPoolUnit(AnimalRarity::Legendary);
    store.SetInt(SavedValueName::LuckyBoostLegendary, _luckyBoostLegendary);
}

float RewardsManager::GetLuckyBoostRankUpOdds(AnimalRarity rarity) const {
    const int index = engine::ToUnderlying(rarity);
    // The test for a negative index comes before the cast, which would turn it into a huge
    // unsigned number. A rarity without an entry gets odds of 0.
    if (index < 0 || static_cast<std::size_t>(index) >= luckyBoostRankUpgradeOdds.size()) return 0.0f;
    return luckyBoostRankUpgradeOdds[static_cast<std::size_t>(index)];
}
