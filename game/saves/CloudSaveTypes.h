#pragma once
// The summaries of two copies of the save (the device's and the cloud's), and the result of comparing
// them: which copy to keep.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"

#define THORNVALE_SAVE_SELECT_DECISIONS(X) X(Local, 0) X(Remote, 1) X(Conflict, 2)
THORNVALE_ENUM(SaveSelectDecision, int, THORNVALE_SAVE_SELECT_DECISIONS)

struct CloudSaveSample {
    bool IsExistsOnCloud = false;
    bool IsNewerSave = false;
    std::int64_t LastSavedTime = 0;  // ticks
    std::string GameVersion;
    int DataVersion = 0;
    bool IsSaveIncomplete = false;
    std::string SaveGuid;
    int CurrentLevel = 0;
    int CurrentLevelContainer = 0;
    int Coins = 0;
    int Gems = 0;
    std::vector<int> Purchased;  // AccountPurchases' product types
};

struct CloudFetchResult {
    SaveSelectDecision Result = SaveSelectDecision::Local;
    std::optional<CloudSaveSample> LocalSaveSample;
    std::optional<CloudSaveSample> RemoteSaveSample;
    bool IsNewAccount = false;  // the cloud holds no save (never set for a failed read or a newer save)
    bool FetchFailed = false;   // the cloud could not be read: nothing may replace it
};

