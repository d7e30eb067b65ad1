#pragma once
// The attribution service: started once from an app token, it reports sessions and attribution
// changes, tracks events by id and ad revenue. The stand-in writes its events to the analytics recorder.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace services::attribution {

struct AttributionInfo {
    // Empty when no cost is given, which keeps that apart from a cost of zero.
    std::optional<double> costAmount;
    std::string costCurrency;
    std::string costType;
};

struct AttributionConfig {
    std::string appToken;
    std::string environment = "production";
    std::string logLevel = "verbose";
    // Any of the three callbacks may be left empty, so test one before calling it: an empty
    // std::function throws when called.
    std::function<void(const std::string& deviceId)> onSessionSuccess;
    std::function<void(const std::string& deviceId)> onSessionFailure;
    std::function<void(const AttributionInfo&)> onAttributionChanged;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    // May throw when the configuration is refused.
    virtual void Start(AttributionConfig config) = 0;
    [[nodiscard]] virtual std::string DeviceId() const = 0;
    [[nodiscard]] virtual bool IsEnabled() const = 0;
    virtual void TrackEvent(std::string_view eventId) = 0;
    virtual void TrackAdRevenue(std::string_view source, double revenue, std::string_view currency,
                                std::string_view network, std::string_view adUnit, std::string_view placement) = 0;
    virtual void AddCallbackParameter(std::string_view key, std::string_view value) = 0;
    virtual void SetMeasurementConsent(bool given) = 0;
};

class AttributionStandIn final : public IAttributionService {
public:
    // DeviceId returns this as it stands, so it is empty until a test or host sets it.
    std::string deviceId;
    // Only feeds IsEnabled; the tracking methods record their events whatever its value.
    bool enabled = true;
    int startCount = 0;
    // Empty until the first Start, so check it before reading the stored callbacks.
    std::optional<AttributionConfig> config;

    void Start(AttributionConfig configuration) override;
    [[nodiscard]] std::string DeviceId() const override { return deviceId; }
    [[nodiscard]] bool IsEnabled() const override { return enabled; }
    void TrackEvent(std::string_view eventId) override;
    void TrackAdRevenue(std::string_view source, double revenue, std::string_view currency, std::string_view network,
                        std::string_view adUnit, std::string_view placement) override;
    void AddCallbackParameter(std::string_view key, std::string_view value) override;
    void SetMeasurementConsent(bool given) override { measurementConsent = given; }

    bool measurementConsent = false;
};

}  // namespace services::attribution
