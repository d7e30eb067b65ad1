#pragma once
// The year shown during the warp between eras: "{year} B.C." or "{year} A.D.", counted from the shown
// year to a target over a time (a new count replaces a running one). A stand-in of the screen until the
// screens land: it keeps its text instead of drawing it.

#include <string>

#include "engine/core/Component.h"

class UI_YearCounter final : public engine::Component {
public:
    int currentYear = 0;

    // Shows currentYear.
    void UpdateCounterText();
    // Counts the shown year from its current value to `year` over `timeToChange` seconds of game time;
    // at once for a time of 0 or less.
    void ChangeYear(int year, float timeToChange);

    [[nodiscard]] const std::string& Text() const { return _text; }
    [[nodiscard]] bool IsCounting() const { return _counting; }

    void Update() override;

private:
    std::string _text;
    bool _counting = false;
    int _fromYear = 0;
    int _toYear = 0;
    float _elapsed = 0.0f;
    float _duration = 0.0f;
};
