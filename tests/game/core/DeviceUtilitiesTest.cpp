/*
 * Checks a group of small, separate helpers: haptics, the system country, screen shape, snake-case
 * names, a state machine, error compensation and the app version. Several of them depend on
 * process-wide state, such as the haptics settings, the screen metrics, the LC_ALL variable and
 * the registered resources. The tests replace that state with known values and put it back
 * afterwards, so that their order does not matter.
 */
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SystemClock.h"
#include "engine/core/content/Resources.h"
#include "game/core/DeviceInfo.h"
#include "game/core/ErrorCompensationManager.h"
#include "game/core/Haptics.h"
#include "game/core/StateMachine.h"
#include "game/core/StringUtilities.h"

namespace {

class RecordingHaptics final : public IHapticsDevice {
public:
    void Play(HapticTypes type) override { played.push_back(type); }
    void Vibrate() override { ++vibrations; }
    std::vector<HapticTypes> played;
    int vibrations = 0;
};

class HapticsTest : public ::testing::Test {
protected:
    HapticsTest() {
        Haptics::Reset();
        Haptics::SetDevice(_device);
        Haptics::SetOperatingSystemSource([this] {
            // Counting the reads shows when the platform check runs, not just what it decides.
            ++_systemReads;
            return _system;
        });
    }
    // The system source captures this fixture, so the static state is reset in the destructor
    // body, while the members still exist.
    ~HapticsTest() override { Haptics::Reset(); }

    std::shared_ptr<RecordingHaptics> _device = std::make_shared<RecordingHaptics>();
    std::string _system = "Android OS 14 / API-34 (UP1A.231005.007)";
    int _systemReads = 0;
};

TEST_F(HapticsTest, ApiLevelDecidesWhetherTheDeviceCanPlay) {
    struct Case {
        const char* system;
        bool valid;
    };
    // The limit lies between 24 and 25. The level is taken from the API part, so other numbers, as
    // in 6.1.0-18, do not count.
    for (const Case& c : {Case{"Android OS 7.0 / API-24 (NRD90M)", false}, Case{"Android OS 7.1 / API-25 (N)", true},
                          Case{"Android OS 14 / API-34 (UP1A)", true}, Case{"Linux 6.1.0-18-amd64", false},
                          Case{"Linux", false}, Case{"", false}}) {
        SCOPED_TRACE(c.system);
        EXPECT_EQ(Haptics::IsApiLevelValid(c.system), c.valid);
    }
}

TEST_F(HapticsTest, PlayChecksTheSwitchBeforeTheDevice) {
    // With the switch off, Play ends before it initialises anything, so the system text is never
    // read.
    Haptics::ToggleHaptics(false);
    Haptics::Play(HapticTypes::Success);
    EXPECT_EQ(_systemReads, 0);
    EXPECT_FALSE(Haptics::IsInitialised());

    Haptics::ToggleHaptics(true);
    // The first allowed Play initialises by itself, which costs the single read.
    Haptics::Play(HapticTypes::LightImpact);
    EXPECT_EQ(_device->played, std::vector<HapticTypes>{HapticTypes::LightImpact});
    EXPECT_EQ(_systemReads, 1);
    Haptics::Play(HapticTypes::Failure);
    EXPECT_EQ(_systemReads, 1);  // checked once, at Init
}

TEST_F(HapticsTest, InitTakesThePlayersSwitchAndADesktopPlaysNothing) {
    _system = "Linux 6.1.0-18-amd64";
    Haptics::SetSwitchSource([] { return false; });
    Haptics::Init();
    EXPECT_FALSE(Haptics::IsHapticsActive());
    // With the switch on again, only the system text without an API level can still stop Play.
    Haptics::ToggleHaptics(true);
    Haptics::Play(HapticTypes::Selection);
    EXPECT_TRUE(_device->played.empty());
    Haptics::Vibrate();  // no checks
    EXPECT_EQ(_device->vibrations, 1);
}

TEST(NativeSystemLocaleTest, CountryComesFromTheLocaleName) {
    struct Case {
        const char* name;
        std::optional<std::string> country;
    };
    // The country is what follows the underscore or hyphen, up to a dot or at sign, in capitals:
    // pt-br gives BR. An empty part, as in en_.UTF-8, counts as none.
    for (const Case& c : {Case{"en_US.UTF-8", "US"}, Case{"de_DE@euro", "DE"}, Case{"pt-br", "BR"}, Case{"C", {}},
                          Case{"POSIX", {}}, Case{"en", {}}, Case{"en_.UTF-8", {}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NativeSystemLocale::CountryOf(c.name), c.country);
    }
}

TEST(NativeSystemLocaleTest, MissingOrCountrylessLocalesWarnAndGiveEmptyText) {
    const char* lcAll = std::getenv("LC_ALL");
    // Copied into a string because the pointer from getenv may become invalid once setenv changes
    // the variable.
    const std::optional<std::string> saved = lcAll ? std::optional<std::string>(lcAll) : std::nullopt;
    engine::ScopedLogCapture capture;
    setenv("LC_ALL", "fr_CA.UTF-8", 1);
    EXPECT_EQ(NativeSystemLocale::GetLocale(), "CA");
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(NativeSystemLocale::GetLocale(), "");
    // Just one warning: the lookup that found CA logged nothing.
    EXPECT_EQ(capture.Sink().Lines(engine::LogLevel::Warning),
              std::vector<std::string>{"[GetSystemLanguage] Returned null or empty location value"});
    if (saved) {
        setenv("LC_ALL", saved->c_str(), 1);
    } else {
        // A variable that was not set is removed again, since an empty value is not the same as
        // none.
        unsetenv("LC_ALL");
    }
}

TEST(AspectRatioTest, ScreensAreClassifiedByTheirShape) {
    using R = AspectRatio::Ratios;
    EXPECT_EQ(AspectRatio::Classify(1920, 1080, R::Undefined), R::Landscape_16_9);
    EXPECT_EQ(AspectRatio::Classify(2048, 1536, R::Undefined), R::Landscape_4_3);
    // The ratio is 0.45, too narrow for portrait 16:9 at 0.5625, so the value passed as third
    // argument comes back.
    EXPECT_EQ(AspectRatio::Classify(1080, 2400, R::Undefined), R::Undefined);
    // A square screen is classed as portrait.
    EXPECT_EQ(AspectRatio::Classify(1000, 1000, R::Undefined), R::Portrait_4_3);
    EXPECT_EQ(AspectRatio::Classify(1080, 1920, R::Undefined), R::Portrait_16_9);
    // A ratio of 3 fits no class either; here the third argument shows that it is returned, not a
    // fixed Undefined.
    EXPECT_EQ(AspectRatio::Classify(3000, 1000, R::Landscape_4_3), R::Landscape_4_3);

    DeviceScreen::Set({1920, 1080, 96.0f});
    EXPECT_EQ(AspectRatio::Ratio(), R::Landscape_16_9);
    EXPECT_FLOAT_EQ(AspectRatio::Fraction(), 1920.0f / 1080.0f);
    // The metrics are shared by the process, so the defaults are put back.
    DeviceScreen::Set(ScreenMetrics{});
}

TEST(DeviceAspectTest, TabletsAreLargeAndNotLong) {
    // The diagonal is 2560 pixels, and 2560 / 264 is about 9.7 inches.
    EXPECT_NEAR(DeviceAspect::DiagonalInches({2048, 1536, 264.0f}), 9.7f, 0.01f);
    EXPECT_EQ(DeviceAspect::TypeOf({2048, 1536, 264.0f}), DeviceAspect::DeviceAspectType::Tablet);
    // About 132 inches across, but with a ratio of 2.2 it is too long for a tablet.
    EXPECT_EQ(DeviceAspect::TypeOf({2400, 1080, 20.0f}), DeviceAspect::DeviceAspectType::Phone);
    // The shape fits a tablet, but 2560 / 400 is only 6.4 inches.
    EXPECT_EQ(DeviceAspect::TypeOf({1536, 2048, 400.0f}), DeviceAspect::DeviceAspectType::Phone);
    // Zero size and density must still give an answer, although both the ratio and the diagonal
    // would divide by zero.
    EXPECT_EQ(DeviceAspect::TypeOf({0, 0, 0.0f}), DeviceAspect::DeviceAspectType::Phone);
}

TEST(StringUtilitiesTest, SentenceToSnakeNotation) {
    // The space becomes one underscore and the capital D adds another, hence two.
    EXPECT_EQ(StringUtilities::SentenceToSnakeNotation("Big Damage"), "big__damage");
    // Outer white space is trimmed, and a capital at the start gets no underscore.
    EXPECT_EQ(StringUtilities::SentenceToSnakeNotation("  PoisonCloud\t"), "poison_cloud");
    EXPECT_EQ(StringUtilities::SentenceToSnakeNotation("speed"), "speed");
    EXPECT_EQ(StringUtilities::SentenceToSnakeNotation(""), "");
}

TEST(StateMachineTest, ChangingToTheCurrentStateNeedsPermission) {
    std::vector<std::string> calls;
    auto idle = std::make_shared<Tarnwick::State>();
    idle->Enter = [&](Tarnwick::StateMachine&) { calls.push_back("enter"); };
    idle->Exit = [&](Tarnwick::StateMachine&) { calls.push_back("exit"); };
    idle->Update = [&](Tarnwick::StateMachine&) { calls.push_back("update"); };
    // The constructor already enters the first state, so Enter runs before any Update.
    Tarnwick::StateMachine machine(idle);
    EXPECT_EQ(calls, std::vector<std::string>{"enter"});
    machine.Update(0.5f);
    EXPECT_FLOAT_EQ(machine.TimeSpentInCurrentState(), 0.5f);

    calls.clear();
    machine.ChangeState(idle);
    EXPECT_TRUE(calls.empty());
    // A forced change to the same state runs the full exit and enter, restarts the timer and makes
    // the state its own predecessor.
    machine.ChangeState(idle, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"exit", "enter"}));
    EXPECT_FLOAT_EQ(machine.TimeSpentInCurrentState(), 0.0f);
    EXPECT_EQ(machine.PreviousState(), idle);

    auto moving = std::make_shared<Tarnwick::State>();  // no actions
    // Entering and updating a state without actions must simply do nothing.
    machine.ChangeState(moving);
    machine.Update(0.1f);
    EXPECT_EQ(machine.CurrentState(), moving);
}

TEST(ErrorCompensationManagerTest, SwitchedOffAndSaysSo) {
    ErrorCompensationManager manager;
    engine::ScopedLogCapture capture;
    manager.ApplyErrorCompensation();
    manager.InvalidateAwaitingErrorHandling();
    manager.QueueErrorCompensation(true);
    // Every captured line is compared, so a further message from any of the three calls would fail
    // the test.
    EXPECT_EQ(capture.Sink().Lines(),
              (std::vector<std::string>{
                  "[ErrorCompensationManager] Error compensation has been disabled.",
                  "[ErrorCompensationManager] InvalidateAwaitingErrorHandling should not be called when "
                  "AwaitingIapErrorHandling is already false.",
                  "[ErrorCompensationManager] QueueErrorCompensation is not currently supported."}));
    EXPECT_FALSE(manager.AwaitingIapErrorHandling());

    // Eligibility depends on the current time, so the clock is faked: the first moment is inside
    // the period, and one day later is outside.
    auto clock = std::make_shared<engine::FakeSystemClock>(engine::DateTime(2023, 9, 13, 12, 0, 0));
    engine::ScopedSystemClock scope(clock);
    EXPECT_TRUE(manager.IsPeriodEligible());
    clock->SetUtcNow(engine::DateTime(2023, 9, 14, 12, 0, 0));
    EXPECT_FALSE(manager.IsPeriodEligible());
}

}  // namespace

namespace {

TEST(AppInfoTest, TheVersionComesFromTheBuildDataWithAFallback) {
    engine::ScopedLogCapture capture;
    // The version is kept after the first read, so each new source needs a reload before it is
    // seen.
    AppInfo::ReloadVersion();
    EXPECT_EQ(AppInfo::Version(), "0.1.0");  // the shipped file
    EXPECT_TRUE(capture.Sink().Lines(engine::LogLevel::Error).empty());

    struct Case {
        const char* text;
        const char* version;
    };
    // An empty version, a number instead of text and broken JSON each fall back to 0.1.0.
    for (const Case& c : {Case{R"({"version":"2.3.4"})", "2.3.4"}, Case{R"({"version":""})", "0.1.0"},
                          Case{R"({"version":7})", "0.1.0"}, Case{"{\"version\":", "0.1.0"}}) {
        SCOPED_TRACE(c.text);
        engine::Resources::Register(std::string(AppInfo::VersionResourcePath), c.text);
        AppInfo::ReloadVersion();
        EXPECT_EQ(AppInfo::Version(), c.version);
        EXPECT_EQ(AppInfo::Version(), c.version);  // read once
    }
    // Removes the replaced texts and reloads, so later tests see the shipped version again.
    engine::Resources::ClearOverrides();
    AppInfo::ReloadVersion();
    // One error for each of the three bad texts, although Version was called twice per case.
    EXPECT_EQ(capture.Sink().Lines(engine::LogLevel::Error).size(), 3U);
}

}  // namespace
