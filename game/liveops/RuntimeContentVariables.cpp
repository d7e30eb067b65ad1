/*
 * Settles at start-up which version of the downloadable content the game uses. Initialise starts a
 * routine that builds an address from the settings, downloads a short text file and reads one
 * whole number from it. The routines hand their results back through shared objects that the
 * caller creates and reads after co_await. With a host set, BuildVersion and the stored preference
 * end up equal, at the highest number known; without one, neither is touched.
 */
#include "game/liveops/RuntimeContentVariables.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/liveops/CurrentBundleVersion.h"
#include "services/LiveServices.h"
#include "services/http/AwaitReply.h"
#include "services/http/IHttpClient.h"

namespace {

constexpr std::string_view Tag = "RuntimeContentVariables";

// The search goes on behind the inserted text, so a replacement that contains the search text is
// not replaced again. The search text must not be empty, as it would match at every position and
// the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

int RuntimeContentVariables::LastContentVersion() {
    return engine::PlayerPrefs::Get().GetInt(LastContentVersionKey, 0);
}

// Overwrites the stored number even with a lower one, so a caller has to take the maximum first,
// as InitRuntimeVariables does.
void RuntimeContentVariables::SetLastContentVersion(int version) {
    Logger::DebugLog(Tag, fmt::format("Setting {} to {}", LastContentVersionKey, version));
    engine::PlayerPrefs::Get().SetInt(LastContentVersionKey, version);
    engine::PlayerPrefs::Get().Save();
}

std::string RuntimeContentVariables::BaseContentUrl() { return services::LiveServices::Settings().contentBaseUrl; }

// The build version goes together with its leading slash:
// "host/{CurrentBundleVersion.Version}/{RuntimeContentVariables.BuildVersionStr}" with bundle
// version 1.2 becomes "host/1.2". The version file is therefore looked up above the folders of the
// single content versions.
std::string RuntimeContentVariables::ResolveContentUrl(std::string_view baseUrl) {
    std::string url(baseUrl);
    ReplaceAll(url, "/{RuntimeContentVariables.BuildVersionStr}", "");
    ReplaceAll(url, "{CurrentBundleVersion.Version}", CurrentBundleVersion::Version);
    return url;
}

std::string RuntimeContentVariables::ContentUrl() { return ResolveContentUrl(BaseContentUrl()); }

void RuntimeContentVariables::Initialise() {
    if (!BeginInitialise()) return;
    SetInstance();
    DontDestroy();
    StartRoutine(InitRuntimeVariables());
}

engine::Routine RuntimeContentVariables::InitRuntimeVariables() {
    Logger::DebugLog(Tag, "InitRuntimeVariables invoked.");
    // The manager still reports itself initialised, so having no host does not hold up anything
    // that waits for it.
    if (BaseContentUrl().empty()) {
        Logger::DebugLog(Tag, "The content base address is empty; no content version is fetched.");
        SetInitialised();
        co_return;
    }
    const bool useDeveloperFile = MasterManager::SaveManager().GetBool(SavedValueName::InDebugMode);
    auto latest = std::make_shared<int>(0);
    co_await FetchLatestContentVersion(useDeveloperFile, true, latest);
    // The highest version seen stays: a server that answers with an older number does not lower it.
    if (*latest > 0) SetLastContentVersion(std::max(*latest, LastContentVersion()));
    // With 14 built in, 12 stored and 17 from the host, 17 is stored and then used. If the fetch
    // fails, the built-in 14 beats the stored 12 and is stored in its place.
    BuildVersion = std::max(BuildVersion, LastContentVersion());
    SetLastContentVersion(BuildVersion);
    Logger::DebugLog(Tag, "Setting initialised.");
    SetInitialised();
}

engine::Routine RuntimeContentVariables::FetchLatestContentVersion(bool useDeveloperFile, bool fallBack,
                                                                   std::shared_ptr<int> version) {
    Logger::DebugLog(Tag, fmt::format("FetchLatestContentVersion(useDeveloperFile: {}, fallBack: {})",
                                      useDeveloperFile, fallBack));
    const std::string url =
        ContentUrl() + "/" + std::string(useDeveloperFile ? DeveloperVersionFileName : VersionFileName);
    Logger::DebugLogWarning(Tag, "Content version address: " + url);
    auto download = std::make_shared<Download>();
    co_await DownloadContentVersion(url, download);
    if (download->succeeded) {
        *version = download->version;
        co_return;
    }
    // Only a 404 leads to the other file; a time-out or unreadable text does not. The second call
    // passes false for fallBack, so there are at most two downloads.
    if (download->status == 404 && fallBack) {
        Logger::DebugLog(Tag, "No content version at " + url + " (404); trying the other file.");
        co_await FetchLatestContentVersion(!useDeveloperFile, false, version);
        co_return;
    }
    Logger::DebugLogError(Tag, "Could not read the content version: " + download->error);
    *version = 0;
}

engine::Routine RuntimeContentVariables::DownloadContentVersion(std::string url, std::shared_ptr<Download> result) {
    Logger::DebugLog(Tag, "Downloading the content version from " + url);
    services::http::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = services::LiveServices::Settings().requestTimeoutSeconds;
    auto handle = services::http::HttpClients::Current().Send(request);
    co_await services::http::AwaitReply(handle);
    // Without a reply the status stays 0, which the caller does not take for a 404.
    if (!handle->IsDone()) {
        result->error = "the request timed out";
        co_return;
    }
    const services::http::HttpResponse& response = handle->Response();
    // Copied before the success check, because the caller needs the status of a failed reply to
    // recognise a 404.
    result->status = response.status;
    if (!response.Succeeded()) {
        result->error = fmt::format("{} (status {})", response.error, response.status);
        co_return;
    }
    Logger::DebugLog(Tag, "Downloaded content version text: " + response.body);
    std::string_view text = response.body;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.remove_suffix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "17" passes, "17b" stops at the b and is refused, and a
    // number too large for an int sets the error. "-3" passes here, but InitRuntimeVariables
    // ignores results that are not above 0.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        result->error = "the content version is not a whole number: " + response.body;
        co_return;
    }
    result->succeeded = true;
    result->version = value;
}
