#pragma once
// The challenge modes, read from data/ScriptableObjects/ChallengesContainer.json, with the queries the
// menu, the set-up screen and the battle end make on them.

#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/progression/ChallengeInfo.h"
#include "game/progression/ChallengeLevel.h"

class ChallengesContainer final : public engine::Component {
public:
    static constexpr std::string_view DataPath = "ScriptableObjects/ChallengesContainer";

    std::vector<ChallengeInfo> challengeInfos;

    // The save store and clock the challenges use; the registry's and the game clock when not given.
    void SetContext(ISaveManager* save, ChallengeInfo::Clock clock) {
        _save = save;
        _clock = std::move(clock);
    }
    // Reads the records from data when none are set (false after an error line), then initialises each.
    void Initialise();
    [[nodiscard]] bool LoadRecords(std::string_view path = DataPath);

    [[nodiscard]] ChallengeInfo* GetChallengeInfo(ChallengeLevel challenge);
    [[nodiscard]] bool ExistsUnviewedContainer() const;
    // The first record not yet fronted that unlocks at exactly the current campaign index; fronted first.
    [[nodiscard]] ChallengeInfo* GetNewlyUnlockedChallenge();
    [[nodiscard]] std::map<std::pair<int, bool>, int> GetAnimalsNeeded() const;

private:
    ISaveManager* _save = nullptr;
    ChallengeInfo::Clock _clock;
};
