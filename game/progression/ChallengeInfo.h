#pragma once
// One challenge mode's position; a stand-in until progression lands: the index is plain state and the
// calls are recorded.

#include <string>
#include <vector>

struct ChallengeInfo {
    int currentIndex = 0;
    int levelCount = 1;
    std::vector<std::string> calls;

    // Current index + 1, back to 0 after the last level.
    void MoveToNextLevel() {
        calls.emplace_back("MoveToNextLevel");
        currentIndex = currentIndex + 1 < levelCount ? currentIndex + 1 : 0;
    }
};
