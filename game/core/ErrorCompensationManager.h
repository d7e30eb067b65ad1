#pragma once
// The compensation for a past purchase fault, switched off: it grants nothing and only says so.

#include <string_view>

class ErrorCompensationManager final {
public:
    static constexpr std::string_view ClassLogPrefix = "[ErrorCompensationManager]";
    static constexpr int CompensationGems = 500;

    void Initialise() {}
    [[nodiscard]] bool AwaitingIapErrorHandling() const { return false; }
    [[nodiscard]] bool IsPlatformEligible() const { return false; }
    // True while fewer than 15 whole days have passed from 2023-08-30 to today (local clock).
    [[nodiscard]] bool IsPeriodEligible() const;

    void ApplyErrorCompensation();
    void InvalidateAwaitingErrorHandling();
    void QueueErrorCompensation(bool ignoreVersion);

private:
    bool _compensatedThisSession = false;
};
