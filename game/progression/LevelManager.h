#pragma once
// The campaign position and the level lookups. The campaign is the ordered list of level containers named
// by data/Levels/LevelManager.json; the manager keeps the player's global level index and the index of the
// container holding it (both saved at once on every change), a sliding window of loaded containers around
// the current one (history behind, future ahead, together at most maxiumLevelStorage), advances after a
// campaign win, and holds the challenge containers and the first-run armies.
//
// Levels can also be handed in directly with SetLevels (tests and the simulator): level id i is then the
// i-th level, and no container is involved.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/HandlerList.h"
#include "game/progression/ChallengeLevel.h"
#include "game/progression/Level.h"
#include "game/progression/LevelContainer.h"

class ISaveManager;

class LevelManager final : public engine::Component {
public:
    static constexpr std::string_view SettingsPath = "Levels/LevelManager";
    using ContainerList = std::vector<std::shared_ptr<LevelContainer>>;

    // --- editor data (read from SettingsPath by Initialise when no campaign list is set) ---
    std::vector<std::string> campaignLevelContainers;
    // Position = ChallengeLevel value; position 0 (None) is unused.
    std::vector<std::string> challengeLevelContainerLocations;
    int maxiumLevelStorage = 6;
    std::string ftueCutsceneArmiesPath = "Levels/FtueCutsceneArmies";
    std::vector<int> completionOfLevelsToLog{10, 25, 50, 100, 250, 500};
    // The first-run battle: level 0 is the player's army, level 1 the enemy army.
    std::vector<Level> ftueCutsceneArmies;

    // Raised after every campaign advance.
    HandlerList<> OnMovedToNextCampingLevel;

    // The save store; the registry's when none is given.
    void SetSaveManager(ISaveManager* save) { _save = save; }
    // Reads the editor data file; false after an error line (the fields keep their values).
    bool LoadSettings(std::string_view path = SettingsPath);

    void Initialise();
    void MoveToNextCampaignLevel();
    bool CheckForNextContainer();
    void RepairLevelContainer();
    void MoveToFirstLevelAfterCutscene();
    void SetCampaignLevelIndexToSkipFTUE() { _currentCampaignLevelIndex = 3; }
    void SetCurrentLevel(int index);
    void SetCurrentLevelIndex(int index);

    [[nodiscard]] int CurrentCampaignLevelIndex() const { return _currentCampaignLevelIndex; }
    void SetCurrentCampaignLevelIndex(int index);
    [[nodiscard]] int CurrentCampaignLevelContainerIndex() const { return _currentCampaignLevelContainerIndex; }
    void SetCurrentCampaignLevelContainerIndex(int index) { _currentCampaignLevelContainerIndex = index; }
    [[nodiscard]] int CurrentContainerIndex() const { return _currentCampaignLevelContainerIndex; }
    [[nodiscard]] int LevelStorageSize() const { return maxiumLevelStorage; }
    [[nodiscard]] const ContainerList& LevelContainerHistory() const { return _history; }
    [[nodiscard]] const ContainerList& LevelContainerFuture() const { return _future; }
    [[nodiscard]] bool HasNextLevelContainer() const { return !_future.empty(); }
    [[nodiscard]] const std::vector<Level>& FtueCutsceneAmries() const { return ftueCutsceneArmies; }

    // The current level (the first-run enemy army during the first-run battle); null when there is none.
    [[nodiscard]] const Level* CurrentCampaignLevel() const;
    // The current level; when none is set, the default level of data/Levels/Default.json, so the
    // battlefield always has something to lay out.
    [[nodiscard]] const Level* GetCurrentCampaignLevel();
    [[nodiscard]] const LevelContainer* GetCurrentCampaignLevelContainer() const { return _current.get(); }
    [[nodiscard]] const LevelContainer* GetNewestCampaignLevelContainer();
    [[nodiscard]] const Level* GetFirstLevelInNextContainer() const;
    [[nodiscard]] const Level* GetLevelAtIndex(int index) const;
    [[nodiscard]] std::vector<int> GetCurrentLevelIndexes() const;
    [[nodiscard]] std::vector<std::pair<const UnitData*, int>> GetCurrentLevelBossAnimals() const;
    [[nodiscard]] const Level* GetLevelByLevelId(int levelId);
    [[nodiscard]] const LevelContainer* GetChallengeContainer(ChallengeLevel challenge) const;
    [[nodiscard]] const Level* GetChallengeLevel(ChallengeLevel challenge, int levelIndex) const;
    [[nodiscard]] std::tuple<bool, int, LocIDs> BossFightInRange(int range) const;
    [[nodiscard]] std::pair<bool, int> AnimalUnlockInRange(int range) const;
    [[nodiscard]] std::map<std::pair<int, bool>, int> GetAnimalsNeededForContainer() const;
    [[nodiscard]] int GetFirstAnimalIDToOccurTargetTimes(int target);

    // --- levels handed in directly ---
    std::map<int, Level> levels;  // by level id; a map, so a level handed out stays where it is
    void SetLevels(std::vector<Level> campaign);

private:
    [[nodiscard]] ISaveManager& Save() const;
    [[nodiscard]] bool UsesContainers() const { return !campaignLevelContainers.empty(); }
    [[nodiscard]] std::shared_ptr<LevelContainer> LoadContainer(int position) const;
    [[nodiscard]] bool FirstRunBattleRunning() const;
    void BuildWindow(int containerIndex);
    void StoreLevelIndex();
    void StoreContainerIndex();
    // The container index holding `index`, scanning the whole list once (the last holder wins when
    // several do); -1 when none does.
    [[nodiscard]] int FindContainerHolding(int index, bool lastHolder) const;
    template <typename Predicate>
    [[nodiscard]] std::optional<std::pair<int, const Level*>> FindAhead(int range, Predicate predicate) const;

    ISaveManager* _save = nullptr;
    int _currentCampaignLevelIndex = 0;
    int _currentCampaignLevelContainerIndex = 0;
    ContainerList _history;
    ContainerList _future;
    std::shared_ptr<LevelContainer> _current;
    const Level* _currentLevel = nullptr;
    std::vector<std::shared_ptr<LevelContainer>> _challengeLevelContainers;
    bool _campaignGiven = false;
    std::optional<Level> _defaultLevel;
    std::shared_ptr<LevelContainer> _lookupContainer;  // keeps the last GetLevelByLevelId answer alive
};
