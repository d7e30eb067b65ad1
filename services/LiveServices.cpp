#include "services/LiveServices.h"

#include <mutex>

#include "services/ads/IAdMediationService.h"
#include "services/analytics/AnalyticsRecorder.h"
#include "services/attribution/IAttributionService.h"
#include "services/device/IDeviceInfo.h"
#include "services/engagement/IEngagementService.h"
#include "services/links/ILinkOpener.h"
#include "services/notifications/ILocalNotificationService.h"
#include "services/remoteconfig/RemoteConfigServiceStandIn.h"
#include "services/remotesettings/IRemoteSettingsService.h"

namespace services {
namespace {

struct Slots {
    ServiceSettings settings;
    std::shared_ptr<analytics::AnalyticsRecorder> recorder;
    std::shared_ptr<remoteconfig::IRemoteConfigService> remoteConfig;
    std::shared_ptr<remotesettings::IRemoteSettingsService> remoteSettings;
    std::shared_ptr<engagement::IEngagementService> engagement;
    std::shared_ptr<device::IDeviceInfo> device;
    std::shared_ptr<ads::IAdMediationService> ads;
    std::shared_ptr<ads::IConsentService> consent;
    std::shared_ptr<attribution::IAttributionService> attribution;
    std::shared_ptr<notifications::ILocalNotificationService> notifications;
    std::shared_ptr<links::ILinkOpener> links;
};

Slots& TheSlots() {
    // Built on the first call, not at program start, so static objects in other source files can
    // use the services during their own construction.
    static Slots slots;
    return slots;
}

// StandIn must be default-constructible and convert to Interface. The returned reference is
// borrowed from the slot: it dangles once the slot is replaced or reset, unless another shared_ptr
// still owns the object.
template <typename Interface, typename StandIn>
Interface& Get(std::shared_ptr<Interface>& slot) {
    if (!slot) slot = std::make_shared<StandIn>();
    return *slot;
}

}  // namespace

ServiceSettings& LiveServices::Settings() { return TheSlots().settings; }

analytics::AnalyticsRecorder& LiveServices::Recorder() {
    return Get<analytics::AnalyticsRecorder, analytics::AnalyticsRecorder>(TheSlots().recorder);
}
remoteconfig::IRemoteConfigService& LiveServices::RemoteConfig() {
    return Get<remoteconfig::IRemoteConfigService, remoteconfig::RemoteConfigServiceStandIn>(TheSlots().remoteConfig);
}
remotesettings::IRemoteSettingsService& LiveServices::RemoteSettings() {
    return Get<remotesettings::IRemoteSettingsService, remotesettings::RemoteSettingsServiceStandIn>(
        TheSlots().remoteSettings);
}
// Calling RemoteConfig first fills an empty slot, so the copied pointer is not null. The caller
// then shares ownership and keeps the service alive past a later SetRemoteConfig or Reset.
std::shared_ptr<remoteconfig::IRemoteConfigService> LiveServices::RemoteConfigShared() {
    (void)RemoteConfig();
    return TheSlots().remoteConfig;
}
engagement::IEngagementService& LiveServices::Engagement() {
    return Get<engagement::IEngagementService, engagement::EngagementServiceStandIn>(TheSlots().engagement);
}
device::IDeviceInfo& LiveServices::Device() {
    return Get<device::IDeviceInfo, device::DeviceInfoStandIn>(TheSlots().device);
}
ads::IAdMediationService& LiveServices::Ads() {
    return Get<ads::IAdMediationService, ads::AdMediationStandIn>(TheSlots().ads);
}
ads::IConsentService& LiveServices::Consent() {
    return Get<ads::IConsentService, ads::ConsentStandIn>(TheSlots().consent);
}
attribution::IAttributionService& LiveServices::Attribution() {
    return Get<attribution::IAttributionService, attribution::AttributionStandIn>(TheSlots().attribution);
}
notifications::ILocalNotificationService& LiveServices::Notifications() {
    return Get<notifications::ILocalNotificationService, notifications::RecordingNotificationService>(
        TheSlots().notifications);
}
links::ILinkOpener& LiveServices::Links() {
    return Get<links::ILinkOpener, links::RecordingLinkOpener>(TheSlots().links);
}

void LiveServices::SetRemoteConfig(std::shared_ptr<remoteconfig::IRemoteConfigService> s) { TheSlots().remoteConfig = std::move(s); }
void LiveServices::SetRemoteSettings(std::shared_ptr<remotesettings::IRemoteSettingsService> s) { TheSlots().remoteSettings = std::move(s); }
void LiveServices::SetEngagement(std::shared_ptr<engagement::IEngagementService> s) { TheSlots().engagement = std::move(s); }
void LiveServices::SetDevice(std::shared_ptr<device::IDeviceInfo> s) { TheSlots().device = std::move(s); }
void LiveServices::SetAds(std::shared_ptr<ads::IAdMediationService> s) { TheSlots().ads = std::move(s); }
void LiveServices::SetConsent(std::shared_ptr<ads::IConsentService> s) { TheSlots().consent = std::move(s); }
void LiveServices::SetAttribution(std::shared_ptr<attribution::IAttributionService> s) { TheSlots().attribution = std::move(s); }
void LiveServices::SetNotifications(std::shared_ptr<notifications::ILocalNotificationService> s) { TheSlots().notifications = std::move(s); }
void LiveServices::SetLinks(std::shared_ptr<links::ILinkOpener> s) { TheSlots().links = std::move(s); }

void LiveServices::Reset() {
    Slots& slots = TheSlots();
    // Assigned in place, so references from Settings stay valid and read the defaults.
    slots.settings = ServiceSettings{};
    // Cleared in place, not released, so references from Recorder stay valid across a reset. A
    // file chosen with SetFile stays set.
    if (slots.recorder) slots.recorder->Clear();
    slots.remoteConfig.reset();
    slots.remoteSettings.reset();
    slots.engagement.reset();
    slots.device.reset();
    slots.ads.reset();
    slots.consent.reset();
    slots.attribution.reset();
    slots.notifications.reset();
    slots.links.reset();
}

}  // namespace services
