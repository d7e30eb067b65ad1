#pragma once
// The frame clock as game code reads it. The world writes it once per frame (and per physics step);
// hosts feed the real delta, tests a fixed one.

#include <cstdint>

namespace engine {

class Time final {
public:
    // Game time: scaled by TimeScale. Inside a physics step DeltaTime is the fixed step.
    [[nodiscard]] static float DeltaTime() { return static_cast<float>(_inFixedStep ? _fixedDeltaTime : _deltaTime); }
    [[nodiscard]] static float UnscaledDeltaTime() { return static_cast<float>(_unscaledDeltaTime); }
    [[nodiscard]] static float TimeSinceStart() { return static_cast<float>(_time); }
    [[nodiscard]] static double TimeSinceStartPrecise() { return _time; }
    [[nodiscard]] static float UnscaledTime() { return static_cast<float>(_unscaledTime); }
    [[nodiscard]] static double UnscaledTimePrecise() { return _unscaledTime; }
    // Real seconds since the application started, unaffected by scale, pause or the delta cap.
    [[nodiscard]] static float RealtimeSinceStartup() { return static_cast<float>(_realtime); }
    [[nodiscard]] static double RealtimeSinceStartupPrecise() { return _realtime; }
    [[nodiscard]] static float FixedDeltaTime() { return static_cast<float>(_fixedDeltaTime); }
    [[nodiscard]] static float TimeScale() { return static_cast<float>(_timeScale); }
    [[nodiscard]] static float MaximumDeltaTime() { return static_cast<float>(_maximumDeltaTime); }
    [[nodiscard]] static std::int64_t FrameCount() { return _frameCount; }
    [[nodiscard]] static bool InFixedStep() { return _inFixedStep; }

    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0 : scale; }
    static void SetFixedDeltaTime(float seconds) { _fixedDeltaTime = seconds > 0.0f ? seconds : _fixedDeltaTime; }
    static void SetMaximumDeltaTime(float seconds) { _maximumDeltaTime = seconds; }

private:
    friend class World;

    static void Reset();

    static inline double _deltaTime = 0.0;
    static inline double _unscaledDeltaTime = 0.0;
    static inline double _time = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline double _realtime = 0.0;
    static inline double _fixedDeltaTime = 0.02;
    static inline double _timeScale = 1.0;
    static inline double _maximumDeltaTime = 1.0 / 3.0;
    static inline std::int64_t _frameCount = 0;
    static inline bool _inFixedStep = false;
};

class Application final {
public:
    [[nodiscard]] static int TargetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    [[nodiscard]] static bool IsQuitting() { return _quitting; }
    [[nodiscard]] static bool IsFocused() { return _focused; }
    [[nodiscard]] static bool IsPaused() { return _paused; }

private:
    friend class World;
    static inline int _targetFrameRate = -1;
    static inline bool _quitting = false;
    static inline bool _focused = true;
    static inline bool _paused = false;
};

}  // namespace engine
