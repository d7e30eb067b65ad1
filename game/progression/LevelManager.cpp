/*
 * Keeps the player's place in the campaign and a sliding window of loaded level containers around
 * it. The place is a level index plus a container position, both written to the save; start-up
 * reads them back, repairs them if they disagree and loads the neighbours. Advancing moves within
 * the current container, or shifts the window by one when that container runs out. Levels can also
 * be handed in directly, in which case a map keyed by id replaces the window. The cached current
 * level points into the current container, so replacing that container means looking the level up
 * again.
 */
#include "game/progression/LevelManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/content/Resources.h"
#include "game/battle/AnimalPool.h"
#include "game/battle/AreaManager.h"
#include "game/battle/LevelLayouts.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/progression/FTUEManager.h"
#include "game/units/AnimalsContainer.h"

namespace {

constexpr const char* kTag = "LevelManager";

void LogError(const std::string& message) { Logger::DebugLogError(kTag, message, true); }

}  // namespace

ISaveManager& LevelManager::Save() const { return _save != nullptr ? *_save : MasterManager::SaveManager(); }

bool LevelManager::LoadSettings(std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    std::optional<engine::Json> json = asset ? engine::TryParseJson(asset->text, path) : std::nullopt;
    if (!json || !json->is_object()) {
        LogError(fmt::format("The level settings at {} could not be read.", path));
        return false;
    }
    try {
        // Members are read in order, so those before one of the wrong kind may already be set when
        // this returns false.
        engine::ReadJsonMember(*json, "campaignLevelContainers", campaignLevelContainers);
        engine::ReadJsonMember(*json, "challengeLevelContainerLocations", challengeLevelContainerLocations);
        engine::ReadJsonMember(*json, "maxiumLevelStorage", maxiumLevelStorage);
        engine::ReadJsonMember(*json, "ftueCutsceneArmies", ftueCutsceneArmiesPath);
        engine::ReadJsonMember(*json, "completionOfLevelsToLog", completionOfLevelsToLog);
    } catch (const nlohmann::json::exception&) {
        LogError(fmt::format("The level settings at {} have a member of the wrong kind.", path));
        return false;
    }
    return true;
}

// A position outside the list gives null without an error line. Each successful call builds a new
// container, so level pointers from an earlier load do not belong to this one.
std::shared_ptr<LevelContainer> LevelManager::LoadContainer(int position) const {
    if (position < 0 || position >= static_cast<int>(campaignLevelContainers.size())) return nullptr;
    std::shared_ptr<LevelContainer> container = LevelContainer::Load(campaignLevelContainers[position]);
    // SetCurrentLevelIndex compares this position with the one it needs, to tell whether the right
    // container is already loaded.
    if (container) container->CurrentIndex = position;
    return container;
}

bool LevelManager::FirstRunBattleRunning() const {
    const ::FTUEManager* ftue = MasterManager::FTUEManager();
    // More than one army is required because CurrentCampaignLevel hands out entry 1 while the
    // cutscene runs.
    return ftue != nullptr && ftue->IsInFTUECutscene() && ftueCutsceneArmies.size() > 1;
}

void LevelManager::StoreLevelIndex() {
    Save().SetInt(SavedValueName::CurrentCampaignLevel, _currentCampaignLevelIndex);
    Save().Save();
}

void LevelManager::StoreContainerIndex() {
    Save().SetInt(SavedValueName::CurrentCampaignLevelContainer, _currentCampaignLevelContainerIndex);
    Save().Save();
}

// Changes the place in memory only; nothing is saved and the window does not move. An index
// outside the current container leaves the current level null.
void LevelManager::SetCurrentCampaignLevelIndex(int index) {
    _currentCampaignLevelIndex = index;
    if (UsesContainers() && _current) _currentLevel = _current->GetLevel(index);
}

// ---------------------------------------------------------------- start-up and window

void LevelManager::Initialise() {
    // Settings are read only when no container list is set and SetLevels has not supplied a
    // campaign.
    if (campaignLevelContainers.empty() && !_campaignGiven) (void)LoadSettings();
    if (ftueCutsceneArmies.empty() && !ftueCutsceneArmiesPath.empty()) {
        if (auto armies = LevelContainer::Load(ftueCutsceneArmiesPath)) ftueCutsceneArmies = armies->levels;
    }
    _challengeLevelContainers.assign(challengeLevelContainerLocations.size(), nullptr);
    // Slots line up with the numeric values of ChallengeLevel, which GetChallengeContainer uses as
    // the position. Slot 0 stays null, as does one with an empty path or a failed load.
    for (std::size_t i = 1; i < challengeLevelContainerLocations.size(); ++i) {
        if (!challengeLevelContainerLocations[i].empty()) {
            _challengeLevelContainers[i] = LevelContainer::Load(challengeLevelContainerLocations[i]);
        }
    }
    if (!UsesContainers()) return;

    ISaveManager& save = Save();
    // The level index has to be in place before the window is built or repaired, since both look
    // levels up by it.
    _currentCampaignLevelIndex = save.GetInt(SavedValueName::CurrentCampaignLevel);
    const int saved = save.GetInt(SavedValueName::CurrentCampaignLevelContainer);
    const int count = static_cast<int>(campaignLevelContainers.size());
    if (saved < 0 || saved >= count) {
        LogError(fmt::format("Current Campaign container index is invalid: {}", saved));
        RepairLevelContainer();
        return;
    }
    BuildWindow(saved);
    // The saved pair can disagree, for instance when the container lists changed after the save.
    // The level index is then trusted over the container position.
    if (_current == nullptr || !_current->ContainsIndex(_currentCampaignLevelIndex)) {
        RepairLevelContainer();
        return;
    }
    _currentLevel = _current->GetLevel(_currentCampaignLevelIndex);
}

// Loads the container at c with its neighbours, aiming at maxiumLevelStorage neighbours in all.
// With 10 containers and a storage of 5, position 4 loads 1 to 3 behind and 5 to 6 ahead; position
// 9 has nothing ahead and loads 4 to 8 behind. Near the start the unused room behind goes to the
// front: position 1 loads 0 behind and 2 to 4 ahead. A storage of 0 loads the current container
// alone.
void LevelManager::BuildWindow(int c) {
    _history.clear();
    _future.clear();
    _currentCampaignLevelContainerIndex = c;
    const int count = static_cast<int>(campaignLevelContainers.size());
    const int m = std::max(0, maxiumLevelStorage);
    const int h = m / 2;
    const int ahead = std::clamp(count - c - 1, 0, h);
    int firstBehind = 0;
    int lastAhead = 0;
    if (c < m - ahead) {
        firstBehind = 0;
        lastAhead = std::min(h + ahead, count - 1);
    } else {
        firstBehind = c - (m - ahead);
        lastAhead = c + ahead;
    }
    // Both lists are filled in ascending position. The front of _history is therefore the
    // container furthest behind, the first to be dropped, and the front of _future is the next to
    // be entered.
    for (int i = firstBehind; i < c; ++i) {
        if (auto container = LoadContainer(i)) _history.push_back(std::move(container));
    }
    _current = LoadContainer(c);
    for (int i = c + 1; i <= lastAhead; ++i) {
        if (auto container = LoadContainer(i)) _future.push_back(std::move(container));
    }
    // The old pointer led into a container that has just been replaced, so it must be renewed
    // here.
    _currentLevel = _current != nullptr ? _current->GetLevel(_currentCampaignLevelIndex) : nullptr;
}

// Loads containers from the start of the list until one holds the index, or all of them when
// lastHolder is set. If positions 2 and 5 both hold it, the result is 2 without lastHolder and 5
// with it; -1 means none does.
int LevelManager::FindContainerHolding(int index, bool lastHolder) const {
    int found = -1;
    for (int i = 0; i < static_cast<int>(campaignLevelContainers.size()); ++i) {
        std::shared_ptr<LevelContainer> container = LoadContainer(i);
        if (container == nullptr || !container->ContainsIndex(index)) continue;
        found = i;
        if (!lastHolder) break;
    }
    return found;
}

// First looks for a container that holds the level index as it stands, and moves the player to
// another level only when there is none. The corrected place is saved before the window is rebuilt
// around it.
void LevelManager::RepairLevelContainer() {
    // One pass over the whole list and one window build: the repair never starts the start-up again, so
    // a saved index that no container holds cannot loop.
    int holder = FindContainerHolding(_currentCampaignLevelIndex, false);
    if (holder < 0) {
        int first = -1;
        int last = -1;
        int lastHolder = -1;
        for (int i = 0; i < static_cast<int>(campaignLevelContainers.size()); ++i) {
            std::shared_ptr<LevelContainer> container = LoadContainer(i);
            if (container == nullptr || container->levels.empty()) continue;
            if (first < 0) first = container->GetFirstIndex();
            if (container->GetFinalIndex() >= last) {
                last = container->GetFinalIndex();
                lastHolder = i;
            }
        }
        if (lastHolder < 0) {
            LogError("No campaign level container holds any level.");
            _current.reset();
            _currentLevel = nullptr;
            return;
        }
        // With levels 0 to 99, a saved index of -3 becomes 0 and one of 150 becomes 99. The first
        // index comes from the first container that has levels, the last from the largest index
        // over all of them.
        const int clamped = _currentCampaignLevelIndex < first ? first : last;
        LogError(fmt::format("No level container holds the level index {}; continuing at level {}.",
                             _currentCampaignLevelIndex, clamped));
        _currentCampaignLevelIndex = clamped;
        holder = FindContainerHolding(clamped, false);
        StoreLevelIndex();
    }
    _currentCampaignLevelContainerIndex = holder;
    StoreContainerIndex();
    BuildWindow(holder);
}

// ---------------------------------------------------------------- advance

bool LevelManager::CheckForNextContainer() {
    // Answers whether the level after the current one can be reached, shifting the window by one
    // container if the current one lacks it. The level index itself is not advanced; that is left
    // to the caller.
    const int next = _currentCampaignLevelIndex + 1;
    if (_current != nullptr && _current->ContainsIndex(next)) return true;
    if (_future.empty()) {
        LogError("The end of the final Level Container has been reached.");
        return false;
    }
    ++_currentCampaignLevelContainerIndex;
    // The container position is saved before the caller saves the new level index. If the game
    // stops in between, start-up finds a container without the saved level and repairs the pair.
    StoreContainerIndex();
    if (_current) _history.push_back(_current);
    _current = _future.front();
    _future.erase(_future.begin());
    const int h = std::max(0, maxiumLevelStorage) / 2;
    // The first position beyond what is loaded. If the player has just entered container 5 and
    // only 6 is left in _future, this is 5 + 1 + 1 = 7, which is loaded if fewer than half the
    // storage lies ahead.
    const int position = _currentCampaignLevelContainerIndex + static_cast<int>(_future.size()) + 1;
    if (static_cast<int>(_future.size()) < h && position < static_cast<int>(campaignLevelContainers.size())) {
        if (auto container = LoadContainer(position)) _future.push_back(std::move(container));
    }
    // The container furthest behind makes room. With a storage of 5, four behind and two ahead
    // make six, so one is dropped.
    if (static_cast<int>(_history.size() + _future.size()) > maxiumLevelStorage && !_history.empty()) {
        _history.erase(_history.begin());
    }
    // The pool is told only after the window has settled, so that it sees the new current
    // container.
    if (::AnimalPool* pool = AnimalPool::Instance()) pool->UpdateForNewContainer();
    if (_current->ContainsIndex(next)) return true;
    LogError(fmt::format("The level index {} is missing.", next));
    return false;
}

void LevelManager::MoveToNextCampaignLevel() {
    if (!UsesContainers()) {
        // Levels handed in directly: the next id, with no end.
        ++_currentCampaignLevelIndex;
        StoreLevelIndex();
        OnMovedToNextCampingLevel.Run();
        return;
    }
    // Without a next level the level index stays put, and neither the event nor the analytics run.
    if (!CheckForNextContainer()) return;
    ++_currentCampaignLevelIndex;
    StoreLevelIndex();
    // The index, the save and the cached level are all brought up to date before the event runs,
    // so its listeners find the new level.
    _currentLevel = _current->GetLevel(_currentCampaignLevelIndex);
    AnalyticsManager::LogAppEvent("fb_mobile_level_achieved", 0,
                                  {{"fb_level", std::to_string(_currentCampaignLevelIndex)}});
    OnMovedToNextCampingLevel.Run();
    for (int logged : completionOfLevelsToLog) {
        // The comparison uses the index just reached: an entry of 10 is logged on the step from 9
        // to 10.
        if (logged == _currentCampaignLevelIndex) {
            AnalyticsManager::LogAppEvent(fmt::format("Level_Complete_{}", logged), 0, {});
        }
    }
}

void LevelManager::MoveToFirstLevelAfterCutscene() {
    _currentLevel = _current != nullptr ? _current->GetLevel(_currentCampaignLevelIndex) : nullptr;
    if (_currentLevel == nullptr && UsesContainers()) RepairLevelContainer();
}

void LevelManager::SetCurrentLevelIndex(int index) {
    if (!UsesContainers()) {
        _currentCampaignLevelIndex = index;
        StoreLevelIndex();
        return;
    }
    // The last container holding the index is chosen here, whereas the repair takes the first. An
    // index that none holds leaves the place and the save untouched.
    const int holder = FindContainerHolding(index, true);
    if (holder < 0) {
        LogError(fmt::format("SetCurrentLevelIndex: no level container holds the level index {}.", index));
        return;
    }
    _currentCampaignLevelIndex = index;
    _currentCampaignLevelContainerIndex = holder;
    // Both values go in before a single Save, so the stored pair matches.
    Save().SetInt(SavedValueName::CurrentCampaignLevel, index);
    Save().SetInt(SavedValueName::CurrentCampaignLevelContainer, holder);
    Save().Save();
    if (_current == nullptr || _current->CurrentIndex != holder) _current = LoadContainer(holder);
    _currentLevel = _current != nullptr ? _current->GetLevel(index) : nullptr;
}

// Moves to a level and brings the game around it into line. If no container holds the index, the
// previous place is kept and the rebuild below runs around that.
void LevelManager::SetCurrentLevel(int index) {
    SetCurrentLevelIndex(index);
    if (!UsesContainers() || _current == nullptr || _current->CurrentIndex != _currentCampaignLevelContainerIndex) {
        return;
    }
    // Before the managers are initialised only the place is changed; the window, the pool and the
    // area are left as they are.
    if (!MasterManager::Initialized()) return;
    // The window comes first because it renews _currentLevel, which the area set-up is given, and
    // the containers that the pool is then updated for. The cull follows the pool's update.
    BuildWindow(_currentCampaignLevelContainerIndex);
    if (::AnimalPool* pool = AnimalPool::Instance()) {
        pool->UpdateForNewContainer();
        pool->TriggerCull();
    }
    if (::AreaManager* areas = MasterManager::AreaManager()) areas->SetupArea(_currentLevel, PanelID::MainMenu, true, false);
}

// ---------------------------------------------------------------- lookups

const Level* LevelManager::CurrentCampaignLevel() const {
    // The cutscene battle takes precedence over the campaign in both modes, without touching the
    // saved place.
    if (FirstRunBattleRunning()) return &ftueCutsceneArmies[1];
    if (UsesContainers()) return _currentLevel;
    auto it = levels.find(_currentCampaignLevelIndex);
    return it != levels.end() ? &it->second : nullptr;
}

// Does not return null: when the campaign has no current level it falls back to a default one. It
// may shift the window on the way, so it is not a plain getter.
const Level* LevelManager::GetCurrentCampaignLevel() {
    if (UsesContainers() && _currentLevel == nullptr && !FirstRunBattleRunning() && _current != nullptr) {
        (void)CheckForNextContainer();
        _currentLevel = _current->GetLevel(_currentCampaignLevelIndex);
    }
    if (const Level* current = CurrentCampaignLevel()) return current;
    if (!_defaultLevel) {
        std::vector<Level> loaded = LevelLayouts::Load(LevelLayouts::DefaultLevelPath);
        // Loaded at most once and then kept, so the returned pointer stays good between calls. If
        // the file yields no level, an empty Level stands in.
        _defaultLevel = loaded.empty() ? Level{} : std::move(loaded.front());
    }
    return &*_defaultLevel;
}

const LevelContainer* LevelManager::GetNewestCampaignLevelContainer() {
    if (_future.empty()) (void)CheckForNextContainer();
    // The back of _future is the loaded container furthest ahead; null when none is loaded ahead.
    return _future.empty() ? nullptr : _future.back().get();
}

const Level* LevelManager::GetFirstLevelInNextContainer() const {
    if (_future.empty() || _future.front()->levels.empty()) return nullptr;
    // First in list order, which need not be the lowest index.
    return &_future.front()->levels.front();
}

const Level* LevelManager::GetLevelAtIndex(int index) const {
    // Looks in the current container only; levels in the containers behind or ahead give null.
    return _current != nullptr ? _current->GetLevel(index) : nullptr;
}

std::vector<int> LevelManager::GetCurrentLevelIndexes() const {
    return _current != nullptr ? _current->GetIndexesSorted() : std::vector<int>{};
}

std::vector<std::pair<const UnitData*, int>> LevelManager::GetCurrentLevelBossAnimals() const {
    if (_current == nullptr) return {};
    return _current->GetBossAnimals(_currentCampaignLevelIndex, MasterManager::AnimalsContainer());
}

// With containers, the id is a running position over the whole campaign, not a level index. Given
// containers of 10 and 15 levels, id 12 passes over the first ten and lands on entry 2 of the
// second container.
const Level* LevelManager::GetLevelByLevelId(int levelId) {
    if (!UsesContainers()) {
        if (!_campaignGiven) {
            // With no containers and no handed-in campaign, an unknown id creates a default level
            // that stays in the map under that id.
            Level& level = levels[levelId];
            level.levelIndex = levelId;
            return &level;
        }
        if (auto it = levels.find(levelId); it != levels.end()) return &it->second;
    } else {
        int offset = 0;
        for (int i = 0; i < static_cast<int>(campaignLevelContainers.size()); ++i) {
            std::shared_ptr<LevelContainer> container = LoadContainer(i);
            if (container == nullptr) continue;
            const int size = container->NumberOfLevels();
            if (levelId >= offset && levelId < offset + size) {
                // The container was loaded just for this lookup, so it is held here to keep the
                // returned pointer alive. The next successful lookup replaces it, and a level from
                // the previous one must not be used after that.
                _lookupContainer = std::move(container);
                return &_lookupContainer->levels[static_cast<std::size_t>(levelId - offset)];
            }
            offset += size;
        }
    }
    LogError(fmt::format("Could not find the desired level [LevelId={}] in the Levels Containers.", levelId));
    return nullptr;
}

const LevelContainer* LevelManager::GetChallengeContainer(ChallengeLevel challenge) const {
    if (challenge == ChallengeLevel::None) {
        LogError("GetChallengeContainer(ChallengeLevel): Attempting to get the challenge container from the None "
                 "challenge.");
        return nullptr;
    }
    const auto at = static_cast<std::size_t>(engine::ToUnderlying(challenge));
    return at < _challengeLevelContainers.size() ? _challengeLevelContainers[at].get() : nullptr;
}

const Level* LevelManager::GetChallengeLevel(ChallengeLevel challenge, int levelIndex) const {
    if (challenge == ChallengeLevel::None) {
        LogError("GetChallengeLevel(ChallengeLevel, int): Attempting to get a challenge level from the None challenge.");
        return nullptr;
    }
    const LevelContainer* container = GetChallengeContainer(challenge);
    // The index here is a position in the container's list, from 0 up to its size less one, and is
    // not matched against the levels' own indices.
    if (container == nullptr || levelIndex < 0 || levelIndex >= container->NumberOfLevels()) {
        LogError(fmt::format("Index {} is not a valid level in the {} container.", levelIndex, engine::EnumName(challenge)));
        return nullptr;
    }
    return &container->levels[static_cast<std::size_t>(levelIndex)];
}

// Tests the current level and those after it, range levels in all, and returns the first match
// with its distance from the current one. Only loaded containers are searched, so a match beyond
// the window is not found.
template <typename Predicate>
std::optional<std::pair<int, const Level*>> LevelManager::FindAhead(int range, Predicate predicate) const {
    const LevelContainer* inUse = _current.get();
    std::size_t nextFuture = 0;
    for (int i = 0; i < range; ++i) {
        const int index = _currentCampaignLevelIndex + i;
        const Level* level = inUse != nullptr ? inUse->GetLevel(index) : nullptr;
        // The walk only goes forward, since indices rise from one container to the next. From
        // level 8 with a container ending at 9, a range of 4 takes 8 and 9 there and 10 and 11
        // from the first container ahead. An index that none of the remaining containers holds
        // ends the search.
        while (level == nullptr) {
            if (nextFuture >= _future.size()) return std::nullopt;
            inUse = _future[nextFuture++].get();
            level = inUse->GetLevel(index);
        }
        if (predicate(*level)) return std::make_pair(i, level);
    }
    return std::nullopt;
}

std::tuple<bool, int, LocIDs> LevelManager::BossFightInRange(int range) const {
    if (range <= 0) {
        LogError(fmt::format("Invalid range of {} provided to BossFightInRange.", range));
        return {false, -1, LocIDs::None};
    }
    auto found = FindAhead(range, [](const Level& level) { return level.hasBoss; });
    if (!found) return {false, -1, LocIDs::None};
    // The number is a distance, not a level index: a boss on level 12 seen from level 10 gives 2,
    // and one on the current level gives 0.
    return {true, found->first, found->second->bossName};
}

std::pair<bool, int> LevelManager::AnimalUnlockInRange(int range) const {
    if (range <= 0) {
        LogError(fmt::format("Invalid range of {} provided to AnimalUnlockInRange.", range));
        return {false, -1};
    }
    auto found = FindAhead(range, [](const Level& level) { return level.unlocksAnimal; });
    if (!found) return {false, -1};
    return {true, found->first};
}

// Gives, for each unit id with bosses kept apart, the largest number found in any single level
// still to be played in the current container. Three in one level and five in another make 5, not
// 8.
std::map<std::pair<int, bool>, int> LevelManager::GetAnimalsNeededForContainer() const {
    std::map<std::pair<int, bool>, int> needed;
    auto count = [&](const Level& level) {
        if (level.levelIndex < _currentCampaignLevelIndex) return;
        std::map<std::pair<int, bool>, int> counts;
        for (const UnitLoccationContainer& record : level.levelUnits) ++counts[{record.unitID, record.isBoss}];
        for (const auto& [key, n] : counts) needed[key] = std::max(needed[key], n);
    };
    if (UsesContainers()) {
        if (_current != nullptr) {
            for (const Level& level : _current->levels) count(level);
        }
    } else {
        for (const auto& [id, level] : levels) count(level);
    }
    return needed;
}

// Walks the levels from the current one onwards, adding up unit entries, and returns the first id
// whose total reaches the target. Totals carry over from level to level and container to
// container.
int LevelManager::GetFirstAnimalIDToOccurTargetTimes(int target) {
    // Levels handed in directly walk as one container of every level, in id order.
    std::shared_ptr<LevelContainer> current = _current;
    int count = static_cast<int>(campaignLevelContainers.size());
    int first = current != nullptr ? std::max(0, current->CurrentIndex) : 0;
    if (!UsesContainers()) {
        current = std::make_shared<LevelContainer>();
        for (const auto& [id, level] : levels) current->levels.push_back(level);
        current->CurrentIndex = 0;
        count = 1;
        first = 0;
    }
    if (current == nullptr || current->levels.empty()) return -1;
    // The current container is reused instead of being loaded again. The one built from handed-in
    // levels has no path to load from, so its position 0 must be caught here.
    auto load = [&](int i) { return i == current->CurrentIndex ? current : LoadContainer(i); };

    std::map<int, int> counts;
    int a = _currentCampaignLevelIndex;
    bool previousWasFallback = false;
    bool countedSinceFallback = true;
    // Bounded: every pass either counts an id or is a fallback, and two fallbacks in a row end the search.
    for (int guard = 0; guard < 100000; ++guard) {
        std::shared_ptr<LevelContainer> walked;
        int from = -1;
        for (int i = first; i < count && walked == nullptr; ++i) {
            std::shared_ptr<LevelContainer> container = load(i);
            if (container != nullptr && container->ContainsIndex(a)) {
                walked = container;
                from = container->GetArrayIndex(a);
            }
        }
        bool fallback = false;
        if (walked == nullptr) {
            Logger::DebugLog(kTag, "Final level index has been surpassed, returning animals in the final level.");
            walked = current;
            // Past the last level, the current container's highest-indexed level is counted
            // instead. If the current container is the campaign's last and that level has unit 3
            // twice, each further pass adds 2 until the target is met.
            from = std::max(0, current->GetArrayIndex(current->GetFinalIndex()));
            fallback = true;
            // A second fallback in a row after a pass that counted nothing would count nothing
            // again, so the search gives up.
            if (previousWasFallback && !countedSinceFallback) return -1;
            countedSinceFallback = false;
        }
        for (std::size_t l = static_cast<std::size_t>(from); l < walked->levels.size(); ++l) {
            for (const UnitLoccationContainer& entry : walked->levels[l].levelUnits) {
                // An id of -1 ends that level's list; entries behind it are not counted.
                if (entry.unitID == -1) break;
                countedSinceFallback = true;
                if (++counts[entry.unitID] >= target) {
                    Logger::DebugLog(kTag, fmt::format("{} is the chosen one.", entry.unitID));
                    return entry.unitID;
                }
            }
        }
        previousWasFallback = fallback;
        a = walked->GetNextIndex();
    }
    return -1;
}

// Keys each level by its place in the given vector and leaves its own levelIndex as it was. Call
// this before Initialise: the flag keeps it from reading the settings, and makes GetLevelByLevelId
// report unknown ids instead of creating them.
void LevelManager::SetLevels(std::vector<Level> campaign) {
    levels.clear();
    for (std::size_t i = 0; i < campaign.size(); ++i) levels[static_cast<int>(i)] = std::move(campaign[i]);
    _campaignGiven = true;
}
