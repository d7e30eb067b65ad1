#include "game/screens/UI_YearCounter.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Math.h"
#include "engine/core/Time.h"

void UI_YearCounter::UpdateCounterText() {
    _text = fmt::format("{} {}", std::abs(currentYear), currentYear < 0 ? "B.C." : "A.D.");
}

void UI_YearCounter::ChangeYear(int year, float timeToChange) {
    _fromYear = currentYear;
    _toYear = year;
    _elapsed = 0.0f;
    _duration = timeToChange;
    _counting = true;
    if (timeToChange <= 0.0f) {
        _counting = false;
        currentYear = year;
        UpdateCounterText();
    }
}

void UI_YearCounter::Update() {
    if (!_counting) return;
    _elapsed += engine::Time::DeltaTime();
    const float t = engine::mathf::Clamp01(_elapsed / _duration);
    currentYear = static_cast<int>(std::lround(engine::mathf::LerpUnclamped(static_cast<float>(_fromYear),
                                                                             static_cast<float>(_toYear), t)));
    if (t >= 1.0f) {
        currentYear = _toYear;
        _counting = false;
    }
    UpdateCounterText();
}
