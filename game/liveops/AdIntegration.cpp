/*
 * Starts the attribution client and routes what it reports. StartAttribution builds a
 * configuration whose callbacks feed the device id to SetAttributionDeviceId and attribution
 * changes to the analytics recorder. The flag and the device id are static, so they are shared by
 * the whole process. The revenue estimate is separate and needs no started client: it reads
 * counters from the stored preferences.
 */
#include "game/liveops/AdIntegration.h"

#include <exception>

#include "engine/core/Preferences.h"
#include "game/core/Logger.h"
#include "services/LiveServices.h"
#include "services/analytics/AnalyticsRecorder.h"

namespace {

constexpr std::string_view Tag = "AdIntegration";

// A counter that was never written reads as 0, so a new player's revenue estimate is 0.
int StoredCount(const char* key) {
    engine::IPreferences& prefs = engine::PlayerPrefs::Get();
    return prefs.HasKey(key) ? prefs.GetInt(key, 0) : 0;
}

}  // namespace

AdIntegration& AdIntegration::Instance() {
    static AdIntegration instance;
    return instance;
}

void AdIntegration::ResetForTests() {
    InitStarted = false;
    _attributionDeviceId.clear();
}

engine::Task<void> AdIntegration::Init(BannerEventCallbacks, InterstitialEventCallbacks, RewardEventCallbacks) {
    // Finished when it returns: no frame is awaited, so the task needs no scheduler.
    engine::TaskCompletionSource<void> done;
    if (!InitStarted) {
        // Set before the start is tried, so a call made while the client is starting does not
        // start it twice. It stays set if the start throws, and later calls then finish without an
        // error.
        InitStarted = true;
        try {
            StartAttribution();
        } catch (...) {
            done.TrySetException(std::current_exception());
            return done.GetTask();
        }
    }
    done.TrySetResult();
    return done.GetTask();
}

void AdIntegration::StartAttribution() {
    Logger::DebugLog(Tag, "Starting the attribution client.");
    services::attribution::AttributionConfig config;
    config.appToken = services::LiveServices::Settings().attributionAppToken;
    config.environment = "production";
    config.logLevel = "verbose";
    // The callbacks capture nothing and reach static functions only, so the client may call them
    // long after this function has returned.
    config.onSessionSuccess = [](const std::string& deviceId) {
        Logger::DebugLog(Tag, "Attribution session started for device " + deviceId);
        if (!deviceId.empty()) SetAttributionDeviceId(deviceId);
    };
    config.onSessionFailure = [](const std::string& deviceId) {
        Logger::DebugLog(Tag, "Attribution session failed for device " + deviceId);
        // A failed session can still know the device id, so it is kept here too.
        if (!deviceId.empty()) SetAttributionDeviceId(deviceId);
    };
    config.onAttributionChanged = [](const services::attribution::AttributionInfo& info) {
        engine::Json parameters = engine::Json::object();
        // The key is sent even without a cost amount; an empty Json value then takes its place.
        parameters["adjAttrCostAmount"] = info.costAmount ? engine::Json(*info.costAmount) : engine::Json();
        parameters["adjAttrCostCurrency"] = info.costCurrency;
        parameters["adjAttrCostType"] = info.costType;
        services::LiveServices::Recorder().Record(services::analytics::AnalyticsChannel::EventAnalytics,
                                                  "adjustAttribution", parameters);
    };
    services::attribution::IAttributionService& attribution = services::LiveServices::Attribution();
    // The configuration is moved away here, so every setting and callback must be in place before
    // this line.
    attribution.Start(std::move(config));
    Logger::DebugLog(Tag, "Attribution device id at start: " + attribution.DeviceId());
}

void AdIntegration::SetAttributionDeviceId(const std::string& id) {
    if (id.empty()) {
        Logger::DebugLogWarning(Tag, "The attribution client reported no device id.");
        return;
    }
    // The id is not compared with the previous one, so the same id reported twice is recorded
    // twice.
    _attributionDeviceId = id;
    Logger::DebugLog(Tag, "Attribution device id: " + id);
    services::LiveServices::Recorder().Record(services::analytics::AnalyticsChannel::PurchaseAnalytics,
                                              "setUserProperty",
                                              engine::Json{{"attributionDeviceId", id}});
}

int AdIntegration::GetBannerSeenCount() { return StoredCount("AdBanner"); }
int AdIntegration::GetInterstitialSeenCount() { return StoredCount("AdInterstitial"); }
int AdIntegration::GetRewardSeenCount() { return StoredCount("AdReward"); }
int AdIntegration::GetIapCount() { return StoredCount("AdIAP"); }

// CPM is a price per 1000 views, hence the division; each purchase adds a flat 1. With the default
// prices, 2000 banners, 500 interstitials, 100 rewarded ads and 3 purchases give (2000 + 11000 +
// 3000) / 1000 + 3 = 19.
float AdIntegration::GetRevenue() const {
    const float ads = bannerCPM * static_cast<float>(GetBannerSeenCount()) +
                      interstitialCpm * static_cast<float>(GetInterstitialSeenCount()) +
                      rewardCpm * static_cast<float>(GetRewardSeenCount());
    return ads / 1000.0f + static_cast<float>(GetIapCount());
}
