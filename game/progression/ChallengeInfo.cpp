/*
 * Loads one challenge's saved fields, then writes each change straight back to the same
 * dictionary. Initialise must run first, because it sets the store, clock and container the other
 * methods use. UseEnergy opens a period on the first try and counts the tries. Initialise clears
 * the count and the rotation position once that period has ended. The fields in memory and their
 * saved texts change together, so queries read the fields without going to the store.
 */
#include "game/progression/ChallengeInfo.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>

#include <fmt/format.h>

#include "game/core/ISaveManager.h"
#include "game/core/MasterManager.h"
#include "game/core/TimeManager.h"
#include "game/core/TimeUtils.h"
#include "game/progression/LevelContainer.h"
#include "game/progression/LevelManager.h"

namespace {

using Values = std::map<std::string, std::string>;

// A store with no dictionary yet gives an empty one, so callers can dereference the result without
// a null check.
std::shared_ptr<Values> Dictionary(ISaveManager& save) {
    std::shared_ptr<Values> values = save.GetJson<Values>(SavedValueName::ChallengeValues);
    return values ? values : std::make_shared<Values>();
}

std::string Read(const Values& values, const std::string& key, const std::string& fallback) {
    auto it = values.find(key);
    return it != values.end() ? it->second : fallback;
}

// The whole text must be a number that fits an int. A missing key, "12x" or an overflowing value
// all give 0.
int ReadInt(const Values& values, const std::string& key) {
    const std::string text = Read(values, key, "0");
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

bool ReadBool(const Values& values, const std::string& key) {
    const std::string text = Read(values, key, "false");
    return text == "true" || text == "True";
}

}  // namespace

ISaveManager& ChallengeInfo::Save() const { return _save != nullptr ? *_save : MasterManager::SaveManager(); }

engine::DateTime ChallengeInfo::Now() const { return _clock ? _clock() : TimeManager::Now(); }

std::string ChallengeInfo::Key(const char* field) const { return fmt::format("{}_{}", engine::EnumName(challenge), field); }

// Fetches the dictionary again for each write and replaces one key, so the entries of the other
// challenges are kept.
void ChallengeInfo::Store(const char* field, const std::string& value) {
    ISaveManager& save = Save();
    std::shared_ptr<Values> values = Dictionary(save);
    (*values)[Key(field)] = value;
    save.SetJson(SavedValueName::ChallengeValues, values);
}

void ChallengeInfo::Initialise(ISaveManager* save, Clock clock, const LevelManager* levels) {
    _save = save;
    _clock = std::move(clock);
    std::shared_ptr<Values> values = Dictionary(Save());
    const std::string reset = Read(*values, Key("resetTime"), "");
    timesAttempted = ReadInt(*values, Key("timesAttempted"));
    currentIndex = ReadInt(*values, Key("currentIndex"));
    hasBeenFronted = ReadBool(*values, Key("hasBeenFronted"));
    hasBeenViewed = ReadBool(*values, Key("hasBeenViewed"));
    resetTime = engine::DateTime::MinValue();
    if (!reset.empty()) {
        resetTime = TarnWick::TimeUtils::ParseDateTime(reset);
        // Reset writes through Store, so the store and clock are set before this point. The
        // comparison is strict: a period still holds at the exact reset instant.
        if ((resetTime - Now()).Ticks() < 0) Reset();
    }
    if (levels == nullptr) levels = MasterManager::LevelManager();
    container = levels != nullptr && challenge != ChallengeLevel::None ? levels->GetChallengeContainer(challenge) : nullptr;
}

// The current level's own index wins over the manager's. With no manager the index is 0, which
// unlocks just the challenges whose levelUnlockedAt is 0 or less.
bool ChallengeInfo::Unlocked() const {
    const LevelManager* levels = MasterManager::LevelManager();
    const Level* current = levels != nullptr ? levels->CurrentCampaignLevel() : nullptr;
    const int index = current != nullptr ? current->levelIndex : (levels != nullptr ? levels->CurrentCampaignLevelIndex() : 0);
    return index >= levelUnlockedAt;
}

void ChallengeInfo::UseEnergy() {
    if (!hasBeenViewed) {
        hasBeenViewed = true;
        Store("hasBeenViewed", "true");
    }
    // The first try of a period fixes its end, and later tries leave it alone. With 24 hours the
    // reset falls 86400 seconds after that try. The test must come before the increment.
    if (timesAttempted == 0) {
        resetTime = Now().AddSeconds(static_cast<double>(hoursBetweenResets) * 3600.0);
        Store("resetTime", TarnWick::TimeUtils::SerialiseDateTime(resetTime));
    }
    ++timesAttempted;
    Store("timesAttempted", std::to_string(timesAttempted));
}

void ChallengeInfo::Reset() {
    timesAttempted = 0;
    currentIndex = 0;
    Store("timesAttempted", "0");
    Store("currentIndex", "0");
}

void ChallengeInfo::MoveToNextLevel() {
    const int count = container != nullptr ? container->NumberOfLevels() : 0;
    // With 3 levels, index 1 moves to 2 and index 2 wraps to 0. With no container the count is 0,
    // so the index becomes 0.
    currentIndex = currentIndex + 1 >= count ? 0 : currentIndex + 1;
    Store("currentIndex", std::to_string(currentIndex));
}

void ChallengeInfo::SetCurrentIndex(int index) {
    currentIndex = index;
    Store("currentIndex", std::to_string(currentIndex));
}

void ChallengeInfo::Front() {
    hasBeenFronted = true;
    Store("hasBeenFronted", "true");
}

std::string ChallengeInfo::GetCurrentLevelPath() const {
    // An empty list has no position to clamp to: there is no environment to name.
    if (levelPaths.empty()) return {};
    const int last = static_cast<int>(levelPaths.size()) - 1;
    // SetCurrentIndex stores any number and the rotation wraps by the container's count, not by
    // this list's size, hence the clamp: with 4 paths, index 7 gives the last one.
    return levelPaths[static_cast<std::size_t>(std::clamp(currentIndex, 0, last))];
}
