/*
 * Keeps the haptics state in one static object and passes calls to the device held there. Play
 * runs Init on first use, which reads the switch source and tests the system description. A source
 * set after that changes the stored results only when Init runs again.
 */
#include "game/core/Haptics.h"

#include <charconv>

#include "game/core/DeviceInfo.h"

namespace {

struct HapticsState {
    bool initialized = false;
    bool deviceHapticValid = true;
    bool hapticsActive = true;
    std::function<bool()> switchSource;
    std::shared_ptr<IHapticsDevice> device;
    std::function<std::string()> operatingSystem;
};

// Built on the first call, so code that runs during static initialisation also finds it
// constructed.
HapticsState& State() {
    static HapticsState state;
    return state;
}

// Falls back to a shared do-nothing device, so callers need no null check.
IHapticsDevice& Device() {
    static NullHapticsDevice none;
    HapticsState& state = State();
    return state.device ? *state.device : none;
}

}  // namespace

void Haptics::Init() {
    HapticsState& state = State();
    // Replaces whatever ToggleHaptics set earlier; with no source the switch counts as on.
    state.hapticsActive = state.switchSource ? state.switchSource() : true;
    state.deviceHapticValid = IsDeviceValid();
    state.initialized = true;
}

bool Haptics::IsDeviceValid() {
    const HapticsState& state = State();
    return IsApiLevelValid(state.operatingSystem ? state.operatingSystem() : AppInfo::OperatingSystem());
}

bool Haptics::IsApiLevelValid(std::string_view description) {
    // For "Android OS 9 / API-28 (PQ)" the text after the first hyphen is "28 (PQ)", the cut at
    // the blank leaves "28", and 28 passes the test against 25.
    const std::size_t hyphen = description.find('-');
    if (hyphen == std::string_view::npos) return false;
    std::string_view piece = description.substr(hyphen + 1);
    piece = piece.substr(0, piece.find('-'));
    // When nothing is found, find gives npos and substr keeps the whole piece, so a description
    // may end right after the number.
    piece = piece.substr(0, piece.find(' '));
    int level = 0;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), level);
    // The whole piece must be a number that fits an int: "25a" stops early, and an empty or
    // overflowing piece gives an error.
    if (error != std::errc() || end != piece.data() + piece.size()) return false;
    return level >= 25;
}

void Haptics::Play(HapticTypes type) {
    HapticsState& state = State();
    if (!state.hapticsActive) return;
    if (!state.initialized) Init();
    if (state.deviceHapticValid) Device().Play(type);
}

void Haptics::Vibrate() { Device().Vibrate(); }

void Haptics::ToggleHaptics(bool active) { State().hapticsActive = active; }

bool Haptics::IsInitialised() { return State().initialized; }
bool Haptics::IsHapticsActive() { return State().hapticsActive; }

void Haptics::SetSwitchSource(std::function<bool()> source) { State().switchSource = std::move(source); }
void Haptics::SetDevice(std::shared_ptr<IHapticsDevice> device) { State().device = std::move(device); }
void Haptics::SetOperatingSystemSource(std::function<std::string()> source) {
    State().operatingSystem = std::move(source);
}

// Also clears the initialised mark, so the next Play that gets past the switch runs Init again.
void Haptics::Reset() { State() = HapticsState(); }
