/*
 * Runs a year count and then a bounce as two phases of one state machine, advanced by Update.
 * ChangeYear records the start, target and duration, and Update moves the year until the time is
 * up, then hands over to the bounce. Both phases share one elapsed timer, so it is reset at the
 * handover.
 */
#include "game/screens/UI_YearCounter.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void UI_YearCounter::Start() {
    currentYear = 2500;
    UpdateCounterText();
}

void UI_YearCounter::UpdateCounterText() {
    // The sign picks the era and the number is shown without it: -44 gives "44 B.C.", and 0 gives
    // "0 A.D.".
    _text = fmt::format("{} {}", std::abs(currentYear), currentYear < 0 ? "B.C." : "A.D.");
    if (engine::RichText* text = yearCounterText.Get()) text->text = _text;
}

void UI_YearCounter::ChangeYear(int startYear, int endYear, float timeToChange) {
    currentYear = startYear;
    UpdateCounterText();
    ChangeYear(endYear, timeToChange);
}

void UI_YearCounter::ChangeYear(int year, float timeToChange) {
    _fromYear = currentYear;
    _toYear = year;
    _elapsed = 0.0f;
    _duration = timeToChange;
    _counting = true;
    _bouncing = false;
    if (timeToChange <= 0.0f) {
        _counting = false;
        _bouncing = true;
        currentYear = year;
        UpdateCounterText();
    }
}

void UI_YearCounter::Update() {
    if (_counting) {
        _elapsed += engine::Time::DeltaTime();
        if (_elapsed >= _duration) {
            currentYear = _toYear;
            _counting = false;
            _bouncing = true;
            _elapsed = 0.0f;
        } else {
            const float t = std::clamp(countdownCurve.Evaluate(_elapsed / _duration), 0.0f, 1.0f);
            // The cast drops the fraction: from -100 to 300 at t 0.5 this gives 100. The exact
            // target is set by the branch above.
            currentYear = _fromYear + static_cast<int>(static_cast<float>(_toYear - _fromYear) * t);
        }
        UpdateCounterText();
        return;
    }
    if (!_bouncing) return;
    _elapsed += engine::Time::DeltaTime();
    // A bounce time of 0 goes straight to the curve's end, avoiding a division by zero.
    const float t = bounceTime > 0.0f ? std::clamp(_elapsed / bounceTime, 0.0f, 1.0f) : 1.0f;
    const float scale = 1.0f + bounceCurve.Evaluate(t) * bounceSizeMultiplier;
    if (engine::RichText* text = yearCounterText.Get()) text->GetTransform().localScale = {scale, scale, scale};
    if (_elapsed >= bounceTime) _bouncing = false;  // the last scale stays
}
