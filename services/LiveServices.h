#pragma once
// The outside services of live operations, one of each per process, behind their interfaces. Each slot
// holds a stand-in until a host or a test puts another in; the game only ever holds the interfaces.
// The settings carry every address, key and id of an outside account: none is built in.

#include <memory>
#include <string>

namespace services::analytics {
class AnalyticsRecorder;
}
namespace services::remoteconfig {
class IRemoteConfigService;
}
namespace services::remotesettings {
class IRemoteSettingsService;
}
namespace services::engagement {
class IEngagementService;
}
namespace services::device {
class IDeviceInfo;
}
namespace services::ads {
class IAdMediationService;
class IConsentService;
}
namespace services::attribution {
class IAttributionService;
}
namespace services::notifications {
class ILocalNotificationService;
}
namespace services::links {
class ILinkOpener;
}

namespace services {

struct ServiceSettings {
    // Base addresses of the makers' hosts; empty means that host is not asked.
    std::string levelDataBaseUrl;
    std::string releaseVersionsBaseUrl;
    std::string contentBaseUrl;
    std::string appStoreLookupUrl;
    // Identifiers of outside accounts.
    std::string bundleIdentifier = "com.thornvale.front";
    std::string adSdkKey;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::string attributionAppToken;
    std::string purchaseAnalyticsProjectKey;
    // Labels the ad reports carry.
    std::string adProviderName = "mediation";
    std::string adRevenueSourceName = "mediation_sdk";
    std::string adUserIdMarker = "noinstance";
    std::string substituteRewardedLabel = "interstitial_substitute";
    // Seconds a web request may take before it fails as a time-out.
    double requestTimeoutSeconds = 10.0;
};

class LiveServices final {
public:
    [[nodiscard]] static ServiceSettings& Settings();

    [[nodiscard]] static analytics::AnalyticsRecorder& Recorder();
    [[nodiscard]] static remoteconfig::IRemoteConfigService& RemoteConfig();
    [[nodiscard]] static std::shared_ptr<remoteconfig::IRemoteConfigService> RemoteConfigShared();
    [[nodiscard]] static remotesettings::IRemoteSettingsService& RemoteSettings();
    [[nodiscard]] static engagement::IEngagementService& Engagement();
    [[nodiscard]] static device::IDeviceInfo& Device();
    [[nodiscard]] static ads::IAdMediationService& Ads();
    [[nodiscard]] static ads::IConsentService& Consent();
    [[nodiscard]] static attribution::IAttributionService& Attribution();
    [[nodiscard]] static notifications::ILocalNotificationService& Notifications();
    [[nodiscard]] static links::ILinkOpener& Links();

    static void SetRemoteConfig(std::shared_ptr<remoteconfig::IRemoteConfigService> service);
    static void SetRemoteSettings(std::shared_ptr<remotesettings::IRemoteSettingsService> service);
    static void SetEngagement(std::shared_ptr<engagement::IEngagementService> service);
    static void SetDevice(std::shared_ptr<device::IDeviceInfo> service);
    static void SetAds(std::shared_ptr<ads::IAdMediationService> service);
    static void SetConsent(std::shared_ptr<ads::IConsentService> service);
    static void SetAttribution(std::shared_ptr<attribution::IAttributionService> service);
    static void SetNotifications(std::shared_ptr<notifications::ILocalNotificationService> service);
    static void SetLinks(std::shared_ptr<links::ILinkOpener> service);

    // Every slot back to a fresh stand-in, the settings to their defaults and the recorder emptied.
    static void Reset();
};

}  // namespace services
