#pragma once
// Waits on a content load: silent when the content arrives within 200 ms of game time, otherwise a
// loading popup; a connection-issues popup on failure. The task's value is the asset, or null when
// the load failed.

#include <memory>

#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/content/LoadHandle.h"
#include "game/ui/PopupManager.h"

namespace DownloadHelper {

inline constexpr float GraceSeconds = 0.2f;

template <typename T>
engine::Task<std::shared_ptr<T>> TryShowLoadingPopup(engine::LoadHandle<T> assetHandle, bool showDarkenator) {
    float elapsed = 0.0f;
    while (elapsed < GraceSeconds && assetHandle.Status() == engine::LoadStatus::None) {
        co_await engine::NextFrameAsync();
        elapsed += engine::Time::DeltaTime();
    }
    if (assetHandle.Status() == engine::LoadStatus::Failed) {
        PopupInfo request(PopupIDs::ConnectionIssues);
        request.showDarkenator = showDarkenator;
        PopupManager::ShowOrEnqueuePopup(std::move(request), true);
        co_return nullptr;
    }
    if (assetHandle.Status() == engine::LoadStatus::Succeeded) co_return assetHandle.Result();

    auto source = std::make_shared<engine::TaskCompletionSource<std::shared_ptr<T>>>();
    std::vector<engine::LoadHandleBase> handles{assetHandle};
    PopupInfo request(PopupIDs::Loading, handles, {[source, assetHandle] { source->TrySetResult(assetHandle.Result()); }});
    request.showDarkenator = showDarkenator;
    PopupManager::ShowOrEnqueuePopup(std::move(request), true);
    // A load that fails while the popup is up ends the wait with null instead of leaving it open.
    assetHandle.OnCompleted([source](const engine::LoadHandle<T>& done) {
        if (done.Status() == engine::LoadStatus::Failed) source->TrySetResult(nullptr);
    });
    co_return co_await source->GetTask();
}

}  // namespace DownloadHelper
