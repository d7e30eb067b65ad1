/*
 * Holds back the developer status check in a coroutine until the remote configuration fetch has
 * settled, then hands the parsed record to DeveloperStatusManager. A timeout, a failed fetch or an
 * unreadable record ends the routine with a warning and no dialog. When the manager offers the
 * status it calls back into DisplayDialog, whose two buttons return the player's answer through
 * the given callback.
 */
#include "game/liveops/DevStatusHandler.h"

#include <fmt/format.h>

#include "game/core/Logger.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/CurrentBundleVersion.h"
#include "game/ui/PopupManager.h"
#include "services/LiveServices.h"
#include "services/ads/IAdMediationService.h"

using TarnWick::DeveloperStatus::RemoteDeveloperStatusInfo;

namespace {
constexpr std::string_view Tag = "DevStatusHandler";
}

void DevStatusHandler::Initialise() {
    Logger::DebugLog(*this, "Initialise");
    StartRoutine(Run(this));
}

engine::Routine DevStatusHandler::Run(DevStatusHandler* self) {
    float budget = TimeBudgetMilliseconds;
    Logger::DebugLog(Tag, "Waiting for the remote configuration fetch.");
    // RemoteConfig() is called afresh on each pass, as it returns another reader once start-up has
    // made one.
    while (AnalyticsManager::RemoteConfig().SessionFetchStatus() == RemoteConfigFetchStatuses::FetchPending) {
        co_await engine::WaitForSecondsRealtime(WaitMilliseconds / 1000.0f);
        budget -= WaitMilliseconds;
        // This counts nominal waits, not measured time: 120 waits of 250 bring 30000 to exactly 0,
        // which still passes, so the 121st gives up.
        if (budget < 0.0f) {
            Logger::DebugLogWarning(Tag, "Timed out waiting for the remote configuration fetch; developer status "
                                         "will not be processed.");
            co_return;
        }
    }
    Logger::DebugLog(Tag, "Finished waiting for the remote configuration fetch.");
    if (AnalyticsManager::RemoteConfig().SessionFetchStatus() == RemoteConfigFetchStatuses::FetchFailed) {
        Logger::DebugLogWarning(Tag, "The remote configuration fetch failed; developer status will not be processed.");
        co_return;
    }
    RemoteDeveloperStatusInfo info;
    try {
        info = AnalyticsManager::RemoteConfig().GetJson<RemoteDeveloperStatusInfo>(RemoteParameter::DeveloperStatusInfo);
    } catch (const std::exception& e) {
        Logger::DebugLogWarning(Tag, fmt::format("Failed to get {}s: {}", "RemoteDeveloperStatusInfo", e.what()), true);
        co_return;
    }
    TarnWick::DeveloperStatus::DeveloperStatusProcessorSettings settings;
    settings.SetDialogProvider(self);
    // Pointers to locals are enough here: the manager copies the record and keeps no pointer to
    // the settings.
    DeveloperStatusManager::ProcessStatus(&info, &settings);
}

void DevStatusHandler::DisplayDialog(std::function<void(bool)> onDialogCompleted) {
    // Both button callbacks share this one function; an empty one is skipped, since calling it
    // would throw.
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(onDialogCompleted));
    PopupInfo info(PopupIDs::YesNo, LocIDs::DeveloperStatus_Title, LocIDs::VIP);
    info.subStrings = std::vector<std::string>{std::string(CurrentBundleVersion::ProductName)};
    info.buttonTexts = std::vector<LocIDs>{LocIDs::Confirm_Yes, LocIDs::Confirm_No};
    info.buttonCallbacks = std::vector<PopupInfo::Action>{
        [answer] {
            Logger::DebugLog(Tag, "Enabling the ad creative debugger.");
            // Runs before the answer is passed on, so the debugger is already enabled when the
            // status handlers run.
            services::LiveServices::Ads().SetCreativeDebuggerEnabled(true);
            if (*answer) (*answer)(true);
        },
        [answer] {
            if (*answer) (*answer)(false);
        }};
    PopupManager::ShowOrEnqueuePopup(std::move(info), true);
}
