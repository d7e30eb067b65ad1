#pragma once
// The analytics boot manager: the one place through which the game reports what the player does, and
// the owner of the analytics services' start-up (advertising id, locale, counters, the remote
// configuration's installer, purchase analytics). Events fan out to seven channels, each a line of the
// analytics recorder (services/analytics): the event-analytics service (gated by country, with the
// default parameters), design events, app events, the remote configuration's event log, attribution,
// purchase analytics and the engine's analytics.
//
// Every sending operation also appends a short text of the call to `recordedEvents` (before any gate),
// and the design and parameter events given a target manager to that manager's `Events()`, so callers'
// tests can read what was asked without a running start-up.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/DateTime.h"
#include "engine/core/Json.h"
#include "game/core/AsyncResult.h"
#include "game/core/Manager.h"
#include "game/liveops/RemoteConfig.h"
#include "game/progression/Currency.h"

// One level's attribution event ids: Level is one-based (the level's index + 1).
struct LevelEventData {
    int Level = 0;
    std::string RealEventId;
    std::string TestEventId;
};

#define THORNVALE_ANALYTICS_PRODUCT_TYPES(X) X(Currency, 0) X(Animal, 1) X(Chest, 2) X(RealMoney, 3) X(RV, 4)
THORNVALE_ENUM(AnalyticsProductType, int, THORNVALE_ANALYTICS_PRODUCT_TYPES)
#define THORNVALE_AD_TYPES(X) X(REWARDED, 0) X(INTERSTITIAL, 1) X(REWARDED_INTERSTITIAL, 2) X(BANNER, 3) X(MREC, 4)
THORNVALE_ENUM(AdType, int, THORNVALE_AD_TYPES)
#define THORNVALE_AD_COMPLETION(X) X(STARTED, 0) X(ENDED, 1) X(FAILED, 2) X(REWARDED, 3)
THORNVALE_ENUM(AdCompletionStatus, int, THORNVALE_AD_COMPLETION)

class AnalyticsManager final : public Tarnwick::Manager::ManagerBase<AnalyticsManager> {
public:
    using ItemMap = std::map<std::string, std::string>;

    // Scene-set: the per-level attribution ids, copied to the static table at start-up.
    std::vector<LevelEventData> levelEventsData;

    void Initialise() override;

    // Short texts of every call, in order (see the file comment).
    static inline std::vector<std::string> recordedEvents;

    // ---- state and gates
    [[nodiscard]] static bool CanSendAnalytics() { return _initialised; }
    [[nodiscard]] static bool CanSendAnalyticsEvent();
    // Back to the state of a fresh process (tests, and a restart that reloads the boot scene).
    static void ResetForNewBoot();

    // ---- the remote configuration
    [[nodiscard]] static IRemoteConfig& RemoteConfig();
    [[nodiscard]] static bool ConfigServiceInitialised();
    static void SendConfigServiceEvent(const std::string& name);
    static void ResetConfigService();

    // ---- event-analytics events
    static void SendAnalyticsEvent(std::string_view name, bool useDefaults);
    // The parameter form; a null parameter value is refused with an error line.
    static void SendAnalyticsEvent(std::string_view name, const engine::Json& parameters, bool useDefaults);
    // The reward form.
    static void SendAnalyticsEvent(std::string_view name, const ItemMap& received, const engine::Json& parameters,
                                   bool useDefaults);
    // The trade form.
    static void SendAnalyticsEvent(std::string_view name, std::string_view transactionType, const ItemMap& received,
                                   const ItemMap& spent, const engine::Json& parameters, bool useDefaults);
    // The parameter form under the name older callers use; recorded on the target too.
    static void SendDDNAEvent(std::string_view name, const engine::Json& parameters, bool useDefaultVals,
                              AnalyticsManager* target = nullptr);
    // A reward event recorded on this manager as "{name} {rewards} {parameters} defaults".
    void SendDDNAEvent(const std::string& name, const ItemMap& rewardItems, const engine::Json& parameters,
                       bool useDefaultVals);

    [[nodiscard]] static engine::Json GetEventWithDefaultParameters(std::string_view name);
    [[nodiscard]] static engine::Json GenerateProduct(std::string_view eventName, const ItemMap& items);

    // ---- the other channels
    static void SendDesignEvent(std::string_view id);
    static void SendDesignEvent(std::string_view id, float value);
    static void SendDesignEventWithSessionTime(std::string_view) {}
    // A design event recorded on the target too (older callers' name).
    static void SendGameAnalyticEvent(std::string_view name, AnalyticsManager* target = nullptr);
    static void LogAppEvent(std::string_view name);
    static void LogAppEvent(std::string_view name, std::optional<float> value);
    static void LogAppEvent(std::string_view name, std::optional<float> value, const ItemMap& parameters);
    static void SendAttributionEvent(std::string_view eventId);
    static void SendLevelCompleteEvent(int levelNumber);
    // Kept for older callers: the level-complete events of the level with this index.
    void SendLevelCompleteTenjinEvent(int levelIndex) {
        Record(fmt::format("levelComplete {}", levelIndex));
        SendLevelCompleteEvent(levelIndex);
    }
    static void LogStoreItemPurchased(std::string_view productId, std::string_view transactionId = {});
    // The purchase-analytics service is told to read the store's purchases again (after an awarded offer).
    static void SyncPurchases();
    static void LogScreenVisitEvent(std::string_view panelName);
    static void OnRewardedAdWatch(std::string_view adKind);

    // ---- events built here
    static void SendIAPEvent(std::string_view id, int amount, float price, std::string_view currencyCode,
                             bool completed, std::string_view name);
    static void SendInGamePurchaseEvent(std::string_view id, int amount, int price, Currency currency, bool completed,
                                        std::string_view name);
    enum class AnalyticsRewardType : int { Chests = 0, Coins = 1, Gems = 2, Units = 3 };
    static void SendItemReceivedEvent(AnalyticsRewardType kind, int amount, std::string_view source,
                                      std::string_view name = {});
    static void SendAdWatchEvent(std::string_view adName, AdType type, AdCompletionStatus status);
    static void SetLevelDataCSV(const std::string& fileName);
    [[nodiscard]] static const std::string& LevelDataCSVFilename() { return _levelDataCSVFilename; }
    static void SetPurchaseMade();

    // ---- counters (saved at once, at any time)
    static void AddToBasicChestsOpened(int amount);
    static void AddToEpicChestsOpened(int amount);
    static void AddToAnimalsUnlocked(int amount);
    static void AddToTotalCardsBought(int amount);
    static void AddToRVsWatched(int amount);
    // Only once the manager has initialised.
    static void AddToLifetimeCoins(int amount);
    static void AddToLifetimeGems(int amount);
    static void AddToLifetimeCurrencyPlacementEarned(Currency currency, CurrencyPlacement placement, int amount);
    static void AddToLifetimeCurrencyPlacementSpent(Currency currency, CurrencyPlacement placement, int amount);
    static void SendLifetimeCurrencyEarnedPlacementsEvent(Currency currency);
    [[nodiscard]] static std::string GetCurrencyPlacementString(CurrencyPlacement placement);
    [[nodiscard]] static int RewardedVideosWatched() { return _rvsWatched; }
    [[nodiscard]] static const std::vector<int>& LifetimePlacements(Currency currency, bool earned);

    // ---- ids, play time, live-app check
    static void FetchAnalyticsUserId(std::function<void(const std::string&)> callback);
    [[nodiscard]] static const std::string& AnalyticsUserId() { return _analyticsUserId; }
    [[nodiscard]] static const std::string& Locale() { return _locale; }
    [[nodiscard]] static std::shared_ptr<AsyncResult<bool>> IsLiveApp(engine::Component& runner);
    [[nodiscard]] static engine::TimeSpan GetPlayTime();
    [[nodiscard]] static engine::DateTime FirstPlayTime() { return _firstPlayTime; }
    // The advertising id as the log shows it: all but its last four characters masked.
    [[nodiscard]] static std::string MaskIdentifier(std::string_view id);

    [[nodiscard]] const std::vector<std::string>& Events() const { return _events; }

private:
    static AnalyticsManager* Target(AnalyticsManager* target) {
        if (target != nullptr) return target;
        return HasInstance() ? Instance() : nullptr;
    }
    void Record(std::string event) {
        Logger::DebugLog(*this, event);
        _events.push_back(std::move(event));
    }
    std::vector<std::string> _events;

    static engine::Routine StartUp(AnalyticsManager* self);
    static engine::Routine LaunchPurchaseAnalytics(AnalyticsManager* self, std::string userId);
    static engine::Routine LiveAppCheck(std::shared_ptr<AsyncResult<bool>> result);
    static void Emit(engine::Json event);
    static std::vector<int>& PlacementArray(Currency currency, bool earned);
    static void SavePlacementArray(Currency currency, bool earned);

    static inline std::unique_ptr<ConfigServiceInstaller> _installer;
    static inline std::string _levelDataCSVFilename;
    static inline bool _initialised = false;
    static inline bool _analyticsStarted = false;
    static inline std::string _analyticsUserId;
    static inline std::string _locale;
    static inline int _basicChestsOpened = 0;
    static inline int _epicChestsOpened = 0;
    static inline int _animalsUnlocked = 1;
    static inline int _animalCardsBought = 0;
    static inline int _rvsWatched = 0;
    static inline int _lifetimeCoins = 0;
    static inline int _lifetimeGems = 0;
    static inline bool _hasMadeAPurchase = false;
    static inline std::vector<int> _gemsSpent, _gemsEarned, _coinsSpent, _coinsEarned;
    static inline engine::DateTime _firstPlayTime;
    static inline std::vector<LevelEventData> _levelEvents;
    static inline bool _levelEventsSet = false;
    static inline std::vector<std::function<void(const std::string&)>> _pendingIdRequests;
};
