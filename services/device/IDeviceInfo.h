#pragma once
// What the outside services know of the device: the advertising id, the unique id, locale, model and
// operating system. The stand-in's values are settings; an empty advertising id stands for a device
// that gives none.

#include <string>

namespace services::device {

class IDeviceInfo {
public:
    virtual ~IDeviceInfo() = default;
    // The advertising id, or the empty text with the reason in `error`.
    [[nodiscard]] virtual std::string AdvertisingId(std::string& error) const = 0;
    [[nodiscard]] virtual std::string UniqueIdentifier() const = 0;
    [[nodiscard]] virtual std::string Locale() const = 0;
    [[nodiscard]] virtual std::string Model() const = 0;
    [[nodiscard]] virtual std::string OperatingSystem() const = 0;
    [[nodiscard]] virtual bool IsTablet() const = 0;
};

class DeviceInfoStandIn final : public IDeviceInfo {
public:
    std::string advertisingId;
    std::string uniqueIdentifier;
    std::string locale;
    std::string model;
    std::string operatingSystem;
    bool isTablet = false;

    [[nodiscard]] std::string AdvertisingId(std::string& error) const override {
        if (advertisingId.empty()) error = "No advertising id on this device.";
        return advertisingId;
    }
    [[nodiscard]] std::string UniqueIdentifier() const override { return uniqueIdentifier; }
    [[nodiscard]] std::string Locale() const override { return locale; }
    [[nodiscard]] std::string Model() const override { return model; }
    [[nodiscard]] std::string OperatingSystem() const override { return operatingSystem; }
    [[nodiscard]] bool IsTablet() const override { return isTablet; }
};

}  // namespace services::device
