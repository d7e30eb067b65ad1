#pragma once
// The year shown during the warp between eras: "{year} B.C." or "{year} A.D.", counted from the shown
// year to a target over a time along a curve (a new count replaces a running one), then the text bounces.

#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ui/Graphic.h"

class UI_YearCounter final : public engine::Component {
public:
    engine::Handle<engine::RichText> yearCounterText;
    float bounceSizeMultiplier = 0.5f;
    float bounceTime = 0.5f;
    // Rises and falls back: the text grows and returns to its size.
    engine::AnimationCurve bounceCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    engine::AnimationCurve countdownCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    int currentYear = 0;

    void Start() override;
    // Shows currentYear.
    void UpdateCounterText();
    // Shows `startYear` at once, then counts to `endYear`.
    void ChangeYear(int startYear, int endYear, float timeToChange);
    // Counts the shown year from its current value to `year` over `timeToChange` seconds of game time;
    // at once for a time of 0 or less.
    void ChangeYear(int year, float timeToChange);

    [[nodiscard]] const std::string& Text() const { return _text; }
    [[nodiscard]] bool IsCounting() const { return _counting; }

    void Update() override;

private:
    std::string _text;
    bool _counting = false;
    bool _bouncing = false;
    int _fromYear = 0;
    int _toYear = 0;
    float _elapsed = 0.0f;
    float _duration = 0.0f;
};
