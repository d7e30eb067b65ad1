/*
 * Keeps two static stores and joins them on lookup: the handler maps a decision point to the
 * player's test details, and the manager holds one set of tuning values per control group.
 * Engagement replies fill the first and remote settings the second, independently of each other. A
 * getter asks for the group of its decision point, then reads its field from that group's slot;
 * with no reply the group is A, and with no settings loaded the values are the TestVariables
 * defaults. Initialise starts the interstitial request, while Start subscribes to settings updates
 * and loads the current ones.
 */
#include "game/liveops/ABTestingManager.h"

#include <cctype>
#include <charconv>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/Logger.h"
#include "services/LiveServices.h"
#include "services/engagement/IEngagementService.h"
#include "services/remotesettings/IRemoteSettingsService.h"

using TestDetails = ABTestingHandler::TestDetails;

namespace {

constexpr std::string_view HandlerTag = "[ABTestingHandler] ";

// Empty when the member is missing or is not an integer, so the typed read below is not tried on
// another kind of value.
std::optional<std::int64_t> Int64Of(const engine::Json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

std::optional<std::string> TextOf(const engine::Json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

// ---------------------------------------------------------------- handler

std::map<std::string, TestDetails>& ABTestingHandler::Store() {
    // Built on first use, which spares callers from the order in which static objects are set up.
    // The handler's static methods share this one map.
    static std::map<std::string, TestDetails> store;
    return store;
}

// Reports the outcome twice: through the returned result, which a coroutine can poll, and through
// the callback, which may be empty. A failed request leaves an earlier entry for the decision
// point in place.
std::shared_ptr<AsyncResult<bool>> ABTestingHandler::RequestTestDetails(const std::string& decisionPoint,
                                                                        TestDetailsReceived callback) {
    auto result = std::make_shared<AsyncResult<bool>>();
    services::LiveServices::Engagement().RequestEngagement(
        decisionPoint, [decisionPoint, callback, result](const std::optional<engine::Json>& response) {
            std::optional<TestDetails> details = ConvertTestDetails(response);
            if (details) {
                engine::EngineLog::Info(fmt::format("{}Request Succeeded for decision point: {}({}). Assigned group is {}",
                                             HandlerTag, decisionPoint, engine::EnumName(details->testType),
                                             engine::EnumName(details->controlGroup)));
                // Stored before the result completes and the callback runs, so both can already
                // read the group through the getters. The whole entry is replaced, including a
                // group forced for debugging.
                Store()[decisionPoint] = *details;
                result->Complete(true);
            } else {
                engine::EngineLog::Info(std::string(HandlerTag) + "Request failed for decision point: " + decisionPoint);
                result->Complete(false);
            }
            if (callback) callback(details);
        });
    return result;
}

// Only a missing, non-object or empty response yields nothing. Anything else gives details, filled
// as far as the reply goes, so a reply without eventParams still counts as a success with default
// values.
std::optional<TestDetails> ABTestingHandler::ConvertTestDetails(const std::optional<engine::Json>& response) {
    if (!response || !response->is_object() || response->empty()) return std::nullopt;
    TestDetails details;
    if (auto id = Int64Of(*response, "transactionID")) details.transactionId = *id;
    auto params = response->find("eventParams");
    if (params == response->end() || !params->is_object()) return details;
    if (auto id = Int64Of(*params, "responseEngagementID")) details.engagementId = *id;
    details.testName = TextOf(*params, "responseEngagementName");
    // An empty optional is unequal to the text, so a missing type returns here just like a
    // different one, with the test type and group still at their defaults.
    if (TextOf(*params, "responseEngagementType") != std::optional<std::string>("ABTEST")) return details;
    details.testType = TestType::ABTest;
    std::optional<std::string> variant = TextOf(*params, "responseVariantName");
    if (variant && !variant->empty()) {
        // The group is read from the first character alone: 'b' or 'B' gives 1 and '2' gives 2.
        // Another leading character, such as '_', leaves the default group.
        const char first = (*variant)[0];
        if (std::isalpha(static_cast<unsigned char>(first)) != 0) {
            details.controlGroup = static_cast<ControlGroup>(std::toupper(static_cast<unsigned char>(first)) - 'A');
        } else if (std::isdigit(static_cast<unsigned char>(first)) != 0) {
            details.controlGroup = static_cast<ControlGroup>(first - '0');
        }
    }
    return details;
}

void ABTestingHandler::Reset() { Store().clear(); }

// A decision point with no entry gives group A, so callers need no test of their own before a
// reply arrives.
ControlGroup ABTestingHandler::GetControlGroup(const std::string& decisionPoint) {
    auto it = Store().find(decisionPoint);
    return it != Store().end() ? it->second.controlGroup : ControlGroup::A;
}

ABTestingHandler::TestType ABTestingHandler::GetTestType(const std::string& decisionPoint) {
    auto it = Store().find(decisionPoint);
    return it != Store().end() ? it->second.testType : TestType::NotTesting;
}

std::optional<std::string> ABTestingHandler::GetTestName(const std::string& decisionPoint) {
    auto it = Store().find(decisionPoint);
    return it != Store().end() ? it->second.testName : std::nullopt;
}

ABTestingHandler::UserGroup ABTestingHandler::GetUserGroupType(const std::string& decisionPoint) {
    auto it = Store().find(decisionPoint);
    return it != Store().end() ? it->second.GetUserGroup() : UserGroup::RegularUser;
}

bool ABTestingHandler::HasTestDetails(const std::string& decisionPoint) { return Store().contains(decisionPoint); }

std::optional<TestDetails> ABTestingHandler::GetTestDetails(const std::string& decisionPoint) {
    auto it = Store().find(decisionPoint);
    if (it == Store().end()) return std::nullopt;
    return it->second;
}

void ABTestingHandler::DebugForceUserIntoControlGroup(const std::string& decisionPoint, ControlGroup group) {
    // Indexing creates a default entry when there is none, after which HasTestDetails is true for
    // that decision point.
    Store()[decisionPoint].controlGroup = group;
}

std::string ABTestingHandler::GetABTestAssignmentLogs() {
    std::string text;
    for (const auto& [decisionPoint, details] : Store()) {
        if (!text.empty()) text += "\n";
        text += fmt::format("{}: {}", decisionPoint, engine::EnumName(details.controlGroup));
    }
    return text;
}

// Takes one capital letter or a decimal number: "C" and "2" both give 2, while "c", "2x" and an
// empty text name no group.
std::optional<ControlGroup> ABTestingHandler::GroupNamedBy(std::string_view text) {
    if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z') return static_cast<ControlGroup>(text[0] - 'A');
    int number = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end check rejects trailing characters, and a number too large for int fails through the
    // error code. The upper bound keeps a number within the table.
    if (error == std::errc() && end == text.data() + text.size() && number >= 0 && number < MaxControlGroupAmount) {
        return static_cast<ControlGroup>(number);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- manager

std::array<std::optional<TestVariables>, ABTestingHandler::MaxControlGroupAmount>& ABTestingManager::Table() {
    static std::array<std::optional<TestVariables>, ABTestingHandler::MaxControlGroupAmount> table;
    return table;
}

// The table is static, so constructing a manager empties it for everyone; until settings are
// loaded again, lookups return defaults.
ABTestingManager::ABTestingManager() { ResetTestVariables(); }

void ABTestingManager::ResetTestVariables() {
    for (auto& slot : Table()) slot.reset();
}

void ABTestingManager::Start() {
    if (!_subscribed) {
        // The handler captures nothing, since both the method and the table are static. The id is
        // kept because OnDestroy needs it to unsubscribe.
        _updatedId = services::LiveServices::RemoteSettings().AddUpdated([] { OnRemoteSettingsUpdated(); });
        _subscribed = true;
    }
    OnRemoteSettingsUpdated();
}

void ABTestingManager::OnDestroy() {
    if (_subscribed) services::LiveServices::RemoteSettings().RemoveUpdated(_updatedId);
    _subscribed = false;
}

void ABTestingManager::Initialise() {
    if (!BeginInitialise()) return;
    SetInstance();
    DontDestroy();
    StartRoutine(RequestInitialDecisionPoints(this));
}

// Finishes initialisation whether the reply succeeds, fails or is late, so the wait holds it up
// for about EngagementTimeoutSeconds at most.
engine::Routine ABTestingManager::RequestInitialDecisionPoints(ABTestingManager* self) {
    Logger::DebugLog(*self, "Requesting the initial decision points.");
    // Drops groups from an earlier run, so that a failed request falls back to A and not to an old
    // assignment.
    ABTestingHandler::Reset();
    std::shared_ptr<AsyncResult<bool>> result =
        ABTestingHandler::RequestTestDetails(std::string(InterstitialABKey), [](const auto&) {});
    float waited = 0.0f;
    while (!result->IsCompleted()) {
        if (waited >= EngagementTimeoutSeconds) {
            Logger::DebugLogWarning(*self, fmt::format("No engagement reply for {} within {:g} s; going on in group A.",
                                                       InterstitialABKey, EngagementTimeoutSeconds));
            // Leaving the loop does not cancel the request: a late reply still stores its group,
            // so the interstitial group can change from A after initialisation.
            break;
        }
        co_await engine::NextFrame();
        // Unscaled time keeps counting when the game's time scale is zero, so a pause cannot hold
        // up the timeout.
        waited += engine::Time::UnscaledDeltaTime();
    }
    self->SetInitialised();
    engine::EngineLog::Info(fmt::format("Initialised AB Testing Manager for platform: {}", CurrentPlatform()));
}

// Rewrites the table in place, one slot per control group. A key is the group's enum name, an
// underscore and the setting, so for a group named B the VIP gems are read from B_GemsForVIP.
void ABTestingManager::OnRemoteSettingsUpdated() {
    const auto& service = services::LiveServices::RemoteSettings();
    for (int g = 0; g < ABTestingHandler::MaxControlGroupAmount; ++g) {
        std::optional<TestVariables>& slot = Table()[static_cast<size_t>(g)];
        if (!slot) slot = TestVariables{};
        TestVariables& v = *slot;
        const std::string prefix = std::string(engine::EnumName(static_cast<ControlGroup>(g))) + "_";
        // The field's present value goes in as the fallback, so a key the service lacks leaves the
        // field as it was: the default on the first load, the last loaded value on later ones.
        auto f = [&](const char* key, float& field) { field = service.GetFloat(prefix + key, field); };
        auto b = [&](const char* key, bool& field) { field = service.GetBool(prefix + key, field); };
        auto i = [&](const char* key, int& field) { field = service.GetInt(prefix + key, field); };
        auto s = [&](const char* key, std::string& field) { field = service.GetString(prefix + key, field); };
        f("BattleCoinRewardMultiplier", v.battleCoinRewardMultiplier);
        f("RegularEnemyHealthMultiplier", v.regularEnemyHealthMultiplier);
        f("RegularEnemyDamageOutputMultiplier", v.regularEnemyDamageOutputMultiplier);
        f("BossEnemyEnemyHealthMultiplier", v.bossEnemyHealthMultiplier);
        f("BossEnemyDamageOutputMultiplier", v.bossEnemyDamageOutputMultiplier);
        b("NerfEnemyDamageWhenLose", v.nerfEnemyDamageWhenLose);
        b("OfferwallOn", v.OfferwallOn);
        b("InterstitialOn", v.InterstitialOn);
        b("UseOldChallengeSystem", v.UseOldChallengeSystem);
        b("RemoveIdleChestGems", v.RemoveIdleChestGems);
        b("RemoveLevelGems", v.RemoveLevelGems);
        b("RemoveBossGems", v.RemoveBossGems);
        b("RemoveChallengeGems", v.RemoveChallengeGems);
        b("UseRemoteMissionGemRewards", v.UseMissionGemRewards);
        s("MissionGemRewards", v.MissionGemRewardsString);
        s("MissionCounts", v.MissionDifficultyCounts);
        i("GemsForVIP", v.GemsForVIP);
        f("StoreRewardedCoinsMultiplier", v.StoreRewardedCoinsMultiplier);
        f("SpinWheelCoinsMultiplier", v.SpinWheelCoinsMultiplier);
        f("ChallengeLevelCoinsMultiplier", v.ChallengeLevelCoinsMultiplier);
        b("UsePurchaserLevelDataCSV", v.UsePurchaserLevelDataCSV);
        i("PurchaserBossWinsForInitialMultipliers", v.PurchaserBossWinsForInitialMultipliers);
        f("InitialPurchaserBossHealthMultiplier", v.InitialPurchaserBossHealthMultiplier);
        f("InitialPurchaserBossDamageOutputMultiplier", v.InitialPurchaserBossDamageOutputMultiplier);
        f("PurchaserBossHealthMultiplier", v.PurchaserBossHealthMultiplier);
        f("PurchaserBossDamageOutputMultiplier", v.PurchaserBossDamageOutputMultiplier);
        b("ShowInterstitialPostEor", v.ShowInterstitialPostEor);
    }
}

TestVariables ABTestingManager::GetTestVariablesForControlGroup(ControlGroup group) {
    const int index = static_cast<int>(group);
    // The group can come from a leading letter in the reply, up to 25 for 'Z', so it is checked
    // before it indexes the array.
    if (index < 0 || index >= ABTestingHandler::MaxControlGroupAmount) return TestVariables{};
    const std::optional<TestVariables>& slot = Table()[static_cast<size_t>(index)];
    return slot ? *slot : TestVariables{};
}

// Makes two functions per decision point, the second of which just calls the first, so they give
// the same group.
#define THORNVALE_AB_GROUP_PAIR_(Current, Actual, Key)                                                  \
    ControlGroup ABTestingManager::Current() { return ABTestingHandler::GetControlGroup(std::string(Key)); } \
    ControlGroup ABTestingManager::Actual() { return Current(); }
// RequestInitialDecisionPoints clears the store and then asks for the interstitial point alone.
// These points therefore report A until something else requests or forces them.
THORNVALE_AB_GROUP_PAIR_(CurrentLevelDifficultyControlGroup, ActualAssignedLevelDifficultyControlGroup, LevelDifficultyABKey)
THORNVALE_AB_GROUP_PAIR_(CurrentOfferwallControlGroup, ActualOfferwallControlGroup, OfferwallABKey)
THORNVALE_AB_GROUP_PAIR_(CurrentChallengeSystemControlGroup, ActualChallengeSystemControlGroup, ChallengeSystemTestingABKey)
THORNVALE_AB_GROUP_PAIR_(CurrentGemReductionControlGroup, ActualGemReductionControlGroup, GemReductionABKey)
THORNVALE_AB_GROUP_PAIR_(CurrentPremiumOfferingControlGroup, ActualPremiumOfferingControlGroup, PremiumOfferingABKey)
THORNVALE_AB_GROUP_PAIR_(CurrentFppPriceControlGroup, ActualFppPriceControlGroup, FppPriceABKey)
#undef THORNVALE_AB_GROUP_PAIR_

ControlGroup ABTestingManager::CurrentInterstitialControlGroup() {
    // A debug preference takes precedence over the assigned group. When it is missing, names no
    // group or cannot be read as text, the assigned group is used.
    const std::string key = std::string(DebugPlayerPrefsPrefix) + std::string(InterstitialABKey);
    try {
        if (ExtendedPlayerPrefs::HasKey(key)) {
            if (auto group = ABTestingHandler::GroupNamedBy(ExtendedPlayerPrefs::GetString(key))) return *group;
        }
    } catch (const std::exception&) {
        // An override that is not text names no group.
    }
    return ABTestingHandler::GetControlGroup(std::string(InterstitialABKey));
}
ControlGroup ABTestingManager::ActualInterstitialControlGroup() { return CurrentInterstitialControlGroup(); }

// Looks up the group and copies its whole variable set on each call; nothing is cached, so a
// getter follows a new assignment or settings update at once.
#define THORNVALE_AB_GETTER_(Type, Name, Field, Group) \
    Type ABTestingManager::Name() { return GetTestVariablesForControlGroup(Group()).Field; }
// The last column decides which test governs a value. With the gem reduction test in group 1 and
// the level difficulty test in group 0, the boss multipliers come from slot 1 and the regular
// enemy ones from slot 0.
THORNVALE_AB_GETTER_(float, BattleCoinRewardMultiplier, battleCoinRewardMultiplier, CurrentLevelDifficultyControlGroup)
THORNVALE_AB_GETTER_(float, RegularEnemyHealthMultiplier, regularEnemyHealthMultiplier, CurrentLevelDifficultyControlGroup)
THORNVALE_AB_GETTER_(float, RegularEnemyDamageOutputMultiplier, regularEnemyDamageOutputMultiplier, CurrentLevelDifficultyControlGroup)
THORNVALE_AB_GETTER_(bool, NerfEnemyDamageWhenLose, nerfEnemyDamageWhenLose, CurrentLevelDifficultyControlGroup)
THORNVALE_AB_GETTER_(float, BossEnemyHealthMultiplier, bossEnemyHealthMultiplier, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(float, BossEnemyDamageOutputMultiplier, bossEnemyDamageOutputMultiplier, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(bool, OfferwallOn, OfferwallOn, CurrentOfferwallControlGroup)
THORNVALE_AB_GETTER_(bool, InterstitialOn, InterstitialOn, CurrentOfferwallControlGroup)
THORNVALE_AB_GETTER_(bool, UseOldChallengeSystem, UseOldChallengeSystem, CurrentChallengeSystemControlGroup)
THORNVALE_AB_GETTER_(bool, RemoveIdleChestGems, RemoveIdleChestGems, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(bool, RemoveLevelGems, RemoveLevelGems, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(bool, RemoveBossGems, RemoveBossGems, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(bool, RemoveChallengeGems, RemoveChallengeGems, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(bool, UseMissionGemRewards, UseMissionGemRewards, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(std::string, MissionGemRewardsString, MissionGemRewardsString, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(std::string, MissionDifficultyCounts, MissionDifficultyCounts, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(int, GemsForVIP, GemsForVIP, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(float, StoreRewardedCoinsMultiplier, StoreRewardedCoinsMultiplier, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(float, SpinWheelCoinsMultiplier, SpinWheelCoinsMultiplier, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(float, ChallengeLevelCoinsMultiplier, ChallengeLevelCoinsMultiplier, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(bool, UsePurchaserLevelDataCSV, UsePurchaserLevelDataCSV, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(int, PurchaserBossWinsForInitialMultipliers, PurchaserBossWinsForInitialMultipliers, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(float, InitialPurchaserBossHealthMultiplier, InitialPurchaserBossHealthMultiplier, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(float, InitialPurchaserBossDamageOutputMultiplier, InitialPurchaserBossDamageOutputMultiplier, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(float, PurchaserBossHealthMultiplier, PurchaserBossHealthMultiplier, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(float, PurchaserBossDamageOutputMultiplier, PurchaserBossDamageOutputMultiplier, CurrentGemReductionControlGroup)
THORNVALE_AB_GETTER_(bool, ShowInterstitialPostEor, ShowInterstitialPostEor, CurrentInterstitialControlGroup)
#undef THORNVALE_AB_GETTER_
