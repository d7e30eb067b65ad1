#pragma once
// The challenge modes; a stand-in until progression lands.

#include <map>

#include "game/core/StandIn.h"
#include "game/progression/ChallengeInfo.h"
#include "game/progression/ChallengeLevel.h"

class ChallengesContainer final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }

    // --- added for battle flow ---
    std::map<ChallengeLevel, ChallengeInfo> challenges;
    // The challenge's position; null when the container has no entry for it.
    [[nodiscard]] ChallengeInfo* GetChallengeInfo(ChallengeLevel challenge) {
        auto it = challenges.find(challenge);
        return it != challenges.end() ? &it->second : nullptr;
    }
};
