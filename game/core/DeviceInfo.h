#pragma once
// What the game knows of the device and the build: the app version and platform, the operating system,
// the device's country code, the screen's shape and size.

#include <optional>
#include <string>
#include <string_view>

class AppInfo final {
public:
    static constexpr std::string_view VersionResourcePath = "Build/Version";
    static constexpr std::string_view FallbackVersion = "0.1.0";

    // The build's version text: "version" of the JSON text asset "Build/Version", read once. When the asset
    // is missing or holds no version text, an error line and "0.1.0".
    static std::string_view Version();
    // Forgets the version read, so the next Version reads the asset again.
    static void ReloadVersion();
    // "Linux", "Windows", "macOS" or "Unknown".
    static std::string_view Platform();
    // The operating system's name and release, such as "Linux 6.1.0-18-amd64".
    static std::string OperatingSystem();
    // The machine's product name where the system tells it, else its architecture.
    static std::string DeviceModel();
};

class NativeSystemLocale final {
public:
    // The country code of the system's default locale ("US" for en_US.UTF-8). With no locale set, the
    // warning "[GetSystemLanguage] Could not reach the system locale." and the empty text; with a locale
    // that names no country, the warning "[GetSystemLanguage] Returned null or empty location value" and
    // the empty text.
    static std::string GetLocale();
    // The country part of a locale name ("en_US.UTF-8", "pt-BR", "de_DE@euro"), upper-cased; nothing
    // when it has none ("C", "POSIX", "en").
    static std::optional<std::string> CountryOf(std::string_view localeName);
};

// The camera permission of a phone platform; nothing to ask for on this one.
class iOSCameraPermission final {
public:
    static void VerifyPermission(std::string_view objectName, std::string_view callbackName);
};

// The screen's pixel size and density, set by the host.
struct ScreenMetrics {
    int width = 1920;
    int height = 1080;
    float dpi = 96.0f;
};

class DeviceScreen final {
public:
    static const ScreenMetrics& Current();
    static void Set(const ScreenMetrics& metrics);
};

class AspectRatio final {
public:
    enum class Ratios : int {
        Undefined = 0,
        Landscape_4_3 = 1,
        Landscape_16_10 = 2,
        Landscape_16_9 = 3,
        Landscape_185_9 = 4,
        Landscape_195_9 = 5,
        Portrait_4_3 = 6,
        Portrait_16_10 = 7,
        Portrait_16_9 = 8,
        Portrait_185_9 = 9,
        Portrait_195_9 = 10,
    };

    // The screen's class, computed on first read and again while it is still Undefined.
    static Ratios Ratio();
    // Width / height, computed on first read.
    static float Fraction();
    // Forgets both, so the next read measures the screen again.
    static void Reset();

    // The class of a width and height; a shape past the last threshold keeps the given ratio.
    static Ratios Classify(int width, int height, Ratios current);
};

class DeviceAspect final {
public:
    enum class DeviceAspectType : int { Phone = 0, Tablet = 1 };

    static float DeviceDiagonalSizeInInches() { return DiagonalInches(DeviceScreen::Current()); }
    static DeviceAspectType GetDeviceType() { return TypeOf(DeviceScreen::Current()); }

    // sqrt((width / dpi)^2 + (height / dpi)^2); 0 for a screen that reports no density.
    static float DiagonalInches(const ScreenMetrics& screen);
    // Tablet when the diagonal exceeds 6.5 inches and the long side over the short side, in whole
    // numbers, is below 2.
    static DeviceAspectType TypeOf(const ScreenMetrics& screen);
};
