/*
 * Turns the group a decision point was assigned into tuning values for the rest of the game.
 * Assigned details sit in a map keyed by decision point, tuning values in an array with one slot
 * per group, and a getter needs both: first the group, then that group's value. Both stores are
 * reached through static functions, so they belong to the process and not to one manager object.
 * Answers can change within a run, because a getter asked before the engagement reply or the
 * remote settings arrive works with defaults.
 */
#pragma once
// A/B test groups. ABTestingHandler sends engagement requests and keeps the details a reply assigns, one
// per decision point. ABTestingManager asks for the decision points at start-up and keeps one set of
// tuning values per group, read from remote settings as the group letter, "_" and the value's key. Each
// static getter belongs to one test and answers that test's group's value; a test without details reads
// group A.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"
#include "game/core/AsyncResult.h"
#include "game/core/Manager.h"
#include "game/liveops/ControlGroup.h"

// Its functions are all static and work on the one map behind Store, so no object is needed and a
// change made for a decision point is seen by every later caller.
class ABTestingHandler final {
public:
    using ControlGroup = ::ControlGroup;
    // One group per letter, A as 0 up to Z as 25. It also sizes the manager's table, so a group
    // number used as an index must stay below 26.
    static constexpr int MaxControlGroupAmount = 26;
// Each X entry pairs a name with its number, and the list is handed to the enum macro below. Add a
// value by extending the list; renumbering an entry changes what an already stored or sent number
// means.
#define THORNVALE_AB_TEST_TYPES(X) X(NotTesting, 0) X(ABTest, 1)
    THORNVALE_NESTED_ENUM(TestType, int, THORNVALE_AB_TEST_TYPES)
#define THORNVALE_AB_USER_GROUPS(X) X(RegularUser, 0) X(ExperimentalUser, 1)
    THORNVALE_NESTED_ENUM(UserGroup, int, THORNVALE_AB_USER_GROUPS)
#define THORNVALE_AB_RELEASE_TYPES(X) X(Live, 0) X(Development, 1) X(Local, 2)
    THORNVALE_NESTED_ENUM(ReleaseType, int, THORNVALE_AB_RELEASE_TYPES)

    struct TestDetails {
        std::int64_t transactionId = 0;
        std::int64_t engagementId = 0;
        std::optional<std::string> testName;
        // A default-made TestDetails describes a player outside any test: NotTesting, group A and
        // no test name.
        TestType testType = TestType::NotTesting;
        ControlGroup controlGroup = ControlGroup::A;
        // Derived from the group alone: A gives RegularUser, while B to Z give ExperimentalUser.
        // The test type is not looked at, so a member of an ABTest in group A still counts as
        // regular.
        [[nodiscard]] UserGroup GetUserGroup() const {
            return controlGroup != ControlGroup::A ? UserGroup::ExperimentalUser : UserGroup::RegularUser;
        }
    };
    using TestDetailsReceived = std::function<void(const std::optional<TestDetails>&)>;

    // The answer comes later, through the shared result and, if given, the callback. The callback
    // takes an optional, so it must handle empty details; it gets them by reference and should
    // copy whatever it keeps beyond the call.
    static std::shared_ptr<AsyncResult<bool>> RequestTestDetails(const std::string& decisionPoint,
                                                                 TestDetailsReceived callback = nullptr);
    // Both sides are optional: the response may be missing, and the result is empty when there are
    // no details to give. Test for a value before reading it.
    [[nodiscard]] static std::optional<TestDetails> ConvertTestDetails(const std::optional<engine::Json>& response);
    static void Reset();
    // The return type has no room for "unknown", so a player assigned to A and a decision point
    // without details look alike here. Ask HasTestDetails to tell the two apart.
    [[nodiscard]] static ControlGroup GetControlGroup(const std::string& decisionPoint);
    [[nodiscard]] static TestType GetTestType(const std::string& decisionPoint);
    [[nodiscard]] static std::optional<std::string> GetTestName(const std::string& decisionPoint);
    [[nodiscard]] static UserGroup GetUserGroupType(const std::string& decisionPoint);
    [[nodiscard]] static bool HasTestDetails(const std::string& decisionPoint);
    // Returns a copy, so changing the result does not alter the stored assignment.
    [[nodiscard]] static std::optional<TestDetails> GetTestDetails(const std::string& decisionPoint);
    static void DebugForceUserIntoControlGroup(const std::string& decisionPoint, ControlGroup group);
    [[nodiscard]] static std::string GetABTestAssignmentLogs();
    // The group a text names: its upper-case letter or its number 0 to 25.
    [[nodiscard]] static std::optional<ControlGroup> GroupNamedBy(std::string_view text);

private:
    // Keyed by the decision point's text, which must match exactly, including case. A map holds
    // one entry per key, so one decision point cannot have two assignments at once.
    static std::map<std::string, TestDetails>& Store();
};

// One group's tuning values, in the order they are refreshed.
struct TestVariables {
    // These initialisers are what a group uses until remote settings supply a key. Multipliers
    // start at 1, which leaves the multiplied amount unchanged.
    float battleCoinRewardMultiplier = 1.0f;
    float regularEnemyHealthMultiplier = 1.0f;
    float regularEnemyDamageOutputMultiplier = 1.0f;
    float bossEnemyHealthMultiplier = 1.0f;
    float bossEnemyDamageOutputMultiplier = 1.0f;
    bool nerfEnemyDamageWhenLose = true;
    bool OfferwallOn = true;
    bool InterstitialOn = true;
    bool UseOldChallengeSystem = true;
    bool RemoveIdleChestGems = false;
    bool RemoveLevelGems = false;
    bool RemoveBossGems = false;
    bool RemoveChallengeGems = false;
    bool UseMissionGemRewards = false;
    // Lists of three whole numbers kept as comma-separated text. They travel as strings, so a
    // reader has to split and convert them.
    std::string MissionGemRewardsString = "10,15,20";
    std::string MissionDifficultyCounts = "3,2,2";
    int GemsForVIP = 100;
    float StoreRewardedCoinsMultiplier = 1.0f;
    float SpinWheelCoinsMultiplier = 1.0f;
    float ChallengeLevelCoinsMultiplier = 1.0f;
    bool UsePurchaserLevelDataCSV = false;
    int PurchaserBossWinsForInitialMultipliers = 0;
    float InitialPurchaserBossHealthMultiplier = 1.0f;
    float InitialPurchaserBossDamageOutputMultiplier = 1.0f;
    float PurchaserBossHealthMultiplier = 1.0f;
    float PurchaserBossDamageOutputMultiplier = 1.0f;
    bool ShowInterstitialPostEor = false;
};

class ABTestingManager final : public Tarnwick::Manager::ManagerBase<ABTestingManager> {
public:
    // These texts name the tests and need not resemble the constants: GemReductionABKey is
    // "PurchaserTest" and FppPriceABKey is "FPPprice". Search for the text as well as the constant
    // when tracing a test.
    static constexpr std::string_view LevelDifficultyABKey = "LevelDifficultySelection";
    static constexpr std::string_view OfferwallABKey = "OfferwallTesting";
    static constexpr std::string_view ChallengeSystemTestingABKey = "ChallengeSystemTesting";
    static constexpr std::string_view GemReductionABKey = "PurchaserTest";
    static constexpr std::string_view PremiumOfferingABKey = "PremiumOffering";
    static constexpr std::string_view FppPriceABKey = "FPPprice";
    static constexpr std::string_view InterstitialABKey = "InterstitialDelivery";
    static constexpr std::string_view DebugPlayerPrefsPrefix = "ABDebug_";
    // Seconds of real time the start-up waits for the engagement reply before it goes on in group A.
    static constexpr float EngagementTimeoutSeconds = 10.0f;

    ABTestingManager();
    void Start() override;
    void OnDestroy() override;
    void Initialise() override;

    using ControlGroup = ::ControlGroup;
    // Each test has a Current and an Actual getter. Both return a plain group and not an optional.
    [[nodiscard]] static ControlGroup CurrentLevelDifficultyControlGroup();
    [[nodiscard]] static ControlGroup ActualAssignedLevelDifficultyControlGroup();
    [[nodiscard]] static ControlGroup CurrentOfferwallControlGroup();
    [[nodiscard]] static ControlGroup ActualOfferwallControlGroup();
    [[nodiscard]] static ControlGroup CurrentChallengeSystemControlGroup();
    [[nodiscard]] static ControlGroup ActualChallengeSystemControlGroup();
    [[nodiscard]] static ControlGroup CurrentGemReductionControlGroup();
    [[nodiscard]] static ControlGroup ActualGemReductionControlGroup();
    [[nodiscard]] static ControlGroup CurrentPremiumOfferingControlGroup();
    [[nodiscard]] static ControlGroup ActualPremiumOfferingControlGroup();
    [[nodiscard]] static ControlGroup CurrentFppPriceControlGroup();
    [[nodiscard]] static ControlGroup ActualFppPriceControlGroup();
    [[nodiscard]] static ControlGroup CurrentInterstitialControlGroup();
    [[nodiscard]] static ControlGroup ActualInterstitialControlGroup();
    // A constant, as is ActualReleaseType: neither looks at the build or a setting, so code that
    // branches on Development or Local does not take that branch through these two.
    [[nodiscard]] static ABTestingHandler::ReleaseType CurrentReleaseType() { return ABTestingHandler::ReleaseType::Live; }
    [[nodiscard]] static ABTestingHandler::ReleaseType ActualReleaseType() { return ABTestingHandler::ReleaseType::Live; }
    [[nodiscard]] static std::string_view CurrentPlatform() { return "Android"; }

    // Returns a whole set by value. It is a snapshot: a later settings update does not reach a
    // copy that a caller has kept.
    [[nodiscard]] static TestVariables GetTestVariablesForControlGroup(ControlGroup group);

    [[nodiscard]] static float BattleCoinRewardMultiplier();
    [[nodiscard]] static float RegularEnemyHealthMultiplier();
    [[nodiscard]] static float RegularEnemyDamageOutputMultiplier();
    [[nodiscard]] static float BossEnemyHealthMultiplier();
    [[nodiscard]] static float BossEnemyDamageOutputMultiplier();
    [[nodiscard]] static bool NerfEnemyDamageWhenLose();
    [[nodiscard]] static bool OfferwallOn();
    [[nodiscard]] static bool InterstitialOn();
    [[nodiscard]] static bool UseOldChallengeSystem();
    [[nodiscard]] static bool RemoveIdleChestGems();
    [[nodiscard]] static bool RemoveLevelGems();
    [[nodiscard]] static bool RemoveBossGems();
    [[nodiscard]] static bool RemoveChallengeGems();
    [[nodiscard]] static bool UseMissionGemRewards();
    [[nodiscard]] static std::string MissionGemRewardsString();
    [[nodiscard]] static std::string MissionDifficultyCounts();
    [[nodiscard]] static int GemsForVIP();
    [[nodiscard]] static float StoreRewardedCoinsMultiplier();
    [[nodiscard]] static float SpinWheelCoinsMultiplier();
    [[nodiscard]] static float ChallengeLevelCoinsMultiplier();
    [[nodiscard]] static bool UsePurchaserLevelDataCSV();
    [[nodiscard]] static int PurchaserBossWinsForInitialMultipliers();
    [[nodiscard]] static float InitialPurchaserBossHealthMultiplier();
    [[nodiscard]] static float InitialPurchaserBossDamageOutputMultiplier();
    [[nodiscard]] static float PurchaserBossHealthMultiplier();
    [[nodiscard]] static float PurchaserBossDamageOutputMultiplier();
    [[nodiscard]] static bool ShowInterstitialPostEor();

    // Reads every group's values from remote settings; a key the service lacks keeps the value it had.
    static void OnRemoteSettingsUpdated();
    // Empties the group table, as a new manager starts it.
    static void ResetTestVariables();

private:
    // A static coroutine that is handed its manager as a raw pointer. The pointer does not keep
    // the manager alive, so the routine must not go on using it after the manager is destroyed.
    static engine::Routine RequestInitialDecisionPoints(ABTestingManager* self);
    // An empty slot means that no values are held for that group, which differs from a slot
    // holding the defaults. Check the optional before reading a slot.
    static std::array<std::optional<TestVariables>, ABTestingHandler::MaxControlGroupAmount>& Table();
    int _updatedId = 0;
    bool _subscribed = false;
};
