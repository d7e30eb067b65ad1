/*
 * Builds the list of challenges from a JSON asset and answers questions that span all of them.
 * Initialise loads the records when the list is empty and then has each one read its saved state,
 * so the queries depend on it having run. SetContext must come before Initialise, which passes the
 * store and clock on to the records. Lookups return pointers into the vector, and these dangle
 * once LoadRecords refills it.
 */
#include "game/progression/ChallengesContainer.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/progression/LevelContainer.h"
#include "game/progression/LevelManager.h"

namespace {

// An absent member, one that is not a string or an unknown name leaves the default in place. A
// misspelt challenge therefore stays None and its entry is skipped by LoadRecords.
template <typename E>
void ReadEnum(const engine::Json& json, const char* name, E& into) {
    auto it = json.find(name);
    if (it == json.end() || !it->is_string()) return;
    if (std::optional<E> value = engine::EnumFromName<E>(it->get<std::string>())) into = *value;
}

}  // namespace

bool ChallengesContainer::LoadRecords(std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    std::optional<engine::Json> json = asset ? engine::TryParseJson(asset->text, path) : std::nullopt;
    const engine::Json* list = nullptr;
    if (json && json->is_object()) {
        if (auto found = json->find("challengeInfos"); found != json->end() && found->is_array()) list = &*found;
    }
    if (list == nullptr) {
        Logger::DebugLogError(*this, fmt::format("{} holds no list of challenges.", path), true);
        return false;
    }
    // Cleared after the list has been found, so a failed load keeps the earlier records.
    challengeInfos.clear();
    for (const engine::Json& entry : *list) {
        ChallengeInfo info;
        // A member of the wrong kind costs just its own entry; the loop goes on with the next.
        try {
            ReadEnum(entry, "challenge", info.challenge);
            ReadEnum(entry, "challengeTitle", info.challengeTitle);
            ReadEnum(entry, "newChallengeDescription", info.newChallengeDescription);
            engine::ReadJsonMember(entry, "challengePicture", info.challengePicture);
            engine::ReadJsonMember(entry, "totalTriesAvailable", info.totalTriesAvailable);
            engine::ReadJsonMember(entry, "levelUnlockedAt", info.levelUnlockedAt);
            engine::ReadJsonMember(entry, "hoursBetweenResets", info.hoursBetweenResets);
            engine::ReadJsonMember(entry, "levelPaths", info.levelPaths);
        } catch (const nlohmann::json::exception&) {
            Logger::DebugLogError(*this, fmt::format("Skipped a challenge of {}: a member of the wrong kind.", path), true);
            continue;
        }
        if (info.challenge == ChallengeLevel::None) {
            Logger::DebugLogError(*this, fmt::format("Skipped a challenge of {}: it names no challenge.", path), true);
            continue;
        }
        challengeInfos.push_back(std::move(info));
    }
    return true;
}

void ChallengesContainer::Initialise() {
    // The result can be ignored: after a failed load the list is still empty and the loop below
    // does nothing.
    if (challengeInfos.empty()) (void)LoadRecords();
    for (ChallengeInfo& info : challengeInfos) info.Initialise(_save, _clock);
}

ChallengeInfo* ChallengesContainer::GetChallengeInfo(ChallengeLevel challenge) {
    for (ChallengeInfo& info : challengeInfos) {
        if (info.challenge == challenge) return &info;
    }
    return nullptr;
}

bool ChallengesContainer::ExistsUnviewedContainer() const {
    return std::any_of(challengeInfos.begin(), challengeInfos.end(),
                       [](const ChallengeInfo& info) { return info.Unlocked() && !info.hasBeenViewed; });
}

// Changes state: the record returned is marked as fronted and saved, so a repeated call does not
// return it again. If two records unlock at the same index, two calls hand them out in list order.
ChallengeInfo* ChallengesContainer::GetNewlyUnlockedChallenge() {
    const LevelManager* levels = MasterManager::LevelManager();
    const int index = levels != nullptr ? levels->CurrentCampaignLevelIndex() : 0;
    for (ChallengeInfo& info : challengeInfos) {
        if (info.hasBeenFronted || info.levelUnlockedAt != index) continue;
        info.Front();
        return &info;
    }
    return nullptr;
}

std::map<std::pair<int, bool>, int> ChallengesContainer::GetAnimalsNeeded() const {
    std::map<std::pair<int, bool>, int> needed;
    for (const ChallengeInfo& info : challengeInfos) {
        if (!info.Unlocked() || info.container == nullptr) continue;
        std::map<std::pair<int, bool>, int> counts;
        for (const Level& level : info.container->levels) {
            for (const UnitLoccationContainer& entry : level.levelUnits) ++counts[{entry.unitID, entry.isBoss}];
        }
        // Counts add up over the levels of one challenge, but across challenges the largest wins.
        // If one challenge uses a unit 4 times and another 6 times, the result is 6, not 10. Boss
        // and ordinary uses of a unit have separate keys.
        for (const auto& [key, count] : counts) needed[key] = std::max(needed[key], count);
    }
    return needed;
}
