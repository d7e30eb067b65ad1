#pragma once
// Haptic feedback. It plays only while the player's haptics switch is on and on a device that can play
// it (a phone system of API level 25 or above); a desktop has no haptics, so there every call does
// nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

enum class HapticTypes : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

class IHapticsDevice {
public:
    virtual ~IHapticsDevice() = default;
    virtual void Play(HapticTypes type) = 0;
    virtual void Vibrate() = 0;
};

// The stand-in for a machine without haptics.
class NullHapticsDevice final : public IHapticsDevice {
public:
    void Play(HapticTypes) override {}
    void Vibrate() override {}
};

class Haptics final {
public:
    // Takes the player's switch from its source, checks the device and marks the haptics initialised.
    static void Init();
    // Whether the operating system says it can play haptics.
    static bool IsDeviceValid();
    // The system description split at hyphens, the second piece cut at its first blank: valid when that
    // word is a number of at least 25 ("... API-25 ..."). A description without one is not valid.
    static bool IsApiLevelValid(std::string_view operatingSystemDescription);

    static void Play(HapticTypes type);
    static void Vibrate();
    static void ToggleHaptics(bool active);
    static void ReleaseHaptics() {}

    [[nodiscard]] static bool IsInitialised();
    [[nodiscard]] static bool IsHapticsActive();

    // Where Init reads the player's switch (the registry's CanPlayHaptics); true until set.
    static void SetSwitchSource(std::function<bool()> source);
    // The device that plays; the null device until set.
    static void SetDevice(std::shared_ptr<IHapticsDevice> device);
    // Where the system description comes from; the running system's until set.
    static void SetOperatingSystemSource(std::function<std::string()> source);
    // Back to the state at start, sources included.
    static void Reset();
};
