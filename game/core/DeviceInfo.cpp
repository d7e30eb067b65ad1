#include "game/core/DeviceInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include <sys/utsname.h>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"

namespace {

constexpr std::string_view kLocaleTag = "GetSystemLanguage";

ScreenMetrics& Screen() {
    static ScreenMetrics metrics;
    return metrics;
}

struct AspectState {
    AspectRatio::Ratios ratio = AspectRatio::Ratios::Undefined;
    std::optional<float> fraction;
};

AspectState& Aspect() {
    static AspectState state;
    return state;
}

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

std::optional<std::string>& CachedVersion() {
    static std::optional<std::string> version;
    return version;
}

std::string ReadVersion() {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(AppInfo::VersionResourcePath);
    if (asset) {
        const engine::Json json = engine::Json::parse(asset->text, nullptr, false);
        if (json.is_object()) {
            auto it = json.find("version");
            if (it != json.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
                return it->get<std::string>();
            }
        }
    }
    Logger::DebugLogError("AppInfo", fmt::format("{} holds no version text; the version reads {}.",
                                                 AppInfo::VersionResourcePath, AppInfo::FallbackVersion));
    return std::string(AppInfo::FallbackVersion);
}

}  // namespace

std::string_view AppInfo::Version() {
    std::optional<std::string>& version = CachedVersion();
    if (!version) version = ReadVersion();
    return *version;
}

void AppInfo::ReloadVersion() { CachedVersion().reset(); }

std::string_view AppInfo::Platform() {
#if defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Unknown";
#endif
}

std::string AppInfo::OperatingSystem() {
    utsname names{};
    if (uname(&names) != 0) return std::string(Platform());
    return std::string(names.sysname) + " " + names.release;
}

std::string AppInfo::DeviceModel() {
    std::ifstream product("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (product && std::getline(product, model)) {
        model = Trimmed(model);
        if (!model.empty()) return model;
    }
    utsname names{};
    if (uname(&names) == 0) return names.machine;
    return "Unknown";
}

std::string NativeSystemLocale::GetLocale() {
    const char* name = NonEmptyEnv("LC_ALL");
    if (name == nullptr) name = NonEmptyEnv("LC_MESSAGES");
    if (name == nullptr) name = NonEmptyEnv("LANG");
    if (name == nullptr) {
        Logger::DebugLogWarning(kLocaleTag, "Could not reach the system locale.");
        return {};
    }
    std::optional<std::string> country = CountryOf(name);
    if (!country) {
        Logger::DebugLogWarning(kLocaleTag, "Returned null or empty location value");
        return {};
    }
    return *country;
}

std::optional<std::string> NativeSystemLocale::CountryOf(std::string_view localeName) {
    // language[_territory][.codeset][@modifier], or language-territory.
    const std::size_t end = localeName.find_first_of(".@");
    const std::string_view base = localeName.substr(0, end);
    const std::size_t separator = base.find_first_of("_-");
    if (separator == std::string_view::npos) return std::nullopt;
    std::string country(base.substr(separator + 1));
    if (country.empty()) return std::nullopt;
    for (char& c : country) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return country;
}

void iOSCameraPermission::VerifyPermission(std::string_view, std::string_view) {}

const ScreenMetrics& DeviceScreen::Current() { return Screen(); }

void DeviceScreen::Set(const ScreenMetrics& metrics) {
    Screen() = metrics;
    AspectRatio::Reset();
}

AspectRatio::Ratios AspectRatio::Classify(int width, int height, Ratios current) {
    if (height == 0) return current;
    const float fraction = static_cast<float>(width) / static_cast<float>(height);
    if (width > height) {
        if (fraction < 1.4333334f) return Ratios::Landscape_4_3;
        if (fraction < 1.7f) return Ratios::Landscape_16_10;
        if (fraction < 1.8777778f) return Ratios::Landscape_16_9;
        if (fraction < 2.1555555f) return Ratios::Landscape_185_9;
        if (fraction < 2.2653332f) return Ratios::Landscape_195_9;
        return current;
    }
    if (fraction > 0.74f) return Ratios::Portrait_4_3;
    if (fraction > 0.615f) return Ratios::Portrait_16_10;
    if (fraction > 0.5525f) return Ratios::Portrait_16_9;
    if (fraction > 0.4764865f) return Ratios::Portrait_185_9;
    if (fraction > 0.45182267f) return Ratios::Portrait_195_9;
    return current;
}

AspectRatio::Ratios AspectRatio::Ratio() {
    AspectState& state = Aspect();
    if (state.ratio == Ratios::Undefined) {
        const ScreenMetrics& screen = DeviceScreen::Current();
        state.ratio = Classify(screen.width, screen.height, state.ratio);
        if (!state.fraction) (void)Fraction();
    }
    return state.ratio;
}

float AspectRatio::Fraction() {
    AspectState& state = Aspect();
    if (!state.fraction) {
        const ScreenMetrics& screen = DeviceScreen::Current();
        state.fraction = screen.height == 0 ? 0.0f : static_cast<float>(screen.width) / static_cast<float>(screen.height);
        if (state.ratio == Ratios::Undefined) state.ratio = Classify(screen.width, screen.height, state.ratio);
    }
    return *state.fraction;
}

void AspectRatio::Reset() { Aspect() = AspectState(); }

float DeviceAspect::DiagonalInches(const ScreenMetrics& screen) {
    if (!(screen.dpi > 0.0f)) return 0.0f;
    const float w = static_cast<float>(screen.width) / screen.dpi;
    const float h = static_cast<float>(screen.height) / screen.dpi;
    return std::sqrt(w * w + h * h);
}

DeviceAspect::DeviceAspectType DeviceAspect::TypeOf(const ScreenMetrics& screen) {
    const int longSide = std::max(screen.width, screen.height);
    const int shortSide = std::min(screen.width, screen.height);
    if (shortSide <= 0) return DeviceAspectType::Phone;
    if (DiagonalInches(screen) > 6.5f && longSide / shortSide < 2) return DeviceAspectType::Tablet;
    return DeviceAspectType::Phone;
}
