#pragma once
// The rating prompt: knows the app's store id, shows the "Rate" popup and opens the store page. It sits
// on the ad manager's object, which initialises it at start-up and asks for the prompt at most once.
// On the iPhone platform the numeric store id may be looked up from the app store (cached under
// "Rate_AppID"); a failing lookup is retried after a growing pause.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class RateMe final : public engine::Component {
public:
    enum class InitStates : int { Uninitialised = 0, Initialising = 1, Ready = 2 };
    enum class URLType : int { Manual = 0, AppleSearchAPI = 1 };
    enum class Platform : int { Android = 0, IPhone = 1 };

    // Pause before the first retry of a failed lookup, doubled after each failure up to the maximum.
    static constexpr float FirstRetrySeconds = 1.0f;
    static constexpr float MaxRetrySeconds = 60.0f;

    std::string appID;
    std::string appIDPlayerPrefsKey = "Rate_AppID";
    InitStates initState = InitStates::Uninitialised;
    URLType urlType = URLType::Manual;
    std::string appleGameID;
    Platform platform = Platform::Android;

    void InitRateMe();
    // Whether the state was Ready (the popup was shown or queued).
    bool ShowRateMe();
    void OpenAppStore();

    [[nodiscard]] int LookupRequests() const { return _lookupRequests; }

private:
    static engine::Routine Lookup(RateMe* self);
    int _lookupRequests = 0;
};
