/*
 * Resolves the app's store id, then offers the rating popup whose first button opens the store
 * page. InitRateMe must run first: it sets the id at once or starts the Lookup routine, and
 * initState carries the progress between them. ShowRateMe refuses until that state is Ready, so
 * the link is not built from an id that is still being looked up.
 */
#include "game/liveops/RateMe.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/Logger.h"
#include "game/liveops/CurrentBundleVersion.h"
#include "game/ui/PopupManager.h"
#include "services/LiveServices.h"
#include "services/http/IHttpClient.h"
#include "services/links/ILinkOpener.h"

namespace {
constexpr std::string_view Tag = "RateMe";
}

void RateMe::InitRateMe() {
    // Makes repeated calls harmless: a second call neither restarts a running lookup nor resets a
    // finished one.
    if (initState != InitStates::Uninitialised) return;
    appID = services::LiveServices::Settings().bundleIdentifier;
    // Off the iPhone platform the bundle identifier set above is already the final id, so no
    // request is needed.
    if (platform != Platform::IPhone) {
        initState = InitStates::Ready;
        return;
    }
    if (urlType == URLType::Manual) {
        appID = appleGameID;
        initState = InitStates::Ready;
        return;
    }
    initState = InitStates::Initialising;
    StartRoutine(Lookup(this));
}

engine::Routine RateMe::Lookup(RateMe* self) {
    // An id found in an earlier run avoids the network altogether.
    const std::string cached = ExtendedPlayerPrefs::GetString(self->appIDPlayerPrefsKey);
    if (!cached.empty()) {
        self->appID = cached;
        self->initState = InitStates::Ready;
        co_return;
    }
    const services::ServiceSettings& settings = services::LiveServices::Settings();
    float pause = FirstRetrySeconds;
    while (self->initState != InitStates::Ready) {
        if (settings.appStoreLookupUrl.empty()) {
            // Ends the routine with the state still Initialising, so ShowRateMe keeps returning
            // false.
            Logger::DebugLogError(Tag, "Failed to pull the Apple ID for Rate Me Popup! Reason: no lookup address is configured",
                                  true);
            co_return;
        }
        services::http::HttpRequest request;
        request.url = settings.appStoreLookupUrl + "?bundleId=" + settings.bundleIdentifier;
        request.timeoutSeconds = settings.requestTimeoutSeconds;
        ++self->_lookupRequests;
        auto handle = services::http::HttpClients::Current().Send(request);
        // Waits five seconds beyond the client's own time-out, so the client can report its
        // failure first: a 10 second time-out gives a limit of 15.
        const float waitLimit = static_cast<float>(request.timeoutSeconds) + 5.0f;
        float waited = 0.0f;
        while (!handle->IsDone() && waited < waitLimit) {
            co_await engine::NextFrame();
            waited += engine::Time::UnscaledDeltaTime();
        }
        std::string error;
        if (!handle->IsDone()) {
            error = "the request timed out";
        } else if (!handle->Response().Succeeded()) {
            error = fmt::format("{} (status {})", handle->Response().error, handle->Response().status);
        } else {
            try {
                const engine::Json reply = engine::Json::parse(handle->Response().body);
                const engine::Json& results = reply.at("results");
                // An empty result is a valid answer and ends the lookup, whereas malformed JSON or
                // a missing trackId throws and leads to a retry.
                if (!results.is_array() || results.empty()) co_return;  // no such app: stays initialising
                const std::string id = std::to_string(results.at(0).at("trackId").get<std::int64_t>());
                self->appID = id;
                Logger::DebugLog(Tag, "APPid = " + id);
                ExtendedPlayerPrefs::SetString(self->appIDPlayerPrefsKey, id);
                self->initState = InitStates::Ready;
                co_return;
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        Logger::DebugLogError(Tag, "Failed to pull the Apple ID for Rate Me Popup! Reason: " + error, true);
        // Pauses run 1, 2, 4, 8, 16, 32 and then 60 seconds, in real time.
        co_await engine::WaitForSecondsRealtime(pause);
        pause = std::min(pause * 2.0f, MaxRetrySeconds);
    }
}

bool RateMe::ShowRateMe() {
    switch (initState) {
        case InitStates::Uninitialised:
            Logger::DebugLogError(Tag, "RateMe Panel Hasn't been Initialized, Call InitRateMe", true);
            return false;
        case InitStates::Initialising:
            Logger::DebugLogWarning(Tag, "RateMe Panel has not finished initializing!");
            return false;
        case InitStates::Ready: break;
    }
    PopupInfo info(PopupIDs::Rate, LocIDs::RateUs_Review, LocIDs::RateUs_Enjoying);
    info.subStrings = std::vector<std::string>{std::string(CurrentBundleVersion::ProductName)};
    info.buttonTexts = std::vector<LocIDs>{LocIDs::RateUs_Rate, LocIDs::RateUs_Later};
    // The popup may wait in a queue and outlast this component, so the callback holds a handle and
    // does nothing once the component is gone.
    engine::Handle<RateMe> handle(this);
    info.buttonCallbacks = std::vector<PopupInfo::Action>{
        [handle] {
            if (RateMe* rate = handle.Get()) rate->OpenAppStore();
        },
        [] {}};
    PopupManager::ShowOrEnqueuePopup(std::move(info), true);
    return true;
}

void RateMe::OpenAppStore() { services::LiveServices::Links().OpenUrl("market://details?id=" + appID); }
